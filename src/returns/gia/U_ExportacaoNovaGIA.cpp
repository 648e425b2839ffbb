/*
 * Builds the window that gathers the answers for a GIA file and hands them to the writer of the
 * company's state. FormShow reads that state and hides the groups it has no use for, working out
 * the window height from alturaBase, one value shared by all instances. VerificaAntesDeGerar reads
 * the state again into ufGeracao_, and EscreveArquivo branches on that field, so the check has to
 * run first. The month and year edits correct their own value through a hook run when focus leaves
 * them. The layout and the assessment id come from virtual methods that a derived window
 * overrides.
 */
#include "returns/gia/U_ExportacaoNovaGIA.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "returns/gia/GiaMatoGrosso.h"
#include "returns/gia/GiaMatoGrossoDoSul.h"
#include "returns/gia/GiaSaoPaulo.h"
#include "returns/gia/U_ExportacaoNovaGIA0210.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui = kardo::ui;
using kardo::Error;

// Points to the first window built while the pointer is free; a second window leaves it alone, and
// the destructor clears it only for the window it points to.
TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA = nullptr;

// Zero until the first FormShow, which measures it; a later FormShow of another instance
// overwrites it for both.
int TF_ExportacaoNovaGIA::alturaBase = 0;

// -- TSpinEditGIA

TSpinEditGIA::TSpinEditGIA(const QString& nome, int digitos, int minimo, int maximo, QWidget* pai)
    : QSpinBox(pai), digitos_(digitos)
{
    setObjectName(nome);
    // QSpinBox starts with 0 to 99, which would cap a year, so each edit brings its own range.
    setRange(minimo, maximo);
}

// Pads on the left and never cuts: with two digits 7 shows as "07", with four as "0007". text()
// returns this padded form, and the MS data is filled from it.
QString TSpinEditGIA::textFromValue(int valor) const
{
    return QString::number(valor).rightJustified(digitos_, QLatin1Char('0'));
}

// Once the value has its digits, a further key (but Enter and Backspace) is taken only over a
// selection.
void TSpinEditGIA::keyPressEvent(QKeyEvent* e)
{
    // Enter, Backspace and Ctrl shortcuts carry control characters and the arrows carry no text,
    // so isPrint leaves them out of the limit.
    const bool texto = !e->text().isEmpty() && e->text().at(0).isPrint();
    // The length is that of the number, not of the padded text: "05" counts as one digit and still
    // takes another, while "12" is full. Counting the text would block typing from the start, as
    // it is padded to full width.
    if (texto && QString::number(value()).size() >= digitos_ && !lineEdit()->hasSelectedText()) {
        e->accept();
        return;
    }
    QSpinBox::keyPressEvent(e);
}

void TSpinEditGIA::focusOutEvent(QFocusEvent* e)
{
    // The base class goes first because it interprets what was typed when focus leaves; the hook
    // then reads the final value().
    QSpinBox::focusOutEvent(e);
    if (aoSair) ui::guard(aoSair);
}

// -- TF_ExportacaoNovaGIA

namespace {

// addItems on an empty combo selects the first entry, so a choice exists from the start and
// currentText() is not empty when the codes are taken from it.
QComboBox* combo(const QString& nome, const QStringList& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// The digit in front is data: EscreveArquivo takes the first character of the chosen text as the
// code. The wording may change, but the digit must stay first and be a single character.
const QStringList TiposGIA = {QStringLiteral("1 - Normal"), QStringLiteral("2 - Substitutiva")};
// Replaces TiposGIA in the type combo when the state is MS, and also fills the substituted type.
// The "3" is what makes ComboBox_tipoChange open the Panel4 group.
const QStringList TiposGIAMS = {QStringLiteral("1 - Normal"), QStringLiteral("3 - Retificadora")};

// The size hint is used because a hidden group still has one, whereas its actual height() may be
// stale or never laid out.
int altura(const QWidget* w) { return w->sizeHint().height(); }

}  // namespace

TF_ExportacaoNovaGIA::TF_ExportacaoNovaGIA(const kardo::arquivos::ParametrosExportacao& p) : TF_ExportacaoRetorno(p)
{
    setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("F_ExportacaoNovaGIA"));
    setWindowTitle(QStringLiteral("Gera arquivo GIA"));
    v_empresa = p.codigoEmpresa;
    v_data_inicial = p.dataInicial;
    v_data_final = p.dataFinal;
    v_arquivo = p.caminhoArquivo;

    Q_Empresa = new kardo::db::Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    // The permission test is part of the WHERE clause, so a company the user may not use gives an
    // empty result, just like one that does not exist. VerificaAntesDeGerar relies on that
    // emptiness.
    Q_Empresa->setSql(QStringLiteral(
        "SELECT codigo_empresa, '(' || to_char(codigo_empresa, 'FM09') || ') ' || razao_social AS razao_social, uf\n"
        "  FROM kardo_fis.empresa\n"
        " WHERE kardo.permissao_empresa(codigo_empresa) = 1\n"
        "   AND codigo_empresa = :codigo_empresa\n"
        " ORDER BY razao_social"));
    // Only the SQL is set so far; the query is first opened by abreEmpresa, so building the window
    // reads nothing from it.
    montaJanela();
    if (!F_ExportacaoNovaGIA) F_ExportacaoNovaGIA = this;
}

TF_ExportacaoNovaGIA::~TF_ExportacaoNovaGIA()
{
    if (F_ExportacaoNovaGIA == this) F_ExportacaoNovaGIA = nullptr;
}

void TF_ExportacaoNovaGIA::montaJanela()
{
    B_Imprime->setCaption(QStringLiteral("&Gerar Arquivo"));
    B_Imprime->setToolTip(QStringLiteral("Gerar o arquivo GIA"));
    B_Visualiza->setFixedWidth(1);
    B_Visualiza->hide();

    auto* corpo = corpo_ = new QWidget(this);
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(0);  // the height rules add and take the groups' own heights
    // The cast is unchecked: the layout made by the base window must be a QVBoxLayout with at
    // least one item, after which the body is inserted.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo);

    Panel7 = new QGroupBox(QStringLiteral("Identificação"), corpo);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* identificacao = new QHBoxLayout(Panel7);
    auto* tipo = new QFormLayout;
    ComboBox_tipo = combo(QStringLiteral("ComboBox_tipo"), TiposGIA, Panel7);
    tipo->addRow(QStringLiteral("Tipo"), ComboBox_tipo);
    identificacao->addLayout(tipo);
    Panel6 = new QWidget(Panel7);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* motivo = new QFormLayout(Panel6);
    motivo->setContentsMargins(0, 0, 0, 0);
    ComboBox_Motivo = combo(QStringLiteral("ComboBox_Motivo"),
                            {QStringLiteral("1 - Normal"), QStringLiteral("2 - Baixa"),
                             QStringLiteral("3 - Paralisação temporária"), QStringLiteral("4 - Reativação"),
                             QStringLiteral("5 - Mudança de Domicílio Fiscal"), QStringLiteral("6 - Revisão de Estimativa")},
                            Panel6);
    motivo->addRow(QStringLiteral("Motivo"), ComboBox_Motivo);
    identificacao->addWidget(Panel6);
    v->addWidget(Panel7);

    Panel1 = new QGroupBox(QStringLiteral("Outras Informações"), corpo);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* outras = new QFormLayout(Panel1);
    ComboBox_Periodicidade = combo(QStringLiteral("ComboBox_Periodicidade"),
                                   {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Anual"), QStringLiteral("3 - Semestral")},
                                   Panel1);
    outras->addRow(QStringLiteral("Periodicidade"), ComboBox_Periodicidade);
    auto dinheiro = [this](const QString& nome) {
        auto* e = new QDoubleSpinBox(Panel1);
        e->setObjectName(nome);
        e->setDecimals(2);
        // The default range of a QDoubleSpinBox ends at 99.99, too small for cash balances.
        // Negative amounts are accepted as well.
        e->setRange(-1e12, 1e12);
        e->setGroupSeparatorShown(true);
        return e;
    };
    auto inteiro = [this](const QString& nome) {
        auto* e = new QSpinBox(Panel1);
        e->setObjectName(nome);
        e->setRange(0, 999999);
        e->setGroupSeparatorShown(true);
        return e;
    };
    CurrencyEdit_CaixaInicio = dinheiro(QStringLiteral("CurrencyEdit_CaixaInicio"));
    CurrencyEdit_CaixaFinal = dinheiro(QStringLiteral("CurrencyEdit_CaixaFinal"));
    CurrencyEdit_FuncionariosInicio = inteiro(QStringLiteral("CurrencyEdit_FuncionariosInicio"));
    CurrencyEdit_FuncionariosFinal = inteiro(QStringLiteral("CurrencyEdit_FuncionariosFinal"));
    outras->addRow(QStringLiteral("Caixa Início"), CurrencyEdit_CaixaInicio);
    outras->addRow(QStringLiteral("Caixa Final"), CurrencyEdit_CaixaFinal);
    outras->addRow(QStringLiteral("No. Funcionários Início"), CurrencyEdit_FuncionariosInicio);
    outras->addRow(QStringLiteral("No. Funcionários Final"), CurrencyEdit_FuncionariosFinal);
    ComboBox_TipoContabilista = combo(QStringLiteral("ComboBox_TipoContabilista"),
                                      {QStringLiteral("1 - para Contabilista"), QStringLiteral("2 - Escritório"),
                                       QStringLiteral("3 - Individual")},
                                      Panel1);
    outras->addRow(QStringLiteral("Tipo Contabilista"), ComboBox_TipoContabilista);
    // Creates one yes/no pair and stores the buttons through the reference parameters, so the
    // members are set by the time addRow receives the returned widget.
    auto simNao = [this](const QString& sim, const QString& nao, QRadioButton*& s, QRadioButton*& n) {
        // Radio buttons exclude each other among siblings of one parent. Each pair therefore gets
        // its own widget; placed straight in Panel1, the four buttons would allow a single choice
        // between them.
        auto* grupo = new QWidget(Panel1);
        auto* h = new QHBoxLayout(grupo);
        h->setContentsMargins(0, 0, 0, 0);
        s = new QRadioButton(QStringLiteral("Sim"), grupo);
        s->setObjectName(sim);
        n = new QRadioButton(QStringLiteral("Não"), grupo);
        n->setObjectName(nao);
        // "Sim" is the starting answer, and FormShow does not reset it as it does the combos.
        s->setChecked(true);
        h->addWidget(s);
        h->addWidget(n);
        return grupo;
    };
    outras->addRow(QStringLiteral("Movimentação Período"),
                   simNao(QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"), RadioButton1, RadioButton2));
    outras->addRow(QStringLiteral("Movimentação Exercício"),
                   simNao(QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4"), RadioButton3, RadioButton4));
    v->addWidget(Panel1);

    Panel4 = new QGroupBox(QStringLiteral("Retificadora"), corpo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* retificadora = new QVBoxLayout(Panel4);
    auto* tipos = new QFormLayout;
    CB_Tipo_GIA_Substituta = combo(QStringLiteral("CB_Tipo_GIA_Substituta"), {QStringLiteral("1 - Normal")}, Panel4);
    CB_Tipo_GIA_Substituida = combo(QStringLiteral("CB_Tipo_GIA_Substituida"), TiposGIAMS, Panel4);
    CB_Forma_Entr_Subst = combo(QStringLiteral("CB_Forma_Entr_Subst"),
                                {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Anual")}, Panel4);
    CB_Justif_Codigo = combo(QStringLiteral("CB_Justif_Codigo"),
                             {QStringLiteral("1 - Reativação de Atividade de Contribuínte"),
                              QStringLiteral("2 - Início de Atividade após Início do Período"),
                              QStringLiteral("3 - Mudança na Forma de Entrega")},
                             Panel4);
    tipos->addRow(QStringLiteral("Tipo GIA Substituta"), CB_Tipo_GIA_Substituta);
    tipos->addRow(QStringLiteral("Tipo GIA Substituida"), CB_Tipo_GIA_Substituida);
    tipos->addRow(QStringLiteral("Forma Entr. Substituida"), CB_Forma_Entr_Subst);
    tipos->addRow(QStringLiteral("Justif. Código"), CB_Justif_Codigo);
    retificadora->addLayout(tipos);
    auto* substituida = new QGroupBox(QStringLiteral("Substituida"), Panel4);
    auto* s = new QFormLayout(substituida);
    // Months take 0 to 99 so that a month outside 1 to 12 reaches the validation.
    cxSEMesISubstituida = new TSpinEditGIA(QStringLiteral("cxSEMesISubstituida"), 2, 0, 99, substituida);
    cxSEMesFSubstituida = new TSpinEditGIA(QStringLiteral("cxSEMesFSubstituida"), 2, 0, 99, substituida);
    edtAnoSubstituida = new TSpinEditGIA(QStringLiteral("edtAnoSubstituida"), 4, 0, 9999, substituida);
    s->addRow(QStringLiteral("Mês Inicial"), cxSEMesISubstituida);
    s->addRow(QStringLiteral("Mês Final"), cxSEMesFSubstituida);
    s->addRow(QStringLiteral("Ano"), edtAnoSubstituida);
    retificadora->addWidget(substituida);
    auto* mudanca = new QGroupBox(QStringLiteral("Mudança"), Panel4);
    auto* m = new QFormLayout(mudanca);
    cxSEMesMudanca = new TSpinEditGIA(QStringLiteral("cxSEMesMudanca"), 2, 0, 99, mudanca);
    cxSEAnoMudanca = new TSpinEditGIA(QStringLiteral("cxSEAnoMudanca"), 4, 0, 9999, mudanca);
    m->addRow(QStringLiteral("Mês"), cxSEMesMudanca);
    m->addRow(QStringLiteral("Ano"), cxSEAnoMudanca);
    retificadora->addWidget(mudanca);
    v->addWidget(Panel4);

    for (TSpinEditGIA* mes : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca}) {
        mes->setValue(1);
        // The edit is captured by value, so each hook works on its own month although the three
        // share one method.
        mes->aoSair = [this, mes] { cxSEMesFSubstituidaPropertiesValidate(mes); };
    }
    for (TSpinEditGIA* ano : {edtAnoSubstituida, cxSEAnoMudanca}) ano->aoSair = [this, ano] { CompletaAno(ano); };
    // Connected last, once the combo is filled and Panel1 and Panel4 exist, because the handler
    // uses both panels and filling the combo changes its index.
    connect(ComboBox_tipo, &QComboBox::currentIndexChanged, this, ui::guarded([this](int) { ComboBox_tipoChange(); }));

    // Hidden before adjustSize so that the first size of the window leaves this group out; it
    // appears when a type starting with 3 is chosen.
    Panel4->hide();
    adjustSize();
}

// Reopens the query for v_empresa and returns its state, leaving the query open. An empty result
// can mean no row or a blank uf, so a caller that must tell them apart tests Q_Empresa->isEmpty()
// afterwards.
QString TF_ExportacaoNovaGIA::abreEmpresa()
{
    Q_Empresa->close();
    Q_Empresa->paramByName(QStringLiteral("codigo_empresa")).setAsInteger(v_empresa);
    Q_Empresa->open();
    return Q_Empresa->isEmpty() ? QString() : Q_Empresa->fieldByName(QStringLiteral("uf")).asString().trimmed();
}

// The height after the groups shown or hidden, the layout brought up to date first so that
// its minimum follows them.
void TF_ExportacaoNovaGIA::ajustaAltura(int a)
{
    // The inner layout is refreshed before the outer one, since the minimum of the window depends
    // on that of the body.
    for (QLayout* l : {corpo_->layout(), layout()}) {
        l->invalidate();
        l->activate();
    }
    // The requested height is a wish: the window never goes below what its visible widgets need.
    resize(width(), qMax(a, minimumSizeHint().height()));
}

void TF_ExportacaoNovaGIA::FormShow()
{
    // 1. and 2.
    TF_ExportacaoRetorno::FormShow();
    // Applies pending layout changes before heights are measured.
    layout()->activate();
    // The base height leaves out Panel4, whether or not it is showing, because ComboBox_tipoChange
    // adds that group's height itself.
    alturaBase = (Panel4->isVisible() ? height() - altura(Panel4) : sizeHint().height());
    // 3.
    const QDate hoje = QDate::currentDate();
    // The substitution and change fields start at the current month and year of this computer, not
    // of the server.
    for (TSpinEditGIA* ano : {edtAnoSubstituida, cxSEAnoMudanca}) ano->setValue(hoje.year());
    for (TSpinEditGIA* mes : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca}) mes->setValue(hoje.month());
    for (QComboBox* c : {CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setCurrentIndex(0);
    // 4. and 5.
    ufExibida_ = abreEmpresa();
    // A blank state from abreEmpresa ends here too. The São Paulo data takes none of these
    // answers, so both groups go and the window shrinks by their heights.
    if (ufExibida_ != QLatin1String("MS") && ufExibida_ != QLatin1String("MT")) {
        Panel1->hide();
        Panel7->hide();
        ajustaAltura(alturaBase - altura(Panel1) - altura(Panel7));
        return;
    }
    // 6.
    Panel1->show();
    // From here on the state is MS or MT. MT keeps this height with Panel1 and Panel6 in view; MS
    // reduces it further below.
    ajustaAltura(alturaBase);
    // If a type 3 was left selected from an earlier showing, going back to index 0 fires
    // ComboBox_tipoChange, which hides Panel4 again.
    for (QComboBox* c : {ComboBox_tipo, ComboBox_Motivo, ComboBox_Periodicidade, ComboBox_TipoContabilista,
                         CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setCurrentIndex(0);
    // 7.
    if (ufExibida_ == QLatin1String("MS")) {
        {
            // clear() and addItems() each change the current index. Without the blocker the
            // handler would run on a half-filled list and resize the window in between.
            const QSignalBlocker bloqueio(ComboBox_tipo);
            ComboBox_tipo->clear();
            ComboBox_tipo->addItems(TiposGIAMS);
            ComboBox_tipo->setCurrentIndex(0);
        }
        Panel6->hide();
        Panel1->hide();
        // With a base of 600 and a Panel1 of 200, the MS window asks for 400.
        ajustaAltura(alturaBase - altura(Panel1));
    }
}

// Shows or hides the Panel4 group and works out the height afresh from alturaBase, so repeated
// changes do not add up. With a base of 600, a hidden Panel1 of 200 and a Panel4 of 250, type 3
// asks for 650 and type 1 goes back to 400.
void TF_ExportacaoNovaGIA::ComboBox_tipoChange()
{
    // isHidden() tells whether the group itself was hidden, while isVisible() would also be false
    // whenever the window is not on screen.
    const int semOutras = Panel1->isHidden() ? altura(Panel1) : 0;
    // "2 - Substitutiva" of the first list does not open the group; only the MS list has an entry
    // starting with 3.
    if (ComboBox_tipo->currentText().startsWith(QLatin1Char('3'))) {
        Panel4->show();
        ajustaAltura(alturaBase + altura(Panel4) - semOutras);
    } else {
        Panel4->hide();
        ajustaAltura(alturaBase - semOutras);
    }
}

void TF_ExportacaoNovaGIA::CompletaAno(TSpinEditGIA* edit)
{
    // Holds the whole current year; the digits needed are taken from its left below.
    const QString seculo = QString::number(QDate::currentDate().year());
    // Uses the number and not text(), which is padded to four digits and would never look short.
    const QString t = QString::number(edit->value());
    // With a current year of 2025, 19 becomes 2019 and, in the branch below, 150 becomes 2150.
    // Values of other lengths stay as they are.
    if (t.size() == 2)
        edit->setValue((seculo.left(2) + t).toInt());
    else if (t.size() == 3)
        edit->setValue((seculo.left(1) + t).toInt());
}

// Runs when a month edit loses focus. Each edit carries its own last accepted month in the dynamic
// property "mesValido", so the three fields do not disturb one another.
void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaPropertiesValidate(TSpinEditGIA* edit)
{
    if (edit->value() >= 1 && edit->value() <= 12) {
        edit->setProperty("mesValido", edit->value());
        return;
    }
    ui::MessageDlg(QStringLiteral("Mês inválido!"), ui::MsgType::Error, ui::Ok);
    const QVariant anterior = edit->property("mesValido");
    // The property exists only after the field has once been left with a month from 1 to 12; until
    // then 1 is used.
    edit->setValue(anterior.isValid() ? anterior.toInt() : 1);
}

void TF_ExportacaoNovaGIA::VerificaAntesDeGerar()
{
    // 2.
    if (cxSEMesISubstituida->value() > cxSEMesFSubstituida->value() && ufExibida_ == QLatin1String("MS")) {
        ui::MessageDlg(QStringLiteral("Mês inicial Substituida deve ser maior que o final!"), ui::MsgType::Warning, ui::Ok);
        cxSEMesISubstituida->setFocus();
        kardo::abortSilently();
    }
    // 3. A company the session may not use gets no file at all.
    ufGeracao_ = abreEmpresa();
    if (Q_Empresa->isEmpty()) {
        ui::MessageDlg(QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário. O arquivo GIA não "
                                      "foi gerado.")
                           .arg(v_empresa),
                       ui::MsgType::Warning, ui::Ok);
        kardo::abortSilently();
    }
}

// Copies the answers into the data structure of the state read by VerificaAntesDeGerar and calls
// its writer. The branches differ in error handling: MT stands outside the try block, so its
// messages get no prefix.
void TF_ExportacaoNovaGIA::EscreveArquivo(kardo::ReturnFile& arquivo)
{
    // Turns "3 - Retificadora" into "3".
    auto codigo = [](const QComboBox* c) { return c->currentText().left(1); };
    // 7. The Mato Grosso document: its errors pass on as they are.
    if (ufGeracao_ == QLatin1String("MT")) {
        kardo::gia::DadosGiaMatoGrosso mt;
        mt.empresa = v_empresa;
        mt.dataInicial = v_data_inicial;
        mt.dataFinal = v_data_final;
        mt.leiaute0210 = leiaute0210();
        // The MT data keeps only the date of the server's clock; the São Paulo data further down
        // keeps the time as well.
        mt.geracao = kardo::DataHoraServidor().date();
        mt.tipo = codigo(ComboBox_tipo);
        mt.motivo = codigo(ComboBox_Motivo);
        mt.periodicidade = codigo(ComboBox_Periodicidade);
        mt.tipoContabilista = codigo(ComboBox_TipoContabilista);
        mt.caixaInicio = CurrencyEdit_CaixaInicio->value();
        mt.caixaFinal = CurrencyEdit_CaixaFinal->value();
        mt.funcionariosInicio = CurrencyEdit_FuncionariosInicio->value();
        mt.funcionariosFinal = CurrencyEdit_FuncionariosFinal->value();
        // Only the "Sim" button of each pair is read, since its "Não" partner is the opposite.
        mt.movimentacaoPeriodo = RadioButton1->isChecked();
        mt.movimentacaoExercicio = RadioButton3->isChecked();
        kardo::gia::EscreveGiaMatoGrosso(arquivo, mt);
        return;
    }
    // 4. to 6. São Paulo and Mato Grosso do Sul, inside the guarded block.
    try {
        if (ufGeracao_ == QLatin1String("MS")) {
            kardo::gia::DadosGiaMatoGrossoDoSul ms;
            ms.empresa = v_empresa;
            ms.dataInicial = v_data_inicial;
            ms.dataFinal = v_data_final;
            ms.leiaute0210 = leiaute0210();
            ms.tipo = codigo(ComboBox_tipo);
            ms.tipoSubstituta = codigo(CB_Tipo_GIA_Substituta);
            ms.tipoSubstituida = codigo(CB_Tipo_GIA_Substituida);
            ms.formaEntregaSubstituida = codigo(CB_Forma_Entr_Subst);
            ms.justificativa = codigo(CB_Justif_Codigo);
            // text() and not value(): the fields are strings and need the leading zero, such as
            // "07" for July.
            ms.anoSubstituida = edtAnoSubstituida->text();
            ms.mesInicialSubstituida = cxSEMesISubstituida->text();
            ms.mesFinalSubstituida = cxSEMesFSubstituida->text();
            ms.anoMudanca = cxSEAnoMudanca->text();
            ms.mesMudanca = cxSEMesMudanca->text();
            kardo::gia::EscreveGiaMatoGrossoDoSul(arquivo, ms);
            return;
        }
        // Any state other than MT and MS arrives here, a blank one included.
        kardo::gia::DadosGiaSaoPaulo dados;
        dados.empresa = v_empresa;
        dados.dataInicial = v_data_inicial;
        dados.dataFinal = v_data_final;
        dados.leiaute0210 = leiaute0210();
        // Zero in this class; the 0210 window returns the id it was launched with.
        dados.idApuracao = idApuracao();
        dados.geracao = kardo::DataHoraServidor();
        kardo::gia::EscreveGiaSaoPaulo(arquivo, dados);
    } catch (const kardo::Abort&) {
        // Caught ahead of Error so that a silent abort passes on unchanged and does not turn into
        // a message for the user.
        throw;
    } catch (const Error& e) {
        // A new Error is thrown with the prefix, so only the message text of the original one
        // survives.
        throw Error(QStringLiteral("Erro na geração do arquivo!!!\r\r") + e.message());
    }
}

namespace kardo::gia {

// Ties each window class to the text name it is registered under; the derived window needs its own
// entry, as the base entry creates only the base type.
void RegistraJanelasGIA()
{
    retornos::RegistraJanelaRetorno<TF_ExportacaoNovaGIA>(QStringLiteral("TF_ExportacaoNovaGIA"));
    retornos::RegistraJanelaRetorno<TF_ExportacaoNovaGIA0210>(QStringLiteral("TF_ExportacaoNovaGIA0210"));
}

}  // namespace kardo::gia
