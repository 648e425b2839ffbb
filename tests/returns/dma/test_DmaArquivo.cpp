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

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

const QMap<QString, int> Larguras = {{"00", 58}, {"01", 93},  {"08", 78},  {"09", 90},  {"10", 68},
                                     {"11", 68}, {"13", 100}, {"14", 100}, {"15", 100}, {"16", 88},
                                     {"17", 100}, {"21", 95}, {"22", 100}, {"99", 7}};

class ArquivoDMA : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("ADMA.txt")); }

    // Company 5's October (assessment 45): the file's text, or the refusal.
    QString gera(const PeriodoDMA& p = {5, 45, 2026, 10})
    {
        QFile::remove(caminho());
        try {
            kardo::ReturnFile arquivo(caminho());
            kardo::dma::EscreveDMA(arquivo, p);
            arquivo.commit();
        } catch (const kardo::Error& e) {
            EXPECT_FALSE(QFile::exists(caminho()));
            return QStringLiteral("ERRO: ") + e.message();
        }
        return QString::fromLatin1(leArquivo(caminho()));
    }

    static QStringList linhas(const QString& arquivo)
    {
        QStringList l = arquivo.split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    // The lines of one record type.
    QStringList linhasDo(const char* tipo)
    {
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
        if (!linha.startsWith(QLatin1String("00")) && !linha.startsWith(QLatin1String("99"))) {
            EXPECT_EQ(linha.mid(2, 6), QStringLiteral("202610")) << linha.toStdString();
        }
    }
    EXPECT_EQ(declarantes, 1);
    EXPECT_EQ(l.last(), QStringLiteral("99%1").arg(declarantes, 5, 10, QLatin1Char('0')));
}

// Records 14 and 15 are the assessment row's totals, the adjustment entries by kind.
TEST_F(ArquivoDMA, TheAssessmentRecordsAreTheAssessmentsTotals)
{
    const auto valores = [](const QString& linha) {
        QStringList v;
        for (int i = 16; i + 12 <= linha.size(); i += 12) v << QString::number(linha.mid(i, 12).toLongLong());
        return v.join(QLatin1Char(' '));
    };
    const auto ajustes = [](const char* tipo) {
        return QStringLiteral("(SELECT coalesce(sum(i.valor), 0) FROM kardo_fis.apuracao_icms_item i"
                              " JOIN kardo_fis.historico_icms h ON h.id_historico_icms = i.id_historico_icms"
                              " WHERE i.id_apuracao_icms = a.id_apuracao_icms AND h.tipo = '%1' AND coalesce(h.estorno, 0) = 0)")
            .arg(QLatin1String(tipo));
    };
    const auto totais = [this](const QStringList& colunas) {
        QStringList c;
        for (const QString& coluna : colunas) c << QStringLiteral("(coalesce(%1, 0) * 100)::bigint").arg(coluna);
        return scalar(QStringLiteral("SELECT concat_ws(' ', %1)::text FROM kardo_fis.apuracao_icms a WHERE a.id_apuracao_icms = 45")
                          .arg(c.join(QStringLiteral(", "))));
    };
    const QStringList colunas14 = {QStringLiteral("a.valor_saida"),   ajustes("D"), QStringLiteral("a.estorno_credito"),
                                   QStringLiteral("a.valor_entrada"), ajustes("C"), QStringLiteral("a.estorno_debito"),
                                   QStringLiteral("a.saldo_credor_periodo_anterior")};
    const QStringList colunas15 = {QStringLiteral("a.deducao"),       QStringLiteral("a.imposto_recolher"),
                                   QStringLiteral("a.total_debito"),  QStringLiteral("a.total_credito"),
                                   QStringLiteral("a.saldo_devedor"), QStringLiteral("a.saldo_credor_transportar"),
                                   QStringLiteral("0")};
    EXPECT_EQ(valores(linhasDo("14").value(0)), totais(colunas14));
    EXPECT_EQ(valores(linhasDo("15").value(0)), totais(colunas15));
    EXPECT_NE(totais(colunas15), QStringLiteral("0 0 0 0 0 0 0"));

    // An adjustment entry of every history: debits and credits without reversal, each under its kind.
    exec(QStringLiteral(
        "BEGIN; SET LOCAL session_replication_role = replica;"
        " INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        "   SELECT 900 + h.id_historico_icms, 45, h.id_historico_icms, 10 * h.id_historico_icms, 'M' FROM kardo_fis.historico_icms h;"
        " COMMIT"));
    const QStringList l14 = valores(linhasDo("14").value(0)).split(QLatin1Char(' '));
    ASSERT_EQ(l14.size(), 7);
    EXPECT_NE(l14.at(1), QStringLiteral("0"));
    EXPECT_NE(l14.at(4), QStringLiteral("0"));
    EXPECT_EQ(l14.join(QLatin1Char(' ')), totais(colunas14));
}

TEST(DetalhamentoDMA, EveryCfopHasTheTypeOfItsList)
{
    struct Caso {
        int cfop;
        bool entrada;
        const char* tipo;
        bool listado;
    };
    const Caso casos[] = {
        {1102, true, "01", true},   {2152, true, "02", true},   {1411, true, "03", true},   {2253, true, "04", true},
        {1303, true, "05", true},   {2352, true, "06", true},   {1551, true, "07", true},   {2407, true, "08", true},
        {1949, true, "09", true},   {2926, true, "09", true},   {1999, true, "09", false},  {3127, true, "01", true},
        {3503, true, "02", true},   {3354, true, "03", true},   {3551, true, "04", true},   {3556, true, "05", true},
        {3949, true, "06", true},   {3999, true, "06", false},  {5102, false, "01", true},  {5405, false, "01", true},
        {6121, false, "07", false}, {6156, false, "02", true},  {5210, false, "03", true},  {6258, false, "04", true},
        {5307, false, "05", true},  {6357, false, "06", true},  {5929, false, "07", true},  {6929, false, "07", true},
        {6926, false, "07", false}, {7127, false, "01", true},  {7211, false, "02", true},  {7358, false, "03", true},
        {7949, false, "04", true},  {7999, false, "04", false},
    };
    for (const Caso& c : casos) {
        const kardo::dma::Detalhamento d =
            c.entrada ? kardo::dma::DetalhamentoEntrada(c.cfop) : kardo::dma::DetalhamentoSaida(c.cfop);
        EXPECT_EQ(d.tipo, QLatin1String(c.tipo)) << c.cfop;
        EXPECT_EQ(d.listado, c.listado) << c.cfop;
    }
}

// Record 09 takes contributors and non-contributors apart by the participant, not by its state;
// the month's exits, all inside Bahia, go to Sergipe for it.
TEST_F(ArquivoDMA, ExitsToOtherStatesSplitByTheParticipantsContributorStatus)
{
    EXPECT_TRUE(linhasDo("09").isEmpty());
    const QString doMes = QStringLiteral(
        "(SELECT %1 FROM kardo_fis.v_nota_saida_icms WHERE codigo_empresa = 5 AND data_emissao BETWEEN '2026-10-01' AND '2026-10-31')");
    exec(QStringLiteral("UPDATE kardo_ven.entidade SET uf = 'SE' WHERE id_entidade IN %1").arg(doMes.arg(QStringLiteral("cod_part"))));
    const QString saidas = linhasDo("11").value(0);
    const QStringList antes = linhasDo("09");
    ASSERT_EQ(antes.size(), 1);
    EXPECT_EQ(antes.first().mid(16, 2), QStringLiteral("SE"));
    // Contributors: accounting value and base in the contributor columns.
    const QString contabil = saidas.mid(20, 12), base = saidas.mid(32, 12), zero(12, QLatin1Char('0'));
    EXPECT_EQ(antes.first().mid(18, 48), zero + contabil + zero + base) << antes.first().toStdString();
    // The same participants exempt of registration: the non-contributor columns.
    exec(QStringLiteral("UPDATE kardo_ven.entidade SET rg_inscricao = 'ISENTO' WHERE id_entidade IN %1").arg(doMes.arg(QStringLiteral("cod_part"))));
    exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET inscricao_estadual_dest = null WHERE id_nota_fiscal IN %1")
             .arg(doMes.arg(QStringLiteral("id_nota_fiscal"))));
    EXPECT_EQ(linhasDo("09").value(0).mid(18, 48), contabil + zero + base + zero);
}

TEST_F(ArquivoDMA, RefusesWhatTheStatesProgramCannotTake)
{
    struct Caso {
        const char* nome;
        const char* altera;
        const char* desfaz;
        const char* erro;
    };
    const Caso casos[] = {
        {"sem declarante", "UPDATE kardo_fis.empresa SET cep = '00000-000' WHERE codigo_empresa = 5",
         "UPDATE kardo_fis.empresa SET cep = '41820-020' WHERE codigo_empresa = 5",
         "ERRO: Nenhuma empresa declarante da DMA tem CEP e cidade cadastrados. A DMA não foi gerada."},
        {"sem CNAE", "UPDATE kardo_fis.empresa SET cnae = ' ' WHERE codigo_empresa = 5",
         "UPDATE kardo_fis.empresa SET cnae = '4634-6/01' WHERE codigo_empresa = 5",
         "ERRO: A empresa 5 não tem o CNAE informado no seu cadastro. A DMA não foi gerada."},
        {"sem inspetoria", "UPDATE kardo_fis.empresa SET codigo_inspetoria = null WHERE codigo_empresa = 5",
         "UPDATE kardo_fis.empresa SET codigo_inspetoria = '51' WHERE codigo_empresa = 5",
         "ERRO: A empresa 5 não tem a inspetoria fazendária informada no seu cadastro. A DMA não foi gerada."},
        {"sem IBGE", "UPDATE kardo_fin.cidade SET codigo_municipio_ibge = null WHERE id_cidade = 12",
         "UPDATE kardo_fin.cidade SET codigo_municipio_ibge = '2927408' WHERE id_cidade = 12",
         "ERRO: A cidade da empresa 5 não tem o código de município do IBGE. A DMA não foi gerada."},
    };
    for (const Caso& c : casos) {
        exec(QString::fromUtf8(c.altera));
        EXPECT_EQ(gera(), QString::fromUtf8(c.erro)) << c.nome;
        exec(QString::fromUtf8(c.desfaz));
    }
    EXPECT_FALSE(gera().startsWith(QStringLiteral("ERRO: ")));
    // A negative amount is refused, naming the record and its field.
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saldo_devedor = -1 WHERE id_apuracao_icms = 45"));
    const QString erro = gera();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("SALDO_DEVEDOR"))) << erro.toStdString();
}

// Record 01's municipality: the IBGE code's last five digits, 2903201 read as 3202 first.
TEST_F(ArquivoDMA, TheMunicipalityOfRecord01)
{
    const struct {
        const char* ibge;
        const char* municipio;
    } casos[] = {{"2927408", "27408"}, {"2903201", "03202"}, {"2903200", "03200"}, {"3202", "03202"}};
    for (const auto& c : casos) {
        exec(QStringLiteral("UPDATE kardo_fin.cidade SET codigo_municipio_ibge = '%1' WHERE id_cidade = 12").arg(QLatin1String(c.ibge)));
        const QString linha = linhasDo("01").value(0);
        ASSERT_EQ(linha.size(), 93) << c.ibge;
        EXPECT_EQ(linha.mid(78, 5), QLatin1String(c.municipio)) << c.ibge;
    }
}

// A missing CRC or name keeps the accountant's line at its width, the field in blanks.
TEST_F(ArquivoDMA, AMissingAccountantFieldIsBlank)
{
    const QString antes = linhasDo("21").value(0);
    ASSERT_EQ(antes.size(), 95);
    exec(QStringLiteral(
        "UPDATE kardo_fis.configuracao_exercicio SET contador_crc = null, contador_nome = null WHERE id_configuracao_exercicio = 4"));
    EXPECT_EQ(linhasDo("21").value(0),
              antes.left(16) + QString(7, QLatin1Char(' ')) + antes.mid(23, 2) + QString(35, QLatin1Char(' ')) + antes.mid(60));
}

// A company outside Bahia is refused before any line, naming the company and its state.
TEST_F(ArquivoDMA, ACompanyOfAnotherStateIsRefused)
{
    const QString nome = scalar(QStringLiteral("SELECT btrim(razao_social) FROM kardo_fis.empresa WHERE codigo_empresa = 1"));
    EXPECT_EQ(gera({1, 2, 2026, 10}),
              QStringLiteral("ERRO: A empresa 1 - %1 é do estado SP: a DMA é só de empresas do estado BA. O arquivo não foi gerado.")
                  .arg(nome));
}

}  // namespace
