/*
 * Builds a grouped inconsistency report over a query and offers it to the user when the query
 * returns rows. The two functions are used in sequence: the first lays out the report and attaches
 * the data, the second opens the query, asks, and runs the preview. The report handed to the
 * second should read from that same query.
 */
#include "frame/U_RelatorioInconsistencias.h"

#include "frame/U_Preview.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace kardo::relatorios {

namespace rp = kardo::report;
namespace ui = kardo::ui;

rp::Report* MontaRelatorioInconsistencias(QObject* dono, db::Query* dados, const QString& titulo)
{
    auto* relatorio = new rp::Report(dono);
    relatorio->setObjectName(QStringLiteral("RB_Inscricao"));
    relatorio->title = titulo;
    relatorio->page.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    relatorio->setDataSet(dados);
    const qreal largura = relatorio->bandWidth();
    // Starts and widths leave a gap of 5 between columns, and the name column absorbs any change
    // in band width. With a band of 700 the starts are 0, 110, 510 and 650 and the widths 105,
    // 395, 135 and 50, so the last column ends at 700.
    const qreal colunas[] = {0, 110, largura - 190, largura - 50};
    const qreal larguras[] = {105, largura - 305, 135, 50};
    QFont negrito = relatorio->font;
    negrito.setBold(true);

    // One section per title, kept together: its header, its lines and their count.
    rp::Group& secao = relatorio->addGroup(QStringLiteral("RELATORIO"));
    secao.header.height = 40;
    rp::FieldText* cabecalho = secao.header.addField({0, 2, largura, 16}, QStringLiteral("RELATORIO"));
    cabecalho->font = negrito;
    const char* const legendas[] = {"COLUNA_CODIGO", "COLUNA_NOME", "COLUNA_DETALHE", "COLUNA_UF"};
    const char* const valores[] = {"CODIGO", "NOME", "RG_INSCRICAO", "UF"};
    for (int i = 0; i < 4; ++i)
        secao.header.addField({colunas[i], 22, larguras[i], 14}, QLatin1String(legendas[i]))->font = negrito;
    rp::Band& detalhe = relatorio->detail();
    detalhe.height = 16;
    for (int i = 0; i < 4; ++i) detalhe.addField({colunas[i], 1, larguras[i], 14}, QLatin1String(valores[i]));
    secao.footer.height = 22;
    secao.footer.frameTop = true;
    secao.footer.addLabel({0, 4, 230, 14}, QStringLiteral("Numero de inconsistências encontradas: "));
    rp::FieldText* soma = secao.footer.addField({232, 4, 80, 14}, QStringLiteral("CONTADOR"));
    // The foot shows the sum of CONTADOR, not a number of lines; the two agree only when each row
    // carries 1.
    soma->aggregate = rp::FieldText::Aggregate::Sum;
    return relatorio;
}

bool OfereceInconsistencias(QWidget* dono, db::Query& dados, rp::Report* relatorio, const QString& pergunta)
{
    dados.open();
    // No rows means no question and no preview.
    if (dados.isEmpty()) return false;
    if (ui::MessageDlg(pergunta, ui::MsgType::Information, ui::Yes | ui::No) == ui::Yes) {
        auto F_Preview = std::make_unique<TF_Preview>(dono);
        F_Preview->Execute(relatorio);
    }
    // Also reached when the user answers No: the result tells whether rows exist, not whether they
    // were viewed.
    return true;
}

}  // namespace kardo::relatorios
