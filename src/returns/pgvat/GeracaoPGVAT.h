#pragma once

#include <QDate>
#include <QString>

namespace kardo {
class ReturnFile;
namespace db {
class Query;
}
}  // namespace kardo

// The run of the PGVAT file, without widgets: blocks 0 (opening, participants with the
// registration chosen for each, goods), 5 (entry and exit documents with their items, credits)
// and 9 (the count of every register), each register a line of its query's first N columns
// separated by "|", each block closed by its count line.
namespace kardo::pgvat {

struct ParametrosPGVAT {
    int codigoEmpresa = 0;
    int idApuracao = 0;
    QDate dataInicial;
    QDate dataFinal;
    int finalidade = 1;  // 1 original, 2 substitute
};

class GeracaoPGVAT {
public:
    explicit GeracaoPGVAT(ParametrosPGVAT parametros, QString alias = QStringLiteral("Data_Base"));

    // Refuses, with its message and a silent stop, a company whose postal code or city is not
    // registered (register 0000 could not be written).
    void VerificaEmpresa() const;
    // Writes the whole file; raises at the first line that cannot be written, a negative amount,
    // rate or quantity among them (the layout has no sign), naming register, field and note.
    void Executa(ReturnFile& arquivo);

    // Opens a register's query with the run's parameters (those it has).
    void AbreConsulta(db::Query& q, const QString& fonte) const;

private:
    // nota: the document the line belongs to, for the refusal of a negative amount.
    void escreve(ReturnFile& arquivo, db::Query& q, const QString& registro, int colunas, const QString& nota = {});
    void escreveLinha(ReturnFile& arquivo, const QString& registro, const QStringList& valores);
    int escreveConsulta(ReturnFile& arquivo, const QString& registro, int colunas);
    void registraContagem(const QString& registro, int contagem);
    void inscricoes0150();

    ParametrosPGVAT p_;
    QString alias_;
    int linhasBloco_ = 0;
};

}  // namespace kardo::pgvat
