#pragma once

#include "platform/ui/grid/grid_column.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace kardo::db {
class Query;
}
namespace kardo::ui {
class DataGrid;
}

// The period's invoice items of the assessment window: their statements, the presumed-credit
// codes written to the item tables, and the two grids' selection, cells and bulk change. The
// window creates one TNotasApuracao per grid and only wires its buttons to it.
namespace kardo::apuracao {

// "S" outbound items, "E" inbound items.
inline const QString NotasSaida = QStringLiteral("S");
inline const QString NotasEntrada = QStringLiteral("E");

// The scratch key of the items chosen for a bulk change.
constexpr int ChaveItensSelecionados = 99;

// -- Statements

// The items of the period of every company of the assessment company's CNPJ (parameters
// CodigoEmpresa, DataInicial, DataFinal), each with SELECIONADO 0.
QStringList SqlNotaSaidaICMS();
QStringList SqlNotaEntradaICMS();
// The same items summed by state (UF) or by CFOP (parameters CODIGO_EMPRESA, DATA_INICIAL,
// DATA_FINAL); cancelled, denied and unused documents are left out, as in the own-operation totals.
enum class Agrupamento { UF, CFOP };
QStringList SqlResumoNotas(const QString& tipoNota, Agrupamento por);
// The history search of the presumed-credit codes: every code, by description.
QString SqlPesquisaHistoricoCreditoPresumido();

// -- Messages

QString MensagemHistoricoInvalido(const QString& codigo);
QString MensagemNenhumaNotaSelecionada(const QString& tipoNota);

// -- The codes

// The description of an ICMS history code; false when the text is no stored code.
bool BuscaHistoricoIcms(const QString& codigo, QString& descricao);

struct CodigosCreditoPresumido {
    QVariant codigoAjuste;           // COD_AJUSTE_CREDITO_PRESUMIDO
    QVariant historico;              // ID_HISTORICO_CRED_PRESUMIDO
    QVariant codigoAjusteApuracao;   // COD_AJUSTE_PRESUMIDO_APURACAO
};

// One item's three codes by ID_ITEM_NOTA: an empty code as Null, a history that reads 0 as Null.
// The outbound item tables are written together: nothing changes when either statement fails.
void GravaCreditoPresumidoEntrada(const QVariant& idItemNota, const CodigosCreditoPresumido& codigos);
void GravaCreditoPresumidoSaida(const QVariant& idItemNota, const CodigosCreditoPresumido& codigos);

// Replaces the scratch list of the bulk change by the ids; returns how many.
int SelecionaItensClausulaIn(const QList<qint64>& idsItemNota);
// Sets the three codes of every listed item of the kind (an empty code as Null), in one
// transaction: nothing changes when a statement fails.
void AlteraItensSelecionados(const QString& tipoNota, const CodigosCreditoPresumido& codigos);

// What the bulk dialog's save makes of its three trimmed edits.
enum class ConferenciaCodigos { Aceito, PerguntaLimpar, FaltaCodigoAjuste, FaltaCodigoAjusteApuracao, FaltaHistorico };
ConferenciaCodigos ConfereCodigos(const QString& codigoAjuste, const QString& codigoAjusteApuracao,
                                  const QString& historico);

// -- One grid of items

class TNotasApuracao : public QObject {
    Q_OBJECT
public:
    // The grid's columns must stand; the query gets its statement and handlers here.
    TNotasApuracao(const QString& tipoNota, db::Query* notas, ui::DataGrid* grade, QWidget* janela);

    const QString& tipoNota() const { return tipo_; }
    db::Query* notas() const { return notas_; }
    ui::DataGrid* grade() const { return grade_; }

    // Reads the period's items; every reading starts with no row selected.
    void Abre(const QVariant& codigoEmpresa, const QVariant& dataInicial, const QVariant& dataFinal);
    // Reads again with the same company and dates, back on the row that was current.
    void Rele();

    // 0 select all, 1 deselect all, 2 invert; rows in the order the grid shows them.
    void MarcaItensGrade(int modo);
    // The ids of the rows the grid shows with their box ticked, in view order.
    QList<qint64> ItensSelecionados() const;
    // The bulk change of the selected rows' codes through the dialog.
    void AlteraCreditoPresumido();

    // The code cells editable (with the editable style) or read only (with the style of the
    // presumed-credit value).
    void LiberaCodigos(bool livre);
    static ui::CellStyle cxStylePermiteAlteracao();

    // The "Histórico" cell: its button's search, and the check of a typed value.
    void HistoricoBotao();
    bool HistoricoValida(QVariant& valor);

private:
    void PostaLinha();
    void mostraColunasOpcionais();
    int coluna(const char* campo) const;

    QString tipo_;
    db::Query* notas_;
    ui::DataGrid* grade_;
    QPointer<QWidget> janela_;
    QVariant empresa_, inicio_, fim_;
    bool relendo_ = false;
};

}  // namespace kardo::apuracao
