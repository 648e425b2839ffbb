#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kardo::db {
class Database;
class Query;
}

// The totals of an assessment as the assessment windows show them, the summary rows they write
// back and the stored tests of the close and reopen. No widgets: the windows bind the results.
namespace kardo::apuracao {

// -- Statements of the summaries

// Own-operation ICMS and IPI totals, one row. Parameters DATA_INICIAL, DATA_FINAL, CODIGO_EMPRESA,
// ID_APURACAO; invoices of every company of the CNPJ, entries of the assessment and its partials.
QStringList SqlResumoApuracao();
// The same for a partial assessment: its own entries only, and the credit carried by the latest
// other assessment of the company started in the month of the day before its start, up to that
// day. One more parameter, ID_APURACAO_PRINCIPAL.
QStringList SqlResumoApuracaoParcial();
// One row per ST state of the assessment (p_id_apuracao_icms).
QStringList SqlResumoIcmsST();
// One row per DIFAL state (origin 'D') and per FCP state (origin 'F') of the assessment (p_id_apuracao_icms).
QStringList SqlResumoDIFAL();
QStringList SqlResumoFCP();
// Every DIFAL and FCP row of a partial assessment (p_id_apuracao_icms), its balance computed from
// the DIFAL columns alone.
QStringList SqlResumoDIFALParcial();
// The FUNDERSUL entries of the assessment (id_apuracao_icms) with their payment codes.
QStringList SqlResumoFundersul();
// Exactly one row: the FUNDEINFRA of the period and its due date (id_apuracao_icms,
// codigo_empresa, data_inicial, data_final).
QStringList SqlResumoFundeinfra();
// The due-date write-back of a FUNDERSUL row (the modify statement of its update object).
QString SqlVencimentoFundersul();
// Inbound DIFAL items of the period with a DIFAL adjustment code (ID_APURACAO_ICMS), per pair
// of the company's DIFAL book parameters.
QStringList SqlDiferencialAliquota();

// The item sums of one summary row by history class (OUTROS_DEBITOS, ESTORNOS_CREDITO,
// OUTROS_CREDITO, ESTORNOS_DEBITO, DEDUCAO as ITENS), joined laterally on the row's key.
QStringList SomasPorClasse(const QString& tabelaItem, const QString& chave, const QString& linha);

// Binds and opens the own-operation totals.
void AbreResumoApuracao(db::Query& resumo, const QVariant& dataInicial, const QVariant& dataFinal,
                        const QVariant& codigoEmpresa, const QVariant& idApuracao);
// Binds p_id_apuracao_icms (ST, DIFAL, FCP) or id_apuracao_icms (FUNDERSUL) and opens.
void AbreResumo(db::Query& resumo, int idApuracao);

// -- What the windows write

// Inserts or updates the IPI summary row of the assessment: the assessment's current row gives
// the identity and stamps, the current row of the own-operation totals the amounts; only the
// date part of dataApuracao is written.
void GravaApuracaoIPI(int idApuracao, db::Query& apuracao, db::Query& resumo, const QDate& dataApuracao);
// The totals of every ST row, and of every DIFAL row (origin 'D'), from their summaries.
void GravaTotaisIcmsST(db::Query& resumoST);
// A partial's rewrite (parcial) covers both origins and writes the rows' payment fields too.
void GravaTotaisDIFAL(db::Query& resumoDIFAL, bool parcial = false);
// The payment fields of the current summary row (due date, revenue code, obligation); refused
// while its assessment is closed.
void GravaPagamentoIcmsST(db::Query& resumoST);
void GravaPagamentoDIFAL(db::Query& resumoDIFAL);

// The refusal of a change to a closed assessment.
QString MensagemApuracaoFechada();
// Moves a summary to the row whose key column holds the value (the first row without one).
void VaiParaLinha(db::Query& resumo, const char* chave, const QVariant& valor);

// Reopens the assessment: the closing stamps of its row, of its partial assessments and of the
// IPI rows of all of them go, in one transaction.
void ReabreApuracao(int idApuracao);
// Stamps the close of the assessment on its partial assessments, ICMS and IPI rows.
void CarimbaFechamentoParciais(int idApuracao, const QVariant& usuario, const QVariant& data);

// -- Stored tests

// True when the stored assessment has neither closing user nor closing date (an id without row
// counts as open).
// Whether the stored row is open; with Bloqueia it is locked until the transaction ends, so a
// close or reopen of another session is waited for.
enum class Bloqueio { Nao, Bloqueia };
bool ApuracaoAberta(int idApuracao, Bloqueio bloqueio = Bloqueio::Nao);
// Another own-operation period of the company ending before the date and not closed.
bool ExisteApuracaoAnterior(int codigoEmpresa, int idApuracao, const QDate& dataInicial);
// Another own-operation period of the company starting after the date and closed.
bool ExisteApuracaoPosterior(int codigoEmpresa, int idApuracao, const QDate& dataFinal);
// An earlier period of the company closed after this assessment's last run (Null: never run).
bool ExisteApuracaoAnteriorDataFechamento(int codigoEmpresa, int idApuracao, const QDateTime& dataInicial,
                                          const QVariant& dataApuracao);
// Rows of the period's fiscal-inconsistency report: all, without contingency documents ("S"),
// or only those of contingency documents.
enum class Inconsistencias { Todas, SemContingencia, SoContingencia };
int ContaInconsistenciaFiscal(int codigoEmpresa, const QDateTime& dataInicial, const QDateTime& dataFinal,
                              Inconsistencias quais);
// The company's commercial parameter asks for the FUNDEINFRA contribution.
bool GeraContribuicaoFundeinfra(int codigoEmpresa);

}  // namespace kardo::apuracao
