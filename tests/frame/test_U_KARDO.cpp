/*
 * Checks the routines that the forms share: company and session lookups, the audit log, sequences,
 * the scratch list for IN clauses, state registration checks, switching of SQL fragments, and
 * helpers for controls, grid export and text. The database tests start from one configuration row
 * and company 901 and read the effects back with plain SQL. Several routines depend on
 * process-wide state, such as LogAtivo, an environment variable and the dialog responders, so the
 * fixtures set or clear it around each test.
 */
#include "frame/U_KARDO.h"
#include "platform/db/query.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

using kardo::db::Query;

namespace {

class SharedRoutines : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // LogAtivo is global to the process, so a test that switched it on would otherwise affect
        // the next one.
        kardo::LogAtivo = false;
        // Replaces whatever the table held, so that the tests work with a single configuration row
        // of known values.
        exec("DELETE FROM kardo.config_kardo");
        exec("INSERT INTO kardo.config_kardo (validar_inscricao_estadual, ativa_log_auditoria) VALUES (0, 0)");
        exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (901, 'Frigorífico Teste Ltda')");
    }
    int logRows() { return scalar("SELECT count(*) FROM kardo.log_kardo").toInt(); }
};

TEST_F(SharedRoutines, CompanyNameIsUpperCasedAndZeroMeansAll)
{
    EXPECT_EQ(kardo::NomeEmpresa(0), "<Todas>");
    // Zero and negative codes stand for all companies; a positive code without a row, such as 902
    // below, gives an empty name instead.
    EXPECT_EQ(kardo::NomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(kardo::NomeEmpresa(901), "FRIGORÍFICO TESTE LTDA");
    EXPECT_EQ(kardo::NomeEmpresa(902), "");
}

TEST_F(SharedRoutines, SessionValues)
{
    EXPECT_EQ(kardo::UsuarioAtual(), "POSTGRES");
    // Before a company is set the result is an invalid QVariant, which is not the same as company
    // 0.
    EXPECT_FALSE(kardo::EmpresaAtual().isValid());
    exec("SELECT pkg_kardo.set_empresa(901)");
    EXPECT_EQ(kardo::EmpresaAtual().toInt(), 901);
    const QDateTime servidor = kardo::DataHoraServidor();
    // The two readings are separate calls and may fall on either side of a full second, so a
    // difference of one is accepted.
    EXPECT_LT(std::abs(servidor.secsTo(QDateTime::fromString(scalar("SELECT to_char(localtimestamp(0), 'YYYY-MM-DD\"T\"HH24:MI:SS')"), Qt::ISODate))), 2);
}

TEST_F(SharedRoutines, TheServerTimeIsTheClockNotTheStartOfTheTransaction)
{
    db().startTransaction();
    const QDateTime primeiro = kardo::DataHoraServidor();
    // PostgreSQL's now() and localtimestamp stand still within a transaction. After 1.1 seconds a
    // real clock cut to whole seconds has moved by at least one, while a transaction time would
    // show a difference of 0.
    exec("SELECT pg_sleep(1.1)");
    const QDateTime segundo = kardo::DataHoraServidor();
    db().rollback();
    EXPECT_GE(primeiro.secsTo(segundo), 1);
    EXPECT_EQ(segundo.time().msec(), 0) << "to the second";
}

TEST_F(SharedRoutines, LogoOfTheSessionCompany)
{
    exec("SELECT pkg_kardo.set_empresa(901)");
    EXPECT_TRUE(kardo::LogotipoEmpresa().isNull());
    // Three by two pixels: unequal sides, so the size check below would also notice swapped
    // dimensions.
    QImage logo(3, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    logo.save(&buffer, "PNG");
    Query q(db());
    q.setSql("UPDATE kardo_fis.empresa SET logotipo = :logo WHERE codigo_empresa = 901");
    q.paramByName("logo").setAsBlob(png);
    q.execSql();
    EXPECT_EQ(kardo::LogotipoEmpresa().size(), QSize(3, 2));
    // Two bytes that form no picture must give a null image, as a missing logo does, and not an
    // exception.
    exec("UPDATE kardo_fis.empresa SET logotipo = '\\x00ff'::bytea WHERE codigo_empresa = 901");
    EXPECT_TRUE(kardo::LogotipoEmpresa().isNull());
}

TEST_F(SharedRoutines, ConfigurationValueIsNullWithoutRow)
{
    EXPECT_EQ(kardo::ValorConfiguracao("ativa_log_auditoria").toInt(), 0);
    exec("DELETE FROM kardo.config_kardo");
    EXPECT_TRUE(kardo::ValorConfiguracao("ativa_log_auditoria").isNull());
    // LogAtivo is on, so the missing row is what keeps the log empty here.
    kardo::LogAtivo = true;
    QString obs = "sem configuração";
    kardo::GravaLogAuditoria(obs, "Insert", "F_Teste");
    EXPECT_EQ(logRows(), 0);
}

TEST_F(SharedRoutines, AuditLogWritesOnlyWhenSwitchedOnForOtherUsersAfterTheFlag)
{
    QString obs = "primeira";
    kardo::GravaLogAuditoria(obs, "Insert", "F_ExportacaoEFD");
    EXPECT_EQ(logRows(), 0) << "LogAtivo is still false";

    kardo::LogAtivo = true;
    kardo::GravaLogAuditoria(obs, "Insert", "F_ExportacaoEFD");
    EXPECT_EQ(scalar("SELECT usuario || '|' || form || '|' || action || '|' || observacao || '|' || "
                     "(abs(extract(epoch from localtimestamp(0) - data)) < 5) FROM kardo.log_kardo"),
              "POSTGRES|F_ExportacaoEFD|Insert|primeira|true");

    // The log wrote while this column was 0 and stops when it is 1, so the value works the
    // opposite way to what the column's name suggests.
    exec("UPDATE kardo.config_kardo SET ativa_log_auditoria = 1");
    kardo::GravaLogAuditoria(obs, "Insert", "F_ExportacaoEFD");
    EXPECT_EQ(logRows(), 1);

    // Back to the value that allows logging, so that the user is the one remaining reason for the
    // count to stay at 1.
    exec("UPDATE kardo.config_kardo SET ativa_log_auditoria = 0");
    // Roles belong to the whole server and not to one database, so the role may already be there
    // from elsewhere.
    exec("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kardo') THEN CREATE ROLE kardo; END IF; END $$");
    exec("GRANT kardo_user TO kardo");
    exec("SET SESSION AUTHORIZATION kardo");
    kardo::GravaLogAuditoria(obs, "Insert", "F_ExportacaoEFD");
    // The count below runs as the original user again, so it does not depend on the rights of the
    // other role.
    exec("RESET SESSION AUTHORIZATION");
    EXPECT_EQ(logRows(), 1) << "the schema owner is never logged";
}

TEST_F(SharedRoutines, AuditLogJoinsTheCallersTransactionAndNeverAbortsIt)
{
    kardo::LogAtivo = true;
    QString obs = "dentro";
    db().startTransaction();
    exec("UPDATE kardo_fis.empresa SET razao_social = 'Outra' WHERE codigo_empresa = 901");
    // The log row is written on the caller's connection inside its open transaction. The rollback
    // must remove it together with the company's new name; a commit inside the routine would leave
    // both.
    kardo::GravaLogAuditoria(obs, "Insert", "F_Teste");
    db().rollback();
    EXPECT_EQ(logRows(), 0) << "the log must not commit the caller's work";
    EXPECT_EQ(kardo::NomeEmpresa(901), "FRIGORÍFICO TESTE LTDA");

    // Makes the log's insert fail for exactly one text, so that a failure can be provoked in the
    // middle of a transaction.
    exec("ALTER TABLE kardo.log_kardo ADD CONSTRAINT sem_log CHECK (observacao <> 'falha')");
    db().startTransaction();
    exec("UPDATE kardo_fis.empresa SET razao_social = 'Mantida' WHERE codigo_empresa = 901");
    obs = "falha";
    // Swallowing the exception is not enough: a failed statement leaves a PostgreSQL transaction
    // aborted. The next update and the commit would then have no effect, so "MANTIDA S/A" proves
    // that the routine also undid its own failure.
    EXPECT_NO_THROW(kardo::GravaLogAuditoria(obs, "Insert", "F_Teste"));
    exec("UPDATE kardo_fis.empresa SET razao_social = razao_social || ' S/A' WHERE codigo_empresa = 901");
    db().commit();
    EXPECT_EQ(kardo::NomeEmpresa(901), "MANTIDA S/A");
    EXPECT_EQ(logRows(), 0);
}

TEST_F(SharedRoutines, LookupBindsTheKeyAndAddsTheCondition)
{
    exec("INSERT INTO kardo_fis.empresa (codigo_empresa, razao_social) VALUES (902, 'Segunda')");
    EXPECT_EQ(kardo::BuscaValor("KARDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 902).toString(), "Segunda");
    // The row for 902 exists, but the extra condition must hold as well, and 902 is not above 950.
    EXPECT_TRUE(kardo::BuscaValor("KARDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 902, "CODIGO_EMPRESA > 950").isNull());
    // The key is compared as one value, quotes included, and no company has that name. Pasted into
    // the statement it would turn the condition into one that is true for each row.
    EXPECT_TRUE(kardo::BuscaValor("KARDO_FIS.EMPRESA", "RAZAO_SOCIAL", "RAZAO_SOCIAL", "x' OR '1'='1").isNull());
    // A key in its own type: a fractional one and a date find their rows.
    exec("CREATE TABLE kardo_fis.teste_chave (chave numeric(5,1), dia date, nome text)");
    // The neighbour with key 12 catches a fractional key cut to an integer: 12.5 would then find
    // "inteiro".
    exec("INSERT INTO kardo_fis.teste_chave VALUES (12.5, '2024-02-29', 'meio'), (12, '2024-03-01', 'inteiro')");
    EXPECT_EQ(kardo::BuscaValor("KARDO_FIS.TESTE_CHAVE", "NOME", "CHAVE", 12.5).toString(), "meio");
    EXPECT_EQ(kardo::BuscaValor("KARDO_FIS.TESTE_CHAVE", "NOME", "DIA", QDate(2024, 2, 29)).toString(), "meio");
}

TEST_F(SharedRoutines, NextSequenceValueOrTheMissingSequenceMessage)
{
    exec("CREATE SEQUENCE kardo_fis.seq_teste START 41");
    // Blanks around the name are ignored and so is its case: the next call writes it in capitals
    // and goes on from 41 to 42.
    EXPECT_EQ(kardo::ProximoSequencial(" kardo_fis.seq_teste "), 41);
    EXPECT_EQ(kardo::ProximoSequencial("KARDO_FIS.SEQ_TESTE"), 42);
    try {
        kardo::ProximoSequencial(" X ");
        FAIL();
    } catch (const kardo::Error& e) {
        // The name appears trimmed in the message, so the server's own error about the missing
        // sequence is replaced by this wording.
        EXPECT_EQ(e.message(), "Sequence X não existe!");
    }
}

TEST_F(SharedRoutines, ScratchListTakesEachTypeInItsColumnAndIsPrivateToTheSession)
{
    // The value's type picks the column: int, double and 64-bit integers go to numero, text to
    // caracter and dates to data. The text "5102" must stay text although it looks like a number.
    kardo::InsereClausulaIn(7, QVariant(int(15)));
    kardo::InsereClausulaIn(7, QVariant(2.5));
    kardo::InsereClausulaIn(7, QVariant(QStringLiteral("5102")));
    kardo::InsereClausulaIn(7, QVariant(QDate(2024, 2, 29)));
    kardo::InsereClausulaIn(7, QVariant(qlonglong(5000000000)));  // count(*) and bigint columns read as 64-bit
    kardo::InsereClausulaIn(8, QVariant(int(1)));
    // concat turns the unused columns into empty text, so 2.5 reads "2.5//". Nulls sort last,
    // which puts the three numbers first, then the text, then the date.
    EXPECT_EQ(scalar("SELECT string_agg(concat(numero, '/', caracter, '/', to_char(data, 'DD/MM/YYYY')), ';' ORDER BY numero, caracter, data) "
                     "FROM kardo.clausula_in WHERE chave = 7"),
              "2.5//;15//;5000000000//;/5102/;//29/02/2024");

    // Booleans, unsigned integers, an invalid variant and a null pointer have no column. They must
    // be refused with a message and not converted silently.
    for (const QVariant& invalido : {QVariant(true), QVariant(qulonglong(1)), QVariant(uint(1)), QVariant(),
                                     QVariant::fromValue(nullptr)}) {
        try {
            kardo::InsereClausulaIn(7, invalido);
            FAIL() << invalido.typeName();
        } catch (const kardo::Error& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    auto other = openSecondSession();
    Query q(*other);
    q.setSql("SELECT count(*) FROM kardo.clausula_in");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);

    // Removes the rows of one key; the row filed under key 8 has to remain.
    kardo::ExcluiClausulaIn(7);
    EXPECT_EQ(scalar("SELECT string_agg(chave::text, ',') FROM kardo.clausula_in"), "8");
}

// Points the routine at an ini file of the test's own through KARDO_MODULE_INI, so that each test
// chooses which library is loaded.
class StateRegistration : public SharedRoutines {
protected:
    void SetUp() override
    {
        SharedRoutines::SetUp();
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("kardo_modulo.ini");
        qputenv("KARDO_MODULE_INI", ini.toLocal8Bit());
    }
    void TearDown() override
    {
        // The variable belongs to the process; left set, it would name a file in a temporary
        // folder that is deleted with this fixture.
        qunsetenv("KARDO_MODULE_INI");
        SharedRoutines::TearDown();
    }
    // Opening for writing empties the file, so a test may call this repeatedly. The text reaches
    // the disk when f is destroyed at the end, before the validation reads it.
    void setLibrary(const QString& path)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InscricaoEstadual]\nBiblioteca=" + path.toUtf8() + "\n");
    }
    QTemporaryDir dir;
    QString ini;
};

TEST_F(StateRegistration, ExemptIsValidWithoutTheLibrary)
{
    setLibrary(dir.filePath("nao_existe.so"));
    // The exact word ISENTO gives 0 before a library is needed; the configured one does not exist.
    // In lower case it is an ordinary number to check, so loading is tried and fails.
    EXPECT_EQ(kardo::ValidaInscricaoEstadual("ISENTO", "SP"), 0);
    try {
        kardo::ValidaInscricaoEstadual("isento", "SP");
        FAIL();
    } catch (const kardo::Error& e) {
        EXPECT_EQ(e.message(), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    }
}

TEST_F(StateRegistration, LoadsTheConfiguredLibraryOnly)
{
    setLibrary(DLLINSCE32_PATH);
    // The result is 0 for a valid number and 1 for an invalid one. The two numbers differ in their
    // last digit only.
    EXPECT_EQ(kardo::ValidaInscricaoEstadual("110.042.490.114", "SP"), 0);
    EXPECT_EQ(kardo::ValidaInscricaoEstadual("110.042.490.115", "SP"), 1);

    // A bare name would be looked up on the loader's search path.
    setLibrary("libDllInscE32.so");
    EXPECT_THROW(kardo::ValidaInscricaoEstadual("110042490114", "SP"), kardo::Error);

    // A library without the entry point.
    setLibrary(LIBWITHOUTENTRY_PATH);
    try {
        kardo::ValidaInscricaoEstadual("110042490114", "SP");
        FAIL();
    } catch (const kardo::Error& e) {
        EXPECT_EQ(e.message(), "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual");
    }
}

TEST_F(SharedRoutines, FragmentSwitchHidesItsParametersAndComesBackUnchanged)
{
    Query q(db());
    const QString original =
        "SELECT id FROM t\r\nWHERE 1 = 1\r\n/*FILTRO(I)*/ AND codigo = :codigo AND x::text = 'a' /*FILTRO(F)*/\r\n"
        "/*FILTRO(I)*/ AND outro = :outro /*FILTRO(F)*/\r\n/*OUTRO(I)*/ AND z = :z /*OUTRO(F)*/\r\n";
    q.sql().setText(original);
    // The three are codigo, outro and z; the cast in x::text must not count as a parameter.
    ASSERT_EQ(q.paramCount(), 3);

    // Turning (I) and (F) into (R) and dropping the inner comment marks makes one long comment of
    // the fragment. Each colon inside is doubled, so :codigo becomes ::codigo and is no longer
    // taken for a parameter, and the cast :: becomes ::::. Both fragments with the tag change;
    // OUTRO keeps its parameter z.
    kardo::AjustaMarcadoresSQL(q, {"FILTRO"}, false);
    EXPECT_EQ(q.sql().text(),
              "SELECT id FROM t\r\nWHERE 1 = 1\r\n/*FILTRO(R) AND codigo = ::codigo AND x::::text = 'a' FILTRO(R)*/\r\n"
              "/*FILTRO(R) AND outro = ::outro FILTRO(R)*/\r\n/*OUTRO(I)*/ AND z = :z /*OUTRO(F)*/\r\n");
    ASSERT_EQ(q.paramCount(), 1);
    EXPECT_EQ(q.param(0).name(), "z");

    // Halving the colons again must restore the text exactly, line breaks and casts included,
    // because the same query is switched back and forth.
    kardo::AjustaMarcadoresSQL(q, {"FILTRO"}, true);
    EXPECT_EQ(q.sql().text(), original);
    kardo::AjustaMarcadoresSQL(q, {"SEM_TAGS"}, false);
    EXPECT_EQ(q.sql().text(), original);
}

TEST(FragmentSwitch, ClosingTagBeforeOpeningTagEnds)
{
    // The tags are present but in the wrong order, so there is no fragment between them. The
    // search must give up and return the text as it was.
    const QString texto = "/*A(F)*/ x /*A(I)*/";
    EXPECT_EQ(kardo::AjustaMarcadoresTexto(texto, {"A"}, false), texto);
}

TEST_F(SharedRoutines, RecordChangedLooksAtEveryField)
{
    EXPECT_FALSE(kardo::RegistroAlterado(nullptr));
    Query q(db());
    q.setSql("SELECT codigo_empresa, razao_social, logotipo FROM kardo_fis.empresa WHERE codigo_empresa = 901");
    // A null, closed or merely browsed query counts as unchanged, and so does one in edit mode
    // until a value differs.
    EXPECT_FALSE(kardo::RegistroAlterado(&q));
    q.open();
    EXPECT_FALSE(kardo::RegistroAlterado(&q));
    q.edit();
    EXPECT_FALSE(kardo::RegistroAlterado(&q));
    q.fieldByName("razao_social").setValue("Frigorífico Teste Ltda");
    EXPECT_FALSE(kardo::RegistroAlterado(&q)) << "same text";
    q.fieldByName("razao_social").setValue("Outra");
    EXPECT_TRUE(kardo::RegistroAlterado(&q));
    q.cancel();
    q.edit();
    // The stored logo is Null and the new value is empty, yet this counts as a change: for a
    // picture the assignment matters, whereas the same text assigned again did not count above.
    q.fieldByName("logotipo").setValue(QByteArray());
    EXPECT_TRUE(kardo::RegistroAlterado(&q)) << "a modified picture";
    q.cancel();
    q.append();
    EXPECT_FALSE(kardo::RegistroAlterado(&q));
    q.fieldByName("codigo_empresa").setValue(5);
    EXPECT_TRUE(kardo::RegistroAlterado(&q));
}

// Text fields stay enabled but read-only, so their contents can still be selected; controls that
// act or choose are disabled. The group box holds controls of its own to show that the walk goes
// down into containers.
TEST(ControlSwitch, EditsBecomeReadOnlyAndActionControlsDisabledLabelsStay)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* button = new QPushButton(&form);
    auto* label = new QLabel(&form);
    auto* group = new QGroupBox(&form);
    auto* nestedEdit = new QLineEdit(group);
    auto* check = new QCheckBox(group);
    auto* combo = new QComboBox(group);
    // Gives the combo an inner line edit, which a walk over the children would also meet and must
    // leave alone.
    combo->setEditable(true);

    kardo::HabilitaControles(&form, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(nestedEdit->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly()) << "inner parts of a combo are the combo's";
    EXPECT_TRUE(label->isEnabled());
    // Qt disables the children of a disabled widget, so switching off the group would take
    // nestedEdit with it.
    EXPECT_TRUE(group->isEnabled());

    kardo::HabilitaControles(&form, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(nestedEdit->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(combo->isEnabled());
}

// Stands in for a grid: notes which format was asked for and with which path, and writes no file.
struct RecordingGrid : kardo::ui::GridExportSource {
    QStringList calls;
    void exportToXls(const QString& path) override { calls << "xls:" + path; }
    void exportToXlsx(const QString& path) override { calls << "xlsx:" + path; }
};

// Answers the message box and the save dialog from its own members, so no window opens. The
// lambdas read answer and chosen when called, so a test can change them between two exports.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            messages << r.text;
            return answer;
        });
        kardo::ui::setSaveDialogResponder([this](const kardo::ui::SaveDialogRequest& r) {
            request = r;
            return chosen;
        });
    }
    void TearDown() override
    {
        // The responders are global and hold a pointer to this fixture, so they have to be removed
        // before it is destroyed.
        kardo::ui::setMessageResponder({});
        kardo::ui::setSaveDialogResponder({});
    }
    QStringList messages;
    unsigned answer = kardo::ui::Yes;
    QString chosen;
    kardo::ui::SaveDialogRequest request;
    RecordingGrid grid;
    QTemporaryDir dir;
};

TEST_F(GridExport, ExtensionChoosesTheFormat)
{
    // The extension is matched without regard to case, while the path is passed on with its
    // capitals.
    chosen = dir.filePath("dados.XLSX");
    kardo::ExportaGridExcel(grid);
    chosen = dir.filePath("dados.xls");
    kardo::ExportaGridExcel(grid);
    EXPECT_EQ(grid.calls, (QStringList{"xlsx:" + dir.filePath("dados.XLSX"), "xls:" + dir.filePath("dados.xls")}));
    // No question about overwriting appears, since neither file exists in the new folder.
    EXPECT_EQ(messages, (QStringList{"Exportação do grid concluída.", "Exportação do grid concluída."}));
    EXPECT_EQ(request.title, "Exportar dados do grid");
    EXPECT_EQ(request.defaultExtension, "Null");
}

TEST_F(GridExport, UnsupportedExtensionCancelAndKeptFile)
{
    chosen = dir.filePath("dados.csv");
    try {
        kardo::ExportaGridExcel(grid);
        FAIL();
    } catch (const kardo::Error& e) {
        EXPECT_EQ(e.message(), "Extensão de arquivo não suportada!");
    }
    // An empty path is what a cancelled dialog returns; the export then ends without a message.
    chosen.clear();
    kardo::ExportaGridExcel(grid);

    chosen = dir.filePath("existe.xlsx");
    QFile f(chosen);
    // Creates the empty file that triggers the question about replacing it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    answer = kardo::ui::No;
    kardo::ExportaGridExcel(grid);
    // Covers all three attempts: the bad extension, the cancelled dialog and the refused
    // overwrite. The question is the single message among them, so no success was reported either.
    EXPECT_TRUE(grid.calls.isEmpty());
    EXPECT_EQ(messages, QStringList{"Arquivo já existe. Deseja substituí-lo?"});
}

TEST(TextRoutines, ReplaceJoinAndChoose)
{
    // The replacement contains the searched text; it must not be searched again, or the routine
    // would not end.
    EXPECT_EQ(kardo::SubstituiTexto("aXbXc", "X", "XX"), "aXXbXXc");
    // An empty search text would match at each position, so the text comes back unchanged.
    EXPECT_EQ(kardo::SubstituiTexto("abc", "", "z"), "abc");
    EXPECT_EQ(kardo::SubstituiTexto("aAa", "a", "b"), "bAb");
    EXPECT_EQ(kardo::JuntaLinhas("  primeira  \r\nsegunda"), "primeira segunda");
    // Lines are trimmed and joined by one blank. An empty line still takes part, which gives two
    // blanks between a and b.
    EXPECT_EQ(kardo::JuntaLinhas("a\r\n\r\nb"), "a  b");
    EXPECT_EQ(kardo::IIf(true, 1, 2).toInt(), 1);
    EXPECT_EQ(kardo::IIf(false, 1, 2).toInt(), 2);
}

}  // namespace
