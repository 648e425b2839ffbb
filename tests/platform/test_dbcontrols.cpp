#include "platform/db/query.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "support/db_fixture.h"

#include <QTest>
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
             "flag integer, sn char(1), obs text, codigo integer)");
        exec("INSERT INTO nota VALUES (1, 'primeira', 10.5, '2024-03-01', 1, 'S', E'linha 1\\nlinha 2', 20), "
             "(2, 'segunda', null, null, 0, 'N', null, 10)");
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
    // A half-typed number leaves the field as it was and the row shows again on leaving.
    QTest::keyClicks(valor, "x");
    EXPECT_EQ(value("valor"), QVariant(1234.25));
    emit valor->editingFinished();
    EXPECT_EQ(valor->text(), "1234,25");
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
        {"12.5", 1, 12.5, ""},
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

TEST_F(DataControls, RadioGroupIsMarkedForTheEnableRoutine)
{
    DBRadioGroup r;
    EXPECT_TRUE(r.property("kardoRadioGroup").toBool());
}

}  // namespace
