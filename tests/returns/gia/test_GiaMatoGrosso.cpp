#include "returns/gia/GiaMatoGrosso.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using kardo::gia::DadosGiaMatoGrosso;

namespace {

const QString Esperados = QStringLiteral(KARDO_TESTS_DIR "/returns/gia/esperados/");

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The demo's MT company 6 and its closed October (assessment 47).
class GiaMatoGrosso : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    // A normal monthly declaration with the answers of the demo.
    static DadosGiaMatoGrosso outubro()
    {
        DadosGiaMatoGrosso d;
        d.empresa = 6;
        d.dataInicial = QDate(2026, 10, 1);
        d.dataFinal = QDate(2026, 10, 31);
        d.geracao = QDate(2026, 11, 5);
        d.tipo = d.motivo = d.periodicidade = QStringLiteral("1");
        d.tipoContabilista = QStringLiteral("3");
        d.caixaInicio = 1520.5;
        d.funcionariosInicio = 12;
        d.funcionariosFinal = 14;
        return d;
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("gia_mt.xml")); }

    QByteArray gera(const DadosGiaMatoGrosso& d)
    {
        QFile::remove(caminho());
        try {
            kardo::ReturnFile arquivo(caminho());
            kardo::gia::EscreveGiaMatoGrosso(arquivo, d);
            arquivo.commit();
        } catch (const kardo::Error& e) {
            EXPECT_FALSE(QFile::exists(caminho()));
            return "ERRO: " + e.message().toUtf8();
        }
        return leArquivo(caminho());
    }

    QTemporaryDir pasta;
};

// The elements of a document as "name" at their depth, and the text of those holding one.
struct Lido {
    QStringList elementos;
    QMap<QString, QString> textos;
    QString erro;
};

Lido le(const QByteArray& xml)
{
    Lido l;
    QXmlStreamReader r(xml);
    int nivel = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            l.elementos << QString(nivel, QLatin1Char(' ')) + r.name().toString();
            ++nivel;
        } else if (r.isEndElement()) {
            --nivel;
        } else if (r.isCharacters() && !r.isWhitespace()) {
            l.textos.insert(l.elementos.last().trimmed(), r.text().toString());
        }
    }
    if (r.hasError()) l.erro = r.errorString();
    return l;
}

QStringList filhos(const QStringList& elementos, int nivel)
{
    QStringList f;
    for (const QString& e : elementos)
        if (e.size() - e.trimmed().size() == nivel) f << e.trimmed();
    return f;
}

TEST_F(GiaMatoGrosso, TheMonthOfTheDemoIsItsReviewedFile)
{
    const QByteArray gerado = gera(outubro());
    EXPECT_EQ(gerado, leArquivo(Esperados + QStringLiteral("gia_mt_empresa6_2026_10.xml")));
    ASSERT_TRUE(gerado.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">\r\n"));
    EXPECT_FALSE(gerado.contains("\n\n"));
    EXPECT_EQ(gerado.count("\n"), gerado.count("\r\n"));

    const Lido l = le(gerado);
    ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    EXPECT_EQ(l.textos.value(QStringLiteral("razaosocial")), QStringLiteral("Grãos do Cerrado Ltda"));
    // No other credit in the month: no annex VI.
    EXPECT_EQ(filhos(l.elementos, 1), (QStringList{"GERAL", "ESTOQUE", "APURACAO", "RECOLHIMENTO", "ENTRADASSAIDAS",
                                                   "ENTRADASSAIDAS", "ENTRADASSAIDAS", "ANEXO", "ANEXOIII"}));
    EXPECT_EQ(filhos(l.elementos, 3),
              (QStringList{"ie", "perIni", "perFin", "tipo", "motivo", "tipoCont", "razaosocial", "fone", "escrtcontabil",
                           "datajucemat", "datasefaz", "periodicidade", "municipioOrigem", "cnaeFiscal", "caixaInicio",
                           "caixaFinal", "funcionariosInicio", "funcionariosFinal", "tipoContabilista",
                           "crcContabilista", "dataGeracaoArquivo", "movimentacaoPeriodo", "movimentacaoExercicio",
                           "versaoprog",
                           // the stock, initial and final
                           "valrMateriaPrimaTributada", "valrMateriaPrimaIsenta", "valrMateriaPrimaOutras",
                           "valrMercadoriaTributada", "valrMercadoriaIsenta", "valrMercadoriaOutras",
                           "valrProdutosAcabadosTributada", "valrProdutosAcabadosIsenta", "valrProdutosAcabadosOutras",
                           "valrProdutosElaboracaoTributada", "valrProdutosElaboracaoIsenta",
                           "valrProdutosElaboracaoOutras", "valrMaterialConsumoOutras", "valrBensAtivoOutras",
                           "valrEstoqueTerceirosOutras", "valrMateriaPrimaTributada", "valrMateriaPrimaIsenta",
                           "valrMateriaPrimaOutras", "valrMercadoriaTributada", "valrMercadoriaIsenta",
                           "valrMercadoriaOutras", "valrProdutosAcabadosTributada", "valrProdutosAcabadosIsenta",
                           "valrProdutosAcabadosOutras", "valrProdutosElaboracaoTributada",
                           "valrProdutosElaboracaoIsenta", "valrProdutosElaboracaoOutras",
                           "valrMaterialConsumoOutras", "valrBensAtivoOutras", "valrEstoqueTerceirosOutras",
                           // annex I and annex III
                           "codgUfExtendida", "valrContabil", "valrBaseCalculo", "valrOutras", "valrPetroleoEnergia",
                           "valrOutrosProdutos", "valrDemaisValores", "codgUfExtendida",
                           "valrContabilNaoContribuinte", "valrContabilContribuinte", "valrBaseCalculoNaoContribuinte",
                           "valrBaseCalculoContribuinte", "valrOutras", "valrDemaisValores",
                           "valrIcmsCobradoPorSubstituicao", "codgUfExtendida", "valrContabilNaoContribuinte",
                           "valrContabilContribuinte", "valrBaseCalculoNaoContribuinte", "valrBaseCalculoContribuinte",
                           "valrOutras", "valrDemaisValores", "valrIcmsCobradoPorSubstituicao"}));
}

// A name with the characters XML reserves reads back as it is.
TEST_F(GiaMatoGrosso, ANameWithAmpersandAndLessThanIsEscaped)
{
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET razao_social = 'Grãos & Filhos <Cerrado> Ltda' WHERE codigo_empresa = 6"));
    const QByteArray gerado = gera(outubro());
    EXPECT_TRUE(gerado.contains("<razaosocial>Gr\xe3os &amp; Filhos &lt;Cerrado&gt; Ltda</razaosocial>")) << gerado.constData();
    const Lido l = le(gerado);
    ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    EXPECT_EQ(l.textos.value(QStringLiteral("razaosocial")), QStringLiteral("Grãos & Filhos <Cerrado> Ltda"));
}

// Every assessment row of the month is summed (a substitution row beside the own one), and its
// other debits and credits are the entries of those kinds, the credits itemised in annex VI by
// sub-item; a reversal entry counts in neither.
TEST_F(GiaMatoGrosso, TheAssessmentSumsTheMonthsRowsAndTheirEntries)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final, ano, mes,"
        " valor_saida, valor_entrada, estorno_credito, estorno_debito, total_debito, total_credito,"
        " saldo_credor_periodo_anterior, saldo_devedor, deducao, imposto_recolher, saldo_credor_transportar)"
        " VALUES (99, 6, 'S', '2026-10-01', '2026-10-31', 2026, 10, 50, 0, 0, 5, 50, 5, 0, 45, 0, 45, 0);"
        "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        " VALUES (9901, 47, 4, 120, 'M'), (9902, 47, 1, 30, 'M'), (9903, 47, 6, 15, 'M')"));
    const Lido l = le(gera(outubro()));
    ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    const std::pair<const char*, const char*> esperados[] = {
        {"valrDebitoImpostoSaidas", "506.00"},        {"valrCreditoImpostoEntradas", "350.00"},
        {"valrOutrosDebitos", "30.00"},               {"valrOutrosCreditos", "120.00"},
        {"valrEstornoCreditos", "0.00"},              {"valrEstornoDebitos", "5.00"},
        {"valrSaldoCredorPeriodoAnterior", "460.00"}, {"valrSaldoCredorFimPeriodo", "354.00"},
        {"valrSaldoDevedorFimPeriodo", "45.00"},      {"codgEspecfOutrosCreditos", "00799"},
        {"valrEspecfOutrosCreditos", "120.00"},
    };
    for (const auto& [elemento, valor] : esperados)
        EXPECT_EQ(l.textos.value(QLatin1String(elemento)), QLatin1String(valor)) << elemento;
}

// "Não" to the exercise's movement leaves the annexes out, also their wrappers.
TEST_F(GiaMatoGrosso, WithoutTheExercisesMovementThereAreNoAnnexes)
{
    DadosGiaMatoGrosso d = outubro();
    d.movimentacaoExercicio = false;
    const Lido l = le(gera(d));
    ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
    EXPECT_EQ(filhos(l.elementos, 1), (QStringList{"GERAL", "ESTOQUE", "APURACAO", "RECOLHIMENTO", "ENTRADASSAIDAS",
                                                   "ENTRADASSAIDAS", "ENTRADASSAIDAS"}));
    EXPECT_EQ(l.textos.value(QStringLiteral("movimentacaoExercicio")), QStringLiteral("N"));
}

TEST_F(GiaMatoGrosso, ACompanyWithoutWhatTheFileDeclaresRefusesTheRun)
{
    // Each change, the statement that undoes it, and the refusal.
    const char* const SemDados =
        "ERRO: A empresa 6 não tem cidade (pelo CEP) ou configuração do exercício com o contabilista do período. O "
        "arquivo GIA de MT não foi gerado.";
    const struct {
        const char *ajuste, *volta, *mensagem;
    } casos[] = {
        {"UPDATE kardo_fis.empresa SET cnae = ' .- ' WHERE codigo_empresa = 6",
         "UPDATE kardo_fis.empresa SET cnae = '0115-6/00' WHERE codigo_empresa = 6",
         "ERRO: A empresa 6 não tem CNAE cadastrado. O arquivo GIA de MT não foi gerado."},
        {"UPDATE kardo_fis.empresa SET cep = '01001000' WHERE codigo_empresa = 6",
         "UPDATE kardo_fis.empresa SET cep = '78005-000' WHERE codigo_empresa = 6", SemDados},
        {"UPDATE kardo_fis.configuracao_exercicio SET codigo_empresa = 7 WHERE codigo_empresa = 6 AND data_inicio >= '2026-01-01'",
         "UPDATE kardo_fis.configuracao_exercicio SET codigo_empresa = 6 WHERE contador_nome = 'Helena Vasconcelos Prado'",
         SemDados},
        {"UPDATE kardo_fis.empresa SET inscricao_estadual = '13.124.567.89-0' WHERE codigo_empresa = 6",
         "UPDATE kardo_fis.empresa SET inscricao_estadual = '131245678' WHERE codigo_empresa = 6",
         "ERRO: A inscrição estadual da empresa 6 está vazia ou tem mais de 10 dígitos. O arquivo GIA de MT não foi "
         "gerado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ajuste);
        exec(QString::fromUtf8(c.ajuste));
        EXPECT_EQ(QString::fromUtf8(gera(outubro())), QString::fromUtf8(c.mensagem));
        exec(QString::fromUtf8(c.volta));
        EXPECT_FALSE(gera(outubro()).startsWith("ERRO"));
    }
    // Leading zeros of the registration do not count.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET inscricao_estadual = '00.131.245.678' WHERE codigo_empresa = 6"));
    EXPECT_EQ(le(gera(outubro())).textos.value(QStringLiteral("ie")), QStringLiteral("131245678"));
}

// The bytes are Latin-1, as declared: a character beyond it is a character reference.
TEST(GiaMatoGrossoTexto, CharactersBeyondLatin1AreReferences)
{
    EXPECT_EQ(kardo::gia::TextoLatin1(QStringLiteral("Açaí & Cia")), QStringLiteral("Açaí & Cia"));
    EXPECT_EQ(kardo::gia::TextoLatin1(QStringLiteral("Preço € “ok” ") + QString::fromUcs4(U"\U0001F600")),
              QStringLiteral("Preço &#8364; &#8220;ok&#8221; &#128512;"));
}

// A company outside Mato Grosso is refused before any line, naming the company and its state.
TEST_F(GiaMatoGrosso, ACompanyOfAnotherStateIsRefused)
{
    auto d = outubro();
    d.empresa = 3;
    const QString nome = scalar(QStringLiteral("SELECT btrim(razao_social) FROM kardo_fis.empresa WHERE codigo_empresa = 3"));
    EXPECT_EQ(QString::fromUtf8(gera(d)),
              QStringLiteral("ERRO: A empresa 3 - %1 é do estado MS: a GIA de MT é só de empresas do estado MT. O arquivo não foi "
                             "gerado.")
                  .arg(nome));
}

}  // namespace
