#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "frame/U_KARDO.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kardo {

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
};

const Coluna colunasGrid[] = {{"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
                              {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};

QToolButton* botaoToolBar(QWidget* parent, const char* nome, const QString& titulo, const QString& dica)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(titulo);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setMinimumSize(70, 26);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("color: navy;"));
    return b;
}

}  // namespace

// --- InconsistenciaModel

InconsistenciaModel::InconsistenciaModel(ui::DataSource* fonte, QObject* parent) : QAbstractTableModel(parent), fonte_(fonte)
{
    connect(fonte, &ui::DataSource::activeChanged, this, &InconsistenciaModel::recarrega);
    connect(fonte, &ui::DataSource::dataChanged, this, &InconsistenciaModel::recarrega);
    connect(fonte, &ui::DataSource::dataSetReplaced, this, &InconsistenciaModel::recarrega);
    recarrega();
}

void InconsistenciaModel::recarrega()
{
    beginResetModel();
    colunas_.clear();
    db::Query* q = fonte_->dataSet();
    const QStringList nomes = q && q->active() ? q->fieldNames() : QStringList();
    for (const Coluna& c : colunasGrid) {
        int indice = -1;
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0) indice = i;
        colunas_.push_back(indice);
    }
    endResetModel();
}

int InconsistenciaModel::rowCount(const QModelIndex& parent) const
{
    const db::Query* q = fonte_->dataSet();
    return parent.isValid() || !q || !q->active() ? 0 : q->recordCount();
}

int InconsistenciaModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(colunasGrid));
}

QVariant InconsistenciaModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const int coluna = colunas_.at(std::size_t(index.column()));
    if (coluna < 0) return {};
    return formatValue(fonte_->dataSet()->valueAt(index.row(), coluna));
}

QVariant InconsistenciaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole) return QString::fromUtf8(colunasGrid[section].titulo);
    return {};
}

// --- TF_ProcessarContabilizacaoInconsistencia

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(branco);
    auto* ToolBar1 = new QHBoxLayout(Panel_ToolBar);
    ToolBar1->setContentsMargins(5, 5, 5, 5);
    B_Imprime = botaoToolBar(Panel_ToolBar, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Sair = botaoToolBar(Panel_ToolBar, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addStretch();
    layout->addWidget(Panel_ToolBar);
    auto* Bevel_Panel = new QFrame(this);
    Bevel_Panel->setFrameShape(QFrame::HLine);
    layout->addWidget(Bevel_Panel);

    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Sair1);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    Q_Inconsistencia.setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia.setSql(QStringLiteral("SELECT I.*,\n"
                                           "       SUBSTR(I.DESCRICAO_ERRO, 1, 250) AS DESCRICAO\n"
                                           "  FROM KARDO_FIS.INCONSISTENCIA_CONTABILIZACAO I\n"
                                           " ORDER BY I.DATA, I.ESPECIE"));

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1Model = new InconsistenciaModel(&DS_Inconsistencia, cxGrid1);
    cxGrid1->setModel(cxGrid1Model);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid1, 1);
    cxGrid1Rodape = new QLabel(this);
    cxGrid1Rodape->setObjectName(QStringLiteral("cxGrid1Rodape"));
    layout->addWidget(cxGrid1Rodape);

    connect(&DS_Inconsistencia, &ui::DataSource::activeChanged, this, &TF_ProcessarContabilizacaoInconsistencia::AtualizaRodape);
    connect(&DS_Inconsistencia, &ui::DataSource::dataChanged, this, &TF_ProcessarContabilizacaoInconsistencia::AtualizaRodape);
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this](bool) { B_SairClick(); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this](bool) { B_Sair->click(); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this](bool) { B_ImprimeClick(); }));

    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString dia = formatDate(DataHoraServidor().date());
    sPeriodoContabil = dia + QStringLiteral(" a ") + dia;
}

void TF_ProcessarContabilizacaoInconsistencia::AtualizaRodape()
{
    const int linhas = Q_Inconsistencia.active() ? Q_Inconsistencia.recordCount() : 0;
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    cxGrid1Rodape->setText(QStringLiteral("Total:") + brasil.toString(linhas));
}

void TF_ProcessarContabilizacaoInconsistencia::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TF_ProcessarContabilizacaoInconsistencia::B_SairClick() { close(); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The printed list comes with the report layer.
}

}  // namespace kardo
