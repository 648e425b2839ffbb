#include "efd_teste.h"

#include "platform/db/query.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

class BlocoD : public kardo::test::GeracaoBlocos {
protected:
    // Moves a note of the demo to another document model.
    void modelo(const char* tabela, const char* coluna, int sequencial, const char* codigo)
    {
        exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET id_modelo_documento_efd = (SELECT id_modelo_documento_efd"
                            " FROM kardo_fis.modelo_documento_efd WHERE codigo = '%4')"
                            " WHERE id_nota_fiscal = (SELECT id_nota_fiscal FROM %1 WHERE %2 = %3)")
                 .arg(QLatin1String(tabela), QLatin1String(coluna)).arg(sequencial).arg(QLatin1String(codigo)));
    }
};

// The transport documents of the closed month: the two CT-e issued (with their CT-e rows) and the
// two taken, the road freight note (model 08) with its freight record and the goods note it
// carries, each with its D190; then
// the communication bills taken, whose ICMS is not credited. Their ICMS with that of the goods
// notes is the closed debit and credit.
TEST_F(BlocoD, TheClosedMonthsTransportDocuments)
{
    const QByteArray arquivo = gera();
    EXPECT_EQ(linhas(arquivo, QStringLiteral("D")),
              (QStringList{
                  "|D001|0|",
                  "|D100|1|0|19|57|00|1||101|35261045723174000110570010000001011963304510|09102026|09102026|0||3850,00|0,00|9|3850,00|3850,00|462,00|0,00||3.1.1.03|3550308|3304557|",
                  "|D190|000|6353|12,00|3850,00|3850,00|462,00|0,00||",
                  "|D100|1|0|18|57|00|2||301|35261045723174000110570020000003011528374167|20102026|20102026|0||260,00|0,00|2|260,00|260,00|31,20|0,00|001706|3.1.1.03|3550308|3518800|",
                  "|D190|000|5353|12,00|260,00|260,00|31,20|0,00||",
                  "|D100|1|0|9|08|00|1||1201||22102026|22102026|||380,00|0,00|2|380,00|380,00|45,60|0,00|001705|3.1.1.03|3550308|3509502|",
                  "|D130|||2|3550308|3509502|EZT4H19|380,00|0,00|0,00|0,00|0,00|380,00|SP|",
                  "|D160||45723174000110|148257369111|3550308|14385269000148|244187631127|3509502|",
                  "|D162|55|1|20477|22102026|856,80|856,80|0|0,00|0,00|",
                  "|D190|000|5352|12,00|380,00|380,00|45,60|0,00||",
                  "|D100|0|1|11|57|00|1||30219|50261009472635000166570010000302191549765137|05102026|06102026|0||4950,00|0,00|9|4950,00|4950,00|594,00|0,00||4.1.1.05|5002704|3550308|",
                  "|D190|000|2352|12,00|4950,00|4950,00|594,00|0,00||",
                  "|D100|0|1|11|57|00|1||30220|50261009472635000166570010000302201621641576|09102026|10102026|0||4600,00|0,00|9|4600,00|4600,00|552,00|0,00||4.1.1.05|5002704|3550308|",
                  "|D190|000|2352|12,00|4600,00|4600,00|552,00|0,00||",
                  "|D500|0|1|41|21|00|1||118604|05102026|08102026|749,00|0,00|749,00|749,00|0,00|0,00|0,00|0,00|001708|0,00|0,00|4.1.1.03|1|",
                  "|D590|090|1303|0,00|749,00|0,00|0,00|0,00|0,00|0,00||",
                  "|D500|0|1|41|22|00|1||4418273|05102026|08102026|1284,90|0,00|1284,90|1284,90|0,00|0,00|0,00|0,00|001707|0,00|0,00|4.1.1.03|1|",
                  "|D590|090|1303|0,00|1284,90|0,00|0,00|0,00|0,00|0,00||",
                  "|D990|19|",
              }));
    double saidas = 0, entradas = 0;
    for (const QString& l : linhas(arquivo, QStringLiteral("D190"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        (f[3].startsWith(QLatin1Char('5')) || f[3].startsWith(QLatin1Char('6')) ? saidas : entradas) +=
            QString(f[7]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    const auto icms = [this](const char* visao, const char* data) {
        return scalar(QStringLiteral("SELECT CAST(coalesce(sum(valor_icms), 0) AS text) FROM kardo_fis.%1 WHERE codigo_empresa IN (1, 2)"
                                     " AND registro_efd = 'C100' AND coalesce(cod_sit, '00') NOT IN ('02', '03', '04', '05')"
                                     " AND %2 >= '2026-10-01' AND %2 < '2026-11-01'")
                          .arg(QLatin1String(visao), QLatin1String(data)))
            .toDouble();
    };
    EXPECT_NEAR(saidas + icms("v_nota_saida_icms", "data_emissao"),
                scalar(QStringLiteral("SELECT CAST(valor_saida AS text) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2")).toDouble(), 0.001);
    EXPECT_NEAR(entradas + icms("v_nota_entrada_icms", "data_saida_entrada"),
                scalar(QStringLiteral("SELECT CAST(valor_entrada AS text) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2")).toDouble(), 0.001);
}

// A road freight note (model 08) with its freight record: D130, then D160 and D162, then D190;
// freight mode 0 gives IND_FRT 1; no D110 or D120.
TEST_F(BlocoD, AModel08NoteWritesItsFreightRegistersInOrder)
{
    modelo("kardo_mat.nota_saida", "sequencial_nota_saida", 36, "08");
    exec(QStringLiteral(
        "UPDATE kardo_mat.nota_saida SET modalidade_frete = 0 WHERE sequencial_nota_saida = 36;"
        "INSERT INTO kardo_pec.frete_ctrc (id_frete_ctrc, id_nota_fiscal, sequencial_nota_saida, id_entidade_remetente,"
        " id_entidade_destinatario, id_cidade_coleta, id_cidade_entrega, placa_veiculo, uf_veiculo, codigo_pagador_frete,"
        " valor_frete, valor_sec_cat, valor_despacho, valor_pedagio, valor_outros)"
        " SELECT 900, id_nota_fiscal, 45, 4, 19, 1, 15, 'FRG2A26', 'SP', 0, 3850, 0, 0, 48.6, 0"
        "   FROM kardo_mat.nota_saida WHERE sequencial_nota_saida = 36;"));
    const QStringList d = linhas(gera(), QStringLiteral("D"));
    QStringList registros;
    for (const QString& l : d) registros << l.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(registros.mid(0, 6), (QStringList{"D001", "D100", "D130", "D160", "D162", "D190"}));
    EXPECT_EQ(d[1].section(QLatin1Char('|'), 17, 17), QStringLiteral("1"));
    EXPECT_EQ(d[2], QStringLiteral("|D130|||1|3550308|3304557|FRG2A26|3850,00|0,00|0,00|48,60|0,00|3850,00|SP|"));
    EXPECT_TRUE(d[3].startsWith(QStringLiteral("|D160||45723174000110|148257369111|"))) << d[3].toStdString();
    EXPECT_TRUE(d[4].startsWith(QStringLiteral("|D162|55|1|20471|15102026|"))) << d[4].toStdString();
    // No D110 or D120 before the next document.
    EXPECT_EQ(registros.value(6), QStringLiteral("D100"));
}

// A transport service note (model 07) belongs to periods before 2019: the demo's delivery CT-e
// of 20/10 taken back to 20/10/2018 as such a note, with its freight record, writes its item
// (D110) and its transport (D120) before its D190.
TEST_F(BlocoD, AModel07NoteOfAnOlderPeriodWritesItsItemAndTransport)
{
    modelo("kardo_mat.nota_saida", "sequencial_nota_saida", 1706, "07");
    exec(QStringLiteral(
        "DELETE FROM kardo_fis.cte WHERE id_nota_fiscal = 1706;"
        "UPDATE kardo_nfe.nota_fiscal SET chave_acesso = NULL WHERE id_nota_fiscal = 1706;"
        "UPDATE kardo_mat.nota_saida SET especie = 'NFST', serie = '1', data_emissao = data_emissao - interval '8 years',"
        " data_saida_entrada = data_saida_entrada - interval '8 years' WHERE sequencial_nota_saida = 1706;"
        "INSERT INTO kardo_pec.frete_ctrc (id_frete_ctrc, id_nota_fiscal, sequencial_nota_saida, id_entidade_remetente,"
        " id_entidade_destinatario, id_cidade_coleta, id_cidade_entrega, placa_veiculo, uf_veiculo, codigo_pagador_frete,"
        " valor_frete, valor_sec_cat, valor_despacho, valor_pedagio, valor_outros)"
        " VALUES (900, 1706, 53, 4, 18, 1, 2, 'DKR7C42', 'SP', 1, 260, 0, 0, 0, 0);"
        "INSERT INTO kardo_fis.apuracao_icms SELECT (jsonb_populate_record(A, jsonb_build_object("
        " 'id_apuracao_icms', 900, 'data_inicial', '2018-10-01', 'data_final', '2018-10-31', 'ano', 2018,"
        " 'usuario_fechamento', NULL, 'data_fechamento', NULL))).* FROM kardo_fis.apuracao_icms A WHERE id_apuracao_icms = 2;"));
    EXPECT_EQ(linhas(gera("015", 1, 900, QDate(2018, 10, 1), QDate(2018, 10, 31)), QStringLiteral("D1")),
              (QStringList{"|D100|1|0|18|07|00|1||301||20102018|20102018|||260,00|0,00|2|260,00|260,00|31,20|0,00|001706|3.1.1.03|||",
                           "|D110|1|M114|260,00|0|", "|D120|3550308|3518800|DKR7C42|SP|",
                           "|D190|000|5353|12,00|260,00|260,00|31,20|0,00||"}));
}

// A CT-e taken with two book observations and a rate difference: D197 once, after the first
// D195; D190 maps CST 190 to 090 and an empty CST to 040, neither with a base.
TEST_F(BlocoD, ObservationsAdjustmentsAndTheCstOfD190)
{
    exec(QStringLiteral(
        "UPDATE kardo_fis.empresa SET gerar_registro_d197 = 1 WHERE codigo_empresa = 1;"
        "UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, base_calculo_difal = 4950, valor_icms_diferencial = 297,"
        " cod_ajuste_difal = 'SP10090719', cst_icms = '190' WHERE sequencial_nota_entrada = 22;"
        "UPDATE kardo_mat.item_entrada SET cst_icms = NULL WHERE sequencial_nota_entrada = 28;"
        "INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao)"
        " SELECT 1000000 + g, id_nota_fiscal, CASE g WHEN 1 THEN E'Frete de carcaças\\r\\nMS-SP' ELSE 'Segunda' END"
        "   FROM kardo_mat.nota_entrada, generate_series(1, 2) g WHERE sequencial_nota_entrada = 22;"));
    const QStringList d = linhas(gera(), QStringLiteral("D1"));
    int i = 0;
    while (i < d.size() && !d[i].startsWith(QStringLiteral("|D100|0|1|11|57|00|1||30219|"))) ++i;
    ASSERT_LT(i, d.size()) << d.join('\n').toStdString();
    EXPECT_EQ(d.mid(i + 1, 4), (QStringList{"|D190|090|2352|12,00|4950,00|0,00|594,00|0,00||",
                                           QString::fromUtf8("|D195|000001|Frete de carcaças  MS-SP|"),
                                           "|D197|SP10090719||M114|4950,00|6,00|297,00|0,00|", "|D195|000002|Segunda|"}));
    EXPECT_TRUE(d.contains("|D190|040|2352|12,00|4600,00|0,00|552,00|0,00||"));
    // 014 takes the category's code, and writes D197 once too.
    exec("UPDATE kardo_mat.categoria_nota_entrada SET codigo_ajuste_dif_aliquota = 'SP10090799' WHERE sequencial_categoria_entrada = "
         "(SELECT sequencial_categoria_entrada FROM kardo_mat.nota_entrada WHERE sequencial_nota_entrada = 22)");
    const QStringList d14 = linhas(gera("014"), QStringLiteral("D19"));
    EXPECT_TRUE(d14.contains(QString::fromUtf8("|D195|000001|Frete de carcaças  MS-SP|")));
    EXPECT_EQ(d14.filter(QStringLiteral("|D197|")), QStringList{"|D197|SP10090799||M114|4950,00|6,00|297,00|0,00|"});
    EXPECT_EQ(d14.indexOf("|D197|SP10090799||M114|4950,00|6,00|297,00|0,00|") - 1,
              d14.indexOf(QRegularExpression(QStringLiteral("\\|D195\\|000001\\|.*"))));
}

// The items of transport documents taken appear in no item register: block 0 declares those that
// D197 (a rate difference) and 1400 (a producer note of São Paulo whose category has no DIPAM code)
// name.
TEST_F(BlocoD, BlockZeroDeclaresTheItemsOfD197AndOf1400)
{
    exec(QString::fromUtf8(
        "INSERT INTO kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd)"
        " VALUES (901, 'Frete de carcaças MS-SP', 'S', 'UN', 10), (902, 'Frete de bovinos de Barretos', 'S', 'UN', 10);"
        "UPDATE kardo_fis.empresa SET gerar_registro_d197 = 1 WHERE codigo_empresa = 1;"
        "UPDATE kardo_mat.item_entrada SET codigo_material = 901, diferencial_aliquota_icms = 6, base_calculo_difal = 4950,"
        " valor_icms_diferencial = 297, cod_ajuste_difal = 'SP10090719' WHERE sequencial_nota_entrada = 22;"
        "INSERT INTO kardo_fis.observacao_livro (id_observacao_livro, id_nota_fiscal, descricao)"
        " SELECT 1000001, id_nota_fiscal, 'Diferencial de alíquota' FROM kardo_mat.nota_entrada WHERE sequencial_nota_entrada = 22;"
        "UPDATE kardo_fin.cidade SET codigo_gia = 100 WHERE codigo_municipio_ibge = '3505500';"
        "UPDATE kardo_mat.nota_entrada SET id_entidade = 3, origem = 'FE' WHERE sequencial_nota_entrada = 28;"
        "UPDATE kardo_mat.item_entrada SET codigo_material = 902 WHERE sequencial_nota_entrada = 28;"));
    const QByteArray arquivo = gera();
    EXPECT_EQ(linhas(arquivo, QStringLiteral("D197")), QStringList{"|D197|SP10090719||M901|4950,00|6,00|297,00|0,00|"});
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("1400")).contains("|1400|M902|3505500|4600,00|"));
    for (const char* item : {"0200|M901|", "0200|M902|"}) EXPECT_EQ(linhas(arquivo, QLatin1String(item)).size(), 1) << item;
}

// A CT-e taken with a rate difference whose category has no adjustment code is listed for the
// report by the layouts that write D197; 013 writes no D197 and does not check it.
TEST_F(BlocoD, OnlyALayoutWithD197ChecksItsAdjustmentCodes)
{
    exec(QStringLiteral(
        "UPDATE kardo_fis.empresa SET gerar_registro_d197 = 1 WHERE codigo_empresa = 1;"
        "UPDATE kardo_mat.item_entrada SET diferencial_aliquota_icms = 6, cod_ajuste_difal = NULL"
        " WHERE sequencial_nota_entrada = 22;"
        "UPDATE kardo_mat.categoria_nota_entrada SET codigo_ajuste_dif_aliquota = NULL WHERE sequencial_categoria_entrada ="
        " (SELECT sequencial_categoria_entrada FROM kardo_mat.nota_entrada WHERE sequencial_nota_entrada = 22);"
        "INSERT INTO kardo_fis.observacao_livro (id_nota_fiscal, descricao)"
        " SELECT id_nota_fiscal, 'Diferencial de alíquota' FROM kardo_mat.nota_entrada WHERE sequencial_nota_entrada = 22;"));
    // The scratch keys are the run's session's: read on the clerk's connection.
    const auto listada = [this](const char* versao) {
        gera(versao);
        kardo::db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM kardo.clausula_in WHERE chave = 16 AND numero = 22"));
        q.open();
        return q.fieldByName(QStringLiteral("N")).asInteger();
    };
    EXPECT_EQ(listada("017"), 1);
    EXPECT_EQ(listada("013"), 0);
}

// A transport document whose origin city is missing (an inbound CT-e without its freight origin, an
// outbound one whose service start and company postal code resolve to no city) is written with an
// empty COD_MUN_ORIG, never left out, and the report lists it.
TEST_F(BlocoD, ATransportDocumentWithoutOriginCityIsWrittenAndReported)
{
    const QString secao = QString::fromUtf8("Documentos de Transporte sem Município de Origem (Registro D100)");
    EXPECT_TRUE(relatorio("013", secao).isEmpty());
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET codigo_municipio_origem = NULL WHERE nota_entrada = 30219"));
    const QStringList d100 = linhas(gera("013"), QStringLiteral("D100"));
    EXPECT_EQ(d100.size(), 5);
    EXPECT_TRUE(d100.contains("|D100|0|1|11|57|00|1||30219|50261009472635000166570010000302191549765137|05102026|06102026|0||"
                              "4950,00|0,00|9|4950,00|4950,00|594,00|0,00||4.1.1.05||3550308|"));
    exec(QStringLiteral("UPDATE kardo_fis.cte SET id_cidade_inicio = NULL"
                        " WHERE chave_acesso = '35261045723174000110570010000001011963304510';"
                        "UPDATE kardo_fis.empresa SET cep = '00000001' WHERE codigo_empresa = 1"));
    EXPECT_EQ(relatorio("013", secao), (QStringList{"101|1|57|", "30219|1|57|"}));
    // From 016 every outbound document writes its origin: the road freight note too.
    EXPECT_EQ(relatorio("017", secao), (QStringList{"101|1|57|", "1201|1|08|", "30219|1|57|"}));
}

// A communication bill taken (model 21): D500 with its D590; no D100 for it.
TEST_F(BlocoD, ACommunicationBillTaken)
{
    modelo("kardo_mat.nota_entrada", "sequencial_nota_entrada", 28, "21");
    const QByteArray arquivo = gera();
    // Before the demo's own bills, which have higher numbers.
    const QStringList d5 = linhas(arquivo, QStringLiteral("D5"));
    ASSERT_EQ(d5.size(), 6);
    EXPECT_EQ(d5[0].toStdString(), std::string("|D500|0|1|11|21|00|1||30220|09102026|10102026|4600,00|0,00|4600,00|0,00|0,00|0,00|4600,00|552,00||66,79|307,65|4.1.1.05|1|"));
    EXPECT_EQ(d5[1].toStdString(), std::string("|D590|000|2352|12,00|4600,00|4600,00|552,00|0,00|0,00|0,00||"));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("D100")).size(), 4);
}

// 011 to 013 write a communication bill's total as its services' value, and a cancelled bill (situation
// 02) without its entry date and observation code; the other layouts keep the items' sum and both.
TEST_F(BlocoD, LayoutsElevenToThirteenWriteTheBillsTotalAndBlankACancelledOnesDates)
{
    exec(QStringLiteral("UPDATE kardo_mat.nota_entrada SET valor_total = 800 WHERE nota_entrada = 118604"));
    struct Caso {
        const char* versao;
        const char* linha;
    };
    for (const Caso& c : {Caso{"011", "|D500|0|1|41|21|00|1||118604|05102026|08102026|800,00|0,00|800,00|"},
                          Caso{"013", "|D500|0|1|41|21|00|1||118604|05102026|08102026|800,00|0,00|800,00|"},
                          Caso{"017", "|D500|0|1|41|21|00|1||118604|05102026|08102026|800,00|0,00|749,00|"}})
        EXPECT_TRUE(linhas(gera(c.versao), QStringLiteral("D500")).value(0).startsWith(QLatin1String(c.linha))) << c.versao;
    exec(QStringLiteral("UPDATE kardo_nfe.nota_fiscal SET situacao_nfe = 'C', cod_sit = '02' WHERE id_nota_fiscal = 1708"));
    for (const Caso& c : {Caso{"011", "|D500|0|1||21|02|1||118604|05102026|||||||||||||||"},
                          Caso{"013", "|D500|0|1||21|02|1||118604|05102026|||||||||||||||"},
                          Caso{"017", "|D500|0|1||21|02|1||118604|05102026|08102026|||||||||001708|||||"}}) {
        const QByteArray arquivo = gera(c.versao);
        EXPECT_EQ(linhas(arquivo, QStringLiteral("D500")).value(0), QLatin1String(c.linha)) << c.versao;
    }
}

// The items' accounts (COD_CTA): up to 011 none; from 012 C170 writes its item's, D100 the highest
// of its document's items' and D500 its bill's, the highest too, but for 014, which writes one D500
// line per account with the sums of that account's items. 0500 declares every account the file
// writes, and the CIAP assets' only when block G has data.
TEST_F(BlocoD, TheItemAccountsAsEachLayoutWritesThem)
{
    // The telephone bill's item joins the internet bill (4.1.1.03) under 4.1.1.01; the second CT-e
    // taken's item (4.1.1.05) joins the first one's, which goes to 1.1.3.01.
    exec(QStringLiteral("UPDATE kardo_mat.item_entrada SET sequencial_nota_entrada = 1702, numero_item = 2,"
                        " codigo_conta_contabil = 1011 WHERE id_item_nota = 1707;"
                        "UPDATE kardo_mat.item_entrada SET sequencial_nota_entrada = 22, numero_item = 2 WHERE id_item_nota = 74;"
                        "UPDATE kardo_mat.item_entrada SET codigo_conta_contabil = 1003 WHERE id_item_nota = 61"));
    // The field of the lines of a register whose field 'chave' holds the value.
    const auto campo = [](const QByteArray& arquivo, const char* registro, int chave, const char* valor, int indice) {
        QStringList r;
        for (const QByteArray& l : linhasDe(arquivo, registro))
            if (l.split('|').value(chave) == valor) r << QString::fromLatin1(l.split('|').value(indice));
        return r;
    };
    // Every account the file writes.
    const auto escritas = [](const QByteArray& arquivo) {
        QSet<QByteArray> r;
        const std::pair<const char*, int> campos[] = {{"C170", 37}, {"D100", 23}, {"D500", 23}, {"H010", 10}, {"0300", 6}};
        for (const auto& [registro, indice] : campos)
            for (const QByteArray& v : valoresDoCampo(arquivo, registro, indice)) r << v;
        return r;
    };
    struct Caso {
        const char* versao;
        const char* c170;  // the inbound seasoning's of 5140,80
        const char* d100;  // the CT-e taken 30219's
        QStringList d500;  // the internet bill's lines, as "COD_CTA VL_SERV"
    };
    for (const Caso& c : {Caso{"011", "", "", {" 749,00"}},
                          Caso{"012", "1.1.3.01", "4.1.1.05", {"4.1.1.03 749,00"}},
                          Caso{"013", "1.1.3.01", "4.1.1.05", {"4.1.1.03 749,00"}},
                          Caso{"014", "1.1.3.01", "4.1.1.05", {"4.1.1.01 1284,90", "4.1.1.03 749,00"}},
                          Caso{"015", "1.1.3.01", "4.1.1.05", {"4.1.1.03 2033,90"}},
                          Caso{"017", "1.1.3.01", "4.1.1.05", {"4.1.1.03 2033,90"}}}) {
        const QByteArray arquivo = gera(c.versao);
        kardo::test::ConfereCampos(QLatin1String(c.versao), arquivo, QStringLiteral("contas dos itens"));
        EXPECT_EQ(campo(arquivo, "C170", 7, "5140,80", 37), QStringList{c.c170}) << c.versao;
        EXPECT_EQ(campo(arquivo, "D100", 9, "30219", 23), QStringList{c.d100}) << c.versao;
        QStringList d500;
        const QStringList contas = campo(arquivo, "D500", 9, "118604", 23), servicos = campo(arquivo, "D500", 9, "118604", 14);
        for (int i = 0; i < contas.size(); ++i) d500 << contas[i] + QLatin1Char(' ') + servicos.value(i);
        EXPECT_EQ(d500, c.d500) << c.versao;
        // Each line of the bill is followed by the bill's analytic line.
        const QStringList d5 = linhas(arquivo, QStringLiteral("D5"));
        const qsizetype primeira = d5.indexOf(QRegularExpression(QStringLiteral("\\|D500\\|.*\\|118604\\|.*")));
        ASSERT_GE(primeira, 0) << c.versao;
        for (qsizetype i = 0; i < c.d500.size(); ++i)
            EXPECT_EQ(d5.value(primeira + 2 * i + 1), QLatin1String("|D590|090|1303|0,00|2033,90|0,00|0,00|0,00|0,00|0,00||")) << c.versao;
        if (QByteArray(c.versao) >= "011") {
            const QList<QByteArray> declaradas = valoresDoCampo(arquivo, "0500", 6);
            EXPECT_EQ(QSet<QByteArray>(declaradas.cbegin(), declaradas.cend()), escritas(arquivo)) << c.versao;
        }
    }
    // Without CIAP instalments in the period block G has no data: 0500 still declares the items'
    // accounts, not the assets'.
    exec(QStringLiteral("DELETE FROM kardo_fis.conta_corrente_ciap WHERE data_referencia >= '2026-10-01' AND data_referencia < '2026-11-01'"));
    const QByteArray arquivo = gera("015");
    const QList<QByteArray> declaradas = valoresDoCampo(arquivo, "0500", 6);
    EXPECT_EQ(QSet<QByteArray>(declaradas.cbegin(), declaradas.cend()), escritas(arquivo));
    EXPECT_EQ(declaradas, (QList<QByteArray>{"1.1.3.01", "1.1.3.03", "3.1.1.03", "4.1.1.03", "4.1.1.05"}));
}

}  // namespace
