// Blocks 0, B and C of layouts 015 to 017 over the demo's closed month and small fixtures.
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "EfdTeste.h"
#include "efd_teste.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace efd = kardo::efd;

namespace {

QList<QByteArray> campos(const QByteArray& linha) { return linha.mid(1, linha.size() - 2).split('|'); }

// The set of one field of a register's lines.
QSet<QByteArray> valores(const QByteArray& arquivo, const QByteArray& registro, int campo)
{
    QSet<QByteArray> r;
    for (const QByteArray& l : linhasDe(arquivo, registro)) r << campos(l).value(campo);
    return r;
}

// The lines from the first one of a register up to the next line of any register in the list.
QList<QByteArray> apos(const QByteArray& arquivo, const QByteArray& inicio, int quantas)
{
    QList<QByteArray> linhas;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        linhas << l;
    }
    const qsizetype i = linhas.indexOf(inicio);
    return i < 0 ? QList<QByteArray>() : linhas.mid(i + 1, quantas);
}

// The run's scratch keys are private to its session: read them on its connection.
int naChave(int chave, double numero)
{
    kardo::db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT count(*) FROM kardo.clausula_in WHERE chave = :chave AND numero = :numero"));
    q.paramByName(QStringLiteral("chave")).setAsInteger(chave);
    q.paramByName(QStringLiteral("numero")).setAsFloat(numero);
    q.open();
    return q.field(0).asInteger();
}

QByteArray latin(const char* texto) { return QString::fromUtf8(texto).toLatin1(); }

// The codes the inconsistency report of the layout lists in a section, after a run of the demo's
// closed month on this connection.
QSet<QString> noRelatorio(const char* versao, const QString& secao)
{
    QSet<QString> r;
    for (const QString& linha : kardo::test::GeracaoBlocos::relatorio(versao, secao)) r << linha.section(QLatin1Char('|'), 0, 0);
    return r;
}

// The demo's closed month 10/2026 of company 1 (assessment 2), run by the clerk.
class BlocosDemo : public kardo::test::ClerkDemoDatabaseTest {
protected:
    efd::ParametrosEFD parametros() const
    {
        efd::ParametrosEFD p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD.txt"));
        return p;
    }
    QByteArray gera(const char* versao = "017")
    {
        efd::GeracaoEFD g(*efd::PerfilEFD(QLatin1String(versao)), parametros());
        g.Executa();
        return leGerado(parametros().caminhoArquivo, QLatin1String(versao));
    }
    QTemporaryDir pasta;
    kardo::test::BibliotecaInscricao biblioteca;
};

TEST_F(BlocosDemo, BlockZeroOpensWithTheCompanyAndTheAccountant)
{
    const QByteArray a = gera();
    confereEstrutura(a);
    EXPECT_TRUE(a.startsWith(latin("|0000|017|0|01102026|31102026|Frigorífico Vale do Tietê Ltda|45723174000110||SP|"
                                   "148257369111|3550308|45872310||A|0|\r\n|0001|0|\r\n|0002|00|\r\n")));
    EXPECT_EQ(linhasDe(a, "0005"),
              QList<QByteArray>{latin("|0005|Frigorífico Vale do Tietê|01310100|Avenida Paulista|2064||Bela Vista|1132514470||"
                                      "fiscal@valedotiete.com.br|")});
    EXPECT_EQ(linhasDe(a, "0100").size(), 1);
    // The substitute registration in PR of the sale with ST retained there.
    EXPECT_EQ(linhasDe(a, "0015"), QList<QByteArray>{"|0015|PR|9087152410|"});
    // Block B carries no data.
    EXPECT_TRUE(a.contains("\r\n|B001|1|\r\n|B990|2|\r\n|C001|0|\r\n"));
}

// A participant's country is its five-digit code from 011 on, as before: the importer in China
// "01600", the others "01058" (the official field's size 5, not exact, would let "1058" pass).
TEST_F(BlocosDemo, TheParticipantsCountryHasItsFiveDigits)
{
    for (const char* versao : {"011", "012", "013", "014", "015", "016", "017"}) {
        QMap<QByteArray, QByteArray> paises;
        for (const QByteArray& l : linhasDe(gera(versao), "0150")) paises.insert(l.split('|')[2], l.split('|')[4]);
        ASSERT_TRUE(paises.contains("42")) << versao;
        EXPECT_EQ(paises.take("42"), "01600") << versao;
        for (auto it = paises.cbegin(); it != paises.cend(); ++it) EXPECT_EQ(it.value(), "01058") << versao << " " << it.key().toStdString();
    }
}

// A purchase in boxes of a spice sold by the unit (12 to the box) and a purchase in kilograms of
// a charcoal without a conversion: 015 writes the conversion alone, without the bar code; 016
// and 017 also the unit without a factor (factor 1), with the bar code.
TEST_F(BlocosDemo, UnitConversionsOfTheItemsByLayout)
{
    exec("UPDATE kardo_mat.item_entrada SET codigo_unidade_medida = 'CX' WHERE id_item_nota = 58;"
         "UPDATE kardo_mat.item_entrada SET codigo_unidade_medida = 'KG' WHERE id_item_nota = 62");
    const struct {
        const char* versao;
        QList<QByteArray> linhas;
    } casos[] = {
        {"015", {"|0220|CX|12,000000|"}},
        {"016", {"|0220|CX|12,000000|7898412001066|", "|0220|KG|1,000000|7898412001073|"}},
        {"017", {"|0220|CX|12,000000|7898412001066|", "|0220|KG|1,000000|7898412001073|"}},
    };
    for (const auto& c : casos) {
        const QByteArray a = gera(c.versao);
        EXPECT_EQ(linhasDe(a, "0220"), c.linhas) << c.versao;
        EXPECT_TRUE(a.contains("|9900|0220|" + QByteArray::number(c.linhas.size()) + "|")) << c.versao;
    }
}

TEST_F(BlocosDemo, AnActivityOtherThanZeroWritesIndAtivOneAndNoZeroZeroZeroTwo)
{
    exec("UPDATE kardo_fis.apuracao_icms SET atividade_preponderante = 1 WHERE id_apuracao_icms = 2");
    const QByteArray a = gera();
    EXPECT_TRUE(linhasDe(a, "0000").value(0).endsWith("|A|1|"));
    EXPECT_TRUE(linhasDe(a, "0002").isEmpty());
    EXPECT_FALSE(a.contains("|9900|0002|"));
    confereEstrutura(a);
}

// Every participant, item and unit blocks C, D, E and 1 write is declared in block 0 of the
// same file.
TEST_F(BlocosDemo, EveryCodeOfTheBlocksIsDeclaredInBlockZero)
{
    const QByteArray a = gera();
    const auto semVazio = [](QSet<QByteArray> s) {
        s.remove("");
        return s;
    };
    const QSet<QByteArray> participantes = valores(a, "0150", 1);
    const QSet<QByteArray> usados = semVazio(valores(a, "C100", 3) + valores(a, "C113", 3) + valores(a, "C160", 1));
    ASSERT_GT(usados.size(), 5);
    EXPECT_TRUE(participantes.contains(usados)) << "0150 lacks a participant of block C";
    const QSet<QByteArray> usadosOutros =
        semVazio(valores(a, "D100", 3) + valores(a, "D130", 1) + valores(a, "D130", 2) + valores(a, "D500", 3)
                 + valores(a, "D510", 16) + valores(a, "E113", 1) + valores(a, "1110", 1) + valores(a, "1601", 1)
                 + valores(a, "1601", 2));
    // The demo's transport and communication documents, the issuer of an entry's document, the
    // card operator and the bank agency.
    for (const char* p : {"18", "41", "5", "43", "191272"}) EXPECT_TRUE(usadosOutros.contains(p)) << p;
    EXPECT_TRUE(participantes.contains(usadosOutros)) << "0150 lacks a participant of blocks D, E or 1";
    const QSet<QByteArray> itens = valores(a, "0200", 1);
    const QSet<QByteArray> usadosItens = valores(a, "C170", 2);
    ASSERT_FALSE(usadosItens.isEmpty());
    EXPECT_TRUE(itens.contains(usadosItens));
    // 1400 names a DIPAM code, or the item's own code when its category has none.
    QSet<QByteArray> dipam = valores(a, "1400", 1);
    for (const QString& c : scalar("SELECT string_agg(DISTINCT codigo_ipm, ',') FROM kardo_fis.parametro_dipam").split(','))
        dipam.remove(c.toLatin1());
    const QSet<QByteArray> itensOutros = semVazio(valores(a, "D110", 2) + valores(a, "D197", 3) + valores(a, "D510", 2)
                                                  + valores(a, "E113", 7) + valores(a, "1105", 6) + dipam);
    for (const char* i : {"M114", "102", "1004"}) EXPECT_TRUE(itensOutros.contains(i)) << i;
    EXPECT_TRUE(itens.contains(itensOutros)) << "0200 lacks an item of blocks D, E or 1";
    const QSet<QByteArray> unidades = valores(a, "0190", 1);
    EXPECT_TRUE(unidades.contains(valores(a, "C170", 5)));
    EXPECT_TRUE(unidades.contains(valores(a, "0200", 5)));
    EXPECT_TRUE(unidades.contains(semVazio(valores(a, "D510", 5) + valores(a, "1110", 9))));
    EXPECT_TRUE(valores(a, "0400", 1).contains(valores(a, "C170", 11)));
    EXPECT_TRUE(valores(a, "0450", 1).contains(valores(a, "C110", 1)));
    EXPECT_FALSE(valores(a, "C110", 1).isEmpty());
}

// Block 0 declares no code the rest of the file does not use: no item of a document without item
// lines (the communication bills of D500), no nature of a CFOP outside COD_NAT (C590, D190, D590).
TEST_F(BlocosDemo, BlockZeroDeclaresOnlyTheCodesTheFileUses)
{
    for (const char* versao : {"015", "017"}) {
        const QByteArray a = gera(versao);
        QSet<QByteArray> usados;
        for (QByteArray l : a.split('\n')) {
            if (l.endsWith('\r')) l.chop(1);
            if (!l.startsWith("|0") || l.startsWith("|0210|"))
                for (const QByteArray& c : campos(l).mid(1)) usados << c;
        }
        const QSet<QByteArray> itens = valores(a, "0200", 1);
        ASSERT_FALSE(itens.isEmpty());
        for (const QByteArray& i : itens) EXPECT_TRUE(usados.contains(i)) << versao << " declares the unused item " << i.toStdString();
        for (const char* i : {"M121", "M122"}) EXPECT_FALSE(itens.contains(i)) << versao << ' ' << i;
        EXPECT_EQ(valores(a, "0400", 1), valores(a, "C170", 11)) << versao;
        // The CFOPs of the analytic lines without a nature code are there, but not in 0400.
        EXPECT_TRUE(valores(a, "D590", 2).contains("1303")) << versao;
        EXPECT_TRUE(valores(a, "C590", 2).contains("1556")) << versao;
    }
}

// A Brazilian participant without city or address is not written in 0150 but listed in the
// report; a foreign one needs neither.
TEST_F(BlocosDemo, ABrazilianParticipantWithoutCityOrAddressGoesToTheReport)
{
    const QString secao = QStringLiteral("Participantes do Brasil sem Município ou Endereço (Registro 0150)");
    EXPECT_TRUE(noRelatorio("017", secao).isEmpty());
    exec("UPDATE kardo_ven.entidade SET codigo_cidade = NULL WHERE id_entidade = 9;"
         "UPDATE kardo_ven.entidade SET endereco = '  ' WHERE id_entidade = 10;"
         "UPDATE kardo_ven.entidade SET codigo_cidade = NULL WHERE id_entidade = 42;"
         "UPDATE kardo_fin.agencia SET endereco = NULL WHERE id_agencia = 1");
    const QByteArray a = gera();
    const QSet<QByteArray> escritos = valores(a, "0150", 1);
    for (const char* p : {"9", "10", "191272"}) EXPECT_FALSE(escritos.contains(p)) << p;
    EXPECT_TRUE(escritos.contains("42"));
    EXPECT_EQ(noRelatorio("017", secao), (QSet<QString>{"9", "10", "191272"}));
    confereEstrutura(a);
}

// A SAT coupon's key is a CF-e key: state, year and month of issue, CNPJ, model 59, the
// equipment's serial number, the coupon's number, a code and the modulo-11 check digit.
TEST_F(BlocosDemo, TheCouponKeyAgreesWithItsNumberAndEquipment)
{
    const QList<QByteArray> c800 = linhasDe(gera(), "C800");
    ASSERT_FALSE(c800.isEmpty());
    for (const QByteArray& l : c800) {
        const QList<QByteArray> c = campos(l);
        const QByteArray chave = c.value(10);
        ASSERT_EQ(chave.size(), 44) << l.toStdString();
        EXPECT_EQ(chave.mid(2, 4), c[4].mid(6, 2) + c[4].mid(2, 2)) << "year and month";
        EXPECT_EQ(chave.mid(20, 2), "59");
        EXPECT_EQ(chave.mid(22, 9), c[9]) << "equipment";
        EXPECT_EQ(chave.mid(31, 6).toInt(), c[3].toInt()) << "number";
        int soma = 0;
        for (int i = 42, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1) soma += (chave[i] - '0') * peso;
        const int digito = 11 - soma % 11;
        EXPECT_EQ(chave[43] - '0', digito >= 10 ? 0 : digito) << "check digit";
    }
}

// Goods bought for resale with the ST retained by the supplier (CFOP 1403): the buyer takes no ST
// credit, so the entry's ST base and amount are zero in C100, C170 and C190; its total stays.
TEST_F(BlocosDemo, APurchaseForResaleUnderRetainedStCarriesNoSt)
{
    const QByteArray a = gera();
    QByteArray c100;
    for (const QByteArray& l : linhasDe(a, "C100"))
        if (campos(l).value(7) == "4411") c100 = l;
    ASSERT_FALSE(c100.isEmpty());
    const QList<QByteArray> c = campos(c100);
    EXPECT_EQ(c[11], "4606,06");
    EXPECT_EQ(c[22] + '|' + c[23], "0,00|0,00");
    const QList<QByteArray> filhos = apos(a, c100, 2);
    ASSERT_EQ(filhos.size(), 2);
    const QList<QByteArray> c170 = campos(filhos[0]), c190 = campos(filhos[1]);
    EXPECT_EQ(c170[10], "1403");
    EXPECT_EQ(c170[15] + '|' + c170[17], "0,00|0,00");
    EXPECT_EQ(c190[2], "1403");
    EXPECT_EQ(c190[4] + '|' + c190[7] + '|' + c190[8], "4606,06|0,00|0,00");
    EXPECT_TRUE(linhasDe(a, "E200").value(0).startsWith("|E200|PR|")) << "no E200 for SP";
}

// The C190 totals are the closed month's debits and credits without those of block D.
TEST_F(BlocosDemo, TheAnalyticTotalsAreTheClosedTotalsLessBlockD)
{
    const QByteArray a = gera();
    double saidas = 0, entradas = 0;
    for (const QByteArray& l : linhasDe(a, "C190")) {
        const QList<QByteArray> c = campos(l);
        const double icms = QString::fromLatin1(c[6]).replace(',', '.').toDouble();
        (c[2].toInt() >= 5000 ? saidas : entradas) += icms;
    }
    const auto blocoD = [this](const char* visao, const char* data) {
        return scalar(QStringLiteral("SELECT coalesce(sum(valor_icms), 0)::text FROM kardo_fis.%1 WHERE registro_efd IN ('D100', 'D500') "
                                     "AND codigo_empresa IN (1, 2) AND %2 >= '2026-10-01' AND %2 < '2026-11-01' "
                                     "AND cod_sit NOT IN ('02', '03', '04', '05')")
                          .arg(QLatin1String(visao), QLatin1String(data)))
            .toDouble();
    };
    const double valorSaida = scalar("SELECT valor_saida::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2").toDouble();
    const double valorEntrada = scalar("SELECT valor_entrada::text FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2").toDouble();
    EXPECT_NEAR(saidas, valorSaida - blocoD("v_nota_saida_icms", "data_emissao"), 0.005);
    EXPECT_NEAR(entradas, valorEntrada - blocoD("v_nota_entrada_icms", "data_saida_entrada"), 0.005);
    EXPECT_NEAR(saidas, 73578.96, 0.005);
    EXPECT_NEAR(entradas, 59274.08, 0.005);
}

TEST_F(BlocosDemo, DocumentCases)
{
    const QByteArray a = gera();
    // Cancelled: no participant, nothing from DT_DOC on, no child.
    const QByteArray cancelada = "|C100|1|0||55|02|1|20476|35261045723174000110550010000204761355937602|" + QByteArray(20, '|');
    ASSERT_TRUE(linhasDe(a, "C100").contains(cancelada));
    EXPECT_TRUE(apos(a, cancelada, 1).value(0).startsWith("|C100|"));
    // The interstate DIFAL sale to a consumer: C101 right after C100.
    const QList<QByteArray> difal =
        apos(a, "|C100|1|0|24|55|00|1|20471|35261045723174000110550010000204711512819311|15102026|15102026|434,70|0|0,00|0|"
                "434,70|0|0,00|0|0,00|434,70|52,16|0,00|0,00|0,00|6,31|29,07|0|0|",
             1);
    EXPECT_EQ(difal, QList<QByteArray>{"|C101|0,00|26,08|0,00|"});
    EXPECT_EQ(linhasDe(a, "C101").size(), 1);
    // The sale return: its remark, then the original note.
    const QList<QByteArray> devolucao = apos(a, linhasDe(a, "C110").value(0), 1);
    EXPECT_EQ(linhasDe(a, "C110").value(0), latin("|C110|000075|Devolução de mercadoria fora da temperatura|"));
    EXPECT_EQ(devolucao, QList<QByteArray>{"|C113|1|0|17|55|1||20470|14102026|35261045723174000110550010000204701691214331|"});
    // An inbound item with its values and its account.
    EXPECT_TRUE(linhasDe(a, "C170").contains(
        "|C170|1|1007|Tempero para churrasco 1 kg|288,00000|UN|5140,80|0,00|0|000|1102|1102|5140,80|18,00|925,34|0,00|0,00|"
        "0,00|0|03||0,00|0,00|0,00|50|4215,46|1,6500|||69,56|50|4215,46|7,6000|||320,37|1.1.3.01|0,00|"));
}

// The participant of a referenced note of another month is declared through the code collection.
TEST_F(BlocosDemo, TheCodeCollectionDeclaresTheParticipantOfAReferencedNote)
{
    exec("UPDATE kardo_nfe.nota_fiscal_devolucao SET id_nota_fiscal_referenciada = 30 WHERE id_nota_fiscal = 75");
    const QByteArray a = gera();
    EXPECT_TRUE(valores(a, "C113", 3).contains("23"));
    EXPECT_TRUE(valores(a, "0150", 1).contains("23"));
    EXPECT_EQ(naChave(13, 23), 1);
}

TEST_F(BlocosDemo, AnItemWithoutNcmAndTheCestOfNoCode)
{
    exec("INSERT INTO kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd, cest) "
         "VALUES (123456789, 'Luva nitrílica', 'M', 'PAR', 1, '99.999.99')");
    exec("UPDATE kardo_mat.item_entrada SET codigo_material = 123456789, codigo_ncm = NULL, cest = NULL "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 65)");
    const QByteArray a = gera();
    QByteArray linha;
    for (const QByteArray& l : linhasDe(a, "0200"))
        if (l.startsWith("|0200|M123456789|")) linha = l;
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_EQ(linha, "|0200|M123456789|Luva nitrilica|||PAR|00|I1234567||||12,00||");
}

// A producer entry (FE) of a GIA municipality lends its item's data to a product that a later
// block put in key 10, unless its category has a DIPAM code in the company's book parameters.
TEST_F(BlocosDemo, AProducerEntryDeclaresAProductOfKeyTenWithoutDipamCode)
{
    exec("INSERT INTO kardo_ven.produto (codigo_produto, codigo_material, descricao, principal, codigo_unidade_medida, "
         "data_cadastro) VALUES (1999, 114, 'Frete de produtor', 1, 'UN', '2026-01-01')");
    exec("UPDATE kardo_mat.nota_entrada SET origem = 'FE' WHERE sequencial_nota_entrada = "
         "(SELECT sequencial_nota_entrada FROM kardo_mat.item_entrada WHERE id_item_nota = 61)");
    exec("UPDATE kardo_mat.item_entrada SET codigo_produto = 1999, codigo_ncm = '2103.90.21' WHERE id_item_nota = 61");
    exec("UPDATE kardo_fin.cidade SET codigo_gia = '10' WHERE id_cidade = 6");
    efd::Perfil perfil = *efd::PerfilEFD("017");
    perfil.chavesLimpas.removeAll(efd::Chave::Produtos);
    // A farmer of person type "A" is no producer of this arm.
    const struct {
        bool dipam;
        bool produtorA;
        const char* ncm;
    } casos[] = {{false, false, "21039021"}, {false, true, ""}, {true, false, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.dipam);
        SCOPED_TRACE(caso.produtorA);
        exec(caso.produtorA ? "INSERT INTO kardo_pec.pecuarista (id_entidade, tipo_pessoa) "
                              "SELECT DISTINCT id_entidade, 'A' FROM kardo_fis.v_nota_entrada_icms WHERE id_item_nota = 61"
                            : "DELETE FROM kardo_pec.pecuarista");
        if (caso.dipam)
            exec("INSERT INTO kardo_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm) "
                 "SELECT min(id_parametro_livro), 5, 'MSDIPAM05' FROM kardo_fis.parametro_livros WHERE codigo_empresa = 1");
        kardo::db::Query k(QStringLiteral("Data_Base"));
        k.setSql(QStringLiteral("DELETE FROM kardo.clausula_in WHERE chave = 10"));
        k.execSql();
        k.setSql(QStringLiteral("INSERT INTO kardo.clausula_in (chave, caracter, numero) VALUES (10, '1999', 0)"));
        k.execSql();
        efd::GeracaoEFD g(perfil, parametros());
        g.Executa();
        const QByteArray a = leGerado(parametros().caminhoArquivo, perfil.versao);
        QByteArray linha;
        for (const QByteArray& l : linhasDe(a, "0200"))
            if (l.startsWith("|0200|1999|")) linha = l;
        ASSERT_FALSE(linha.isEmpty());
        EXPECT_EQ(campos(linha).value(7), QByteArray(caso.ncm)) << linha.constData();
    }
}

TEST_F(BlocosDemo, OneZeroTwoZeroFiveWithTheLatestStart)
{
    exec(QString::fromUtf8(
        "INSERT INTO kardo.parametro_log (tabela, campo, chave, valor_anterior, valor_novo, data_alteracao) VALUES "
        "('KARDO_VEN.PRODUTO', 'DESCRICAO', '1005', 'Linguiça', 'Linguiça toscana', '2026-10-05 10:00'),"
        "('KARDO_VEN.PRODUTO', 'DESCRICAO', '1005', 'Linguiça toscana', 'Linguiça toscana fina', '2026-10-20 09:00'),"
        "('KARDO_VEN.PRODUTO', 'DESCRICAO', '1005', 'Igual', 'Igual', '2026-10-25 09:00'),"
        "('KARDO_VEN.PRODUTO', 'DESCRICAO', '1005', 'Antiga', 'Linguiça', '2026-09-20 09:00'),"
        // a material's, under its own item (read with every item's in one statement)
        "('KARDO_MAT.MATERIAL', 'NOME', '110', 'Saco antigo', 'Saco plastico', '2026-10-03 08:00'),"
        "('KARDO_MAT.MATERIAL', 'NOME', '110', 'Saco plastico', 'Saco plastico para vacuo 30x40 cm', '2026-10-12 08:00')"));
    for (const char* versao : {"014", "017"}) {
        const QByteArray a = gera(versao);
        QByteArray linguica, saco;
        for (const QByteArray& l : linhasDe(a, "0200")) {
            if (l.startsWith("|0200|1005|")) linguica = l;
            if (l.startsWith("|0200|M110|")) saco = l;
        }
        EXPECT_EQ(apos(a, linguica, 1), QList<QByteArray>{latin("|0205|Linguiça toscana|05102026|20102026||")}) << versao;
        EXPECT_EQ(apos(a, saco, 1), QList<QByteArray>{"|0205|Saco plastico|03102026|12102026||"}) << versao;
        EXPECT_EQ(linhasDe(a, "0205").size(), 2) << versao;
        confereEstrutura(a);
    }
}

// Book observations: the rate-difference text first, the adjustment after the first C195 only,
// and each code in 0460.
TEST_F(BlocosDemo, ObservationsAndAdjustmentsOfADocument)
{
    exec("UPDATE kardo_fis.empresa SET gerar_registro_c197 = 1 WHERE codigo_empresa IN (1, 2)");
    exec("UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, base_calculo_difal = 100, "
         "valor_icms_diferencial = 6, cod_ajuste_difal = 'SP10090719' "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)");
    exec("INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES "
         "(901, 48, 'Outra observação'), (902, 48, 'ICMS Dif. Aliquota no vr de 6,00')");
    const QByteArray a = gera();
    const QList<QByteArray> seguintes = apos(a, "|C190|000|1102|18,00|5140,80|5140,80|925,34|0,00|0,00|0,00|0,00||", 3);
    EXPECT_EQ(seguintes, (QList<QByteArray>{"|C195|000902|ICMS Dif. Aliquota no vr de 6,00|",
                                            "|C197|SP10090719||1007|100,00|6,00|6,00|0,00|",
                                            latin("|C195|000901|Outra observação|")}));
    EXPECT_EQ(linhasDe(a, "0460"), (QList<QByteArray>{latin("|0460|000901|Outra observação|"),
                                                      "|0460|000902|ICMS Dif. Aliquota no vr de 6,00|"}));
    confereEstrutura(a);
}

// The rate difference of an inbound note in C197: from 016 under the note's own code, in VL_ICMS
// or in VL_OUTROS by the company's choice; 011 to 013 take the category's code, 013 booking it in
// VL_OUTROS whatever the choice, VL_ICMS "0,00", and 011 and 012 in VL_ICMS.
struct DifalC197 {
    const char* versao;
    const char* consolidacao;
    const char* linha;
};

class C197PorLeiaute : public BlocosDemo, public ::testing::WithParamInterface<DifalC197> {};

TEST_P(C197PorLeiaute, BooksTheRateDifferenceAsTheLayoutSays)
{
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET gerar_registro_c197 = 1, cons_dif_aliquota_c197 = '%1'"
                        " WHERE codigo_empresa IN (1, 2)")
             .arg(QLatin1String(GetParam().consolidacao)));
    exec("UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, base_calculo_difal = 100, "
         "valor_icms_diferencial = 6, cod_ajuste_difal = 'SP10090719' "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)");
    exec("UPDATE kardo_mat.categoria_nota_entrada SET codigo_ajuste_dif_aliquota = 'SP10090799' "
         "WHERE sequencial_categoria_entrada = (SELECT sequencial_categoria_entrada FROM kardo_mat.nota_entrada "
         "WHERE id_nota_fiscal = 48)");
    exec("INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES "
         "(902, 48, 'ICMS Dif. Aliquota no vr de 6,00')");
    const QByteArray a = gera(GetParam().versao);
    EXPECT_EQ(linhasDe(a, "C197"), QList<QByteArray>{GetParam().linha});
    confereEstrutura(a);
}

INSTANTIATE_TEST_SUITE_P(Casos, C197PorLeiaute,
                         ::testing::Values(DifalC197{"017", "I", "|C197|SP10090719||1007|100,00|6,00|6,00|0,00|"},
                                           DifalC197{"017", "O", "|C197|SP10090719||1007|100,00|6,00|0,00|6,00|"},
                                           DifalC197{"013", "I", "|C197|SP10090799||1007|100,00|6,00|0,00|6,00|"},
                                           DifalC197{"013", "O", "|C197|SP10090799||1007|100,00|6,00|0,00|6,00|"},
                                           DifalC197{"012", "I", "|C197|SP10090799||1007|100,00|6,00|6,00|0,00|"},
                                           DifalC197{"012", "O", "|C197|SP10090799||1007|100,00|6,00|6,00|0,00|"},
                                           DifalC197{"011", "O", "|C197|SP10090799||1007|100,00|6,00|6,00|0,00|"}),
                         [](const auto& info) {
                             return std::string("V") + info.param.versao + info.param.consolidacao;
                         });

// 014 counts an inbound note's rate difference once in E110, as other credits or as a special
// debit by the company's choice, though the company writes both C197 and D197; only a company that
// writes the registers counts it at all.
struct DifalE110 {
    const char* consolidacao;
    int campo;  // VL_AJ_CREDITOS or DEB_ESP
    int geraRegistros;
    double acrescimo;
};

class E110Difal014 : public BlocosDemo, public ::testing::WithParamInterface<DifalE110> {};

TEST_P(E110Difal014, CountsTheNotesRateDifferenceOnce)
{
    const auto valor = [](const QByteArray& arquivo, int campo) {
        return linhasDe(arquivo, "E110").value(0).split('|').value(campo).replace(',', '.').toDouble();
    };
    const double antes = valor(gera("014"), GetParam().campo);
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET gerar_registro_c197 = %2, gerar_registro_d197 = %2,"
                        " cons_dif_aliquota_c197 = '%1', cons_dif_aliquota_d197 = '%1' WHERE codigo_empresa IN (1, 2)")
             .arg(QLatin1String(GetParam().consolidacao))
             .arg(GetParam().geraRegistros));
    exec("UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, base_calculo_difal = 100, "
         "valor_icms_diferencial = 6 "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)");
    exec("UPDATE kardo_mat.categoria_nota_entrada SET codigo_ajuste_dif_aliquota = 'SP70000099' "
         "WHERE sequencial_categoria_entrada = (SELECT sequencial_categoria_entrada FROM kardo_mat.nota_entrada "
         "WHERE id_nota_fiscal = 48)");
    exec("INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES "
         "(902, 48, 'ICMS Dif. Aliquota no vr de 6,00')");
    const QByteArray a = gera("014");
    EXPECT_NEAR(valor(a, GetParam().campo) - antes, GetParam().acrescimo, 0.005);
    EXPECT_EQ(linhasDe(a, "C197").size(), GetParam().geraRegistros);
    confereEstrutura(a);
}

INSTANTIATE_TEST_SUITE_P(Casos, E110Difal014,
                         ::testing::Values(DifalE110{"O", 7, 1, 6}, DifalE110{"I", 15, 1, 6}, DifalE110{"O", 7, 0, 0},
                                           DifalE110{"I", 15, 0, 0}),
                         [](const auto& info) {
                             return std::string(info.param.consolidacao) + std::to_string(info.param.geraRegistros);
                         });

// Adjustments without a book observation are listed in the report, never written alone.
TEST_F(BlocosDemo, AnAdjustmentWithoutObservationGoesToTheReport)
{
    exec("UPDATE kardo_fis.empresa SET gerar_registro_c197 = 1 WHERE codigo_empresa IN (1, 2)");
    exec("UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, base_calculo_difal = 100, "
         "valor_icms_diferencial = 6, cod_ajuste_difal = 'SP10090719' "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)");
    const QByteArray a = gera();
    EXPECT_TRUE(linhasDe(a, "C197").isEmpty());
    EXPECT_EQ(naChave(17, 48), 1);
}

// Two observation ids with one code: neither is written, both are listed.
// A code two observations share is declared by no layout, 011 included (one line per code).
TEST_F(BlocosDemo, TwoObservationsOfOneCodeGoToTheReport)
{
    exec("INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES "
         "(901, 48, 'Primeira'), (1000901, 57, 'Segunda'), (902, 57, 'Terceira')");
    for (const char* versao : {"017", "011"}) {
        const QByteArray a = gera(versao);
        EXPECT_EQ(linhasDe(a, "0460"), QList<QByteArray>{"|0460|000902|Terceira|"}) << versao;
        EXPECT_EQ(linhasDe(a, "C195"), QList<QByteArray>{"|C195|000902|Terceira|"}) << versao;
        EXPECT_EQ(naChave(19, 901) + naChave(19, 1000901), 2) << versao;
        confereEstrutura(a);
    }
}

// A document of situation 08 (special regime) is valid and in the assessment: 011 and 012 write its
// amounts as 013 does.
TEST_F(BlocosDemo, ASpecialRegimeDocumentKeepsItsAmounts)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET cod_sit = '08' WHERE id_nota_fiscal = 48");
    const auto documento = [this](const char* versao) {
        QList<QByteArray> r;
        for (const QByteArray& l : linhasDe(gera(versao), "C100"))
            if (campos(l).value(5) == "08") r << l;
        return r;
    };
    const QList<QByteArray> c100 = documento("013");
    ASSERT_EQ(c100.size(), 1);
    EXPECT_FALSE(campos(c100[0]).value(11).isEmpty());
    EXPECT_FALSE(campos(c100[0]).value(22).isEmpty());
    EXPECT_EQ(documento("012"), c100);
    EXPECT_EQ(documento("011"), c100);
}

// D101 gives the DIFAL and FCP of a transport document to another state, under its own D100
// only: the CT-e to RJ carries them; the one inside the state, with the same values, has none.
TEST_F(BlocosDemo, TheRateDifferenceOfATransportDocumentToAnotherState)
{
    exec("UPDATE kardo_mat.item_nota_servico SET aliquota_interna_uf_destino = 20, valor_icms_uf_destino = 6.17, "
         "valor_fcp_uf_destino = 1.25, valor_icms_uf_remetente = 0 "
         "WHERE sequencial_nota_saida IN (SELECT sequencial_nota_saida FROM kardo_mat.nota_saida WHERE id_nota_fiscal IN (64, 1706))");
    const QByteArray fora = scalar("SELECT documento FROM kardo_fis.v_nota_saida_icms WHERE id_nota_fiscal = 64 LIMIT 1").toLatin1();
    const QByteArray itens = scalar("SELECT count(*) FROM kardo_mat.item_nota_servico i JOIN kardo_mat.nota_saida n "
                                    "ON n.sequencial_nota_saida = i.sequencial_nota_saida WHERE n.id_nota_fiscal = 64").toLatin1();
    const QByteArray esperado = "|D101|" + QByteArray::number(1.25 * itens.toInt(), 'f', 2).replace('.', ',') + "|"
                                + QByteArray::number(6.17 * itens.toInt(), 'f', 2).replace('.', ',') + "|0,00|";
    for (const char* versao : {"010", "017"}) {
        QList<QByteArray> sob;  // each D101 with the number of the D100 above it
        QByteArray numero;
        for (QByteArray l : gera(versao).split('\n')) {
            if (l.endsWith('\r')) l.chop(1);
            if (l.startsWith("|D100|")) numero = campos(l).value(8);
            else if (l.startsWith("|D101|")) sob << numero + " " + l;
        }
        EXPECT_EQ(sob, QList<QByteArray>{fora + " " + esperado}) << versao;
    }
}

// C191 follows its own C190 group only, once per group.
TEST_F(BlocosDemo, TheFcpFollowsItsOwnGroup)
{
    exec("UPDATE kardo_ven.item_saida_produto SET valor_fcp = CASE codigo_produto WHEN 1002 THEN 5 WHEN 1003 THEN 10 ELSE 0 END, "
         "cfop = CASE codigo_produto WHEN 1003 THEN '5102' ELSE cfop END "
         "WHERE sequencial_nota_saida = (SELECT sequencial_nota_saida FROM kardo_mat.nota_saida WHERE id_nota_fiscal = 76)");
    const QByteArray a = gera();
    QList<QByteArray> grupos;
    bool naNota = false;
    for (QByteArray l : a.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (l.startsWith("|C100|")) naNota = l.contains("|20470|");
        else if (naNota && l.startsWith("|C190|")) grupos << campos(l).mid(0, 4).join('|');
        else if (naNota && l.startsWith("|C191|")) grupos << l;
    }
    EXPECT_EQ(grupos, (QList<QByteArray>{"C190|000|5101|18,00", "|C191|5,00|0,00|0,00|", "C190|000|5102|18,00",
                                         "|C191|10,00|0,00|0,00|"}));
}

// Paper notes of model 01: the import declaration of an inbound one, the ISSQN line under each
// item of an outbound one.
TEST_F(BlocosDemo, PaperNotesOfModelOne)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 1, chave_acesso = NULL WHERE id_nota_fiscal IN (48, 76)");
    exec("UPDATE kardo_mat.nota_entrada SET importacao = 1 WHERE id_nota_fiscal = 48");
    exec("UPDATE kardo_mat.item_entrada SET tipo_declaracao_importacao = 0, numero_declaracao_importacao = '2612345678' "
         "WHERE sequencial_nota_entrada = (SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE id_nota_fiscal = 48)");
    const QByteArray a = gera();
    EXPECT_EQ(linhasDe(a, "C120"), QList<QByteArray>{"|C120|0|2612345678|69,56|320,37||"});
    // Three items, each followed by its C172.
    QList<QByteArray> itens;
    bool naNota = false;
    for (QByteArray l : a.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (l.startsWith("|C100|")) naNota = l.contains("|20470|");
        else if (naNota && (l.startsWith("|C170|") || l.startsWith("|C172|"))) itens << l.left(6);
    }
    EXPECT_EQ(itens, (QList<QByteArray>{"|C170|", "|C172|", "|C170|", "|C172|", "|C170|", "|C172|"}));
    EXPECT_EQ(linhasDe(a, "C172").value(0), "|C172|0|0|0|");
    EXPECT_TRUE(valores(a, "0200", 1).contains(valores(a, "C170", 2)));
    confereEstrutura(a);
}

// Without documents block C says so.
TEST_F(BlocosDemo, APeriodWithoutDocumentsOpensBlockCWithoutData)
{
    efd::ParametrosEFD p = parametros();
    p.dataInicial = QDate(2020, 1, 1);
    p.dataFinal = QDate(2020, 1, 31);
    efd::GeracaoEFD g(*efd::PerfilEFD(QStringLiteral("017")), p);
    g.Executa();
    const QByteArray a = leGerado(p.caminhoArquivo, QStringLiteral("017"));
    EXPECT_TRUE(a.contains("\r\n|C001|1|\r\n|C990|2|\r\n"));
    EXPECT_FALSE(a.contains("|9900|C100|"));
    confereEstrutura(a);
}

// A bill of energy (model 06) goes to C500 with its items and totals, before the demo's water
// bill (model 29, without ICMS).
TEST_F(BlocosDemo, AnEnergyBillGoesToTheUtilityGroup)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 7, chave_acesso = NULL WHERE id_nota_fiscal = 52");
    const QByteArray a = gera();
    const QList<QByteArray> c500 = linhasDe(a, "C500");
    ASSERT_EQ(c500.size(), 2);
    EXPECT_EQ(c500[0], "|C500|0|1|10|06|00|1|||4411|05102026|06102026|4606,06|0,00|4606,06|0|0|0,00|0,00|0,00|0|0||70,29|"
                       "323,76||||||||||||||||");
    EXPECT_EQ(c500[1], "|C500|0|1|65|29|00|1|||884120|07102026|08102026|412,60|0,00|412,60|0|0|0,00|0,00|0,00|0|0||0,00|"
                       "0,00||||||||||||||||");
    EXPECT_EQ(campos(c500[0]).size(), 40) << c500[0].toStdString();
    EXPECT_EQ(linhasDe(a, "C510").size(), 2);
    EXPECT_EQ(linhasDe(a, "C510").value(1), "|C510|1|M151||40,000|M3|412,60|0,00|041|1556|0,00|0,00|0,00|0,00|0,00|0,00|0|65|0,00|0,00||");
    EXPECT_EQ(linhasDe(a, "C590"), (QList<QByteArray>{"|C590|010|1403|0,00|4260,00|0,00|0,00|6182,54|346,06|0,00||",
                                                      "|C590|041|1556|0,00|412,60|0,00|0,00|0,00|0,00|0,00||"}));
    EXPECT_FALSE(valores(a, "C100", 8).contains("4411"));
    EXPECT_TRUE(valores(a, "0150", 1).contains(QSet<QByteArray>{"10", "65"}));
    EXPECT_TRUE(valores(a, "0200", 1).contains(valores(a, "C510", 2)));
    EXPECT_TRUE(valores(a, "0190", 1).contains("M3"));
    confereEstrutura(a);
}

// An outbound paper note with its order's delivery place and withholdings: C115 under its
// remark, C130 with the amounts as plain numbers, each tax line once however many items.
TEST_F(BlocosDemo, ThePaperNoteCarriesItsDeliveryPlaceAndWithholdings)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 1, chave_acesso = NULL WHERE id_nota_fiscal = 88");
    exec("INSERT INTO kardo_fin.local_entrega (sequencial_local_entrega, endereco, cep) VALUES (901, 'Rua B, 10', '07090-000')");
    exec("INSERT INTO kardo_ven.pedido (sequencial_pedido, codigo_empresa, id_entidade, sequencial_local_entrega) "
         "VALUES (901, 1, 9, 901)");
    exec("UPDATE kardo_mat.nota_saida SET sequencial_pedido = 901 WHERE id_nota_fiscal = 88");
    exec("INSERT INTO kardo_fis.tributacao_saida (sequencial_nota_saida, codigo_tipo_imposto, base_calculo, imposto_debitado) "
         "VALUES (55, 11, 856.80, 42.84), (55, 5, 856.80, 12.85), (55, 6, 500, 55.50), (55, 1, 856.80, 154.22)");
    const QByteArray a = gera();
    const QByteArray c115 = "|C115|0|45723174000110|148257369111||3550308|14385269000148|244187631127||3518800|";
    EXPECT_EQ(linhasDe(a, "C115"), QList<QByteArray>{c115});
    const QByteArray c110 = linhasDe(a, "C110").value(1);
    ASSERT_TRUE(c110.startsWith("|C110|000088|"));
    EXPECT_EQ(apos(a, c110, 1), QList<QByteArray>{c115});
    EXPECT_EQ(linhasDe(a, "C130"), QList<QByteArray>{"|C130|856,8|856,8|42,84|856,8|12,85|500|55,5|"});
    EXPECT_EQ(apos(a, c115, 1), QList<QByteArray>{"|C130|856,8|856,8|42,84|856,8|12,85|500|55,5|"});
    // A note without titles has no C140.
    EXPECT_FALSE(a.contains("|9900|C140|"));
    confereEstrutura(a);
}

// The coupons a note was issued for, under its remark: C114 for a cash-register coupon (none for
// one of an NFC-e register), C116 for the SAT coupon of a note typed by hand.
TEST_F(BlocosDemo, TheCouponsOfANoteFollowItsRemark)
{
    exec("INSERT INTO kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, serie_nota, id_modelo_documento_efd, "
         "modelo_equipamento, numero_serie_equipamento) VALUES (902, 1, '002', 'ECF', 4, 'MP-4000', 'BE0910101000112'), "
         "(903, 1, '003', 'NFC', 31, 'NFCE', 'NFCE0003')");
    exec("UPDATE kardo_mat.nota_saida SET sequencial_pdv = CASE id_nota_fiscal WHEN 79 THEN 902 ELSE 903 END "
         "WHERE id_nota_fiscal IN (79, 82)");
    exec("UPDATE kardo_mat.nota_saida SET origem = 'M' WHERE id_nota_fiscal = 88");
    exec("INSERT INTO kardo_nfe.nota_fiscal_cupom VALUES (88, 79), (88, 82)");
    exec("INSERT INTO kardo_nfe.nota_fiscal_sat VALUES (88, 652)");
    const QByteArray a = gera();
    const QList<QByteArray> c110 = linhasDe(a, "C110");
    const auto nota = std::find_if(c110.cbegin(), c110.cend(), [](const QByteArray& l) { return l.startsWith("|C110|000088|"); });
    ASSERT_NE(nota, c110.cend());
    EXPECT_EQ(apos(a, *nota, 2), (QList<QByteArray>{"|C114|2D|BE0910101000112|002|20472|16102026|",
                                                    "|C116|59|900004521|35261045723174000110599000045210000154820194|15|24102026|"}));
    EXPECT_EQ(linhasDe(a, "C114").size(), 1);
    EXPECT_EQ(linhasDe(a, "C116").size(), 1);
    confereEstrutura(a);
}

// Transport data of paper notes: the vehicle, volumes and weights of an outbound note; a carrier's
// inbound note without them names no participant.
TEST_F(BlocosDemo, PaperNotesWriteTheirTransportData)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 1, chave_acesso = NULL WHERE id_nota_fiscal IN (48, 88)");
    exec("UPDATE kardo_mat.nota_saida SET placa_veiculo = 'EZT4H19', quantidade_volumes = 12.4, peso_bruto = 856.8, "
         "peso_liquido = 840.125, uf_veiculo = 'SP' WHERE id_nota_fiscal = 88");
    // Participant 11 is a carrier.
    exec("UPDATE kardo_mat.nota_entrada SET id_entidade = 11 WHERE id_nota_fiscal = 48");
    const QByteArray a = gera();
    // Volumes rounded (0 without a count), weights cut to two decimals.
    EXPECT_EQ(linhasDe(a, "C160"), (QList<QByteArray>{"|C160|||0|0,00|0,00||", "|C160|9|EZT4H19|12|856,80|840,12|SP|"}));
    confereEstrutura(a);
}

// The first title of a model 01 note and its instalment: a receivable of an outbound note, a
// payable of an inbound one, a payable paid by a supplier advance (the due date's value, due at
// the earliest on the note's date); 014 writes them alike.
struct CasoTitulo {
    const char* caso;
    const char* fixture;
    int nota;
    QList<QByteArray> linhas;  // C140 and C141
};

class TitulosDaNota : public BlocosDemo, public ::testing::WithParamInterface<CasoTitulo> {};

TEST_P(TitulosDaNota, WriteTheFirstTitleAndItsInstalment)
{
    exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 1, chave_acesso = NULL "
                        "WHERE id_nota_fiscal = %1").arg(GetParam().nota));
    exec("INSERT INTO kardo_fin.especie_titulo VALUES ('DUP', 'Duplicata'), ('BOL', 'Boleto')");
    exec(GetParam().fixture);
    for (const char* versao : {"014", "017"}) {
        const QByteArray a = gera(versao);
        QList<QByteArray> titulos = linhasDe(a, "C140") + linhasDe(a, "C141");
        EXPECT_EQ(titulos, GetParam().linhas) << versao;
        // The instalment follows its title.
        EXPECT_EQ(apos(a, GetParam().linhas.value(0), 1), QList<QByteArray>{GetParam().linhas.value(1)}) << versao;
        confereEstrutura(a);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TitulosDaNota,
    ::testing::Values(
        CasoTitulo{"Receber", 
                   "INSERT INTO kardo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_especie, numero_titulo, "
                   "data_vencimento, valor) VALUES (902, 1, 'DUP', '20470/2', '2026-12-14', 28416.17), "
                   "(901, 1, 'DUP', '20470/1', '2026-11-14', 28416.16);"
                   "INSERT INTO kardo_fin.relacionamento_titulo_receber VALUES (901, 44), (902, 44)",
                   76, {"|C140|0|00|Duplicata|20470/1|1|28416,16|", "|C141|1|14112026|28416,16|"}},
        CasoTitulo{"Pagar",
                   "INSERT INTO kardo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, data_vencimento, valor, "
                   "codigo_especie, numero_titulo) VALUES (901, 1, '2026-11-03', 5140.80, 'BOL', '1002-A');"
                   "INSERT INTO kardo_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, data_vencimento, valor) "
                   "VALUES (20, 901, '2026-11-03', 5140.80)",
                   48, {"|C140|1|99|Boleto|1002-A|1|5140,80|", "|C141|1|03112026|5140,80|"}},
        CasoTitulo{"Adiantamento",
                   "INSERT INTO kardo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, data_vencimento, valor, "
                   "codigo_especie, numero_titulo) VALUES (901, 1, '2026-09-20', 6000, 'DUP', 'AD-77');"
                   "INSERT INTO kardo_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, data_vencimento, valor) "
                   "VALUES (20, 901, '2026-09-20', 5140.80);"
                   "INSERT INTO kardo_fin.adiantamento_fornecedor (sequencial_titulo_pagar, data_adiantamento, valor) "
                   "VALUES (901, '2026-09-20', 6000)",
                   48, {"|C140|1|00|Duplicata|AD-77|1|5140,80|", "|C141|1|02102026|5140,80|"}}),
    [](const auto& info) { return std::string(info.param.caso); });

// The documents a note refers to, by source: a supplies note's related documents (017 only,
// with its fixed remark when it has none), the settled note of a livestock settlement's
// complement note, the producer notes of a settlement (not model 7) and the NFC-e of a note
// typed by hand.
TEST_F(BlocosDemo, ReferencedDocumentsOfEachSource)
{
    exec("INSERT INTO kardo_mat.nota_entrada_documentos VALUES (20, 47), (20, 76)");
    exec("UPDATE kardo_mat.nota_entrada SET observacao = CASE id_nota_fiscal WHEN 65 THEN 'Complemento' ELSE 'Acerto de gado' END "
         "WHERE id_nota_fiscal IN (60, 65)");
    exec("INSERT INTO kardo_pec.acerto (id_acerto, codigo_empresa, id_nota_fiscal) VALUES (901, 1, 60)");
    exec("INSERT INTO kardo_pec.acerto_nota_fiscal VALUES (901, 60, 'J'), (901, 65, 'C')");
    exec("INSERT INTO kardo_pec.nota_fiscal_produtor (id_acerto, id_entidade, cpf_cnpj, modelo, serie, "
         "numero_nota_fiscal_produtor, data_emissao, cfop, chave_acesso) VALUES "
         "(901, 11, '09472635000166', '4', '1', '3381', '2026-10-05', '5101', NULL), "
         "(901, 11, '45723174000110', '5', '2', '912', '2026-10-04', '1101', '50261009472635000166550020000009121000009122'), "
         "(901, 11, '09472635000166', '7', '1', '3382', '2026-10-05', '5101', NULL)");
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 31 WHERE id_nota_fiscal = 77");
    exec("UPDATE kardo_mat.nota_saida SET origem = 'M', id_nota_fiscal_referencia = 77 WHERE id_nota_fiscal = 88");
    const QByteArray a = gera();
    const QByteArray c110 = "|C110|000048|NOTA SUPRIMENTOS REFERENCIADA|";
    EXPECT_TRUE(linhasDe(a, "C110").contains(c110));
    EXPECT_TRUE(linhasDe(a, "0450").contains("|0450|000048|NOTA SUPRIMENTOS REFERENCIADA|"));
    const QByteArray chave47 = scalar("SELECT chave_acesso FROM kardo_nfe.nota_fiscal WHERE id_nota_fiscal = 47").toLatin1();
    const QByteArray chave76 = scalar("SELECT chave_acesso FROM kardo_nfe.nota_fiscal WHERE id_nota_fiscal = 76").toLatin1();
    ASSERT_FALSE(chave47.isEmpty());
    EXPECT_EQ(apos(a, c110, 2), (QList<QByteArray>{"|C113|0|1|5|55|1||8849|30092026|" + chave47 + "|",
                                                   "|C113|1|0|17|55|1||20470|14102026|" + chave76 + "|"}));
    const QList<QByteArray> c113 = linhasDe(a, "C113");
    EXPECT_TRUE(c113.contains("|C113|1|1|11|04|1||3381|05102026||"));
    EXPECT_TRUE(c113.contains("|C113|0|0|11|55|2||912|04102026|50261009472635000166550020000009121000009122|"));
    EXPECT_FALSE(a.contains("|3382|"));
    EXPECT_TRUE(c113.contains("|C113|1|0||65|1||20471|15102026||"));
    // The settled note under its complement's remark.
    const QByteArray c110c = "|C110|000065|Complemento|";
    ASSERT_TRUE(linhasDe(a, "C110").contains(c110c));
    EXPECT_EQ(apos(a, c110c, 1).value(0).left(33), QByteArray("|C113|0|1|6|55|1||55104|08102026|"));
    EXPECT_TRUE(valores(a, "0150", 1).contains(valores(a, "C113", 3) - QSet<QByteArray>{""}));
    confereEstrutura(a);
    // 016 knows neither the related documents nor the supplies remark.
    const QByteArray a16 = gera("016");
    EXPECT_FALSE(a16.contains("NOTA SUPRIMENTOS REFERENCIADA"));
    EXPECT_FALSE(a16.contains("|C113|0|1|5|55|1||8849|"));
    EXPECT_TRUE(linhasDe(a16, "C113").contains("|C113|1|0||65|1||20471|15102026||"));
    // 014 too names the producer as the issuer of its notes, not the settlement's note's supplier (6).
    const QList<QByteArray> c113de14 = linhasDe(gera("014"), "C113");
    EXPECT_TRUE(c113de14.contains("|C113|1|1|11|04|1||3381|05102026||"));
    EXPECT_TRUE(c113de14.contains("|C113|0|0|11|55|2||912|04102026|50261009472635000166550020000009121000009122|"));
    // Before 013 the settled notes of a complement note are not referenced.
    const QByteArray a12 = gera("012");
    EXPECT_TRUE(linhasDe(a12, "C110").contains(c110c));
    EXPECT_FALSE(a12.contains("|C113|0|1|6|55|1||55104|08102026|"));
    EXPECT_TRUE(linhasDe(a12, "C113").contains("|C113|1|0||65|1||20471|15102026||"));
}

// From 017 an inbound note with an item of CST 090 under a special regime with an exemption
// value is worth the sum of its accounting values; without the regime, or before 017, its total.
struct CasoRegime {
    const char* caso;
    const char* versao;
    int regime;
    QByteArray vlDoc;
};

class RegimeEspecial : public BlocosDemo, public ::testing::WithParamInterface<CasoRegime> {};

TEST_P(RegimeEspecial, GivesTheValueOfTheInboundNote)
{
    exec(QStringLiteral("UPDATE kardo_mat.item_entrada SET cst_icms = '090', valor_contabil = 4900, valor_desoneracao_icms = 240.80, "
                        "regime_especial = %1 WHERE id_item_nota = 58").arg(GetParam().regime));
    const QByteArray a = gera(GetParam().versao);
    QByteArray linha;
    for (const QByteArray& l : linhasDe(a, "C100"))
        if (campos(l).value(7) == "1002") linha = l;
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_EQ(campos(linha).value(11), GetParam().vlDoc);
    // The products stay as they are.
    EXPECT_EQ(campos(linha).value(15), "5140,80");
}

INSTANTIATE_TEST_SUITE_P(Casos, RegimeEspecial,
                         ::testing::Values(CasoRegime{"Regime017", "017", 1, "4900,00"},
                                           CasoRegime{"SemRegime017", "017", 0, "5140,80"},
                                           CasoRegime{"Regime016", "016", 1, "5140,80"}),
                         [](const auto& info) { return std::string(info.param.caso); });

// Before 017 the invalidated NF-e and NFC-e numbers of the period are C100 lines of situation 05
// (a raw-material series inbound), and a SAT coupon names its buyer unless it was cancelled.
TEST_F(BlocosDemo, TheEarlierLayoutsListInvalidatedNumbersAndTheBuyer)
{
    exec("INSERT INTO kardo_mat.inutilizacao_nfe (codigo_empresa, serie, numero_inicial, numero_final, data_criacao) VALUES "
         "(1, '1', 501, 502, '2026-10-05'), (1, '4', 9, 9, '2026-10-06'), (1, '1', 600, 600, '2026-09-30')");
    exec("INSERT INTO kardo_pdv.inutilizacao_nfce (codigo_empresa, serie, numero_inicial, numero_final, data_criacao) VALUES "
         "(1, '2', 7, 7, '2026-10-06')");
    exec("INSERT INTO kardo_ven.parametros (codigo_empresa, serie_materia_prima) VALUES (1, '3') "
         "ON CONFLICT (codigo_empresa) DO UPDATE SET serie_materia_prima = '4'");
    exec("UPDATE kardo_fis.empresa SET perfil_efd = 'A' WHERE codigo_empresa IN (1, 2)");
    exec("INSERT INTO kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, numero_serie_equipamento) "
         "VALUES (901, 1, '001', '900012345')");
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 27 WHERE id_nota_fiscal IN (77, 80)");
    exec("UPDATE kardo_nfe.nota_fiscal SET situacao_nfe = 'C', cod_sit = '02' WHERE id_nota_fiscal = 80");
    exec("UPDATE kardo_mat.nota_saida SET sequencial_pdv = 901 WHERE id_nota_fiscal IN (77, 80)");
    const QByteArray brancos(21, '|');
    // 3/4 is the demo's own void of its series 3.
    const QList<QByteArray> inutilizadas{"|C100|1|0||55|05|1|501|" + brancos, "|C100|1|0||55|05|1|502|" + brancos,
                                         "|C100|1|0||55|05|3|4|" + brancos, "|C100|0|0||55|05|4|9|" + brancos,
                                         "|C100|1|0||65|05|2|7|" + brancos};
    for (const char* versao : {"015", "016"}) {
        const QByteArray a = gera(versao);
        EXPECT_EQ(linhasDe(a, "C100").mid(0, inutilizadas.size()), inutilizadas) << versao;
        EXPECT_EQ(campos(inutilizadas[0]).size(), 29);
        EXPECT_EQ(valores(a, "C800", 8), (QSet<QByteArray>{"59302714616", ""})) << versao;
        confereEstrutura(a);
    }
    const QByteArray a17 = gera();
    EXPECT_FALSE(a17.contains("|05|1|501|"));
    EXPECT_EQ(valores(a17, "C800", 8), QSet<QByteArray>{""});
    // 013 leaves the buyer's CNPJ/CPF of C800 empty too.
    EXPECT_EQ(valores(gera("013"), "C800", 8), QSet<QByteArray>{""});
}

// A SAT coupon's date and amounts: 014 empties them for a cancelled coupon alone (its PIS and
// COFINS ST too) and writes those of a coupon of situation 08; the other layouts empty them by
// the situation code, 08 included, and write the ST amounts as 0.
struct CasoCupom {
    const char* versao;
    QByteArray cancelado;
    QByteArray extemporaneo;
};

class CupomSatCancelado : public BlocosDemo, public ::testing::WithParamInterface<CasoCupom> {};

TEST_P(CupomSatCancelado, EmptiesWhatTheLayoutEmpties)
{
    exec("UPDATE kardo_fis.empresa SET perfil_efd = 'A' WHERE codigo_empresa IN (1, 2)");
    exec("INSERT INTO kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, numero_serie_equipamento) "
         "VALUES (901, 1, '001', '900012345')");
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 27 WHERE id_nota_fiscal IN (77, 80)");
    exec("UPDATE kardo_nfe.nota_fiscal SET situacao_nfe = 'C', cod_sit = '02' WHERE id_nota_fiscal = 80");
    exec("UPDATE kardo_nfe.nota_fiscal SET cod_sit = '08' WHERE id_nota_fiscal = 77");
    exec("UPDATE kardo_mat.nota_saida SET sequencial_pdv = 901 WHERE id_nota_fiscal IN (77, 80)");
    const QByteArray a = gera(GetParam().versao);
    // The key is the demo's, left out here.
    const auto semChave = [](const QByteArray& l) {
        QList<QByteArray> c = l.split('|');
        c[11] = "";
        return c.join('|');
    };
    QList<QByteArray> c800;
    for (const QByteArray& l : linhasDe(a, "C800"))
        if (l.startsWith("|C800|59|02|") || l.startsWith("|C800|59|08|")) c800 << semChave(l);
    EXPECT_EQ(c800, (QList<QByteArray>{GetParam().extemporaneo, GetParam().cancelado}));
    confereEstrutura(a);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CupomSatCancelado,
    ::testing::Values(CasoCupom{"014", "|C800|59|02|20473||||||900012345||||||||",
                                "|C800|59|08|20471|15102026|434,70|6,31|29,07|59302714616|900012345||0,00|434,70|0,00|52,16|0|0|"},
                      CasoCupom{"015", "|C800|59|02|20473||||||900012345||||||0|0|",
                                "|C800|59|08|20471|15102026|434,70|6,31|29,07|59302714616|900012345||0,00|434,70|0,00|52,16|0|0|"}),
    [](const auto& info) { return std::string("Leiaute") + info.param.versao; });

// 015 with the production of block K writes the technical sheet of a product under its 0200:
// one line per component (a sub-sheet's components in place of the component that brings it),
// per kilo of net weight when the units differ; the components are declared in block 0.
TEST_F(BlocosDemo, TheTechnicalSheetOfAProductIn015)
{
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0 WHERE id_apuracao_icms = 2");
    exec("UPDATE kardo_ven.produto SET peso_liquido = 2.5 WHERE codigo_produto = 1005");
    exec("INSERT INTO kardo_pcp.ficha_tecnica (id_ficha_tecnica, codigo_produto) VALUES (901, 1005), (902, 1001)");
    exec("INSERT INTO kardo_pcp.ficha_tecnica_item (id_ficha_tecnica, codigo_material, codigo_unidade_medida, quantidade, "
         "id_ficha_tecnica_sub) VALUES (901, 101, 'KG', 0.8, NULL), (901, 110, 'MIL', 0.005, NULL), (901, 111, 'KG', 0.03, NULL), "
         "(901, 102, 'KG', 1, 902), (902, 111, 'KG', 0.02, NULL)");
    const QList<QByteArray> fichas{"|0210|1009|0,002000|0,0000|", "|0210|M101|0,800000|0,0000|", "|0210|M111|0,050000|0,0000|"};
    const QByteArray a = gera("015");
    // Product 1001, produced in the month too, writes its own sheet first.
    EXPECT_EQ(linhasDe(a, "0210"), QList<QByteArray>{"|0210|M111|0,020000|0,0000|"} + fichas);
    QList<QByteArray> linhas;
    for (QByteArray l : a.split('\n')) linhas << l.trimmed();
    const qsizetype i = linhas.indexOf(fichas[0]);
    EXPECT_TRUE(linhas[linhas.indexOf("|0210|M111|0,020000|0,0000|") - 1].startsWith("|0200|1001|"));
    ASSERT_GT(i, 0);
    EXPECT_TRUE(linhas[i - 1].startsWith("|0200|1005|") || linhas[i - 1].startsWith("|0205|")) << linhas[i - 1].toStdString();
    EXPECT_TRUE(valores(a, "0200", 1).contains(QSet<QByteArray>{"1009", "M101", "M111"}));
    EXPECT_TRUE(valores(a, "0190", 1).contains(QSet<QByteArray>{"MIL", "KG"}));
    EXPECT_TRUE(a.contains("|9900|0210|4|"));
    confereEstrutura(a);
    EXPECT_TRUE(linhasDe(gera("016"), "0210").isEmpty());
    exec("UPDATE kardo_fis.apuracao_icms SET bloco_k_completo = 1 WHERE id_apuracao_icms = 2");
    EXPECT_TRUE(linhasDe(gera("015"), "0210").isEmpty());
}

// Two Z reductions of one register on one day: each coupon under exactly one of them.
TEST_F(BlocosDemo, CouponsOfTwoReductionsOfOneDay)
{
    exec("INSERT INTO kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, serie_nota, id_modelo_documento_efd, "
         "modelo_equipamento, numero_serie_equipamento) VALUES (902, 1, '002', 'ECF', 4, 'MP-4000', 'BE0910101000112')");
    exec("INSERT INTO kardo_fis.reducao_z (id_reducao_z, sequencial_pdv, data_movimento, cro, crz, numero_coo_final, "
         "grande_total_final, valor_venda_bruta) VALUES "
         "(901, 902, '2026-10-10 18:00', 1, 10, 100, 150000, 2868), (902, 902, '2026-10-10 22:00', 1, 11, 200, 225000, 72582.50)");
    exec(QString::fromUtf8("INSERT INTO kardo_fis.tipo_totalizador_ecf VALUES ('T1800', 'Tributado 18%', 1), ('F1', 'Substituição', 0)"));
    exec("INSERT INTO kardo_fis.reducao_z_item VALUES (901, 'T1800', 100), (901, 'T1800', 50), (901, 'F1', 20)");
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 4, chave_acesso = NULL WHERE id_nota_fiscal IN (79, 82)");
    exec("UPDATE kardo_mat.nota_saida SET serie = 'ECF', data_emissao = '2026-10-10 12:00', "
         "nota_saida = CASE id_nota_fiscal WHEN 79 THEN 50 ELSE 150 END WHERE id_nota_fiscal IN (79, 82)");
    const QByteArray a = gera();
    EXPECT_EQ(linhasDe(a, "C400"), QList<QByteArray>{"|C400|2D|MP-4000|BE0910101000112|002|"});
    EXPECT_EQ(linhasDe(a, "C405"), (QList<QByteArray>{"|C405|10102026|001|000010|000100|150000,00|2868,00|",
                                                      "|C405|10102026|001|000011|000200|225000,00|72582,50|"}));
    EXPECT_EQ(linhasDe(a, "C420"), (QList<QByteArray>{"|C420|F1|20,00|||", latin("|C420|T1800|150,00|1|1 - Tributado 18%|")}));
    EXPECT_EQ(linhasDe(a, "C460"), (QList<QByteArray>{"|C460|2D|00|50|10102026|2868,00|41,64|191,81|||",
                                                      "|C460|2D|00|150|10102026|72582,50|0,00|0,00|||"}));
    // The first coupon follows the first reduction, the second the second.
    EXPECT_TRUE(apos(a, "|C460|2D|00|50|10102026|2868,00|41,64|191,81|||", 1).value(0).startsWith("|C470|"));
    // Each reduction's PIS and COFINS and its groups by CST, CFOP and rate.
    EXPECT_EQ(linhasDe(a, "C410"), (QList<QByteArray>{"|C410|41,64|191,81|", "|C410|0,00|0,00|"}));
    EXPECT_EQ(linhasDe(a, "C490"), (QList<QByteArray>{"|C490|000|6102|12,00|2868,00|2868,00|344,16||",
                                                      "|C490|000|6101|12,00|72582,50|72582,50|8709,90||"}));
    EXPECT_EQ(apos(a, "|C405|10102026|001|000010|000100|150000,00|2868,00|", 1), QList<QByteArray>{"|C410|41,64|191,81|"});
    EXPECT_EQ(apos(a, "|C490|000|6102|12,00|2868,00|2868,00|344,16||", 1),
              QList<QByteArray>{"|C405|10102026|001|000011|000200|225000,00|72582,50|"});
    EXPECT_TRUE(valores(a, "0200", 1).contains(valores(a, "C470", 1)));
    EXPECT_TRUE(valores(a, "0190", 1).contains(valores(a, "C470", 4)));
    confereEstrutura(a);
}

// SAT coupons: profile A writes C800 per coupon, profiles B and C one C860 per equipment and
// day, with C895 from 017 on.
struct CasoSat {
    const char* caso;
    const char* perfil;
    const char* versao;
    QList<QByteArray> registros;  // the registers of the coupon, in file order
};

class CuponsSat : public BlocosDemo, public ::testing::WithParamInterface<CasoSat> {};

TEST_P(CuponsSat, GoToTheGroupOfTheProfile)
{
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET perfil_efd = '%1' WHERE codigo_empresa IN (1, 2)")
             .arg(QLatin1String(GetParam().perfil)));
    exec("INSERT INTO kardo_fin.pdv (sequencial_pdv, codigo_empresa, codigo_pdv, numero_serie_equipamento) "
         "VALUES (901, 1, '001', '900012345')");
    exec("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = 27 WHERE id_nota_fiscal IN (77, 80)");
    exec("UPDATE kardo_mat.nota_saida SET sequencial_pdv = 901, data_emissao = '2026-10-15 10:00' WHERE id_nota_fiscal IN (77, 80)");
    exec("INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao) VALUES (903, 77, 'Cupom')");
    const QByteArray a = gera(GetParam().versao);
    QList<QByteArray> registros;
    for (const char* r : {"C800", "C850", "C855", "C860", "C890", "C895"})
        if (!linhasDe(a, r).isEmpty()) registros << QByteArray(r) + "x" + QByteArray::number(linhasDe(a, r).size());
    EXPECT_EQ(registros, GetParam().registros);
    // The demo's own coupon of 24/10 comes on its equipment.
    if (!linhasDe(a, "C860").isEmpty()) {
        EXPECT_EQ(linhasDe(a, "C860"), (QList<QByteArray>{"|C860|59|900012345|15102026|20471|20473|",
                                                          "|C860|59|900004521|24102026|15|15|"}));
    }
    confereEstrutura(a);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CuponsSat,
    ::testing::Values(CasoSat{"PerfilA", "A", "017", {"C800x3", "C850x3", "C855x1"}},
                      CasoSat{"PerfilB", "B", "017", {"C860x2", "C890x3", "C895x1"}},
                      CasoSat{"PerfilB016", "B", "016", {"C860x2", "C890x3"}}),
    [](const auto& info) { return std::string(info.param.caso); });

// The registration choice of 0150 for a participant of Pernambuco.
struct CasoPE {
    const char* caso;
    const char* inscricaoEntidade;
    const char* ieEscrita;
    bool naChave7;
};

class InscricaoPE : public BlocosDemo, public ::testing::WithParamInterface<CasoPE> {};

TEST_P(InscricaoPE, TheEntityRegistrationReplacesADifferentOne)
{
    exec(QStringLiteral("UPDATE kardo_ven.entidade SET uf = 'PE', rg_inscricao = '%1' WHERE id_entidade = 9")
             .arg(QLatin1String(GetParam().inscricaoEntidade)));
    exec("UPDATE kardo_nfe.nota_fiscal SET inscricao_estadual_dest = '0321418-40' WHERE id_nota_fiscal IN (48, 57)");
    const QByteArray a = gera();
    QByteArray ie;
    for (const QByteArray& l : linhasDe(a, "0150"))
        if (campos(l)[1] == "9") ie = campos(l)[6];
    EXPECT_EQ(ie, GetParam().ieEscrita);
    EXPECT_EQ(naChave(7, 9), GetParam().naChave7 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, InscricaoPE,
                         ::testing::Values(CasoPE{"Igual", "0321418-40", "032141840", false},
                                           CasoPE{"OutraValida", "0181123-15", "018112315", false},
                                           CasoPE{"OutraInvalida", "0181123-16", "018112316", true}),
                         [](const auto& info) { return std::string(info.param.caso); });

// A participant who is not a legal person gets the producer registration of a rural property:
// the one run under the farmer's own tax number; from 016 also the property of the inbound note or
// the property whose registration the outbound note names.
struct CasoProdutor {
    const char* caso;
    const char* versao;
    bool propriaDoProdutor;
    const char* ieEntrada;
    const char* ieSaida;
};

class ProdutorRural : public BlocosDemo, public ::testing::WithParamInterface<CasoProdutor> {};

TEST_P(ProdutorRural, IsDeclaredWithThePropertysRegistration)
{
    const CasoProdutor& c = GetParam();
    // Inbound note 54 comes from farmer 14 (a natural person of MS), from its Santa Helena farm;
    // outbound note 77 goes to customer 24 (a natural person of MG) at his farm's registration.
    exec("UPDATE kardo_mat.nota_entrada SET id_entidade = 14 WHERE id_nota_fiscal = 54");
    exec("UPDATE kardo_nfe.nota_fiscal SET cnpj_cpf_dest = '40673182517', inscricao_estadual_dest = NULL "
         "WHERE id_nota_fiscal = 54");
    exec("UPDATE kardo_nfe.nota_fiscal SET inscricao_estadual_dest = '0624175830153' WHERE id_nota_fiscal = 77");
    exec(QStringLiteral("INSERT INTO kardo_pec.pecuarista (id_entidade, tipo_pessoa, cpf_cnpj) VALUES (14, 'F', '%1')")
             .arg(QLatin1String(c.propriaDoProdutor ? "40673182517" : "99999999999")));
    exec("INSERT INTO kardo_pec.propriedade_rural (id_propriedade_rural, id_entidade, nome, cpf_cnpj, inscricao_produtor) VALUES "
         "(901, 14, 'Fazenda Santa Helena', '40673182517', '28.416.093-8'), "
         "(902, 14, 'Fazenda Boa Vista', '11222333000181', '28.623.751-2'), "
         "(903, 24, 'Sítio Tibery', '59302714616', '062.417583.01-53')");
    exec("UPDATE kardo_mat.nota_entrada SET id_propriedade_rural = 902 WHERE id_nota_fiscal = 54");
    const QByteArray a = gera(c.versao);
    QMap<QByteArray, QByteArray> ie;
    for (const QByteArray& l : linhasDe(a, "0150")) ie[campos(l)[1]] = campos(l)[6];
    EXPECT_EQ(ie.value("14"), c.ieEntrada);
    EXPECT_EQ(ie.value("24"), c.ieSaida);
    EXPECT_EQ(naChave(7, 14) + naChave(7, 24), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ProdutorRural,
                         ::testing::Values(CasoProdutor{"PropriaDoProdutor017", "017", true, "284160938", "0624175830153"},
                                           CasoProdutor{"DaNota017", "017", false, "286237512", "0624175830153"},
                                           CasoProdutor{"PropriaDoProdutor015", "015", true, "284160938", ""},
                                           CasoProdutor{"PropriaDoProdutor014", "014", true, "284160938", ""},
                                           CasoProdutor{"SoAPropria015", "015", false, "", ""}),
                         [](const auto& info) { return std::string(info.param.caso); });

// Without validation the library is never loaded; with it, a missing library fails the run.
struct CasoValidacao {
    const char* caso;
    int validar;
    bool falha;
};

class ValidacaoInscricao : public BlocosDemo, public ::testing::WithParamInterface<CasoValidacao> {};

TEST_P(ValidacaoInscricao, LoadsTheLibraryOnlyWhenConfigured)
{
    exec(QStringLiteral("UPDATE kardo.config_kardo SET validar_inscricao_estadual = %1").arg(GetParam().validar));
    biblioteca.aponta(pasta.filePath(QStringLiteral("nao_existe.so")));
    bool falhou = false;
    try {
        gera();
    } catch (const kardo::Error& e) {
        falhou = true;
        EXPECT_EQ(e.message(), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    }
    EXPECT_EQ(falhou, GetParam().falha);
    EXPECT_EQ(naChave(7, 9), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ValidacaoInscricao,
                         ::testing::Values(CasoValidacao{"Desligada", 0, false}, CasoValidacao{"Ligada", 1, true}),
                         [](const auto& info) { return std::string(info.param.caso); });

// 012 writes 013's documents, its items without VL_ABAT_NT and no C191; 011 writes 012's but for the
// freight of an outbound note in its own codes and every item as not moved.
TEST_F(BlocosDemo, Layouts011And012WriteTheDocumentsOf013ByTheirOwnRules)
{
    const QByteArray a13 = gera("013");
    const QByteArray a12 = gera("012");
    const QByteArray a11 = gera("011");
    confereEstrutura(a12);
    confereEstrutura(a11);
    EXPECT_TRUE(a12.startsWith("|0000|012|"));
    EXPECT_TRUE(a11.startsWith("|0000|011|"));
    for (const char* r : {"0150", "0190", "0200", "0400", "0450", "C100", "C101", "C110", "C113", "C190", "C195"})
        EXPECT_EQ(linhasDe(a12, r), linhasDe(a13, r)) << r;
    QList<QByteArray> itens13;
    for (const QByteArray& l : linhasDe(a13, "C170")) itens13 << l.left(l.lastIndexOf('|', l.size() - 2) + 1);
    EXPECT_EQ(linhasDe(a12, "C170"), itens13);
    EXPECT_TRUE(linhasDe(a12, "C191").isEmpty());
    EXPECT_FALSE(a12.contains("|B001|"));

    const QList<QByteArray> c100 = linhasDe(a12, "C100");
    ASSERT_EQ(linhasDe(a11, "C100").size(), c100.size());
    int mapeados = 0;
    for (qsizetype i = 0; i < c100.size(); ++i) {
        QList<QByteArray> esperado = campos(c100[i]);
        if (esperado.value(1) == "1" && QByteArray("012").contains(esperado.value(16)) && esperado.value(16).size() == 1) {
            esperado[16] = QByteArray(1, "120"[esperado[16].toInt()]);
            ++mapeados;
        }
        EXPECT_EQ(campos(linhasDe(a11, "C100")[i]), esperado) << c100[i].toStdString();
    }
    EXPECT_GT(mapeados, 0);
    const QList<QByteArray> c170 = linhasDe(a12, "C170");
    ASSERT_EQ(linhasDe(a11, "C170").size(), c170.size());
    for (qsizetype i = 0; i < c170.size(); ++i) {
        // 011 writes IND_MOV 1 and no account.
        QList<QByteArray> esperado = campos(c170[i]);
        esperado[8] = "1";
        esperado[36] = "";
        EXPECT_EQ(campos(linhasDe(a11, "C170")[i]), esperado) << c170[i].toStdString();
    }
}

// 015 and 016 differ from 017 only where their layouts do; all three take the CNPJ group.
TEST_F(BlocosDemo, TheEarlierLayoutsWriteTheSameBlocksWithTheirScope)
{
    const QByteArray a17 = gera("017");
    const QByteArray a16 = gera("016");
    const QByteArray a15 = gera("015");
    confereEstrutura(a16);
    confereEstrutura(a15);
    EXPECT_TRUE(a16.startsWith("|0000|016|"));
    EXPECT_TRUE(a15.startsWith("|0000|015|"));
    // 016 lists the period's voided numbers (situation 05) first, 017 does not.
    const auto semInutilizadas = [](QList<QByteArray> l) {
        l.removeIf([](const QByteArray& c) { return campos(c).value(5) == "05"; });
        return l;
    };
    const QList<QByteArray> inutilizada{"|C100|1|0||55|05|3|4|" + QByteArray(21, '|')};
    EXPECT_EQ(linhasDe(a16, "C100").mid(0, 1), inutilizada);
    EXPECT_EQ(linhasDe(a15, "C100").mid(0, 1), inutilizada);
    for (const char* r : {"0190", "0200", "0400", "0450", "C100", "C101", "C110", "C113", "C170", "C190"})
        EXPECT_EQ(semInutilizadas(linhasDe(a16, r)), linhasDe(a17, r)) << r;
    // 017 also declares the bank agencies of the bank credits of 1601, which 016 does not write.
    const QSet<QByteArray> agencias = valores(a17, "1601", 1) - valores(a16, "1601", 1);
    EXPECT_EQ(agencias, QSet<QByteArray>{"191272"});
    QList<QByteArray> participantes17 = linhasDe(a17, "0150");
    participantes17.removeIf([&](const QByteArray& l) { return agencias.contains(campos(l).value(1)); });
    EXPECT_EQ(linhasDe(a16, "0150"), participantes17);
    // 015 writes the documents of company 2 too, which shares the CNPJ, so that they and E110 agree.
    EXPECT_EQ(semInutilizadas(linhasDe(a15, "C100")), linhasDe(a17, "C100"));
    EXPECT_EQ(linhasDe(a15, "E110"), linhasDe(a17, "E110"));
}

}  // namespace
