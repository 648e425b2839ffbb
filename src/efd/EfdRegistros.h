#pragma once

#include <QList>
#include <QString>

// The register table of the EFD ICMS/IPI engine: one row per register (per source, where several
// write it) and layout range. A profile takes the rows whose range holds its layout; the block
// files give the trees their shape and hooks, the table their field counts, batch keys,
// conditions and source variants. What a layout changes is a row of this table or a range
// guard of the SQL catalogue.
namespace kardo::efd {

struct LinhaRegistro {
    const char* registro;  // "C500"
    const char* pai;       // the parent of the tree; a top register: the block's opening ("C001")
    int campos;            // N, REG included; 0: up to the "#FIM#" column
    const char* de;        // the first and the last layout that write it
    const char* ate;
    const char* fonte;     // the catalogue id; empty: "Q_Registro" and the register
    const char* variante;  // the source's variant of these layouts; empty: its own template
    const char* lote;      // a batched child: its key column, and the parent's
    const char* condicao;  // a named condition of the run; empty: always

    QString id() const;
    bool escreve(const QString& versao) const
    {
        return versao >= QLatin1String(de) && versao <= QLatin1String(ate);
    }
};

const QList<LinhaRegistro>& TabelaRegistros();
// The row of a register written from a source in a layout; null when the layout does not write it.
const LinhaRegistro* LinhaDoRegistro(const QString& registro, const QString& fonte, const QString& versao);

}  // namespace kardo::efd
