#include "frame/U_ArquivoTexto.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/text_file.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace kardo {
namespace {

TEST(TiraEspacos, RemovemSoOsBrancos)
{
    const struct {
        const char* texto;
        const char* ambos;
        const char* esquerda;
        const char* direita;
    } casos[] = {
        {"   ab", "ab", "ab", "   ab"},
        {"ab  ", "ab", "ab  ", "ab"},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t ab \t", "\t ab \t", "\t ab \t", "\t ab \t"},
        {" \tab\t ", "\tab\t", "\tab\t ", " \tab\t"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(TiraEspacos(texto), QString::fromUtf8(c.ambos)) << c.texto;
        EXPECT_EQ(TiraEspacosEsquerda(texto), QString::fromUtf8(c.esquerda)) << c.texto;
        EXPECT_EQ(TiraEspacosDireita(texto), QString::fromUtf8(c.direita)) << c.texto;
    }
}

TEST(CompletaDireita, AparaECompletaAteALargura)
{
    const struct {
        const char* texto;
        int largura;
        const char* esperado;
    } casos[] = {
        {"AB", 5, "AB   "},
        {"  AB ", 5, "AB   "},
        {"  AB ", 2, "AB"},
        {"ÁGUA", 6, "ÁGUA  "},
        {"ABCDEF", 3, "ABCDEF"},
        {" ABCDEF ", 3, "ABCDEF"},
        {"", 3, "   "},
        {"   ", 2, "  "},
        {"AB", 0, "AB"},
        {"AB", -4, "AB"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompletaDireita(QString::fromUtf8(c.texto), c.largura), QString::fromUtf8(c.esperado))
            << c.texto << " " << c.largura;
}

TEST(RepeteCaractere, ContagemZeroOuNegativaDaVazio)
{
    EXPECT_EQ(RepeteCaractere(QLatin1Char('0'), 4), QStringLiteral("0000"));
    EXPECT_EQ(RepeteCaractere(QChar(0x00C7), 2), QString::fromUtf8("ÇÇ"));
    EXPECT_EQ(RepeteCaractere(QLatin1Char('0'), 0), QString());
    EXPECT_EQ(RepeteCaractere(QLatin1Char('0'), -1), QString());
    EXPECT_EQ(Espacos(3), QStringLiteral("   "));
    EXPECT_EQ(Espacos(0), QString());
    EXPECT_EQ(Espacos(-2), QString());
}

TEST(DecodificaDataHora, SeteCampos)
{
    const DataHoraDecodificada d = DecodificaDataHora(QDateTime(QDate(2024, 5, 31), QTime(17, 30, 45, 123)));
    EXPECT_EQ(d, (DataHoraDecodificada{2024, 5, 31, 17, 30, 45, 123}));
    EXPECT_EQ(DecodificaDataHora(QDateTime()), DataHoraDecodificada{});
}

TEST(LimitesDoMes, PrimeiroEUltimoDia)
{
    const struct {
        QDate data;
        QDate primeiro;
        QDate ultimo;
    } casos[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {QDate(2024, 1, 1), QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {QDate(2023, 12, 15), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {QDate(2024, 4, 30), QDate(2024, 4, 1), QDate(2024, 4, 30)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PrimeiroDiaMes(c.data), c.primeiro) << c.data.toString().toStdString();
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo) << c.data.toString().toStdString();
    }
    EXPECT_FALSE(UltimoDiaMes(QDate()).isValid());
}

TEST(LimitesDoMes, DataEHoraPerdeAHora)
{
    const QDateTime fimDaTarde(QDate(2024, 5, 31), QTime(17, 30));
    EXPECT_EQ(PrimeiroDiaMes(fimDaTarde), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(UltimoDiaMes(QDateTime(QDate(2024, 2, 10), QTime(8, 15, 2))), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(UltimoDiaMes(fimDaTarde), QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
}

TEST(Nvl, SoNullDaLugarAoSegundo)
{
    EXPECT_EQ(Nvl(QVariant(), 5), QVariant(5));
    EXPECT_EQ(Nvl(0, 5), QVariant(0));
    EXPECT_EQ(Nvl(QStringLiteral(""), 5), QVariant(QStringLiteral("")));
    EXPECT_EQ(Nvl(QVariant(), QVariant()), QVariant());
}

class GravaLinhaRegistroTest : public test::DatabaseTest {
protected:
    QString caminho() const { return dir_.filePath(QStringLiteral("registro.txt")); }

    QByteArray conteudo() const
    {
        QFile f(caminho());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // One line from the single row of the statement.
    QByteArray grava(const QString& sql, int n, const QString& separador, int modo)
    {
        db::Query q(db());
        q.setSql(sql);
        q.open();
        TextFile arquivo(caminho());
        GravaLinhaRegistro(q, n, separador, modo, arquivo);
        arquivo.close();
        return conteudo();
    }

    // The same line from the first n values of the row, as a list.
    QByteArray gravaValores(const QString& sql, int n, const QString& separador, int modo)
    {
        db::Query q(db());
        q.setSql(sql);
        q.open();
        QStringList valores;
        for (int i = 0; i < n; ++i) valores << q.field(i).asString();
        TextFile arquivo(caminho());
        GravaLinhaRegistro(valores, separador, modo, arquivo);
        arquivo.close();
        return conteudo();
    }

    QTemporaryDir dir_;
};

TEST_F(GravaLinhaRegistroTest, LinhasPorModoEColunas)
{
    const struct {
        const char* sql;
        int n;
        const char* separador;
        int modo;
        QByteArray linha;
    } casos[] = {
        {"SELECT '0000' AS a, ' 017 ' AS b, '' AS c", 3, "|", 1, "|0000|017||\r\n"},
        {"SELECT 'A' AS a, 'B' AS b", 2, "|", 0, "A|B\r\n"},
        {"SELECT ' A ' AS a, ' B ' AS b", 2, "|", 0, " A | B \r\n"},
        {"SELECT ' x ' AS a, 'y' AS b", 2, " ", 1, "  x  y \r\n"},
        {"SELECT ' x ' AS a, 'y' AS b", 2, "\t", 1, "\t x \ty\t\r\n"},
        {"SELECT ' A ' AS a, 'B' AS b", 2, "|", 9, "A|B|\r\n"},
        {"SELECT ' A ' AS a, 'B' AS b", 2, "|", 2, " A |B|\r\n"},
        {"SELECT 'A' AS a, 'B' AS b, 'C' AS c", 2, "|", 1, "|A|B|\r\n"},
        {"SELECT E'\\t A\\r\\n' AS a, E'B\\tC' AS b", 2, "|", 1, "|A|B C|\r\n"},
        {"SELECT NULL::text AS a, 'X' AS b", 2, "|", 1, "||X|\r\n"},
        {"SELECT 'Ação' AS a, '€' AS b, 'Ω' AS c", 3, "|", 1, "|A\xE7\xE3o|\x80|?|\r\n"},
        // Each character once in the code page or as "?", whatever its length in UTF-8; blanks and
        // controls off both ends, a fixed-width text without its padding.
        {"SELECT '—' AS a, E'\\u0081' AS b, E'\\u0085' AS c, '😀' AS d, '中' AS e", 5, "|", 1, "|\x97|\x81|?|?|?|\r\n"},
        {"SELECT E'\\t ção \\n' AS a, CAST('ab' AS char(4)) AS b, 'x|ç' AS c", 3, "|", 1, "|\xE7\xE3o|ab|x \xE7|\r\n"},
        {"SELECT 'A' AS a, ' B ' AS b, '#FIM#' AS delimitador_fim, 'C' AS d", 0, "|", 1, "|A|B|\r\n"},
        {"SELECT 'A' AS a, ' B ' AS b, '#FIM#' AS delimitador_fim, 'C' AS d", 0, "|", 0, "A| B |\r\n"},
        {"SELECT 'A' AS a, ' B ' AS b, '#FIM#' AS delimitador_fim", -1, "|", 9, "A|B|\r\n"},
        {"SELECT '#FIM#' AS delimitador_fim, 'A' AS a", 0, "|", 1, "|\r\n"},
        {"SELECT 'A' AS a, ' #FIM# ' AS b, '#fim#' AS c, '#FIM#' AS delimitador_fim", 0, "|", 1,
         "|A|#FIM#|#fim#|\r\n"},
        {"SELECT 1234.5 AS v, 10.00 AS w, 7 AS i, -0.25 AS f", 4, "|", 1, "|1234,5|10|7|-0,25|\r\n"},
        {"SELECT DATE '2024-02-29' AS d, TIMESTAMP '2024-05-31 00:00:00' AS t", 2, "|", 1,
         "|29/02/2024|31/05/2024|\r\n"},
        // A line end or the separator inside a value would add a line or a field: each is a blank.
        {"SELECT E'Rua A\r\nFundos' AS a, 'A|B' AS b, E'x\ny' AS c", 3, "|", 0, "Rua A  Fundos|A B|x  y\r\n"},
        {"SELECT E'Rua A\r\nFundos' AS a, 'A|B' AS b", 2, "|", 9, "Rua A  Fundos|A B|\r\n"},
        {"SELECT 'A;B|C' AS a, 'D' AS b", 2, ";", 1, ";A B|C;D;\r\n"},
        // Nor does a control character inside a name or description reach the file: a blank.
        {"SELECT E'Carne\\tbovina' AS a, E'x\\x01y\\x1f' AS b", 2, "|", 0, "Carne bovina|x y \r\n"},
        {"SELECT E'Carne\\tbovina' AS a, E'x\\x01y\\x1fz' AS b", 2, "|", 1, "|Carne bovina|x y z|\r\n"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(grava(QString::fromUtf8(c.sql), c.n, QString::fromUtf8(c.separador), c.modo).toStdString(),
                  c.linha.toStdString())
            << c.sql << " n=" << c.n << " modo=" << c.modo;
        // A writer without a query row gives the same line from the same values.
        if (c.n > 0) {
            EXPECT_EQ(gravaValores(QString::fromUtf8(c.sql), c.n, QString::fromUtf8(c.separador), c.modo).toStdString(),
                      c.linha.toStdString())
                << "list: " << c.sql << " modo=" << c.modo;
        }
    }
}

TEST_F(GravaLinhaRegistroTest, UmaLinhaPorLinhaDaConsulta)
{
    db::Query q(db());
    q.setSql(QStringLiteral("SELECT 'C170' AS reg, n AS num_item, '#FIM#' AS delimitador_fim "
                            "FROM generate_series(1, 3) AS n ORDER BY n"));
    q.open();
    TextFile arquivo(caminho());
    for (q.first(); !q.eof(); q.next()) GravaLinhaRegistro(q, 0, QStringLiteral("|"), 1, arquivo);
    arquivo.close();
    EXPECT_EQ(conteudo().toStdString(), std::string("|C170|1|\r\n|C170|2|\r\n|C170|3|\r\n"));
}

TEST_F(GravaLinhaRegistroTest, SemColunaDeFimRecusaSemGravarNada)
{
    db::Query q(db());
    q.setSql(QStringLiteral("SELECT 'A' AS a, ' #FIM# ' AS b"));
    q.open();
    TextFile arquivo(caminho());
    arquivo.writeLine(QStringLiteral("|0000|"));
    try {
        GravaLinhaRegistro(q, 0, QStringLiteral("|"), 1, arquivo);
        FAIL() << "gravou sem a coluna de fim";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Registro sem a coluna delimitador_fim (#FIM#)!"));
    }
    arquivo.close();
    EXPECT_EQ(conteudo().toStdString(), std::string("|0000|\r\n"));
}

TEST_F(GravaLinhaRegistroTest, MaisColunasQueAConsultaRecusaSemGravarNada)
{
    db::Query q(db());
    q.setSql(QStringLiteral("SELECT 'A' AS a, 'B' AS b"));
    q.open();
    TextFile arquivo(caminho());
    EXPECT_THROW(GravaLinhaRegistro(q, 3, QStringLiteral("|"), 1, arquivo), Error);
    arquivo.close();
    EXPECT_EQ(conteudo().toStdString(), std::string());
}

}  // namespace
}  // namespace kardo
