#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The inventory of block H: the window's options, the run's pre-pass and the saved inventory.
namespace kardo::db {
class Query;
}

namespace kardo::efd {

struct Perfil;

class GeracaoEFD;

// The window's block H options, as the inventory sources bind them.
struct OpcoesInventario {
    bool geraBlocoH = false;          // "Gerar Bloco H - Inventário Físico"
    QDate dataBase;
    int custo = 0;                    // valuation option 0 to 3
    qint64 sequencialTabelaPreco = 0;
    QString contaContabil;            // the chosen account's code; empty: the configured one
    bool semInativos = true;          // "Não incluir Itens Inativos"
    bool ultimoProcessamento = false; // read the saved inventory instead of the stock
    // 002: the item codes selected in the window, the only ones written; none: every item.
    std::optional<QStringList> selecionados;
};

// The values the inventory sources bind (data_base, custo, ... empresa).
QHash<QString, QVariant> ValoresInventario(int codigoEmpresa, const OpcoesInventario& o);

// Sets the run's block H options and its pre-pass: the inventory total of the H sources.
void PreparaBlocoH(GeracaoEFD& g, const OpcoesInventario& o);

// The saved inventory of a company and period.
struct ChaveInventario {
    int codigoEmpresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataBase;
};

// Opens the inventory query (Q_Inventario of the layout) of the options for the key's company,
// period and base date.
void AbreInventario(db::Query& inventario, const Perfil& perfil, const ChaveInventario& chave,
                    const OpcoesInventario& o);

// Replaces the saved inventory of company and period (every base date; with soDataBase only the
// key's, as 005 to 008 keep one per base date) by the rows of the open inventory query, or empties
// it when the query is null; in one transaction, so a failure keeps the previous inventory whole.
void GravaInventario(const ChaveInventario& chave, db::Query* inventario, bool soDataBase = false);

}  // namespace kardo::efd
