#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kardo {
class ReturnFile;
namespace db {
class Query;
}
}  // namespace kardo

// The run of the Sintegra file, without widgets: the options the window holds, the record
// queries opened in the file's order, each row written as one line through the record writer,
// the lines of the two inconsistency side files and the totals record.
namespace kardo::sintegra {

// Which flows the document records read ("Entrada", "Saída", "Ambos").
enum class Fluxo { Entrada, Saida, Ambos };

struct OpcoesSintegra {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QString ufEmpresa;
    QString uf;  // counterpart state; empty: every state
    bool registros54e75 = false;  // "Tipo 54, 75"
    bool registro74 = false;      // "Tipo 74"
    bool grf = false;             // "Tipo 88 GRF"
    QDate dataBase;               // inventory date of records 74 and 75
    int codigoOperacao = 3;       // 1 to 3
    int finalidade = 1;           // 1 normal, 2 rectification
    Fluxo fluxo = Fluxo::Ambos;

    // A file of one counterpart state or of one flow is not the period's file.
    bool filtrado() const { return !uf.trimmed().isEmpty() || fluxo != Fluxo::Ambos; }
};

// The name of a side file ("54" or "71") in the folder of the Sintegra file: one per company and
// period, so that a run never replaces or removes the side file of another company or period
// ("Inconsistência Registro71 Empresa 3 20261001-20261031.txt").
QString ArquivoInconsistencia(const QString& registro, const OpcoesSintegra& opcoes);

// The settings of record 88SF (columns of KARDO.CONFIG_KARDO) and the field each fills.
struct ConfiguracaoSF {
    const char* coluna;
    const char* campo;
    const char* descricao;  // as the refusal names it
    bool digitos;           // written as its digits
};
const std::vector<ConfiguracaoSF>& ConfiguracoesSF();

class GeracaoSintegra {
public:
    explicit GeracaoSintegra(OpcoesSintegra opcoes, QString alias = QStringLiteral("Data_Base"));

    // Refuses, with its message and a silent stop, what cannot give a file: "Tipo 74" without its
    // base date, a Mato Grosso do Sul company without the settings of record 88SF.
    void VerificaOpcoes() const;
    // Writes every record into the file; raises at the first line that cannot be written.
    void Executa(ReturnFile& arquivo);
    // After the file has its name: rewrites the company's and period's side files of this run
    // (the record-54 one only when records 54 were written), appending nothing to those of an
    // earlier run; a run without lines removes its own earlier one.
    void GravaInconsistencias(const QString& pasta) const;

    const QStringList& inconsistencias54() const { return inconsistencias54_; }
    const QStringList& inconsistencias71() const { return inconsistencias71_; }
    bool temInconsistencias() const { return !inconsistencias54_.isEmpty() || !inconsistencias71_.isEmpty(); }

    // Opens the query of a record ("10" ... "86", the records 88 by subtype, "90") with the run's
    // parameters.
    void AbreConsulta(db::Query& q, const QString& registro) const;

private:
    using Linha = std::function<void(db::Query&, const QString& linha)>;
    void escreve(ReturnFile& arquivo, const QString& registro, const Linha& depois = {});
    bool temCategoria(const QString& registro) const;
    void escreveMatoGrossoDoSul(ReturnFile& arquivo);
    void escreveGrf(ReturnFile& arquivo);
    void escreveRegistro90(ReturnFile& arquivo);

    OpcoesSintegra opcoes_;
    QString alias_;
    bool inventario_ = false;
    QStringList inconsistencias54_;
    QStringList inconsistencias71_;
};

}  // namespace kardo::sintegra
