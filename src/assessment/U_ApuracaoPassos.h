#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace kardo::db {
class Query;
}

// The package steps of an assessment run and the checks the assessment windows and the file
// launch ask of an assessment row. No widgets: each window passes its row and its save, and
// reads its summaries again itself.
namespace kardo::apuracao {

// The assessment row a step stamps, and its window's save of the row.
struct LinhaApuracao {
    db::Query& linha;
    std::function<void()> grava;
};

// -- The row's save

// Inserted, or in editing with values other than those read or last saved (a pending cached
// change counts too); a row not in editing is its window's to save.
bool LinhaAlterada(db::Query& linha);
// Saves the row, with every check of its save, only when it changed: an unchanged row sends
// nothing to the server.
void GravaSeAlterada(const LinhaApuracao& etapa);

// -- The steps: each package call in a transaction of its own; a row changed in editing is
// saved first, and the row is left in editing.

// The frame of a step: the call's parameters are bound by the caller.
void ExecutaEtapa(const LinhaApuracao& etapa, const QString& chamada,
                  const std::function<void(db::Query&)>& parametros);
// The run's stamp, USUARIO_APURACAO and DATA_APURACAO, written once every step has completed:
// a run stopped midway leaves the stamp of the last whole one.
void CarimbaApuracao(const LinhaApuracao& etapa);
void GerarApuracaoIcmsFeef(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                           const QDate& DataInicial, const QDate& DataFinal);
// Nothing at all for a start before 01/03/2019 (false).
bool GerarApuracaoFundersul(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                            const QDate& DataInicial, const QDate& DataFinal);
// An invalid due date goes as null.
void GerarApuracaoFundeinfra(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                             const QDate& DataInicial, const QDate& DataFinal, const QDate& DataVencimento);
void Pr_GerarApuracaoCreditoPresumido(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                                      const QDate& DataInicial, const QDate& DataFinal);
void GerarApuracaoIcmsST(const LinhaApuracao& etapa, int IdApuracao);
void GerarApuracaoDIFAL(const LinhaApuracao& etapa, int IdApuracao);

// -- Checks of an assessment row (company, period, id and last run from its columns)

// An earlier period closed after this one was last run: it must run again before closing.
bool ExisteApuracaoAnteriorDataFechamento(db::Query& linha);
// Documents of the period in the fiscal-inconsistency report; "S" leaves the contingency
// documents out.
bool ExisteInconsistenciaFiscal(db::Query& linha, const QString& SemContingencia);
// Contingency documents of the period in that report.
bool ExisteInconsistenciaContingencia(db::Query& linha);

// -- The obligation codes the payment fields choose from

QStringList SqlTabelaObrigacaoIcms();
// The rows of that statement as the obligation lists show them: "(code) - description" and the id.
void ListaTabelaObrigacao(db::Query& tabela, QStringList& textos, QVariantList& valores);

}  // namespace kardo::apuracao
