/*
 * Checks how a file is produced whole or not at all, and how the fixed-width lines inside it are
 * composed. ReturnFile takes a lock beside its target, collects lines in a temporary file of its
 * own, and puts that file in the target's place at commit; a run that ends before the commit has
 * to leave the target as it was. The tests follow this by listing the folder before, during and
 * after a run. composeRecord turns named values into one line by a RecordLayout, or throws an
 * Error naming the file, record, field and value. Its tests share one layout, Registro10, and one
 * set of acceptable values in which a case changes what it wants to try.
 */
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/limite_tamanho.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kardo {
namespace {

// Each test gets a fresh folder that goes away with the fixture, so whatever entries() lists was
// put there by that test.
class ReturnFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("retorno.txt")) const { return dir_.filePath(name); }
    // Bytes come back undecoded, so line ends and code page bytes compare as they lie on disk. A
    // file that cannot be opened gives a marker text instead of a failure, which lets a test
    // assert by plain equality that no target was made.
    std::string contents(const QString& name = QStringLiteral("retorno.txt")) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return "<no file>";
        return f.readAll().toStdString();
    }
    // WriteOnly truncates, so a second call replaces the content. A failed ASSERT leaves this
    // helper but not the test that called it.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Content different from anything a run writes, so an early or partial replacement of the
    // target is visible.
    void writeOld() const { write(QStringLiteral("retorno.txt"), "antigo\r\n"); }
    // The user's own file under the name the temporary file once had.
    void writeUsersTmp() const { write(QStringLiteral("retorno.txt.tmp"), "do usuário\r\n"); }
    // Hidden files count too, so a leftover cannot escape by its name; folders are left out. The
    // names come sorted, which the comparisons with a fixed list rely on.
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
    // The message due when the lock is held by a run on this same computer, hence the local host
    // name.
    QString refusal() const
    {
        return QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração (computador %2). Aguarde o "
                              "término dela ou escolha outro arquivo.")
            .arg(path(), QSysInfo::machineHostName());
    }

    QTemporaryDir dir_;
};

TEST_F(ReturnFileTest, CommitRenamesTheWholeFileOverTheTargetAndCountsByRecord)
{
    // With a target already in place, the test can tell a file replaced at commit from one written
    // directly.
    writeOld();
    ReturnFile f(path());
    // The first argument is the key count() tallies by and the second is the line as written; the
    // key itself is not added to the line.
    f.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
    f.writeLine(QStringLiteral("54"), QStringLiteral("54B"));
    f.writeLine(QStringLiteral("54"), QStringLiteral("54C"));
    EXPECT_EQ(contents(), "antigo\r\n") << "the target changed before the commit";
    // Beside the target while the run writes: its lock and its own file.
    const QString temporario = QFileInfo(f.temporaryPath()).fileName();
    // The eight varying characters keep the run's file apart from a plain "retorno.txt.tmp", which
    // may belong to the user.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^retorno\\.txt\\.[a-z0-9]{8}\\.tmp$")).match(temporario).hasMatch())
        << temporario.toStdString();
    // Where the temporary name sorts against "retorno.txt.lock" depends on its varying characters,
    // so the expected list is sorted in the same way as the folder's listing.
    QStringList durante{"retorno.txt", "retorno.txt.lock", temporario};
    durante.sort();
    EXPECT_EQ(entries(), durante);
    // Two lines under 54 and one under 10 give a total of 3; a key that was not written counts as
    // zero rather than failing.
    EXPECT_EQ(f.count(QStringLiteral("54")), 2);
    EXPECT_EQ(f.count(QStringLiteral("10")), 1);
    EXPECT_EQ(f.count(QStringLiteral("90")), 0);
    EXPECT_EQ(f.lines(), 3);
    f.commit();
    EXPECT_EQ(contents(), "10A\r\n54B\r\n54C\r\n");
    // The lock and the temporary file are both gone once commit() returns, while f is still alive;
    // nothing here waits for the destructor.
    EXPECT_EQ(entries(), QStringList{"retorno.txt"});
    EXPECT_TRUE(f.notice().isEmpty());
}

TEST_F(ReturnFileTest, AnOpenLastLineEndsWithoutLineEnd)
{
    // Open leaves out the line end of the last line alone: the first line below still ends with CR
    // LF because another one follows it.
    ReturnFile f(path(), ReturnFile::LastLine::Open);
    f.writeLine(QStringLiteral("90"), QStringLiteral("90A"));
    f.writeLine(QStringLiteral("90"), QStringLiteral("90B"));
    f.commit();
    EXPECT_EQ(contents(), "90A\r\n90B");
}

// The target as it was, the user's own "retorno.txt.tmp" kept, and nothing of the run left.
TEST_F(ReturnFileTest, WhateverStopsTheRunLeavesTheTargetAndTheUsersFilesAndNothingOfItsOwn)
{
    // Three ways to end without a successful commit: an exception, plain destruction, and a disk
    // write that fails. Each gets the same checks, so a new way of stopping can be added as one
    // more row.
    const struct {
        const char* name;
        std::function<void(const QString&)> run;
    } cases[] = {
        {"an error after some lines",
         [](const QString& p) {
             // The throw happens while f is alive, so the clean-up runs in its destructor during
             // unwinding.
             ReturnFile f(p);
             f.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
             throw Error(QStringLiteral("falhou"));
         }},
        {"dropped without commit",
         [](const QString& p) {
             ReturnFile f(p);
             f.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
         }},
        {"a write that fails",
         [](const QString& p) {
             ReturnFile f(p);
             // The limit is declared after f and so ends first; f is destroyed, and cleans up,
             // without it.
             test::LimiteDeTamanho limite(1024);
             // A hundred lines of 100 characters plus CR LF make 10200 bytes, about ten times the
             // limit. Whether a writeLine or the commit meets the failure depends on buffering,
             // and the case accepts either.
             for (int i = 0; i < 100; ++i) f.writeLine(QStringLiteral("10"), QString(100, QLatin1Char('x')));
             f.commit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written again for each case, so damage done by one case does not carry
        // over into the next.
        writeOld();
        writeUsersTmp();
        try {
            // The case dropped without commit throws nothing, so the checks below have to hold
            // with or without an Error.
            c.run(path());
        } catch (const Error&) {
        }
        EXPECT_EQ(contents(), "antigo\r\n");
        EXPECT_EQ(contents(QStringLiteral("retorno.txt.tmp")), "do usuário\r\n");
        EXPECT_EQ(entries(), QStringList({"retorno.txt", "retorno.txt.tmp"}));
    }
}

TEST_F(ReturnFileTest, EveryFailureNamesTheTarget)
{
    // Each message keeps its %1 until the check fills in the target, so the full path is compared
    // along with the reason. Naming the temporary file instead of the target would fail here.
    const struct {
        const char* name;
        QString target;
        std::function<void(const QString&)> run;
        QString message;
    } cases[] = {
        {"a folder that does not exist", path(QStringLiteral("nao_existe/retorno.txt")),
         [](const QString& p) { ReturnFile f(p); },
         QStringLiteral("Não foi possível abrir o arquivo \"%1\" para gravação: a pasta não existe.")},
        {"a write that fails", path(),
         [](const QString& p) {
             ReturnFile f(p);
             test::LimiteDeTamanho limite(1024);
             for (int i = 0; i < 100; ++i) f.writeLine(QStringLiteral("10"), QString(100, QLatin1Char('x')));
             f.commit();
         },
         QStringLiteral("Erro ao gravar o arquivo \"%1\": o arquivo excede o tamanho máximo permitido.")},
        // A folder at the target's name cannot be replaced by a file.
        {"a rename that fails", path(QStringLiteral("pasta")),
         [](const QString& p) {
             // The ASSERT returns from the lambda and not from the test. The folder is made by the
             // case itself because the target must already be one when the run starts.
             ASSERT_TRUE(QDir().mkdir(p));
             ReturnFile f(p);
             f.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
             f.commit();
         },
         QStringLiteral("Não foi possível gravar o arquivo \"%1\": o caminho é uma pasta.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run(c.target);
            // This records the failure and goes on, so the leftover check and the remaining cases
            // still run.
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.message.arg(c.target).toStdString());
        }
        // None of these cases had a target file to begin with, so any file at all is a leftover
        // lock or temporary file. The folder "pasta" stays but is not listed, as the filter takes
        // files alone.
        EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    }
}

TEST_F(ReturnFileTest, ASecondRunForTheTargetIsRefusedAndTheFirstWritesItsWholeFile)
{
    writeOld();
    // The lock is held from construction, before a line is written, and stays held through the
    // attempt below.
    ReturnFile primeira(path());
    primeira.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
    // The snapshot includes the first run's temporary name, which varies, so the later comparison
    // also notices that file being removed or replaced by another.
    const QStringList durante = entries();
    try {
        // Refusal may come from any of the three calls for this test; FAIL is reached when none of
        // them throws.
        ReturnFile segunda(path());
        segunda.writeLine(QStringLiteral("10"), QStringLiteral("10B"));
        segunda.commit();
        FAIL() << "two runs into one target";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(), refusal().toStdString());
    }
    EXPECT_EQ(entries(), durante) << "the refused run touched the first one's files";
    // The first run goes on after the refusal, and its file must hold its own two lines without
    // the 10B of the second.
    primeira.writeLine(QStringLiteral("90"), QStringLiteral("90A"));
    primeira.commit();
    EXPECT_EQ(contents(), "10A\r\n90A\r\n");
    // Released with the rename: the next run takes the target.
    ReturnFile terceira(path());
    // An empty notice tells a lock properly released from one taken over. The first object is
    // still in scope here, so its lock must have gone at commit and not at destruction.
    EXPECT_TRUE(terceira.notice().isEmpty());
}

// A lock file left behind: by a process that ended on this computer, or by another computer.
TEST_F(ReturnFileTest, ALockWhoseRunIsGoneIsTakenOverAndSaidSo)
{
    // Writes a lock as a process elsewhere would leave it: the third line is the host name that
    // the notice and the refusal repeat. The age comes from the file's modification time, so it is
    // set last; writing the content afterwards would make the lock look new. 10800 seconds must be
    // old enough to take over and 3600 must not, which puts the limit between one and three hours.
    const auto deOutroComputador = [this](qint64 segundos) {
        write(QStringLiteral("retorno.txt.lock"), "4242\nkardo\noutro-computador\n");
        QFile f(path(QStringLiteral("retorno.txt.lock")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
    };
    const QString tomada = QStringLiteral("A geração anterior do arquivo \"%1\" (computador %2) não terminou; a trava que "
                                          "ela deixou foi retirada por esta geração.");
    const struct {
        const char* name;
        std::function<void()> leave;
        QString notice;  // empty: refused
        QString refusal;
    } cases[] = {
        {"a process that ended mid-file",
         [this] {
             // A real child process is needed: the lock has to carry the id of a process on this
             // computer that has since ended, which the test's own process cannot provide.
             const pid_t filho = fork();
             if (filho == 0) {
                 ReturnFile f(path());
                 f.writeLine(QStringLiteral("10"), QStringLiteral("10A"));
                 // Pushes the buffered line to disk, so the child dies with a partly written file
                 // and not just an empty one.
                 f.text().flush();
                 // _exit skips destructors and exit handlers, where a return would run the
                 // clean-up of f and leave no lock to find.
                 _exit(0);  // as if killed: nothing of the run is cleaned up
             }
             ASSERT_GT(filho, 0);
             // Waiting also reaps the child. Until then its id still exists as a zombie, and the
             // lock could pass for that of a running process.
             ASSERT_EQ(waitpid(filho, nullptr, 0), filho);
         },
         tomada.arg(path(), QSysInfo::machineHostName()), {}},
        {"another computer, three hours ago", [&] { deOutroComputador(3 * 3600); },
         tomada.arg(path(), QStringLiteral("outro-computador")), {}},
        {"another computer, an hour ago", [&] { deOutroComputador(3600); }, {},
         QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração (computador outro-computador). Aguarde o "
                        "término dela ou escolha outro arquivo.")
             .arg(path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the target, the lock and any temporary file of the case before. The refused case
        // relies on this when it expects no target.
        for (const QString& e : entries()) QFile::remove(path(e));
        c.leave();
        // Makes sure there is a lock to meet; without one the run would succeed for the wrong
        // reason.
        ASSERT_TRUE(QFile::exists(path(QStringLiteral("retorno.txt.lock"))));
        // One path serves both outcomes. A case meant to succeed has an empty refusal text, so an
        // unexpected Error fails on the message; the case meant to be refused has an empty notice,
        // so a takeover that announces itself fails on that.
        try {
            ReturnFile f(path());
            f.writeLine(QStringLiteral("10"), QStringLiteral("10B"));
            f.commit();
            EXPECT_EQ(f.notice().toStdString(), c.notice.toStdString());
            EXPECT_EQ(contents(), "10B\r\n");
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("retorno.txt.lock"))));
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.refusal.toStdString());
            EXPECT_EQ(contents(), "<no file>");
            EXPECT_EQ(entries(), QStringList{"retorno.txt.lock"}) << "the lock of a run that may still write is kept";
        }
    }
}

// -- The fixed-width records

const RecordLayout Registro10 = {
    QStringLiteral("Teste"),
    QStringLiteral("10"),
    37,
    {
        {QStringLiteral("Tipo"), 1, 2, FieldKind::Number},
        {QStringLiteral("Nome"), 3, 10, FieldKind::Text},
        {QStringLiteral("Data"), 13, 8, FieldKind::Date},
        {QStringLiteral("Valor"), 21, 8, FieldKind::Amount},
        {QStringLiteral("Saldo"), 29, 6, FieldKind::Amount, RecordField::Optional, RecordField::Signed},
        {QStringLiteral("Mes"), 35, 3, FieldKind::Number, RecordField::Optional},
    },
};

// Builds a full set of values Registro10 accepts, then applies the changes, so a case states just
// what it is about. The types are mixed on purpose of coverage: Mes is a text holding a number,
// Valor a double, Data a QDate. The layout it serves adds up as 2 + 10 + 8 + 8 + 6 + 3 = 37
// positions.
QVariantMap valores(std::initializer_list<std::pair<const char*, QVariant>> mudancas)
{
    QVariantMap v = {
        {QStringLiteral("Tipo"), 10},
        {QStringLiteral("Nome"), QStringLiteral("Açúcar €")},
        {QStringLiteral("Data"), QDate(2026, 10, 31)},
        {QStringLiteral("Valor"), 1234.56},
        {QStringLiteral("Saldo"), -7.5},
        {QStringLiteral("Mes"), QStringLiteral("7")},
    };
    // Overwrites the value under that name. An empty QVariant given as a change stays in the map
    // as a null value; the key is not removed.
    for (const auto& [campo, valor] : mudancas) v[QLatin1String(campo)] = valor;
    return v;
}

TEST_F(ReturnFileTest, ALineOfEveryKindOfFieldIsWrittenByteForByte)
{
    ReturnFile f(path());
    // Traced: "10", the name of 8 characters with two blanks, 20261031, then 1234.56 as 00123456
    // cents, -7.5 as -00750 with the sign in the first of its six positions, and 7 as 007.
    f.writeLine(QStringLiteral("10"), composeRecord(Registro10, valuesOf(valores({}))));
    // Optional fields without a value: zeros; a text cut at its width; a text with a line end
    // and a character outside the code page keeps its width.
    f.writeLine(QStringLiteral("10"),
                composeRecord(Registro10, valuesOf(valores({{"Saldo", QVariant()},
                                                            {"Mes", QVariant()},
                                                            {"Nome", QStringLiteral("Frigorífico Pantanal")},
                                                            {"Valor", QStringLiteral("12.30")}}))));
    // CR and LF each become a blank and the emoji one question mark, though it takes two UTF-16
    // units. The field is then "A", two blanks, "B", a blank, "?" and four blanks: ten positions.
    // Counting the emoji as two would shift the fields after it. A positive value in the signed
    // field carries no sign: 99.99 gives 009999.
    f.writeLine(QStringLiteral("10"), composeRecord(Registro10, valuesOf(valores({{"Nome", QStringLiteral("A\r\nB 😀 ")},
                                                                                  {"Saldo", 99.99},
                                                                                  {"Tipo", QStringLiteral("09")}}))));
    f.commit();
    // The literals are split after \xfa and \xed because the next letters, c and f, are hex digits
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(contents(), std::string("10A\xe7\xfa""car \x80  2026103100123456-00750007\r\n"
                                      "10Frigor\xed""fic2026103100001230000000000\r\n"
                                      "09A  B ?    2026103100123456009999007\r\n"));
}

// Half away from zero on the value's shortest text, whether the double lies above or below it.
TEST_F(ReturnFileTest, AnAmountIsRoundedToCentsOnItsShortestText)
{
    // As a double, 1.005 lies slightly below its written value, so multiplying by 100 and rounding
    // could give 100; working on the text "1.005" gives 101. The value 0.0049999 must give zero,
    // which rules out rounding in two steps by way of 0.005. In 99999.995 the carry runs through
    // to 10000000, exactly the eight positions of Valor. Minus zero must not leave a sign.
    const struct {
        const char* field;
        double value;
        const char* text;
    } cases[] = {
        {"Valor", 0.285, "00000029"},      {"Valor", 1.005, "00000101"},    {"Valor", 2.675, "00000268"},
        {"Valor", 0.1 + 0.2, "00000030"},  {"Valor", 4.35, "00000435"},     {"Valor", 0.07, "00000007"},
        {"Valor", 0.005, "00000001"},      {"Valor", 0.0049999, "00000000"}, {"Valor", 99999.995, "10000000"},
        {"Valor", 1e-7, "00000000"},       {"Saldo", -2.675, "-00268"},     {"Saldo", -0.005, "-00001"},
        {"Saldo", -0.0, "000000"},         {"Saldo", -7.5, "-00750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        const QString linha = composeRecord(Registro10, valuesOf(valores({{c.field, c.value}})));
        // The result is dereferenced without a check against end(), so the field name in each case
        // has to exist in Registro10.
        const RecordField& f = *std::find_if(Registro10.fields.begin(), Registro10.fields.end(),
                                             [&](const RecordField& x) { return x.name == QLatin1String(c.field); });
        // Positions count from 1 and mid() from 0: Saldo at position 29 with width 6 is mid(28,
        // 6).
        EXPECT_EQ(linha.mid(f.position - 1, f.width).toStdString(), c.text);
    }
    // The same rounding called directly. 2.5 going to 3 and -2.5 to -3 show halves moving away
    // from zero and not to the even neighbour; the last value already has two decimals and must
    // come back unchanged despite its size.
    EXPECT_EQ(roundToScale(2.5, 0), 3);
    EXPECT_EQ(roundToScale(-2.5, 0), -3);
    EXPECT_EQ(roundToScale(0.12345, 4), 0.1235);
    EXPECT_EQ(roundToScale(1.00005, 4), 1.0001);
    EXPECT_EQ(roundToScale(123456789012.34, 2), 123456789012.34);
}

TEST_F(ReturnFileTest, AValueTheFieldCannotTakeIsRefusedNamingReturnRecordFieldAndValue)
{
    // The message quotes the value as text: the double -1000.00 reads "-1000", while a string is
    // shown as given. A missing or blank value has no quoted part at all. The limits count cents
    // and sign: 1000000.00 is 100000000, nine digits for eight positions, and -1000 is 100000, six
    // digits that fill Saldo and leave no room for the minus.
    const struct {
        const char* name;
        std::pair<const char*, QVariant> value;
        QString message;
    } cases[] = {
        {"a negative number in an unsigned field", {"Tipo", -3},
         QStringLiteral("Arquivo Teste, registro 10: campo Tipo, valor \"-3\": valor negativo num campo sem sinal.")},
        {"a negative amount in an unsigned field", {"Valor", -0.01},
         QStringLiteral("Arquivo Teste, registro 10: campo Valor, valor \"-0.01\": valor negativo num campo sem sinal.")},
        {"a number that does not fit", {"Tipo", 100},
         QStringLiteral("Arquivo Teste, registro 10: campo Tipo, valor \"100\": não cabe em 2 posições.")},
        {"an amount that does not fit", {"Valor", QStringLiteral("1000000.00")},
         QStringLiteral("Arquivo Teste, registro 10: campo Valor, valor \"1000000.00\": não cabe em 8 posições.")},
        {"a signed amount whose sign does not fit", {"Saldo", -1000.00},
         QStringLiteral("Arquivo Teste, registro 10: campo Saldo, valor \"-1000\": não cabe em 6 posições.")},
        {"a missing value where one is due", {"Data", QVariant()},
         QStringLiteral("Arquivo Teste, registro 10: campo Data: valor não informado.")},
        {"a blank text where one is due", {"Nome", QStringLiteral("   ")},
         QStringLiteral("Arquivo Teste, registro 10: campo Nome: valor não informado.")},
        {"a number that is no number", {"Mes", QStringLiteral("1a")},
         QStringLiteral("Arquivo Teste, registro 10: campo Mes, valor \"1a\": não é um número inteiro.")},
        {"a number with decimals", {"Tipo", 1.5},
         QStringLiteral("Arquivo Teste, registro 10: campo Tipo, valor \"1.5\": não é um número inteiro.")},
        {"an amount that is no amount", {"Valor", QStringLiteral("1.234,56")},
         QStringLiteral("Arquivo Teste, registro 10: campo Valor, valor \"1.234,56\": não é um valor.")},
        {"a date that is no date", {"Data", QStringLiteral("31/10/2026")},
         QStringLiteral("Arquivo Teste, registro 10: campo Data, valor \"31/10/2026\": não é uma data.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The line is discarded, as the refusal is what counts. The other fields keep
            // acceptable values, so the changed one must be the cause.
            composeRecord(Registro10, valuesOf(valores({c.value})));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.message.toStdString());
        }
    }
}

TEST_F(ReturnFileTest, ARecordWhoseFieldsDoNotFollowEachOtherOrItsWidthIsRefused)
{
    // In the first three cases the fields do not tile the record: A ends at 2, so B has to start
    // at 3, and widths 2 + 3 give 5 where 8 is declared. The last layout adds up; there the
    // pattern yyyyMMdd yields eight characters for six positions, which shows up when the value is
    // written and so names the value.
    const struct {
        const char* name;
        RecordLayout layout;
        QString message;
    } cases[] = {
        {"a gap",
         {QStringLiteral("GIA"), QStringLiteral("05"), 6,
          {{QStringLiteral("A"), 1, 2, FieldKind::Number}, {QStringLiteral("B"), 4, 3, FieldKind::Text}}},
         QStringLiteral("Arquivo GIA, registro 05: o campo B começa na posição 4, e não na 3.")},
        {"an overlap",
         {QStringLiteral("GIA"), QStringLiteral("05"), 4,
          {{QStringLiteral("A"), 1, 2, FieldKind::Number}, {QStringLiteral("B"), 2, 3, FieldKind::Text}}},
         QStringLiteral("Arquivo GIA, registro 05: o campo B começa na posição 2, e não na 3.")},
        {"fields short of the width",
         {QStringLiteral("GIA"), QStringLiteral("05"), 8,
          {{QStringLiteral("A"), 1, 2, FieldKind::Number}, {QStringLiteral("B"), 3, 3, FieldKind::Text}}},
         QStringLiteral("Arquivo GIA, registro 05: os campos somam 5 posições, e não 8.")},
        {"a date format longer than its field",
         {QStringLiteral("GIA"), QStringLiteral("05"), 6,
          {{QStringLiteral("A"), 1, 6, FieldKind::Date, RecordField::Required, RecordField::Unsigned, QStringLiteral("yyyyMMdd")}}},
         QStringLiteral("Arquivo GIA, registro 05: campo A, valor \"2026-10-31\": não cabe em 6 posições.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // All cases share these values. In the first three, A is a number field given a date,
            // yet the message expected is about the layout: positions and widths have to be
            // checked before any value is looked at.
            composeRecord(c.layout, valuesOf(QVariantMap{{QStringLiteral("A"), QDate(2026, 10, 31)},
                                                         {QStringLiteral("B"), QStringLiteral("x")}}));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.message.toStdString());
        }
    }
}

}  // namespace
}  // namespace kardo
