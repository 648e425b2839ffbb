// The DMA file of Bahia: the demo month as its reviewed file, the records against the
// assessment, the detail types of the CFOPs and what the file refuses.

#include "returns/dma/DmaArquivo.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

using kardo::dma::PeriodoDMA;

namespace {

const QString Esperados = QStringLiteral(KARDO_TESTS_DIR "/returns/dma/esperados/");

// A file that cannot be opened yields a marker text instead of empty bytes, so a missing expected
// file cannot pass as equal to an empty result.
QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// Line width in characters by record type, without the line break. Lookups fall back to -1, which
// no line length equals, so an unlisted record type fails the test.
const QMap<QString, int> Larguras = {{"00", 58}, {"01", 94}, {"08", 78}, {"09", 90}, {"10", 68}, {"11", 68},
                                     {"13", 88}, {"14", 100}, {"15", 100}, {"16", 88}, {"17", 108}, {"21", 95},
                                     {"22", 100}, {"99", 7}};

// Gives each test its own temporary folder next to the demo database, and helpers that generate
// the file and cut it into lines and record types.
class ArquivoDMA : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("ADMA.txt")); }

    // Company 5's October (assessment 45); the file's text, or the refusal.
    QString gera(const PeriodoDMA& p = {5, 45, 2026, 10})
    {
        // Removing the previous result first makes the check in the catch block meaningful: a file
        // found there can only come from the refused run.
        QFile::remove(caminho());
        try {
            kardo::ReturnFile arquivo(caminho());
            kardo::dma::EscreveDMA(arquivo, p);
            arquivo.commit();
        } catch (const kardo::Error& e) {
            // arquivo has been destroyed by the time the handler runs, so this sees what an
            // uncommitted file leaves on disk.
            EXPECT_FALSE(QFile::exists(caminho()));
            return QStringLiteral("ERRO: ") + e.message();
        }
        // Latin-1 maps one byte to one character, so the sizes and mid() positions used in the
        // tests are byte columns of the file.
        return QString::fromLatin1(leArquivo(caminho()));
    }

    // A closing line break leaves an empty last piece, which is dropped: "a\r\nb\r\n" gives two
    // lines. Empty lines elsewhere stay and so fail the width check.
    static QStringList linhas(const QString& arquivo)
    {
        QStringList l = arquivo.split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    // The lines of one record type.
    QStringList linhasDo(const char* tipo)
    {
        // The file is generated anew on each call, so the lines reflect database changes made just
        // before. A refusal starts with "ERRO" and matches no record type, which gives an empty
        // list.
        QStringList r;
        for (const QString& l : linhas(gera()))
            if (l.startsWith(QLatin1String(tipo))) r << l;
        return r;
    }

    QTemporaryDir pasta;
};

TEST_F(ArquivoDMA, TheMonthOfTheDemoIsItsReviewedFile)
{
    const QString gerado = gera();
    EXPECT_EQ(gerado.toLatin1(), leArquivo(Esperados + QStringLiteral("dma_empresa5_2026_10.txt")));
    const QStringList l = linhas(gerado);
    ASSERT_GE(l.size(), 3);
    int declarantes = 0;
    for (const QString& linha : l) {
        EXPECT_EQ(linha.size(), Larguras.value(linha.left(2), -1)) << linha.toStdString();
        if (linha.startsWith(QLatin1String("01"))) ++declarantes;
        // Apart from the first and last record types, the period stands in columns 2 to 7 as year
        // and month.
        if (!linha.startsWith(QLatin1String("00")) && !linha.startsWith(QLatin1String("99")))
            EXPECT_EQ(linha.mid(2, 6), QStringLiteral("202610")) << linha.toStdString();
    }
    // The closing record counts the 01 records in five digits padded with zeros: one declarant
    // gives "9900001", the 7 characters listed for type 99.
    EXPECT_EQ(l.last(), QStringLiteral("99%1").arg(declarantes, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(declarantes, 1);
}

// Records 14 and 15 are the assessment row's totals, the adjustment entries by kind.
TEST_F(ArquivoDMA, TheAssessmentRecordsAreTheAssessmentsTotals)
{
    // Cuts the line from column 16 into amounts of 12 digits and drops their leading zeros, so
    // "000000012345" becomes "12345". A line of 100 characters holds (100 - 16) / 12 = 7 amounts.
    const auto valores = [](const QString& linha) {
        QStringList v;
        for (int i = 16; i + 12 <= linha.size(); i += 12) v << QString::number(linha.mid(i, 12).toLongLong());
        return v.join(QLatin1Char(' '));
    };
    // Builds the same text from the database, with the amounts separated by single spaces, so the
    // two strings can be compared directly.
    const auto totais = [this](const char* colunas) {
        return scalar(QStringLiteral("SELECT concat_ws(' ', %1)::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 45")
                          .arg(QLatin1String(colunas)))
            .remove(QStringLiteral(".00"));
    };
    // The amounts are in cents, hence the factor 100, and the seven expressions follow the order
    // of the record's fields. %1 and %2 stand for the debit and credit adjustments, which are
    // summed apart from this row.
    const char* const Colunas14 = "round(coalesce(valor_saida, 0) * 100), %1, round(coalesce(estorno_credito, 0) * 100),"
                                  " round(coalesce(valor_entrada, 0) * 100), %2, round(coalesce(estorno_debito, 0) * 100),"
                                  " round(coalesce(saldo_credor_periodo_anterior, 0) * 100)";
    const char* const Colunas15 = "round(coalesce(deducao, 0) * 100), round(coalesce(imposto_recolher, 0) * 100),"
                                  " round(coalesce(total_debito, 0) * 100), round(coalesce(total_credito, 0) * 100),"
                                  " round(coalesce(saldo_devedor, 0) * 100), round(coalesce(saldo_credor_transportar, 0) * 100), 0";
    EXPECT_EQ(valores(linhasDo("14").value(0)), totais(QString::fromLatin1(Colunas14).arg(0).arg(0).toLatin1().constData()));
    EXPECT_EQ(valores(linhasDo("15").value(0)), totais(Colunas15));

    // Adjustment entries: debits and credits without reversal, each under its kind.
    exec(QStringLiteral(
        "BEGIN; SET LOCAL session_replication_role = replica;"
        " INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        "   SELECT 900 + h.id_historico_icms, 45, h.id_historico_icms, 10 * h.id_historico_icms, 'M'"
        "     FROM kardo_fis.historico_icms h;"
        " COMMIT"));
    // The entries inserted above are worth 10 times their kind's id, which is 1000 times the id in
    // cents: kind 3 has 30.00 and counts as 3000. Kinds marked as reversals stay out of the sum.
    const QString debitos = scalar(QStringLiteral(
        "SELECT coalesce(sum(1000 * id_historico_icms), 0)::text FROM kardo_fis.historico_icms WHERE tipo = 'D' AND coalesce(estorno, 0) = 0"));
    const QString creditos = scalar(QStringLiteral(
        "SELECT coalesce(sum(1000 * id_historico_icms), 0)::text FROM kardo_fis.historico_icms WHERE tipo = 'C' AND coalesce(estorno, 0) = 0"));
    // Were either sum zero, the last comparison would hold even if the adjustments were ignored.
    ASSERT_NE(debitos, QStringLiteral("0"));
    ASSERT_NE(creditos, QStringLiteral("0"));
    EXPECT_EQ(valores(linhasDo("14").value(0)), totais(QString::fromLatin1(Colunas14).arg(debitos, creditos).toLatin1().constData()));
}

TEST(DetalhamentoDMA, EveryCfopHasTheTypeOfItsList)
{
    struct Caso {
        int cfop;
        bool entrada;
        const char* tipo;
        bool listado;
    };
    // The type numbers restart by origin or destination: 1xxx and 2xxx share one list and 3xxx has
    // its own, so 1551 is "07" but 3551 is "04". Exits do the same with 5xxx and 6xxx against
    // 7xxx. Codes expected with listado false still get a type, as 1999 gets "09", the same as the
    // listed 1949.
    const Caso casos[] = {
        {1102, true, "01", true},  {2152, true, "02", true},  {1411, true, "03", true},  {2253, true, "04", true},
        {1303, true, "05", true},  {2352, true, "06", true},  {1551, true, "07", true},  {2407, true, "08", true},
        {1949, true, "09", true},  {2926, true, "09", true},  {1999, true, "09", false}, {3127, true, "01", true},
        {3503, true, "02", true},  {3354, true, "03", true},  {3551, true, "04", true},  {3556, true, "05", true},
        {3949, true, "06", true},  {3999, true, "06", false}, {5102, false, "01", true}, {5405, false, "01", true},
        {6121, false, "07", false}, {6156, false, "02", true}, {5210, false, "03", true}, {6258, false, "04", true},
        {5307, false, "05", true}, {6357, false, "06", true}, {5929, false, "07", true}, {6929, false, "07", true},
        {6926, false, "07", false}, {7127, false, "01", true}, {7211, false, "02", true}, {7358, false, "03", true},
        {7949, false, "04", true}, {7999, false, "04", false},
    };
    for (const Caso& c : casos) {
        const kardo::dma::Detalhamento d = c.entrada ? kardo::dma::DetalhamentoEntrada(c.cfop) : kardo::dma::DetalhamentoSaida(c.cfop);
        EXPECT_EQ(d.tipo, QLatin1String(c.tipo)) << c.cfop;
        EXPECT_EQ(d.listado, c.listado) << c.cfop;
    }
}

// Record 09 takes contributors and non-contributors apart by the participant, not by its state.
TEST_F(ArquivoDMA, ExitsToOtherStatesSplitByTheParticipantsContributorStatus)
{
    const QStringList antes = linhasDo("09");
    ASSERT_FALSE(antes.isEmpty());
    // Columns 16 and 17 hold the state, and Bahia itself must not appear among the other states.
    for (const QString& l : antes) EXPECT_NE(l.mid(16, 2), QStringLiteral("BA")) << l.toStdString();
    const QString uf = antes.first().mid(16, 2);
    const auto contabil = [](const QString& l) {
        return std::pair{l.mid(18, 12).toLongLong(), l.mid(30, 12).toLongLong()};  // non-contributors, contributors
    };
    const auto [naoContribuinte, contribuinte] = contabil(antes.first());
    // The participants of that state become persons: their amounts move to the non-contributors.
    exec(QStringLiteral("UPDATE kardo_ven.entidade SET tipo_pessoa = 'F' WHERE uf = '%1'").arg(uf));
    const QStringList depois = linhasDo("09");
    ASSERT_FALSE(depois.isEmpty());
    // The whole amount must move with nothing lost: 100 for non-contributors and 250 for
    // contributors would become 350 and 0.
    EXPECT_EQ(contabil(depois.first()), (std::pair{naoContribuinte + contribuinte, 0LL}));
}

TEST_F(ArquivoDMA, RefusesWhatTheStatesProgramCannotTake)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* erro;
    };
    const Caso casos[] = {
        {"sem declarante", "UPDATE kardo_fis.empresa SET cep = '00000-000' WHERE codigo_empresa = 5",
         "Nenhuma empresa declarante da DMA tem CEP e cidade cadastrados. A DMA não foi gerada."},
        {"sem CNAE", "UPDATE kardo_fis.empresa SET cnae = ' ' WHERE codigo_empresa = 5",
         "A empresa 5 não tem o CNAE informado no seu cadastro. A DMA não foi gerada."},
        {"sem inspetoria", "UPDATE kardo_fis.empresa SET codigo_inspetoria = null WHERE codigo_empresa = 5",
         "A empresa 5 não tem a inspetoria fazendária informada no seu cadastro. A DMA não foi gerada."},
        {"sem IBGE", "UPDATE kardo_fin.cidade SET codigo_municipio_ibge = null WHERE id_cidade = 12",
         "A cidade da empresa 5 não tem o código de município do IBGE. A DMA não foi gerada."},
    };
    for (const Caso& c : casos) {
        // Each case changes the demo inside a transaction and rolls it back, so the next starts
        // from unchanged data. PostgreSQL shows the uncommitted change only to the session that
        // made it, so generation has to use that same connection.
        exec(QStringLiteral("BEGIN"));
        exec(QString::fromUtf8(c.sql));
        EXPECT_EQ(gera(), QString::fromUtf8(c.erro)) << c.nome;
        exec(QStringLiteral("ROLLBACK"));
    }
    // A negative amount is refused, naming the record and its field.
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saldo_devedor = -1 WHERE id_apuracao_icms = 45"));
    const QString erro = gera();
    // Only the refusal mark and the field's name are checked, which leaves the rest of the wording
    // free to change.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("SALDO_DEVEDOR"))) << erro.toStdString();
}

// A missing CRC or name keeps the accountant's line at its width, the field in blanks.
TEST_F(ArquivoDMA, AMissingAccountantFieldIsBlank)
{
    const QString antes = linhasDo("21").value(0);
    // The slices below need the full width; a missing record would give an empty string and stops
    // the test here.
    ASSERT_EQ(antes.size(), 95);
    exec(QStringLiteral("UPDATE kardo_fis.configuracao_exercicio SET contador_crc = null, contador_nome = null WHERE id_configuracao_exercicio = 4"));
    const QString depois = linhasDo("21").value(0);
    // Rebuilds the expected line from the old one: 16 columns kept, 7 blank, 2 kept, 35 blank and
    // the last 35 kept, 95 in all. This also proves that the neighbouring fields do not move.
    EXPECT_EQ(depois, antes.left(16) + QString(7, QLatin1Char(' ')) + antes.mid(23, 2) + QString(35, QLatin1Char(' ')) + antes.mid(60));
}

}  // namespace
