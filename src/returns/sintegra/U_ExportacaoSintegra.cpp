/*
 * Builds the Sintegra export window and turns its controls into the options of one generation run.
 * The constructor copies the launcher's parameters and creates the controls, and Opcoes reads them
 * afresh on every call. A run passes through three overrides that share geracao_:
 * VerificaAntesDeGerar creates it, EscreveArquivo writes through it and AposGravar takes the
 * inconsistencies from it. The first must therefore have run before the other two, which use the
 * pointer without a test.
 */
#include "returns/sintegra/U_ExportacaoSintegra.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

using kardo::arquivos::ResultadoGeracao;
using kardo::sintegra::Fluxo;
namespace ui = kardo::ui;

TF_ExportacaoSintegra* F_ExportacaoSintegra = nullptr;

namespace {

// A group box of radio buttons laid out in columns, the first selected.
QGroupBox* grupoDeOpcoes(const QString& nome, const QString& titulo, const QStringList& itens, int colunas,
                         QButtonGroup*& botoes, QWidget* pai)
{
    // The box owns the button group, the grid and the buttons, so the pointer handed back through
    // botoes lives no longer than the box. Each button's id is its index in itens, which Opcoes
    // later reads as a value. Cells fill row by row: with 3 columns, item 2 lands in row 0, column
    // 2; with 1 column, in row 2, column 0. The list must not be empty, since button 0 is selected
    // unconditionally.
    auto* caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(nome);
    botoes = new QButtonGroup(caixa);
    auto* g = new QGridLayout(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], caixa);
        botoes->addButton(r, i);
        g->addWidget(r, i / colunas, i % colunas);
    }
    botoes->button(0)->setChecked(true);
    return caixa;
}

}  // namespace

TF_ExportacaoSintegra::TF_ExportacaoSintegra(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_ExportacaoRetorno(parametros)
{
    setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("F_ExportacaoSintegra"));
    setWindowTitle(QStringLiteral("Sintegra"));
    // The global points to the window built last; the destructor clears it only if it still points
    // to the window being destroyed, so a newer one keeps its entry.
    F_ExportacaoSintegra = this;
    v_empresa = parametros.codigoEmpresa;
    v_data_inicial = parametros.dataInicial;
    v_data_final = parametros.dataFinal;
    v_arquivo = parametros.caminhoArquivo.trimmed();
    v_uf_empresa = parametros.ufEmpresa;
    // The controls exist only after this call, so anything that touches them, such as CheckBox3
    // below, has to follow it.
    montaJanela();

    // "Tipo 88 GRF" only where an entry category is a GRF one.
    kardo::db::Query grf;
    // Only the existence of a row matters, hence the constant column and the limit of one. With no
    // such category the box stays hidden and unticked, and Opcoes reports grf as false.
    grf.setSql(QStringLiteral("SELECT 1 FROM KARDO_MAT.CATEGORIA_NOTA_ENTRADA WHERE REGISTRO_88_GRF = 1 LIMIT 1"));
    grf.open();
    CheckBox3->setChecked(false);
    CheckBox3->setVisible(!grf.isEmpty());
}

TF_ExportacaoSintegra::~TF_ExportacaoSintegra()
{
    if (F_ExportacaoSintegra == this) F_ExportacaoSintegra = nullptr;
}

void TF_ExportacaoSintegra::montaJanela()
{
    B_Visualiza->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Visualiza->setHint(QStringLiteral("Gera o arquivo"));
    B_Imprime->setCaption(QString());
    B_Imprime->setHint(QStringLiteral("Gera o arquivo"));
    B_Imprime->hide();
    b_Inconsistencia = Panel_ToolBar->addButton(QStringLiteral("b_Inconsistencia"), QStringLiteral("&Inconsistência"), {});
    b_Inconsistencia->hide();

    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    // The cast relies on the base class having installed a QVBoxLayout; another layout type there
    // would make it invalid.
    static_cast<QVBoxLayout*>(layout())->addWidget(corpo);

    g->addWidget(new QLabel(QStringLiteral("UF"), corpo), 0, 0);
    Edit1 = new QLineEdit(corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(2);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}")), Edit1));
    // textEdited fires for the user's typing but not for setText, so replacing the text here does
    // not call the handler again. The validator lets lower case through, and this turns "ms" into
    // "MS".
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString& t) {
        if (t != t.toUpper()) Edit1->setText(t.toUpper());
    });
    g->addWidget(Edit1, 0, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("Tipo 54, 75"), corpo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(CheckBox1, 1, 0, 1, 2);
    CheckBox2 = new QCheckBox(QStringLiteral("Tipo 74"), corpo);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    g->addWidget(CheckBox2, 2, 0, 1, 2);
    Label7 = new QLabel(QStringLiteral("Data Base"), corpo);
    Label7->setObjectName(QStringLiteral("Label7"));
    g->addWidget(Label7, 2, 2);
    Edit_Data_Base = new QLineEdit(corpo);
    Edit_Data_Base->setObjectName(QStringLiteral("Edit_Data_Base"));
    Edit_Data_Base->setInputMask(QStringLiteral("99/99/9999;_"));
    g->addWidget(Edit_Data_Base, 2, 3);
    Label7->hide();
    Edit_Data_Base->hide();
    CheckBox3 = new QCheckBox(QStringLiteral("Tipo 88 GRF"), corpo);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    g->addWidget(CheckBox3, 3, 0, 1, 2);

    rdgCodigoOperacao = grupoDeOpcoes(
        QStringLiteral("rdgCodigoOperacao"), QStringLiteral("Código Operação"),
        {QStringLiteral("1 - Interestaduais - Somente Operações Sujeitas ao Regime de Substituição Tributária."),
         QStringLiteral("2 - Interestaduais - Operações com ou sem Substituição Tributária."),
         QStringLiteral("3 - Totalidade das Operações do Informante")},
        1, codigos_, corpo);
    // Replaces the helper's default of the first button: id 2 is the third choice, which Opcoes
    // turns into operation code 3.
    codigos_->button(2)->setChecked(true);
    g->addWidget(rdgCodigoOperacao, 4, 0, 1, 4);

    g->addWidget(new QLabel(QStringLiteral("Finalidade"), corpo), 5, 0);
    ComboBox1 = new QComboBox(corpo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("1 - Normal"), QStringLiteral("2 - Retificação")});
    g->addWidget(ComboBox1, 5, 1, 1, 3);

    tpArquivo = grupoDeOpcoes(QStringLiteral("tpArquivo"), QStringLiteral("Gerar Arquivos"),
                              {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Ambos")}, 3, fluxos_,
                              corpo);
    fluxos_->button(2)->setChecked(true);
    g->addWidget(tpArquivo, 6, 0, 1, 4);

    // clicked is emitted for the user's clicks but not for setChecked. Code that changes CheckBox2
    // itself must therefore call CheckBox2Click afterwards, or the base date keeps its old
    // visibility.
    connect(CheckBox2, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::clicked, this, ui::guarded([this](bool) { CheckBox3Click(); }));
    connect(b_Inconsistencia, &QAbstractButton::clicked, this, ui::guarded([this](bool) { b_InconsistenciaClick(); }));
}

void TF_ExportacaoSintegra::FormShow()
{
    TF_ExportacaoRetorno::FormShow();
    // Each showing starts again with the normal purpose, no inventory and no inconsistency button.
    ComboBox1->setCurrentIndex(0);
    b_Inconsistencia->hide();
    CheckBox2->setChecked(false);
    CheckBox2Click();
}

void TF_ExportacaoSintegra::CheckBox2Click()
{
    Label7->setVisible(CheckBox2->isChecked());
    Edit_Data_Base->setVisible(CheckBox2->isChecked());
}

void TF_ExportacaoSintegra::CheckBox3Click()
{
    // Ticking GRF forces records 54 and 75 on and record 74 off, then locks both boxes and the
    // flow group at "Entrada". Clearing it only unlocks them: the earlier ticks are not restored,
    // and the flow is set to "Entrada" in this case too.
    const bool grf = CheckBox3->isChecked();
    if (grf) {
        CheckBox2->setChecked(false);
        CheckBox1->setChecked(true);
        CheckBox2Click();
    }
    // A disabled box still answers isChecked, so Opcoes goes on reading the forced values while
    // the user cannot change them.
    CheckBox2->setEnabled(!grf);
    CheckBox1->setEnabled(!grf);
    fluxos_->button(0)->setChecked(true);
    tpArquivo->setEnabled(!grf);
}

kardo::sintegra::OpcoesSintegra TF_ExportacaoSintegra::Opcoes() const
{
    kardo::sintegra::OpcoesSintegra o;
    o.empresa = v_empresa;
    o.dataInicial = v_data_inicial;
    o.dataFinal = v_data_final;
    o.ufEmpresa = v_uf_empresa;
    o.uf = Edit1->text().trimmed().toUpper();
    o.registros54e75 = CheckBox1->isChecked();
    o.registro74 = CheckBox2->isChecked();
    o.grf = CheckBox3->isChecked();
    // An empty or incomplete mask does not parse and gives an invalid QDate, so the date needs a
    // validity test wherever it is used.
    o.dataBase = QDate::fromString(Edit_Data_Base->text(), QStringLiteral("dd/MM/yyyy"));
    // Button ids count from 0 and the codes from 1: the first choice, id 0, gives code 1.
    o.codigoOperacao = codigos_->checkedId() + 1;
    o.finalidade = ComboBox1->currentIndex() == 0 ? 1 : 2;
    // The id is cast straight to the enum, so the order of the buttons "Entrada", "Saída", "Ambos"
    // has to follow the values of Fluxo.
    o.fluxo = Fluxo(fluxos_->checkedId());
    return o;
}

void TF_ExportacaoSintegra::VerificaAntesDeGerar()
{
    // A new object for each run replaces the previous one, so nothing gathered earlier carries
    // over. It receives the options as they stand at this moment.
    geracao_ = std::make_unique<kardo::sintegra::GeracaoSintegra>(Opcoes());
    geracao_->VerificaOpcoes();
}

void TF_ExportacaoSintegra::EscreveArquivo(kardo::ReturnFile& arquivo) { geracao_->Executa(arquivo); }

ResultadoGeracao TF_ExportacaoSintegra::AposGravar()
{
    // The side files go into the folder of the generated file, where b_InconsistenciaClick looks
    // for them.
    geracao_->GravaInconsistencias(QFileInfo(v_arquivo).absolutePath());
    if (geracao_->temInconsistencias()) b_Inconsistencia->show();
    // A file of one state or one flow stays beside the period's stored file and its stamps.
    return Opcoes().filtrado() ? ResultadoGeracao::NaoGerado : ResultadoGeracao::Gerado;
}

void TF_ExportacaoSintegra::b_InconsistenciaClick()
{
    DiretorioSalvo = QFileInfo(v_arquivo).absolutePath();
    // The two records are handled independently. If only the file of 54 exists, it is opened and
    // the message then names 71; a missing file does not end the loop.
    for (const QString registro : {QStringLiteral("54"), QStringLiteral("71")}) {
        const QString caminho = QDir(DiretorioSalvo).filePath(kardo::sintegra::ArquivoInconsistencia(registro, Opcoes()));
        if (QFileInfo(caminho).isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
        else
            ui::MessageDlg(QStringLiteral("Arquivo de Inconsistência do Registro%1 não encontrado!").arg(registro),
                           ui::MsgType::Information, ui::Ok);
    }
}
