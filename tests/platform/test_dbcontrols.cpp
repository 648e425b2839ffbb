#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

using namespace kardo::ui;
using kardo::db::Query;

class DataControls : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("CREATE TABLE nota (id integer, texto varchar(20), valor numeric(12,2), emissao timestamp(0), "
             "flag integer, sn char(1), obs text, codigo integer, total numeric(15,2), cpf numeric(11))");
        exec("INSERT INTO nota VALUES (1, 'primeira', 10.5, '2024-03-01', 1, 'S', E'linha 1\\nlinha 2', 20, 99, null), "
             "(2, 'segunda', null, null, 0, 'N', null, 10, null, null)");
        exec("CREATE TABLE tipo (codigo integer, nome varchar(20))");
        exec("INSERT INTO tipo VALUES (10, 'Dez'), (20, 'Vinte')");
        q = std::make_unique<Query>(db());
        q->setSql("SELECT * FROM nota ORDER BY id");
        q->open();
        ds = std::make_unique<DataSource>(q.get(), nullptr);
        lista = std::make_unique<Query>(db());
        lista->setSql("SELECT * FROM tipo ORDER BY codigo");
        lista->open();
        dsLista = std::make_unique<DataSource>(lista.get(), nullptr);
    }
    void TearDown() override
    {
        controls.clear();
        dsLista.reset();
        lista.reset();
        ds.reset();
        q.reset();
        DatabaseTest::TearDown();
    }
public:
    template <typename T>
    T* bind(T* control, const char* fieldName)
    {
        controls.emplace_back(control);
        control->setDataField(fieldName);
        control->setDataSource(ds.get());
        return control;
    }
    QVariant value(const char* name) { return q->fieldByName(name).value(); }

    std::unique_ptr<Query> q, lista;
    std::unique_ptr<DataSource> ds, dsLista;
    std::vector<std::unique_ptr<QWidget>> controls;
};

// One control of each kind, what it shows, how the user changes it and what that stores.
struct Kind {
    const char* name;
    std::function<QWidget*(DataControls&)> make;
    std::function<QString(QWidget*)> shown;
    std::function<void(QWidget*)> userEdit;
    QVariant stored;  // the field's value after the edit on the first row
    const char* field;
    QStringList shownRows;  // row 1, row 2, closed
};

DBComboBox* comboSN(DBComboBox* c)
{
    c->setItems({"Sim", "Não"}, {"S", "N"});
    return c;
}

const Kind kinds[] = {
    {"edit", [](DataControls& t) -> QWidget* { return t.bind(new DBEdit, "texto"); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { QTest::keyClicks(w, "X"); }, QVariant("primeiraX"), "texto", {"primeira", "segunda", ""}},
    {"memo", [](DataControls& t) -> QWidget* { return t.bind(new DBMemo, "obs"); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) {
         auto* m = static_cast<QPlainTextEdit*>(w);
         m->moveCursor(QTextCursor::End);
         QTest::keyClicks(m, "!");
     },
     QVariant("linha 1\nlinha 2!"), "obs", {"linha 1\nlinha 2", "", ""}},
    {"date", [](DataControls& t) -> QWidget* { return t.bind(new DBDateEdit, "emissao"); },
     [](QWidget* w) { auto* d = static_cast<DBDateEdit*>(w); return d->isEmpty() ? QString() : d->date().toString("dd/MM/yyyy"); },
     [](QWidget* w) { static_cast<DBDateEdit*>(w)->setDate(QDate(2024, 4, 2)); },
     QVariant(QDateTime(QDate(2024, 4, 2), QTime(0, 0))), "emissao", {"01/03/2024", "", ""}},
    {"combo", [](DataControls& t) -> QWidget* { return t.bind(comboSN(new DBComboBox), "sn"); },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); },
     [](QWidget* w) {
         auto* c = static_cast<QComboBox*>(w);
         c->setCurrentIndex(1);
         emit c->activated(1);
     },
     QVariant("N"), "sn", {"Sim", "Não", ""}},
    {"lookup",
     [](DataControls& t) -> QWidget* {
         auto* c = new DBLookupComboBox;
         c->setKeyField("codigo");
         c->setListField("nome");
         c->setListSource(t.dsLista.get());
         return t.bind(c, "codigo");
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); },
     [](QWidget* w) {
         auto* c = static_cast<QComboBox*>(w);
         c->setCurrentIndex(0);
         emit c->activated(0);
     },
     QVariant(10), "codigo", {"Vinte", "Dez", ""}},
    {"radio",
     [](DataControls& t) -> QWidget* {
         auto* r = new DBRadioGroup;
         r->setItems({"Sim", "Não"}, {1, 0});
         return t.bind(r, "flag");
     },
     [](QWidget* w) {
         for (QAbstractButton* b : static_cast<DBRadioGroup*>(w)->buttons())
             if (b->isChecked()) return b->text();
         return QString();
     },
     [](QWidget* w) { static_cast<DBRadioGroup*>(w)->buttons().at(1)->click(); }, QVariant(0), "flag",
     {"Sim", "Não", ""}},
    {"check",
     [](DataControls& t) -> QWidget* {
         auto* c = new DBCheckBox;
         c->setValueChecked("S");
         c->setValueUnchecked("N");
         return t.bind(c, "sn");
     },
     [](QWidget* w) { return QString(static_cast<QCheckBox*>(w)->isChecked() ? "on" : "off"); },
     [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); }, QVariant("N"), "sn", {"on", "off", "off"}},
    {"spin", [](DataControls& t) -> QWidget* { return t.bind(new DBSpinEdit, "flag"); },
     [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); },
     [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, QVariant(2), "flag", {"1", "0", "0"}},
};

TEST_F(DataControls, EachControlFollowsTheCurrentRowAndTheDatasetState)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        q->first();
        QWidget* w = k.make(*this);
        EXPECT_EQ(k.shown(w), k.shownRows[0]);
        q->next();
        EXPECT_EQ(k.shown(w), k.shownRows[1]);
        q->close();
        EXPECT_EQ(k.shown(w), k.shownRows[2]);
        q->open();
        EXPECT_EQ(k.shown(w), k.shownRows[0]);
    }
}

TEST_F(DataControls, UserEditPutsTheRowInEditingAndWritesTheField)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        QWidget* w = k.make(*this);
        k.userEdit(w);
        EXPECT_EQ(q->state(), Query::State::Edit);
        EXPECT_EQ(value(k.field), k.stored);
        // Cancelling shows the stored value again.
        q->cancel();
        EXPECT_EQ(k.shown(w), k.shownRows[0]);
    }
}

// A state the window gave a control stays while other fields change; a change of its own
// field, or another row, shows the field again.
TEST_F(DataControls, OnlyItsOwnFieldsChangeRefreshesAControl)
{
    auto* caixa = new DBCheckBox;
    caixa->setValueChecked("S");
    caixa->setValueUnchecked("N");
    bind(caixa, "sn");
    auto* texto = bind(new DBEdit, "texto");
    q->first();
    q->edit();
    caixa->setChecked(false);
    q->fieldByName("valor").setValue(99);
    EXPECT_FALSE(caixa->isChecked()) << "another field's change keeps the window's state";
    q->fieldByName("texto").setValue(QString("nova"));
    EXPECT_EQ(texto->text(), "nova");
    q->fieldByName("sn").setValue(QString("S"));
    EXPECT_TRUE(caixa->isChecked());
    caixa->setChecked(false);
    q->cancel();
    EXPECT_TRUE(caixa->isChecked()) << "a cancel shows the row again";
}

TEST_F(DataControls, EditsAreRefusedWhileTheDatasetCannotEdit)
{
    ds->setAutoEdit(false);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        QWidget* w = k.make(*this);
        const QVariant before = value(k.field);
        k.userEdit(w);
        EXPECT_EQ(q->state(), Query::State::Browse);
        EXPECT_EQ(value(k.field), before);
        EXPECT_EQ(k.shown(w), k.shownRows[0]);
    }
    // Once the row is put into editing by code, the same edits go through.
    q->edit();
    QWidget* edit = kinds[0].make(*this);
    kinds[0].userEdit(edit);
    EXPECT_EQ(value("texto"), kinds[0].stored);
}

TEST_F(DataControls, TypedNumbersAndDatesTakeTheModulesFormats)
{
    auto* valor = bind(new DBEdit, "valor");
    EXPECT_EQ(valor->text(), "10,5");
    valor->selectAll();
    QTest::keyClicks(valor, "1234,25");
    EXPECT_EQ(value("valor"), QVariant(1234.25));
    // A half-typed number leaves the field as it was; leaving refuses the whole entry and the
    // field gets back the value it showed before the typing.
    QStringList messages;
    setMessageResponder([&](const MessageRequest& r) {
        messages << r.text;
        return unsigned(Ok);
    });
    QTest::keyClicks(valor, "x");
    EXPECT_EQ(value("valor"), QVariant(1234.25));
    emit valor->editingFinished();
    EXPECT_EQ(valor->text(), "1234,25x") << "a refused text stays to be corrected";
    EXPECT_EQ(value("valor"), QVariant(10.5));
    EXPECT_EQ(messages, QStringList{"'1234,25x' não é um valor numérico válido."});
    setMessageResponder({});
    valor->clear();
    emit valor->textEdited("");
    EXPECT_TRUE(q->fieldByName("valor").isNull());

    auto* emissao = bind(new DBEdit, "emissao");
    emissao->selectAll();
    QTest::keyClicks(emissao, "15/04/2024");
    EXPECT_EQ(value("emissao"), QVariant(QDateTime(QDate(2024, 4, 15), QTime(0, 0))));
}

TEST_F(DataControls, NoNonFiniteOrOverlongNumberReachesTheRow)
{
    auto* valor = bind(new DBEdit, "valor");
    for (const char* digitado : {"nan", "NaN", "inf", "-inf", "infinity", "1e400", "1e5", "10,555", "99999999999999999999"}) {
        valor->setText(QString::fromUtf8(digitado));
        emit valor->textEdited(valor->text());
        EXPECT_EQ(value("valor"), QVariant(10.5)) << digitado;
    }
    // What the column keeps still goes in.
    valor->selectAll();
    QTest::keyClicks(valor, "-7,25");
    EXPECT_EQ(value("valor"), QVariant(-7.25));
}

// Typed into a field as the clerk writes numbers, then Tab: the point groups thousands, the
// comma is the decimal mark; what does not fit is refused at once and stays in the field.
struct TypedAmount {
    const char* typed;
    QVariant stored;  // invalid: refused, the row keeps 99
    const char* message;
    const char* shown;  // the field's text afterwards
};

TEST_F(DataControls, TypedAmountsAreStoredAsTheClerkWritesThemOrRefusedAndKept)
{
    const TypedAmount cases[] = {
        {"1.234", 1234.0, "", "1234"},
        {"1.234,56", 1234.56, "", "1234,56"},
        {"1234,56", 1234.56, "", "1234,56"},
        {"-1.234.567,8", -1234567.8, "", "-1234567,8"},
        {",5", 0.5, "", "0,5"},
        {"1.5", QVariant(), "'1.5' não é um valor numérico válido.", "1.5"},
        {"12.34", QVariant(), "'12.34' não é um valor numérico válido.", "12.34"},
        {"1,2,3", QVariant(), "'1,2,3' não é um valor numérico válido.", "1,2,3"},
        {"0,001", QVariant(), "O valor '0,001' aceita no máximo 2 casas decimais.", "0,001"},
        {"12a", QVariant(), "'12a' não é um valor numérico válido.", "12a"},
    };
    QStringList messages;
    setMessageResponder([&](const MessageRequest& r) {
        messages << r.text;
        return unsigned(Ok);
    });
    for (const TypedAmount& c : cases) {
        SCOPED_TRACE(c.typed);
        q->cancel();
        messages.clear();
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* total = new DBEdit(&janela);
        auto* proximo = new QLineEdit(&janela);
        layout->addWidget(total);
        layout->addWidget(proximo);
        total->setDataField("total");
        total->setDataSource(ds.get());
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        total->setFocus(Qt::TabFocusReason);
        total->selectAll();
        QTest::keyClicks(total, c.typed);
        QTest::keyClick(total, Qt::Key_Tab);
        const bool refused = !c.stored.isValid();
        EXPECT_EQ(value("total"), refused ? QVariant(99.0) : c.stored);
        EXPECT_EQ(messages, refused ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        EXPECT_EQ(total->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), refused ? static_cast<QWidget*>(total) : proximo);
    }
    setMessageResponder({});
}

// A tax number typed with its punctuation goes in as the column keeps it, and the keys typed
// after Tab reach the next field.
TEST_F(DataControls, TaxNumberTakesItsPunctuationAndTheNextKeysReachTheNextField)
{
    QStringList messages;
    setMessageResponder([&](const MessageRequest& r) {
        messages << r.text;
        return unsigned(Ok);
    });
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* cpf = new DBEdit(&janela);
    auto* texto = new DBEdit(&janela);
    layout->addWidget(cpf);
    layout->addWidget(texto);
    cpf->setTaxNumber(true);
    cpf->setDataField("cpf");
    cpf->setDataSource(ds.get());
    texto->setDataField("texto");
    texto->setDataSource(ds.get());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    cpf->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(cpf, "123.456.789-09");
    QTest::keyClick(cpf, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "CRC");
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(value("cpf"), QVariant(12345678909.0));
    EXPECT_EQ(cpf->text(), "12345678909");
    EXPECT_EQ(value("texto"), QVariant("CRC"));
    setMessageResponder({});
}

TEST(ParseTypedNumber, RefusesWhatIsNoFiniteNumberWithTheMessageToShow)
{
    const struct {
        const char* texto;
        int casas;
        double valor;
        const char* erro;
    } casos[] = {
        {"1234,25", 2, 1234.25, ""},
        {" -0,5 ", -1, -0.5, ""},
        {"1.234", 2, 1234, ""},
        {"1.234,56", 2, 1234.56, ""},
        {"-12.345.678,9", -1, -12345678.9, ""},
        {"12.5", 1, 0, "'12.5' não é um valor numérico válido."},
        {"1234.567", -1, 0, "'1234.567' não é um valor numérico válido."},
        {"1.", -1, 0, "'1.' não é um valor numérico válido."},
        {"-", -1, 0, "'-' não é um valor numérico válido."},
        {",5", 2, 0.5, ""},
        {"nan", 2, 0, "'nan' não é um valor numérico válido."},
        {"inf", -1, 0, "'inf' não é um valor numérico válido."},
        {"1e3", -1, 0, "'1e3' não é um valor numérico válido."},
        {"1,2,3", -1, 0, "'1,2,3' não é um valor numérico válido."},
        {"10,555", 2, 0, "O valor '10,555' aceita no máximo 2 casas decimais."},
        {"3,0", 0, 0, "O valor '3,0' não aceita casas decimais."},
        {"1000000000000000", -1, 0, "O valor '1000000000000000' excede o maior valor numérico aceito."},
    };
    for (const auto& c : casos) {
        const kardo::TypedNumber n = kardo::parseTypedNumber(QString::fromUtf8(c.texto), c.casas);
        EXPECT_EQ(n.error, QString::fromUtf8(c.erro)) << c.texto;
        if (n.ok()) {
            EXPECT_EQ(n.value, c.valor) << c.texto;
        }
    }
}

TEST_F(DataControls, DateEditCanBeEmptied)
{
    auto* emissao = bind(new DBDateEdit, "emissao");
    EXPECT_FALSE(emissao->isEmpty());
    emissao->selectAll();
    QTest::keyClick(emissao, Qt::Key_Delete);
    EXPECT_TRUE(emissao->isEmpty());
    EXPECT_EQ(q->state(), Query::State::Edit);
    EXPECT_TRUE(q->fieldByName("emissao").isNull());
}

// Typing into a date edit, as the user does it: into the field, then on to the next one.
struct DateTyping {
    const char* caso;
    int row;  // 0: 01/03/2024, 1: empty
    std::function<void(DBDateEdit*)> entra;
    const char* typed;
    QVariant stored;
    const char* message;  // "" when none
};

class DateEditTyping : public DataControls, public ::testing::WithParamInterface<DateTyping> {
protected:
    void SetUp() override
    {
        DataControls::SetUp();
        setMessageResponder([this](const MessageRequest& r) {
            messages << r.text;
            return unsigned(Ok);
        });
    }
    void TearDown() override
    {
        setMessageResponder({});
        DataControls::TearDown();
    }
    QStringList messages;
};

const QVariant noDate;
const QVariant typedDay = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
const QVariant firstDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));

const DateTyping dateTypings[] = {
    {"EmptyField", 1, [](DBDateEdit* d) { d->setFocus(Qt::TabFocusReason); }, "15/12/2026", typedDay, ""},
    {"EmptyFieldDigitsOnly", 1, [](DBDateEdit* d) { d->setFocus(Qt::TabFocusReason); }, "15122026", typedDay, ""},
    {"OverAFilledDate", 0, [](DBDateEdit* d) { d->setFocus(Qt::TabFocusReason); }, "15/12/2026", typedDay, ""},
    {"SelectAllThenType", 0,
     [](DBDateEdit* d) {
         d->setFocus(Qt::MouseFocusReason);
         d->findChild<QLineEdit*>()->setCursorPosition(4);
         QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
     },
     "15/12/2026", typedDay, ""},
    {"ImpossibleDateOverAFilledOne", 0, [](DBDateEdit* d) { d->setFocus(Qt::TabFocusReason); }, "31/02/2026", firstDate,
     "'31/02/2026' não é uma data válida."},
    {"ImpossibleDateInAnEmptyField", 1, [](DBDateEdit* d) { d->setFocus(Qt::TabFocusReason); }, "31/02/2026", noDate,
     "'31/02/2026' não é uma data válida."},
};

TEST_P(DateEditTyping, KeepsTheWholeTypedDateOrRefusesAnImpossibleOne)
{
    const DateTyping& c = GetParam();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* data = new DBDateEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    layout->addWidget(data);
    layout->addWidget(outro);
    data->setDataField("emissao");
    data->setDataSource(ds.get());
    q->moveTo(c.row);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    c.entra(data);
    QTest::keyClicks(data, c.typed);
    outro->setFocus(Qt::TabFocusReason);
    // The refusal comes at once, before anything else is typed.
    EXPECT_EQ(messages, std::string(c.message).empty() ? QStringList() : QStringList{c.message});
    QApplication::processEvents();
    EXPECT_EQ(value("emissao"), c.stored);
    EXPECT_EQ(messages, std::string(c.message).empty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(data->text(), c.stored.isValid() ? c.stored.toDate().toString("dd/MM/yyyy") : " ");
    if (*c.message) {
        // The focus is back in the date, and the date typed next goes into it.
        EXPECT_TRUE(data->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "28/02/2026");
        outro->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(value("emissao"), QVariant(QDateTime(QDate(2026, 2, 28), QTime(0, 0))));
        EXPECT_EQ(messages.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEditTyping, ::testing::ValuesIn(dateTypings),
                         [](const auto& info) { return std::string(info.param.caso); });

TEST_F(DataControls, CalendarOfAnEmptyDateOpensAtTodaysMonthInPortuguese)
{
    auto* data = bind(new DBDateEdit, "emissao");
    q->moveTo(1);
    data->resize(160, 26);
    data->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(data));
    // The arrow at the right end opens the calendar.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 6, data->height() / 2));
    QApplication::processEvents();
    QCalendarWidget* calendario = data->calendarWidget();
    ASSERT_TRUE(calendario->isVisible());
    EXPECT_EQ(calendario->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendario->monthShown(), QDate::currentDate().month());
    EXPECT_EQ(calendario->locale().language(), QLocale::Portuguese);
    calendario->window()->hide();
    EXPECT_TRUE(data->isEmpty()) << "opening the calendar chooses nothing";
}

// What the user types into a numeric field and leaves: never dropped on the quiet.
TEST_F(DataControls, NumberWithLettersIsRefusedWithAMessageAndTheFieldKeepsItsValue)
{
    const struct {
        const char* field;
        const char* typed;
        QVariant stored;
        const char* message;
    } cases[] = {
        {"codigo", "318ABC27465", 20, "'318ABC27465' não é um valor inteiro válido."},
        {"valor", "abc12,x5", 10.5, "'abc12,x5' não é um valor numérico válido."},
        {"codigo", "31827465", 31827465, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        q->cancel();
        QStringList messages;
        setMessageResponder([&](const MessageRequest& r) {
            messages << r.text;
            return unsigned(Ok);
        });
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* campo = new DBEdit(&janela);
        auto* outro = new QLineEdit(&janela);
        layout->addWidget(campo);
        layout->addWidget(outro);
        campo->setDataField(c.field);
        campo->setDataSource(ds.get());
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, c.typed);
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(value(c.field).toString(), c.stored.toString());
        EXPECT_EQ(messages, std::string(c.message).empty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(campo->text(), QString::fromUtf8(c.typed)) << "what was typed stays in the field";
        for (const QString& m : messages) EXPECT_FALSE(m.contains("is not a valid")) << m.toStdString();
        setMessageResponder({});
    }
}

TEST_F(DataControls, LookupListFollowsItsQuery)
{
    auto* c = new DBLookupComboBox;
    c->setKeyField("codigo");
    c->setListField("nome");
    c->setListSource(dsLista.get());
    bind(c, "codigo");
    EXPECT_EQ(c->count(), 2);
    exec("UPDATE tipo SET nome = 'Vinte e um' WHERE codigo = 20");
    lista->close();
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->currentText(), "");
    lista->open();
    EXPECT_EQ(c->currentText(), "Vinte e um");
    // A value outside the list shows nothing.
    q->edit();
    q->fieldByName("codigo").setValue(99);
    EXPECT_EQ(c->currentIndex(), -1);
}

TEST_F(DataControls, UnboundLookupKeepsTheChosenItemWhenItsListReloads)
{
    DBLookupComboBox selector;
    selector.setKeyField("codigo");
    selector.setListField("nome");
    selector.setListSource(dsLista.get());
    selector.setCurrentIndex(selector.findData(20));
    ASSERT_EQ(selector.currentText(), "Vinte");
    lista->moveTo(1);
    lista->refresh();
    EXPECT_EQ(selector.currentText(), "Vinte");
    lista->close();
    lista->open();
    EXPECT_EQ(selector.currentText(), "Vinte");
    exec("DELETE FROM tipo WHERE codigo = 20");
    lista->close();
    lista->open();
    EXPECT_EQ(selector.currentIndex(), -1) << "an item no longer listed is not shown";
}

TEST_F(DataControls, RadioGroupIsMarkedForTheEnableRoutine)
{
    DBRadioGroup r;
    EXPECT_TRUE(r.property("kardoRadioGroup").toBool());
}

}  // namespace
