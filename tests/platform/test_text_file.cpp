/*
 * Checks the buffered writer of text files: text goes in as UTF-16 or UTF-8 and lands on disk as
 * Windows-1252 with CR LF line ends. Since lines wait in a buffer, an error may appear at a later
 * write, at close or in the destructor, and the tests provoke each of these with a size limit or
 * with /dev/full. They also settle what is left behind: a new file that failed is removed, while
 * one opened for appending keeps its former content. Writing requires an open file; after a close,
 * open() makes the same object usable again.
 */
#include "platform/textfile/text_file.h"

#include "platform/core/errors.h"
#include "platform/limite_tamanho.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace kardo {
namespace {

class TextFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("arquivo.txt")) const { return dir_.filePath(name); }

    // An ASSERT cannot be used in a function that returns a value, so a file that does not open is
    // recorded as a failure and read as empty.
    QByteArray contents(const QString& name = QStringLiteral("arquivo.txt")) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir_;
};

TEST_F(TextFileTest, WritesLinesWithCrLf)
{
    TextFile f(path());
    // write adds no line end, so the two calls build one line; the writeLine without text then
    // ends it.
    f.write(QStringLiteral("|0000"));
    f.write(QStringLiteral("|017|"));
    f.writeLine();
    f.writeLine(QStringLiteral("|9999|2|"));
    f.close();
    EXPECT_EQ(contents().toStdString(), std::string("|0000|017|\r\n|9999|2|\r\n"));
}

TEST_F(TextFileTest, RewriteReplacesAndAppendKeeps)
{
    {
        // Longer than what replaces it, so a rewrite that failed to truncate would leave a visible
        // tail. No close is called; the end of the block writes it.
        TextFile f(path());
        f.writeLine(QStringLiteral("primeira versão, mais longa"));
    }
    {
        TextFile f(path(), TextFile::Mode::Rewrite);
        f.writeLine(QStringLiteral("A"));
        f.close();
    }
    EXPECT_EQ(contents().toStdString(), std::string("A\r\n"));
    TextFile f(path(), TextFile::Mode::Append);
    f.writeLine(QStringLiteral("B"));
    f.close();
    EXPECT_EQ(contents().toStdString(), std::string("A\r\nB\r\n"));
}

TEST_F(TextFileTest, ConvertsToWindows1252)
{
    // Byte 80 is the euro sign in this code page, so the character U+0080 has no byte and becomes
    // "?", whereas U+0081 passes as byte 81. A character outside the page gives one "?" even when
    // it takes two UTF-16 units. The literal after \x93 is split because the "a" that follows is a
    // hex digit.
    const struct {
        const char* utf8;
        QByteArray bytes;
    } cases[] = {
        {"Ação", QByteArray("\x41\xE7\xE3\x6F")},
        {"€", QByteArray("\x80")},
        {"ŒŠŽœšžŸ", QByteArray("\x8C\x8A\x8E\x9C\x9A\x9E\x9F")},
        {"“aspas” – ‘x’ — …", QByteArray("\x93" "aspas\x94 \x96 \x91x\x92 \x97 \x85")},
        {"ºª°§ÿ", QByteArray("\xBA\xAA\xB0\xA7\xFF")},
        {"Ω", QByteArray("?")},
        {"a😀b", QByteArray("a?b")},
        {"\u0080\u0081", QByteArray("?\x81")},
        {"tab\tfim", QByteArray("tab\tfim")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFile::toWindows1252(QString::fromUtf8(c.utf8)).toHex(' '), c.bytes.toHex(' ')) << c.utf8;

    TextFile f(path());
    f.writeLine(QStringLiteral("Ação Ω €"));
    f.close();
    EXPECT_EQ(contents().toStdString(), std::string("A\xE7\xE3o ? \x80\r\n"));

    // A line given as UTF-8 gives the same bytes, also where its bytes are not UTF-8 (a cut
    // sequence, an overlong form, a surrogate): those as the text the toolkit decodes.
    QByteArray esperado;
    for (const auto& c : cases) esperado += c.bytes + "\r\n";
    const QByteArray invalidos[] = {"a\xC3", "\xC0\xAF" "b", "\xED\xA0\x80", "\xF5\x80\x80\x80", "x\xE2\x82"};
    for (const QByteArray& b : invalidos) esperado += TextFile::toWindows1252(QString::fromUtf8(b)) + "\r\n";
    // The same object is reopened on the same path, and the default mode replaces the file, so the
    // expected bytes hold none of the line written before.
    f.open(path());
    for (const auto& c : cases) f.writeLineUtf8(c.utf8);
    for (const QByteArray& b : invalidos) f.writeLineUtf8(b);
    f.close();
    EXPECT_EQ(contents().toHex(' '), esperado.toHex(' '));
}

TEST_F(TextFileTest, ALoneSurrogateBecomesAQuestionMark)
{
    // A high surrogate followed by "b", then a low one with nothing to pair with. Each becomes one
    // "?", and the "b" must not be swallowed as the missing half.
    QString text = QStringLiteral("a");
    text += QChar(0xD83D);
    text += QStringLiteral("b");
    text += QChar(0xDE00);
    EXPECT_EQ(TextFile::toWindows1252(text), QByteArray("a?b?"));
}

TEST_F(TextFileTest, LargeFileIsWrittenWhole)
{
    TextFile f(path());
    // With its line end this is 35 bytes in the code page, 700000 for the whole file, far more
    // than the buffer holds. A line lost or doubled at a flush changes the total size.
    const QString line = QStringLiteral("|C170|1|PRODUTO ÁGUA|1000,000|UN|");
    for (int i = 0; i < 20000; ++i) f.writeLine(line);
    f.close();
    const QByteArray expected = TextFile::toWindows1252(line) + "\r\n";
    const QByteArray all = contents();
    ASSERT_EQ(all.size(), expected.size() * 20000);
    EXPECT_EQ(all.left(expected.size()), expected);
    EXPECT_EQ(all.right(expected.size()), expected);
}

TEST_F(TextFileTest, DestructorWritesWhatWasBuffered)
{
    {
        TextFile f(path());
        f.writeLine(QStringLiteral("X"));
    }
    EXPECT_EQ(contents().toStdString(), std::string("X\r\n"));
}

TEST_F(TextFileTest, FailedOpenNamesTheFile)
{
    const QString missing = path(QStringLiteral("nao_existe/arquivo.txt"));
    try {
        TextFile f(missing);
        FAIL() << "opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
}

TEST_F(TextFileTest, FailedWriteIsRaisedAtCloseNamingTheFile)
{
    // /dev/full opens normally and fails each write for lack of space. The short line stays in the
    // buffer, so the error has to surface at close().
    TextFile f(QStringLiteral("/dev/full"));
    f.writeLine(QStringLiteral("|0000|"));
    try {
        f.close();
        FAIL() << "closed without error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gravar o arquivo \"/dev/full\": não há espaço livre no disco."));
    }
    // A failed close still leaves the file closed, so there is no second attempt when f is
    // destroyed.
    EXPECT_FALSE(f.isOpen());
}

using test::LimiteDeTamanho;

TEST_F(TextFileTest, AFailedFlushIsRaisedThereAndANewFileIsRemoved)
{
    const QString line(1000, QLatin1Char('x'));
    {
        TextFile f(path());
        // 102400 bytes take 102 lines of 1002 bytes, and the 103rd would exceed them. The bound of
        // 200 lines below leaves room for what is buffered before a flush meets the limit.
        LimiteDeTamanho limite(100 * 1024);
        QString erro;
        int linhas = 0;
        try {
            for (; linhas < 1000; ++linhas) f.writeLine(line);
        } catch (const Error& e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, QStringLiteral("Erro ao gravar o arquivo \"%1\": o arquivo excede o tamanho máximo permitido.")
                            .arg(path()));
        EXPECT_LT(linhas, 200) << "raised by the flush that failed, not at the end";
        EXPECT_FALSE(f.isOpen());
    }
    EXPECT_FALSE(QFile::exists(path())) << "no truncated file is left";
}

TEST_F(TextFileTest, AWriterEndingWithoutClosingLeavesNoTruncatedFile)
{
    // An error unwinding past the writer: the new file goes.
    try {
        // The destructor has to tell unwinding from an ordinary end: the same buffered line is
        // written when the block ends normally and dropped together with the file here.
        TextFile f(path());
        f.writeLine(QStringLiteral("|0000|"));
        throw Error(QStringLiteral("falha do gerador"));
    } catch (const Error&) {
    }
    EXPECT_FALSE(QFile::exists(path()));
    // A close that fails in the destructor: reported, and the new file goes.
    {
        // Declared before f, so the limit is still in force when the destructor flushes. The 50 KB
        // line has to fit the buffer, because an error from writeLine would not be caught here;
        // the one in the destructor must not get out.
        LimiteDeTamanho limite(10 * 1024);
        TextFile f(path());
        f.writeLine(QString(50 * 1024, QLatin1Char('x')));
    }
    EXPECT_FALSE(QFile::exists(path()));
    // An appended file keeps what it held.
    {
        TextFile f(path());
        f.writeLine(QStringLiteral("A"));
    }
    {
        // The file already holds three bytes, so the limit lets one more through before the write
        // fails. That is why the check below compares the first three bytes and not the whole
        // content.
        LimiteDeTamanho limite(4);
        TextFile f(path(), TextFile::Mode::Append);
        f.writeLine(QStringLiteral("BBBBBBBB"));
        EXPECT_THROW(f.close(), Error);
    }
    EXPECT_EQ(contents().left(3).toStdString(), std::string("A\r\n"));
}

TEST_F(TextFileTest, FailedWriteIsRaisedOnceTheBufferFills)
{
    TextFile f(QStringLiteral("/dev/full"));
    const QString line(1000, QLatin1Char('x'));
    // No close is called, so the error must come out of a writeLine: about 1 MB of lines cannot
    // all stay in the buffer.
    EXPECT_THROW(
        {
            for (int i = 0; i < 1000; ++i) f.writeLine(line);
        },
        Error);
}

TEST_F(TextFileTest, WritingToAClosedFileIsRefused)
{
    TextFile f(path());
    f.close();
    EXPECT_THROW(f.writeLine(QStringLiteral("A")), Error);
    // An object that was not given a path behaves like a closed file.
    TextFile never;
    EXPECT_THROW(never.write(QStringLiteral("A")), Error);
}

}  // namespace
}  // namespace kardo
