/*
 * Builds a window that lists recorded accounting inconsistencies in a read-only grid and prints
 * the same rows as a report. One table of columns drives both the grid and the printed layout, and
 * both read through the same data source. The constructor sets the SQL, builds the grid, then the
 * report, and last works out the company and period texts. The report picks those texts up only
 * when printing begins, so it can be built before they exist.
 */
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "frame/U_KARDO.h"
#include "platform/core/format.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/toolbar.h"

#include <QHeaderView>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>

namespace kardo {

namespace {

// One column of the grid and of the printed list.
struct Coluna {
    const char* campo;  // in the grid
    const char* campoRelatorio;  // in the report's detail
    const char* titulo;
    int larguraGrid;
    // A largura of 0 marks the column that takes the rest of the band and whose printed text may
    // stretch. Only the last column can use it without running over a neighbour.
    qreal esquerda, largura;  // in the report
};

// The order here is the order in the grid and on paper. Each esquerda is the previous column's
// start plus its width plus a gap of 6: Data starts at 0 + 52 + 6 = 58 and Chave at 58 + 118 + 6 =
// 182. Changing one width means shifting the columns after it.
const Coluna colunas[] = {
    {"CODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa", 70, 0, 52},
    {"DATA", "DATA", "Data", 150, 58, 118},
    {"CHAVE", "CHAVE", "Chave", 90, 182, 68},
    {"ESPECIE", "ESPECIE", "Espécie", 70, 256, 56},
    {"DOCUMENTO", "DOCUMENTO", "Documento", 90, 318, 80},
    // the grid shows the first 250 characters, the report the whole text
    {"DESCRICAO", "DESCRICAO_ERRO", "Descrição", 400, 404, 0},
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(900, 420);

    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"));

    Q_Inconsistencia.setObjectName(QStringLiteral("Q_Inconsistencia"));
    // I.* keeps the full DESCRICAO_ERRO in the result for the report, next to the shortened
    // DESCRICAO that the grid shows. Both column names are referenced in colunas, so neither can
    // be dropped here alone.
    Q_Inconsistencia.setSql(QStringLiteral("SELECT I.*,\n"
                                           "       SUBSTR(I.DESCRICAO_ERRO, 1, 250) AS DESCRICAO\n"
                                           "  FROM KARDO_FIS.INCONSISTENCIA_CONTABILIZACAO I\n"
                                           " ORDER BY I.DATA, I.ESPECIE"));

    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    bodyLayout()->addWidget(cxGrid1, 1);
    // The grid object must exist before this call, which configures cxGrid1 rather than creating
    // it.
    CriaGrid();
    CriaRelatorio();

    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this](bool) { B_ImprimeClick(); }));

    CriaJanela();
}

// Defaulted here, where QPrinter is a complete type, so that printer_ can be destroyed.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::CriaGrid()
{
    cxGrid1->setDataSource(&DS_Inconsistencia);
    cxGrid1->setReadOnly(true);
    // Titles go through fromUtf8 because they hold accented letters; field names are plain ASCII,
    // so Latin-1 is enough.
    for (const Coluna& c : colunas)
        cxGrid1->addColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.larguraGrid);
    cxGrid1->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->view()->verticalHeader()->hide();
    cxGrid1->setFooterVisible(true);
    // The row count sits under column 0, the first entry of colunas.
    cxGrid1->setFooterSummary(0, ui::SummaryKind::Count, QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio()
{
    using report::SystemData;
    Relatorio = new report::Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    Relatorio->title = QStringLiteral("Relação Inconsistências Contabilização");
    // Uses the grid's own data set, so the printout covers the same query result and needs no
    // second query.
    Relatorio->setDataSet(DS_Inconsistencia.dataSet());
    const qreal largura = Relatorio->bandWidth();

    QFont negrito = Relatorio->font;
    negrito.setBold(true);
    QFont titulo = Relatorio->font;
    titulo.setPointSize(12);
    titulo.setBold(true);

    report::Band& cabecalho = Relatorio->pageHeader();
    // The column captions end at 66 + 14 = 80, which leaves 4 units above the bottom frame line.
    cabecalho.height = 84;
    cabecalho.frameBottom = true;
    report::Label* l = cabecalho.addLabel({0, 0, largura, 22}, Relatorio->title);
    l->font = titulo;
    l->alignment = Qt::AlignHCenter;
    cabecalho.addLabel({0, 30, 60, 14}, QStringLiteral("Empresa:"))->font = negrito;
    // Created empty and kept in a member, because the text is not known yet when the report is
    // built.
    pplbEmpresa = cabecalho.addLabel({62, 30, largura - 62, 14}, {});
    cabecalho.addLabel({0, 46, 60, 14}, QStringLiteral("Período:"))->font = negrito;
    pplbPeriodo = cabecalho.addLabel({62, 46, largura - 62, 14}, {});
    for (const Coluna& c : colunas) {
        // Same rule as in the detail band below, so captions stay above their values. For
        // Descrição the width is the band width minus 404.
        const qreal w = c.largura > 0 ? c.largura : largura - c.esquerda;
        cabecalho.addLabel({c.esquerda, 66, w, 14}, QString::fromUtf8(c.titulo))->font = negrito;
    }

    report::Band& detalhe = Relatorio->detail();
    detalhe.height = 16;
    for (const Coluna& c : colunas) {
        const qreal w = c.largura > 0 ? c.largura : largura - c.esquerda;
        report::FieldText* f = detalhe.addField({c.esquerda, 1, w, 14}, QLatin1String(c.campoRelatorio));
        if (c.largura == 0) f->stretch = true;
    }

    report::Band& rodape = Relatorio->pageFooter();
    // The footer elements from Emissão onwards are placed from the right edge, so they follow the
    // band width; the page number ends exactly there, at -53 + 53 = 0.
    rodape.height = 20;
    rodape.frameTop = true;
    rodape.addLabel({0, 4, 260, 14}, QStringLiteral("Kardo - Sistemas Corporativos - RB"));
    rodape.addLabel({largura - 300, 4, 50, 14}, QStringLiteral("Emissão:"));
    rodape.addSystemData({largura - 248, 4, 140, 14}, SystemData::Kind::DateTime);
    rodape.addLabel({largura - 90, 4, 35, 14}, QStringLiteral("Pag.:"));
    rodape.addSystemData({largura - 53, 4, 53, 14}, SystemData::Kind::PageNumber);

    // Runs at print time and reads the members afresh. Copying the strings while building would
    // give empty labels, since CriaJanela runs after CriaRelatorio.
    Relatorio->beforePrint = [this](report::Report&) {
        pplbEmpresa->caption = sEmpresaContabil;
        pplbPeriodo->caption = sPeriodoContabil;
    };
}

void TF_ProcessarContabilizacaoInconsistencia::CriaJanela()
{
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The server's date is read once and used for both ends, so the period always covers a single
    // day.
    const QString dia = formatDate(DataHoraServidor().date());
    sPeriodoContabil = dia + QStringLiteral(" a ") + dia;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() { Relatorio->print(*printer_, this); }

}  // namespace kardo
