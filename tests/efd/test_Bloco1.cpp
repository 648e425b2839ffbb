#include "efd_teste.h"

#include <gtest/gtest.h>

namespace {

class Bloco1 : public kardo::test::GeracaoBlocos {};

// The window's company list of 002 to 004 (company 1), in the run's own session.
void listaDaJanela()
{
    kardo::db::Query lista(QStringLiteral("Data_Base"));
    lista.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, CARACTER, NUMERO) VALUES (1, '', 1)"));
    lista.execSql();
}

// The demo's September has no exports, DIPAM values, card receipts or contingency notes.
TEST_F(Bloco1, AnEmptyBlockIsItsOpeningTheNoIndicatorsAndItsClosing)
{
    EXPECT_EQ(linhas(gera("017", 1, 1, QDate(2026, 9, 1), QDate(2026, 9, 30)), QStringLiteral("1")),
              (QStringList{"|1001|0|", "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|", "|1990|3|"}));
}

// Two purchases of one DIPAM category in one municipality, in kilograms and in units: one line
// from 017 on, one per unit before; nothing while the assessment does not ask for 1400.
TEST_F(Bloco1, DipamValuesPerCodeAndMunicipalityByLayout)
{
    exec(QStringLiteral(
        "UPDATE kardo_fis.apuracao_icms SET gera_bloco_1400 = '0' WHERE id_apuracao_icms = 2;"
        "UPDATE kardo_fin.cidade SET codigo_gia = 100 WHERE codigo_municipio_ibge = '3509502';"
        "UPDATE kardo_mat.nota_entrada SET origem = 'FE' WHERE sequencial_nota_entrada IN (20, 23);"
        "UPDATE kardo_mat.nota_entrada SET id_entidade = (SELECT id_entidade FROM kardo_mat.nota_entrada"
        " WHERE sequencial_nota_entrada = 20) WHERE sequencial_nota_entrada = 23;"
        "INSERT INTO kardo_fis.parametro_dipam (id_parametro_livro, sequencial_categoria_entrada, codigo_ipm)"
        " VALUES (1, 2, 'SPDIPAM01');"));
    EXPECT_TRUE(linhas(gera(), QStringLiteral("1400")).isEmpty());
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_1400 = '1' WHERE id_apuracao_icms = 2"));
    const QByteArray arquivo = gera();
    // The transport notes issued from São Paulo (the CT-e 3850,00, the road freight note 380,00 by
    // its pickup city, the transport service note 260,00) add their values under their service
    // code, whose category has no DIPAM code.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("1400")),
              (QStringList{"|1400|M114|3550308|4490,00|", "|1400|SPDIPAM01|3509502|9400,80|"}));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("1010"))[0].section(QLatin1Char('|'), 6, 6), QStringLiteral("S"));
    for (const char* versao : {"015", "016"})
        EXPECT_EQ(linhas(gera(versao), QStringLiteral("1400")),
                  (QStringList{"|1400|M114|3550308|4490,00|", "|1400|SPDIPAM01|3509502|4260,00|",
                               "|1400|SPDIPAM01|3509502|5140,80|"}))
            << versao;
    // Bought from a farmer of kind "C", the purchases are no producer entries.
    exec(QStringLiteral("INSERT INTO kardo_pec.pecuarista (id_entidade, tipo_pessoa)"
                        " SELECT id_entidade, 'C' FROM kardo_mat.nota_entrada WHERE sequencial_nota_entrada = 20"));
    EXPECT_EQ(linhas(gera(), QStringLiteral("1400")), QStringList{"|1400|M114|3550308|4490,00|"});
}

// An export whose container is an indirect export: 1100 with NAT_EXP 1, its invoice items in
// 1105 and under each the purchases of that container for the same product.
TEST_F(Bloco1, AnIndirectExportListsItsPurchasesUnderEachItem)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_ven.invoice (id_invoice, numero_invoice, tipo_declaracao_exp, numero_declaracao, data_declaracao,"
        " numero_re, numero_bl, data_bl, data_averbacao_sd, codigo_pais_destino)"
        " VALUES (900, 'INV-900', 0, '2026000123', '2026-10-05', '26/1234567-001-9', 'BL-77', '2026-10-20', '2026-11-03', '1600');"
        "INSERT INTO kardo_ven.container (id_container, id_invoice, numero_container, sequencial_nota_saida, situacao,"
        " exportacao_indireta, codigo_fornecedor_ind) VALUES (900, 900, 'MSKU1234567', 45, 'F', 1, 9);"
        "INSERT INTO kardo_ven.container_export_indireta (id_container, sequencial_nota_entrada) VALUES (900, 20), (900, 23);"));
    const QByteArray arquivo = gera();
    // After the demo's direct export (a DU-E, so without RE), shipped earlier in the month.
    const QStringList demo{"|1100|2|26BR0014728365|07102026|0|||MSCUSN2610418|14102026|16102026|10|160|",
                           "|1105|55|3|1|35261045723174000110550030000000011417302861|06102026|1004|"};
    EXPECT_EQ(linhas(arquivo, QStringLiteral("11")),
              demo + QStringList({"|1100|0|2026000123|05102026|1|261234567001|20102026|BL-77|20102026|03112026|10|160|",
                                  "|1105|55|1|20471|35261045723174000110550010000204711512819311|15102026|1007|",
                                  "|1110|9|55|1|1002|02102026|35261014385269000148550010000010021712603223||288|UN|"}));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("1010"))[0].section(QLatin1Char('|'), 2, 2), QStringLiteral("S"));
    EXPECT_EQ(linhas(gera("014"), QStringLiteral("11")), linhas(arquivo, QStringLiteral("11")));

    // By clearance date the export falls in November; a direct export lists no purchases.
    exec(QStringLiteral("UPDATE kardo_ven.container SET exportacao_indireta = 0 WHERE id_container = 900;"
                        "UPDATE kardo_fis.apuracao_icms SET utiliza_data_averbacao_1100 = 1 WHERE id_apuracao_icms = 2"));
    EXPECT_EQ(linhas(gera(), QStringLiteral("11")), demo);
    exec(QStringLiteral("UPDATE kardo_ven.invoice SET data_averbacao_sd = '2026-10-31 18:00' WHERE id_invoice = 900"));
    EXPECT_EQ(linhas(gera(), QStringLiteral("11")).size(), 4);
}

// The demo's export (a DU-E with an RE, its container made an indirect export) as each layout
// family declares it: 002 to 010 the export order itself, dated by the bill of lading, as a direct
// export; 011 to 013 the declaration with the RE of any declaration type; from 014 the RE only
// of a declaration of type 0. 002 takes the exports whose order is the run's company's.
TEST_F(Bloco1, TheExportAsEachLayoutFamilyDeclaresIt)
{
    exec(QStringLiteral("UPDATE kardo_ven.invoice SET numero_re = '26/1234567-001-9' WHERE id_invoice = 1;"
                        "UPDATE kardo_ven.container SET exportacao_indireta = 1 WHERE id_container = 1"));
    listaDaJanela();
    const QString ordem = QStringLiteral("|1100|0|14|14102026|0|261234567001|14102026|MSCUSN2610418|14102026|16102026|10|160|");
    const QString declaracao =
        QStringLiteral("|1100|2|26BR0014728365|07102026|1|261234567001|14102026|MSCUSN2610418|14102026|16102026|10|160|");
    const QString dueSemRe = QStringLiteral("|1100|2|26BR0014728365|07102026|1|||MSCUSN2610418|14102026|16102026|10|160|");
    const std::pair<const char*, QString> casos[] = {{"002", ordem},      {"004", ordem},      {"005", ordem},
                                                     {"010", ordem},      {"011", declaracao}, {"013", declaracao},
                                                     {"014", dueSemRe},   {"017", dueSemRe}};
    for (const auto& [versao, linha] : casos) EXPECT_EQ(linhas(gera(versao), QStringLiteral("1100")), QStringList{linha}) << versao;
    exec(QStringLiteral("UPDATE kardo_ven.ordem_venda SET codigo_empresa = 2 WHERE id_ordem_venda = 14"));
    EXPECT_TRUE(linhas(gera("002"), QStringLiteral("1100")).isEmpty());
    EXPECT_EQ(linhas(gera("005"), QStringLiteral("1100")), QStringList{ordem});
}

// Which exports the earlier layouts declare, and with which country: 002 to 008 only those with a
// destination country, 005 to 008 only those whose note was issued in the period, the clearance
// date dating them only from 008 on; 002 writes the country's own code, the others its SISCOMEX
// code or the first three digits of its BACEN code.
struct Selecao1100 {
    const char* caso;
    const char* preparo;
    std::vector<std::pair<const char*, const char*>> pais;  // per layout its PAIS, none without a line
};

class Exportacao1100 : public kardo::test::GeracaoBlocos, public ::testing::WithParamInterface<Selecao1100> {};

TEST_P(Exportacao1100, IsDeclaredAsTheLayoutSelectsIt)
{
    exec(QLatin1String(GetParam().preparo));
    listaDaJanela();
    for (const auto& [versao, pais] : GetParam().pais) {
        const QStringList l = linhas(gera(versao), QStringLiteral("1100"));
        EXPECT_EQ(l.size(), pais ? 1 : 0) << versao;
        if (pais && !l.isEmpty()) {
            EXPECT_EQ(l[0].section(QLatin1Char('|'), 12, 12), QLatin1String(pais)) << versao;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Exportacao1100,
    ::testing::Values(
        Selecao1100{"SemPais", "UPDATE kardo_ven.invoice SET codigo_pais_destino = NULL WHERE id_invoice = 1",
                    {{"002", nullptr}, {"004", nullptr}, {"005", nullptr}, {"008", nullptr}}},
        Selecao1100{"NotaDoMesAnterior",
                    "UPDATE kardo_mat.nota_saida SET data_emissao = '2026-09-30 10:00' WHERE sequencial_nota_saida = 1701",
                    {{"002", "160"}, {"004", "160"}, {"005", nullptr}, {"008", nullptr}, {"009", "160"}, {"017", "160"}}},
        Selecao1100{"PaisSemSiscomex", "UPDATE kardo_ven.invoice SET codigo_pais_destino = '3417' WHERE id_invoice = 1",
                    {{"002", "351"}, {"003", "341"}, {"004", "341"}, {"010", "341"}, {"017", "341"}}},
        Selecao1100{"PelaAverbacao",
                    "UPDATE kardo_fis.apuracao_icms SET utiliza_data_averbacao_1100 = 1 WHERE id_apuracao_icms = 2;"
                    "UPDATE kardo_ven.invoice SET data_averbacao_sd = '2026-11-03' WHERE id_invoice = 1",
                    {{"002", "160"}, {"005", "160"}, {"007", "160"}, {"008", nullptr}, {"017", nullptr}}}),
    [](const auto& info) { return std::string(info.param.caso); });

// NF-e issued in contingency: one 1700 per run of numbers, the cancelled note and (from 004) the
// voided numbers inside it in 1710; 003 and 004 read the window's company list.
struct Contingencia {
    const char* versao;
    QStringList linhas;
};

class ContingenciaPorLeiaute : public kardo::test::GeracaoBlocos, public ::testing::WithParamInterface<Contingencia> {};

TEST_P(ContingenciaPorLeiaute, RangesWithTheirCancelledAndVoidedNumbers)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_nfe.parametro_contingencia (id_parametro_contingencia, codigo_empresa, serie, numero_autorizacao)"
        " VALUES (900, 1, '1', '351234');"
        "UPDATE kardo_nfe.nota_fiscal SET forma_emissao = 'Contigencia', id_parametro_contingencia = 900"
        " WHERE id_nota_fiscal IN (SELECT id_nota_fiscal FROM kardo_mat.nota_saida WHERE codigo_empresa = 1"
        "                           AND nota_saida BETWEEN 20464 AND 20466);"
        "UPDATE kardo_nfe.nota_fiscal SET situacao_nfe = 'C', cod_sit = '02'"
        " WHERE id_nota_fiscal = (SELECT id_nota_fiscal FROM kardo_mat.nota_saida WHERE codigo_empresa = 1 AND nota_saida = 20465);"
        "INSERT INTO kardo_mat.inutilizacao_nfe (codigo_empresa, serie, numero_inicial, numero_final, data_criacao)"
        " VALUES (1, '1', 20466, 20466, '2026-10-20'), (1, '1', 20490, 20495, '2026-10-20'), (1, '1', 20465, 20465, '2026-09-20');"
        // The demo's notes 3 and 5 of series 3 on its FS-DA forms, around the voided number 4.
        "UPDATE kardo_nfe.nota_fiscal SET forma_emissao = 'FS-DA', id_parametro_contingencia = 1"
        " WHERE id_nota_fiscal IN (SELECT id_nota_fiscal FROM kardo_mat.nota_saida WHERE codigo_empresa = 1"
        "                           AND serie = '3' AND nota_saida IN (3, 5));"));
    listaDaJanela();
    const QByteArray arquivo = gera(GetParam().versao);
    // Series 3's run passes over its voided number 4, which 1710 lists from 004 on.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("17")), GetParam().linhas);
    if (QByteArray(GetParam().versao) >= "006") {
        EXPECT_EQ(linhas(arquivo, QStringLiteral("1010"))[0].section(QLatin1Char('|'), 9, 9), QStringLiteral("S"));
    }
}

const QStringList ComInutilizadas = {"|1700|02|55|1||20464|20466|351234|", "|1710|20465|20465|",
                                     "|1710|20466|20466|", "|1700|01|55|3||3|5|35260001847|", "|1710|4|4|"};

INSTANTIATE_TEST_SUITE_P(
    Leiautes, ContingenciaPorLeiaute,
    ::testing::Values(Contingencia{"003", {"|1700|02|55|1||20464|20466|351234|", "|1710|20465|20465|",
                                           "|1700|01|55|3||3|5|35260001847|"}},
                      Contingencia{"004", ComInutilizadas}, Contingencia{"017", ComInutilizadas}),
    [](const auto& info) { return std::string("V") + info.param.versao; });

// Card receipts of the coupons per operator (a cancelled coupon of contingency type 1 left
// out), and in 017 the bank credits per agency, only for a company that reports 1601; 015
// writes 1600 with credit and debit apart. The agency is a participant with its address.
TEST_F(Bloco1, CardAndBankReceipts)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_pdv.cartao_tarifa (id_cartao_tarifa, descricao, id_entidade_operadora, tipo)"
        " VALUES (900, 'Crédito', 1, 'C'), (901, 'Débito', 1, 'D');"
        "INSERT INTO kardo_pdv.cupom (id_cupom, codigo_empresa, data_emissao, situacao, tipo_contingencia, valor_total) VALUES"
        " (900, 1, '2026-10-31 19:00', 'A', 0, 100.5), (901, 2, '2026-10-10', 'A', 0, 20),"
        " (902, 1, '2026-10-11', 'D', 1, 50), (903, 1, '2026-11-01', 'A', 0, 70);"
        "INSERT INTO kardo_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor) VALUES"
        " (900, 900, 100.5), (901, 901, 20), (902, 900, 50), (903, 900, 70), (900, NULL, 9);"
        "INSERT INTO kardo_fin.agencia (id_agencia, codigo_banco, codigo_agencia, nome, cnpj, endereco, numero, bairro, codigo_cidade)"
        " VALUES (900, '001', 3064, 'Banco do Brasil - Paulista', '00.000.000/3064-07', 'Avenida Paulista', '1000', 'Bela Vista', 1);"
        "INSERT INTO kardo_fin.conta_corrente (id_conta_corrente, id_agencia, codigo_empresa, numero_conta) VALUES (900, 900, 1, '12345-6');"
        "INSERT INTO kardo_fin.tipo_movimento (id_tipo_movimento, descricao, tipo) VALUES (900, 'Crédito', 'C'), (901, 'Débito', 'D');"
        "INSERT INTO kardo_fis.empresa_historico_bancario_efd (codigo_empresa, codigo_historico) VALUES (1, 77);"
        "INSERT INTO kardo_fin.movimento_bancario (id_conta_corrente, codigo_empresa, data_movimento, origem, id_tipo_movimento,"
        " codigo_historico, valor) VALUES (900, 1, '2026-10-05', 'R', 900, 77, 1000), (900, 1, '2026-10-06', 'R', 900, 78, 5),"
        " (900, 1, '2026-10-07', 'R', 901, 77, 3);"));
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET gerar_registro_1601 = 0 WHERE codigo_empresa = 1"));
    EXPECT_TRUE(linhas(gera(), QStringLiteral("160")).isEmpty());
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET gerar_registro_1601 = 1 WHERE codigo_empresa = 1"));
    const QByteArray arquivo = gera();
    // With the demo's operator 43 (company 2's shop) and agency 191272.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("160")),
              (QStringList{"|1601|1||120,5|0|120,5|", "|1601|191272||58710,55|0|58710,55|", "|1601|306407||1000|0|1000|",
                           "|1601|43||958,25|0|958,25|"}));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("1010"))[0].section(QLatin1Char('|'), 8, 8), QStringLiteral("S"));
    // The operator and the agency are participants of block 0.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("0150|1|")).size(), 1);
    EXPECT_EQ(linhas(arquivo, QStringLiteral("0150|306407|")).size(), 1);
    EXPECT_EQ(linhas(gera("016"), QStringLiteral("160")), (QStringList{"|1601|1||120,5|0|120,5|", "|1601|43||958,25|0|958,25|"}));
    // 015 takes the CNPJ group too, with credit and debit apart: the shop's coupons are company 2's.
    EXPECT_EQ(linhas(gera("015"), QStringLiteral("160")), (QStringList{"|1600|1|100,5|20|", "|1600|43|545,5|412,75|"}));
}

// 011 and 012 take a card payment only where it went through its fee's operator; 013 asks only for
// the fee.
TEST_F(Bloco1, ACardPaymentThroughAnotherOperatorIsLeftOutBeforeThirteen)
{
    exec(QStringLiteral("INSERT INTO kardo_pdv.cupom_recebimento (id_cupom, id_cartao_tarifa, valor, id_entidade_operadora)"
                        " VALUES (1, 1, 50, 1)"));
    for (const auto& [versao, linha] : {std::pair{"011", "|1600|43|545,5|412,75|"}, std::pair{"012", "|1600|43|545,5|412,75|"},
                                        std::pair{"013", "|1600|43|595,5|412,75|"}}) {
        const QByteArray arquivo = gera(versao);
        EXPECT_EQ(linhas(arquivo, QStringLiteral("1600")), QStringList{QLatin1String(linha)}) << versao;
    }
}

}  // namespace
