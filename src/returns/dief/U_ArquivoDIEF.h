#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kardo {
class ReturnFile;
}
namespace kardo::db {
class Query;
}

// The DIEF of Pará without widgets: the settings stored on the assessment, the check of the
// operation codes of annex II, the records of type 88 (subtypes 10 to 23) and the file stored
// with its stamps. The window calls down into it; tests call it directly.
namespace kardo::dief {

// The one assessment a run is for, as the launch hands it.
struct ContextoDIEF {
    int codigoEmpresa = 0;
    int idApuracao = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool geraDadosAnoAnterior = false;  // records 8813 to 8815 carry the previous year's values

    // From 01/01 of the year before the period's start to 31/12 of the year before its end.
    QDate inicioAnoAnterior() const { return QDate(dataInicial.year() - 1, 1, 1); }
    QDate fimAnoAnterior() const { return QDate(dataFinal.year() - 1, 12, 31); }
};

// The company codes of the company's group (the parameter :codigo_empresa), as a sub-select.
QString SqlGrupoEmpresas();

// The settings columns of the assessment row, in the order the window shows them.
QStringList ColunasConfiguracao();

// Stores the settings (column -> value of ColunasConfiguracao; numbers empty as 0) and the
// previous-year switch on the assessment row; executed at once.
void AtualizaDIEF(int idApuracao, const QVariantMap& configuracao, bool geraDadosAnoAnterior);

// Refills scratch key 55 with the ledger branches of the company (its active, not associated
// branches by id_filial) and 0 for the head office.
void CarregaFiliais(int codigoEmpresa);

// The CFOPs of the period whose participants have ICMS ST but that have no DIEF operation code,
// sorted, each once; and the refusal that names them.
QStringList CfopsSemOperacaoST(const ContextoDIEF& contexto);
QString MensagemOperacaoST(const QStringList& cfops);

// The previous year's value per DIEF expense code (V_VALUE) and the opening and closing value
// per stock code (V_INICIAL, V_FINAL), one row per code of the code view in code order, with
// its description (DESCRICAO). Key 55 must hold the branches.
enum class TipoValores { Despesa, Estoque };
void PreparaValoresAnoAnterior(db::Query& query, TipoValores tipo, const ContextoDIEF& contexto);

// The assessment in the return's terms (the view of records 8818 to 8820), for the assessment.
void PreparaApuracaoDIEF(db::Query& query, int idApuracao);

// Writes the whole file: 8810, 8811, 8812, 8813 to 8815, 8818, 8819, 8820, 8821 and 8823. An
// error in any record stops the run. The previous-year values are read only when asked.
void EscreveArquivoDIEF(ReturnFile& arquivo, const ContextoDIEF& contexto);

// In one transaction: the complete file's bytes and both generation stamps through the
// server's function, then the file's rename over its target; nothing of it when any fails.
void GravaArquivoDIEF(ReturnFile& arquivo, int idApuracao);

}  // namespace kardo::dief
