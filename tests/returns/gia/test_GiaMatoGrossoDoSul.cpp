#include "returns/gia/GiaMatoGrossoDoSul.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

using kardo::gia::DadosGiaMatoGrossoDoSul;

namespace {

const QString Esperados = QStringLiteral(KARDO_TESTS_DIR "/returns/gia/esperados/");

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

const QMap<QString, int> Larguras = {{"00", 38}, {"01", 136}, {"02", 260}, {"03", 155}, {"04", 90}, {"51", 37}};

class GiaMatoGrossoDoSul : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    // Company 3's October, a normal monthly declaration as the window starts it.
    static DadosGiaMatoGrossoDoSul outubro()
    {
        DadosGiaMatoGrossoDoSul d;
        d.empresa = 3;
        d.dataInicial = QDate(2026, 10, 1);
        d.dataFinal = QDate(2026, 10, 31);
        d.leiaute0210 = true;
        d.tipo = QStringLiteral("1");
        d.tipoSubstituta = QStringLiteral("1");
        d.tipoSubstituida = QStringLiteral("1");
        d.formaEntregaSubstituida = QStringLiteral("1");
        d.justificativa = QStringLiteral("1");
        d.anoSubstituida = d.anoMudanca = QStringLiteral("2026");
        d.mesInicialSubstituida = d.mesFinalSubstituida = d.mesMudanca = QStringLiteral("12");
        return d;
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("gia_ms.txt")); }

    QString gera(const DadosGiaMatoGrossoDoSul& d)
    {
        QFile::remove(caminho());
        try {
            kardo::ReturnFile arquivo(caminho());
            kardo::gia::EscreveGiaMatoGrossoDoSul(arquivo, d);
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

    QTemporaryDir pasta;
};

TEST_F(GiaMatoGrossoDoSul, TheMonthOfTheDemoIsItsReviewedFile)
{
    const QString gerado = gera(outubro());
    EXPECT_EQ(gerado.toLatin1(), leArquivo(Esperados + QStringLiteral("gia_ms_empresa3_2026_10.txt")));
    const QStringList l = linhas(gerado);
    ASSERT_FALSE(l.isEmpty());
    for (const QString& linha : l) {
        EXPECT_EQ(linha.left(18), QStringLiteral("283745193202600101")) << linha.toStdString();
        EXPECT_EQ(linha.size(), Larguras.value(linha.mid(18, 2), -1)) << linha.toStdString();
    }
}

// Line 02 is the assessment row's totals with its adjustment entries by kind, also in a month
// without entries; line 03 the ST the month holds for MS: the base of the exits to MS with ST and
// the assessment's ST amounts.
TEST_F(GiaMatoGrossoDoSul, TheAssessmentLinesAreTheAssessmentsTotals)
{
    auto linha = [this](const char* tipo) {
        for (const QString& l : linhas(gera(outubro())))
            if (l.mid(18, 2) == QLatin1String(tipo)) return l.mid(20);
        return QString();
    };
    auto valores = [](const QString& campos) {
        QStringList v;
        for (int i = 0; i + 15 <= campos.size(); i += 15) v << QString::number(campos.mid(i, 15).toLongLong());
        return v.join(QLatin1Char(' '));
    };
    const QString totais = scalar(QStringLiteral(
        "SELECT concat_ws(' ', valor_saida * 100, 0, 0, 0, total_debito * 100, valor_entrada * 100,"
        " saldo_credor_periodo_anterior * 100, 0, 0, total_credito * 100, saldo_devedor * 100, 0, deducao * 100,"
        " imposto_recolher * 100, saldo_credor_transportar * 100, 0)::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 41"));
    EXPECT_EQ(valores(linha("02")), QString(totais).remove(QStringLiteral(".00")));
    EXPECT_EQ(valores(linha("03")), QStringLiteral("0 0 0 0 0 0 0 0 0"));

    exec(QStringLiteral(
        "BEGIN; SET LOCAL session_replication_role = replica;"
        " INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        "   VALUES (900, 41, 1, 10, 'M'), (901, 41, 6, 20, 'M'), (902, 41, 4, 30, 'M'), (903, 41, 3, 40, 'M');"
        " INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida,"
        "   saldo_credor_periodo_anterior, valor_devolucao_icms_st, imposto_recolher, saldo_credor_transportar, outro_credito)"
        "   VALUES (900, 41, 'MS', 500, 60, 70, 430, 0, 5);"
        // An exit to a contributor of MS with ST: its base is the line's first amount.
        " UPDATE kardo_ven.item_saida_produto SET base_calculo_icms_st = 1234.56, valor_icms_st = 98.76"
        "   WHERE id_item_nota = (SELECT min(v.id_item_nota) FROM kardo_fis.v_nota_saida_icms v WHERE v.codigo_empresa = 3"
        "     AND v.uf = 'MS' AND v.data_emissao BETWEEN '2026-10-01' AND '2026-10-31'"
        "     AND coalesce(v.situacao_nfe, 'A') NOT IN ('C', 'G'));"
        " COMMIT"));
    const QStringList l02 = valores(linha("02")).split(QLatin1Char(' '));
    ASSERT_EQ(l02.size(), 16);
    EXPECT_EQ((QStringList{l02.at(1), l02.at(3), l02.at(7), l02.at(8)}), (QStringList{"1000", "2000", "3000", "4000"}));
    // The month's ST of MS, where the layout's program would read zeros only.
    EXPECT_EQ(valores(linha("03")), QStringLiteral("123456 50000 6000 7000 43000 0 500 0 0"));
    // Line 51 per credit code, the credits summed.
    QStringList creditos;
    for (const QString& l : linhas(gera(outubro())))
        if (l.mid(18, 2) == QLatin1String("51")) creditos << l.mid(20);
    EXPECT_EQ(creditos.join(QLatin1Char(' ')).toStdString(),
              "02000000000000000 03000000000000000 07000000000003000 08000000000000000");
}

// A rectifying declaration carries the substituted one's answers; the normal one blanks them.
TEST_F(GiaMatoGrossoDoSul, TheDeclarationLineCarriesTheSubstitution)
{
    DadosGiaMatoGrossoDoSul d = outubro();
    EXPECT_EQ(linhas(gera(d)).value(0).mid(18), QStringLiteral("000" "    " "  " "  " "01" "    " "  " "0"));
    d.tipo = QStringLiteral("3");
    d.tipoSubstituida = QStringLiteral("3");
    d.formaEntregaSubstituida = QStringLiteral("2");
    d.justificativa = QStringLiteral("2");
    d.anoSubstituida = QStringLiteral("2024");
    d.mesInicialSubstituida = QStringLiteral("01");
    d.mesFinalSubstituida = QStringLiteral("03");
    d.anoMudanca = QStringLiteral("2026");
    d.mesMudanca = QStringLiteral("09");
    const QStringList l = linhas(gera(d));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.at(0), QStringLiteral("283745193" "2026" "10" "10" "3" "00" "1" "2024" "01" "03" "3" "2" "2026" "09" "2"));
    for (const QString& linha : l) EXPECT_EQ(linha.left(18), QStringLiteral("283745193202610103"));
}

TEST_F(GiaMatoGrossoDoSul, ACompanyWithoutItsRowRefusesTheRun)
{
    DadosGiaMatoGrossoDoSul d = outubro();
    d.empresa = 99;
    EXPECT_EQ(gera(d), QStringLiteral("ERRO: Empresa 99 não cadastrada."));
}

// A company outside Mato Grosso do Sul is refused before any line, naming the company and its state.
TEST_F(GiaMatoGrossoDoSul, ACompanyOfAnotherStateIsRefused)
{
    DadosGiaMatoGrossoDoSul d = outubro();
    d.empresa = 1;
    const QString nome = scalar(QStringLiteral("SELECT btrim(razao_social) FROM kardo_fis.empresa WHERE codigo_empresa = 1"));
    EXPECT_EQ(gera(d), QStringLiteral("ERRO: A empresa 1 - %1 é do estado SP: a GIA de MS é só de empresas do estado MS. O arquivo "
                                      "não foi gerado.")
                           .arg(nome));
}

}  // namespace
