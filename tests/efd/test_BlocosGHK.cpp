// Blocks G, H and K: exact lines from small fixtures over the demo, run as the clerk.
#include "efd/EfdBlocos.h"
#include "efd/EfdInventario.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"

#include "assessment/U_FabricaExportacao.h"
#include "efd/U_ExportacaoEFD.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"
#include "EfdTeste.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace efd = kardo::efd;
using kardo::db::Query;

namespace {

// Stock of company 1 (and of company 2, which shares its CNPJ) in 11/2026: a product in two
// own warehouses with equal rows, the same product held by a customer, a material at market
// cost, a material whose family is not inventoried and a product of company 2.
const char* const Estoque = R"(
insert into kardo_mat.familia_material values (901, 'Carnes', 1), (902, 'Uso e consumo', 0);
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia, custo_mercado, codigo_ncm) values
  (9001, 'Picanha bovina', 'P', 'KG', 5, 901, null, '0201.30.00'),
  (9002, 'Sal grosso', 'M', 'KG', 2, 901, 1.25, '2501.00.19'),
  (9003, 'Detergente', 'M', 'UN', 8, 902, null, null),
  (9004, 'Fraldinha', 'P', 'KG', 5, 901, null, '0201.30.00');
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida) values
  (9101, 9001, 'Picanha bovina resfriada', 'KG'), (9104, 9004, 'Fraldinha resfriada', 'KG');
insert into kardo_mat.almoxarifado values
  (91, 1, 'Câmara fria 1', 0, null), (92, 1, 'Câmara fria 2', null, null), (93, 1, 'Câmara do cliente', 1, 3),
  (94, 2, 'Câmara da filial', 0, null);
insert into kardo_mat.estoque values (91, 9001), (92, 9001), (93, 9001), (91, 9002), (91, 9003), (94, 9004);
insert into kardo_mat.movimento_estoque (codigo_almoxarifado, codigo_material, data_movimento, quantidade, valor) values
  (91, 9001, '2026-11-05 08:00', 10, 50), (91, 9001, '2026-11-20 15:00', -2, 0), (92, 9001, '2026-11-06', 8, 40),
  (93, 9001, '2026-11-07', 3, 15), (91, 9002, '2026-11-05', 4, 0), (91, 9003, '2026-11-05', 5, 10),
  (94, 9004, '2026-11-05', 2, 30), (91, 9001, '2026-12-03', 100, 500);
)";

class BlocosGHK : public kardo::test::ClerkDemoDatabaseTest {
protected:
    // The file of a run of assessment 3 (11/2026, open) over the period, its hooks set first; its
    // fields checked against the layout's table.
    QByteArray gera(const char* versao, QDate inicio = QDate(2026, 11, 1), QDate fim = QDate(2026, 11, 30),
                    const std::function<void(efd::GeracaoEFD&)>& prepara = {})
    {
        efd::ParametrosEFD p;
        p.codigoEmpresa = 1;
        p.idApuracao = 3;
        p.dataInicial = inicio;
        p.dataFinal = fim;
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD.txt"));
        efd::GeracaoEFD g(*efd::PerfilEFD(QLatin1String(versao)), p);
        if (prepara) prepara(g);
        g.Executa();
        return leGerado(p.caminhoArquivo, QLatin1String(versao));
    }
    // The lines of a block, without CR LF.
    static QStringList bloco(const QByteArray& arquivo, char letra)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n'))
            if (l.size() > 2 && l[1] == letra) r << QString::fromLatin1(l).trimmed();
        return r;
    }
    // The block's closing line counts its lines.
    static void confereFecho(const QByteArray& arquivo, char letra)
    {
        const QStringList b = bloco(arquivo, letra);
        ASSERT_FALSE(b.isEmpty());
        EXPECT_EQ(b.last(), QStringLiteral("|") + QLatin1Char(letra) + QStringLiteral("990|%1|").arg(b.size()));
    }
    static efd::OpcoesInventario opcoes(int custo = 1)
    {
        efd::OpcoesInventario o;
        o.geraBlocoH = true;
        o.dataBase = QDate(2026, 11, 30);
        o.custo = custo;
        return o;
    }
    static efd::ChaveInventario chave()
    {
        return {1, QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 11, 30)};
    }
    kardo::test::BibliotecaInscricao biblioteca;
    QTemporaryDir pasta;
};

// -- Block G

// Assets of company 1 in the demo's category 2, whose acquisition account 0300 declares.
const char* const Ciap = R"(
insert into kardo_fis.bem (id_bem, codigo_empresa, codigo_bem, descricao, data_aquisicao, data_baixa, id_item_nota,
                           valor_original_ciap, id_categoria) values
  (901, 1, 'SERRA-FITA-0001-X', 'Serra de fita para carcaças', '2026-04-02', null, 163, 60000.00, 2),
  (902, 1, 'CAMARA-02', 'Câmara fria', '2027-01-10', null, 163, 4800.00, 2),
  (903, 1, 'BALANCA-07', 'Balança rodoviária', '2025-03-01', '2027-01-15', null, 2400.00, 2),
  (904, 1, 'EMPILHADEIRA', 'Empilhadeira', '2024-01-01', '2026-12-10', null, 9000.00, 2);
insert into kardo_fis.conta_corrente_ciap (id_bem, data_referencia, numero_parcela, valor_parcela, ativo) values
  (901, '2027-01-31', 10, 1250.009, 1), (902, '2027-01-31', 1, 100.00, 1), (903, '2027-01-31', 23, 50.00, 1),
  (904, '2027-01-31', 37, 187.50, 1), (901, '2026-12-31', 9, 1250.00, 1);
)";

TEST_F(BlocosGHK, WithoutCiapInstalmentsBlockGIsItsOpeningAndClosing)
{
    const QByteArray arquivo = gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31));
    EXPECT_EQ(bloco(arquivo, 'G'), (QStringList{"|G001|1|", "|G990|2|"}));
}

TEST_F(BlocosGHK, InstalmentsWriteG110FromG125AndTheAssetsDocuments)
{
    exec(QString::fromUtf8(Ciap));
    const QByteArray arquivo = gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31));
    // No outbound document in 01/2027: the ratio is 0, no division by zero. Asset 904 was
    // written off before the period; 903 within it (CIAP and asset register write-offs).
    EXPECT_EQ(bloco(arquivo, 'G'),
              (QStringList{
                  "|G001|0|",
                  "|G110|01012027|31012027|62400,00|1400,00|0,00|0,00|0,0000|0,00|0,00|",
                  "|G125|BALANCA-07|31012027|BA|0,00|0,00|0,00|0,00|000|0,00|",
                  "|G125|BALANCA-07|15012027|OT|0,00|0,00|0,00|0,00|000|0,00|",
                  "|G125|BALANCA-07|01012027|SI|2400,00|0,00|0,00|0,00|023|50,00|",
                  "|G125|CAMARA-02|10012027|IM|4800,00|0,00|0,00|0,00|001|100,00|",
                  "|G130|1|9|55|1|1006|35261214385269000148550010000010061552903875|02122026||",
                  "|G140|1|1007|300,00000|UN|4800,00|0,00|0,00|0,00|",
                  "|G125|SERRA-FITA-0001|01012027|SI|60000,00|0,00|0,00|0,00|010|1250,00|",
                  "|G130|1|9|55|1|1006|35261214385269000148550010000010061552903875|02122026||",
                  "|G140|1|1007|300,00000|UN|60000,00|0,00|0,00|0,00|",
                  "|G990|12|",
              }));
    EXPECT_TRUE(arquivo.contains("|9900|G125|5|\r\n"));
    EXPECT_TRUE(arquivo.contains("|9900|G140|2|\r\n"));
}

// One outbound invoice of 01/2027, paid in instalments: 1000,00 taxed and 500,00 exempt.
const char* const Saida = R"(
insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe,
                                   cod_sit, forma_emissao, cnpj_cpf_dest, inscricao_estadual_dest, forma_pagamento) values
  (9901, 'S', 25, '35270145723174000110550010000299011000000019', 'A', '00', 'Normal', '07326185000178', '112486303576',
   1);
insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido) values (9901, 'P', 0), (9902, 'P', 0);
insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie,
  especie, origem, sequencial_categoria_pedido, consumidor_final, data_emissao, data_saida_entrada, valor_produtos,
  valor_frete, valor_desconto, base_calculo_icms, valor_icms, base_calculo_icms_st, valor_icms_st, valor_ipi,
  valor_total, modalidade_frete) values
  (9901, 9901, 1, 17, 29901, '1', 'NFE', 'NS', 1, 0, '2027-01-12 10:00', '2027-01-12 10:00', 1500, 0, 0, 1000, 180,
   0, 0, 0, 1500, 0);
insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao,
  codigo_ncm, codigo_unidade_medida, quantidade, valor_unitario, valor_total, valor_desconto, valor_frete,
  valor_contabil, cfop, cst_icms, base_calculo_icms, aliquota_icms, valor_icms, valor_isentas_icms,
  valor_outras_icms) values
  (9901, 9901, 1002, 1, 'Contrafilé bovino resfriado', '0201.30.00', 'KG', 10, 100, 1000, 0, 0, 1000, '5101', '000',
   1000, 18, 180, 0, 0),
  (9902, 9901, 1002, 2, 'Contrafilé bovino resfriado', '0201.30.00', 'KG', 5, 100, 500, 0, 0, 500, '5101', '040',
   0, 0, 0, 500, 0);
)";

TEST_F(BlocosGHK, TheAppropriatedCreditIsTheInstalmentsTimesTheTaxedShareOfTheOutboundTotal)
{
    exec(QString::fromUtf8(Ciap));
    exec(QString::fromUtf8(Saida));
    const QStringList g = bloco(gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31)), 'G');
    ASSERT_GE(g.size(), 2);
    // 1000 / 1500 = 0,6667; (1250,00 + 100,00 + 50,00) x 0,6667 = 933,38.
    EXPECT_EQ(g[1], "|G110|01012027|31012027|62400,00|1400,00|1000,00|1500,00|0,6667|933,38|0,00|");
}

// Before 013 an instalment is not cut to two decimals: 1250,009 is written rounded, and the sums of
// G110 take it whole.
TEST_F(BlocosGHK, Before013TheInstalmentsAreNotCutToTwoDecimals)
{
    exec(QString::fromUtf8(Ciap));
    exec(QString::fromUtf8(Saida));
    for (const char* versao : {"011", "012"}) {
        const QStringList g = bloco(gera(versao, QDate(2027, 1, 1), QDate(2027, 1, 31)), 'G');
        ASSERT_GE(g.size(), 2) << versao;
        // (1250,009 + 100,00 + 50,00) x 0,6667 = 933,39.
        EXPECT_EQ(g[1], "|G110|01012027|31012027|62400,00|1400,01|1000,00|1500,00|0,6667|933,39|0,00|") << versao;
        EXPECT_TRUE(g.contains("|G125|SERRA-FITA-0001|01012027|SI|60000,00|0,00|0,00|0,00|010|1250,01|")) << versao;
        EXPECT_TRUE(g.contains("|G130|1|9|55|1|1006|35261214385269000148550010000010061552903875|02122026|")) << versao;
    }
}

// -- Block 0: the assets, their accounts and cost centres

// A category of another acquisition account, cost objects (one inactive), a component with an
// instalment whose main asset has none, and the account of the inventory lines.
const char* const CiapBloco0 = R"(
insert into kardo_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, classificacao, descricao,
                                      codigo_conta_pai, grupo_contas, tipo_classificacao, ativa, data_criacao) values
  (1091, 1, '13291', '1.3.2.91', 'Máquinas   de abate', 1030, '01', 'A', 1, '2020-05-04'),
  (1092, 1, '11391', '1.1.3.91', 'Estoque de carnes', null, '01', 'A', 1, '2021-03-15');
insert into kardo_fis.categoria values (91, 'Abate', 1091);
insert into kardo_ger.objeto_custo values (91, 'Desossa', 1, '2021-02-01'), (92, 'Antiga câmara', 0, null);
insert into kardo_fis.bem (id_bem, codigo_empresa, codigo_bem, descricao, data_aquisicao, valor_original_ciap) values
  (906, 1, 'MOTOR-LINHA', 'Motor da linha de abate', '2026-01-10', 1200.00),
  (907, 1, 'LINHA-ABATE', 'Linha de abate', '2026-01-10', 0);
insert into kardo_fis.bem_agregado values (907, 906);
insert into kardo_fis.conta_corrente_ciap (id_bem, data_referencia, numero_parcela, valor_parcela) values
  (906, '2027-01-31', 13, 25.00);
update kardo_fis.bem set id_categoria = 91, codigo_objeto_custo = 91, localizacao = ' Sala de desossa ', vida_util = 10
 where id_bem = 901;
update kardo_fis.bem set id_categoria = 91, codigo_objeto_custo = 92, vida_util = 5 where id_bem = 902;
update kardo_fis.bem set id_categoria = 2, codigo_objeto_custo = 91, vida_util = 20 where id_bem in (906, 907);
)";

TEST_F(BlocosGHK, BlockZeroListsTheAssetsTheirAccountsAndCostCentresOnlyWithBlockGData)
{
    // Without instalments in the period: none of the four registers, no count.
    const QByteArray sem = gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31));
    for (const char* r : {"0300", "0305", "0500", "0600"}) {
        EXPECT_TRUE(linhasDe(sem, r).isEmpty()) << r;
        EXPECT_FALSE(sem.contains(QByteArray("|9900|") + r + '|')) << r;
    }
    exec(QString::fromUtf8(Ciap));
    exec(QString::fromUtf8(CiapBloco0));
    exec(QString::fromUtf8(Estoque));
    const QByteArray arquivo = gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31), [](efd::GeracaoEFD& g) {
        efd::OpcoesInventario o = opcoes();
        o.dataBase = QDate(2027, 1, 31);
        o.contaContabil = QStringLiteral("11391");
        efd::PreparaBlocoH(g, o);
    });
    QStringList ciap;
    for (const QString& l : bloco(arquivo, '0'))
        if (l.startsWith("|03") || l.startsWith("|05") || l.startsWith("|06")) ciap << l;
    // 904 was written off before the period; the main asset of the component comes with it.
    // The cost object of 902 is inactive: 0600 lists 91 only.
    EXPECT_EQ(ciap.join('\n').toStdString(), QStringList({
                        "|0300|BALANCA-07|1|Balança rodoviária||1.3.2.02|48|",
                        "|0300|CAMARA-02|1|Câmara fria||1.3.2.91|48|",
                        "|0305|92|.|60|",
                        "|0300|LINHA-ABATE|1|Linha de abate||1.3.2.02|48|",
                        "|0305|91|.|240|",
                        "|0300|MOTOR-LINHA|2|Motor da linha de abate|LINHA-ABATE|1.3.2.02|48|",
                        "|0305|91|.|240|",
                        "|0300|SERRA-FITA-0001|1|Serra de fita para carcaças||1.3.2.91|48|",
                        "|0305|91|Sala de desossa|120|",
                        "|0500|01032019|01|A|4|1.3.2.02|Maquinas e equipamentos de abate e desossa|",
                        "|0500|04052020|01|A|4|1.3.2.91|Maquinas de abate|",
                        "|0500|15032021|01|A|4|11391|Estoque de carnes|",
                        "|0600|01022021|91|Desossa|",
                    }).join('\n').toStdString());
    // 0300 after the items, 0500 and 0600 after the texts; the H010 account is the declared one.
    const QList<QByteArray> linhas = arquivo.split('\n');
    const auto posicao = [&](const QByteArray& inicio) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio)) return i;
        return -1;
    };
    EXPECT_LT(posicao("|0200|"), posicao("|0300|"));
    EXPECT_LT(posicao("|0200|"), posicao("|0500|"));
    EXPECT_LT(posicao("|0600|"), posicao("|0990|"));
    ASSERT_FALSE(linhasDe(arquivo, "H010").isEmpty());
    for (const QByteArray& h : linhasDe(arquivo, "H010")) EXPECT_EQ(h.split('|')[10], "11391");
    EXPECT_TRUE(arquivo.contains("|9900|0300|5|\r\n"));
    EXPECT_TRUE(arquivo.contains("|9900|0305|4|\r\n"));
    EXPECT_TRUE(arquivo.contains("|9900|0500|3|\r\n"));
    confereEstrutura(arquivo);
}

TEST_F(BlocosGHK, WithoutACostCentreLineThereIsNoZeroSixHundred)
{
    exec(QString::fromUtf8(Ciap));
    exec(QString::fromUtf8(CiapBloco0));
    exec("UPDATE kardo_fis.bem SET codigo_objeto_custo = NULL");
    const QByteArray arquivo = gera("017", QDate(2027, 1, 1), QDate(2027, 1, 31));
    EXPECT_EQ(linhasDe(arquivo, "0300").size(), 5);
    EXPECT_TRUE(linhasDe(arquivo, "0305").isEmpty());
    // Block H not requested: the inventory account is not listed.
    EXPECT_EQ(linhasDe(arquivo, "0500"),
              (QList<QByteArray>{"|0500|01032019|01|A|4|1.3.2.02|Maquinas e equipamentos de abate e desossa|",
                                 "|0500|04052020|01|A|4|1.3.2.91|Maquinas de abate|"}));
    EXPECT_TRUE(linhasDe(arquivo, "0600").isEmpty());
}

// -- Block H

TEST_F(BlocosGHK, NotRequestedOrWithoutStockBlockHIsItsOpeningAndClosing)
{
    EXPECT_EQ(bloco(gera("017"), 'H'), (QStringList{"|H001|1|", "|H990|2|"}));
    // Requested, but nothing in stock at the base date.
    const QByteArray arquivo = gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                    [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    EXPECT_EQ(bloco(arquivo, 'H'), (QStringList{"|H001|1|", "|H990|2|"}));
}

TEST_F(BlocosGHK, StockValuesGiveOneLinePerItemOwnershipAndParticipant)
{
    exec(QString::fromUtf8(Estoque));
    const QByteArray arquivo = gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                    [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    // Both equal warehouse rows of 9101 count (8 + 8); the customer's 3 keep their own line.
    EXPECT_EQ(bloco(arquivo, 'H'), (QStringList{
                                       "|H001|0|",
                                       "|H005|30112026|130,00|01|",
                                       "|H010|9101|KG|16,000|5,000000|80,00|0|||246|80,00|",
                                       "|H010|9101|KG|3,000|5,000000|15,00|1|3||246|15,00|",
                                       "|H010|9104|KG|2,000|15,000000|30,00|0|||246|30,00|",
                                       "|H010|M9002|KG|4,000|1,250000|5,00|0|||246|5,00|",
                                       "|H990|7|",
                                   }));
    // 014 alike: the customer's 3 are not the company's own stock.
    const QByteArray a14 = gera("014", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    EXPECT_EQ(bloco(a14, 'H').filter(QStringLiteral("|H010|9101|")),
              (QStringList{"|H010|9101|KG|16,000|5,000000|80,00|0|||246|80,00|",
                           "|H010|9101|KG|3,000|5,000000|15,00|1|3||246|15,00|"}));
}

// 014's H010 keeps an item's holdings at others apart: a supplier's stock held by the company and
// the company's stock held by a participant are a line each, with their indicator and participant.
TEST_F(BlocosGHK, LayoutFourteenKeepsAnItemsHoldingsAtOthersApart)
{
    exec(QString::fromUtf8(Estoque));
    exec("INSERT INTO kardo_mat.almoxarifado VALUES (95, 1, 'Câmara do fornecedor', 2, 4);"
         "INSERT INTO kardo_mat.estoque VALUES (95, 9002), (93, 9002);"
         "DELETE FROM kardo_mat.movimento_estoque WHERE codigo_material = 9002;"
         "DELETE FROM kardo_mat.estoque WHERE codigo_material = 9002 AND codigo_almoxarifado = 91;"
         "INSERT INTO kardo_mat.movimento_estoque (codigo_almoxarifado, codigo_material, data_movimento, quantidade, valor)"
         " VALUES (95, 9002, '2026-11-05', 6, 0), (93, 9002, '2026-11-06', 2, 0)");
    const QByteArray a = gera("014", QDate(2026, 11, 1), QDate(2026, 11, 30),
                              [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    EXPECT_EQ(bloco(a, 'H').filter(QStringLiteral("|H010|M9002|")),
              (QStringList{"|H010|M9002|KG|2,000|1,250000|2,50|1|3||246|2,50|",
                           "|H010|M9002|KG|6,000|1,250000|7,50|2|4||246|7,50|"}));
    confereFecho(a, 'H');
}

TEST_F(BlocosGHK, LayoutFifteenTakesTheCnpjGroupAndTheChosenAccount)
{
    exec(QString::fromUtf8(Estoque));
    exec("UPDATE kardo.config_kardo SET conta_inventario_efd = '1.1.4'");
    const QByteArray arquivo = gera("015", QDate(2026, 11, 1), QDate(2026, 11, 30), [](efd::GeracaoEFD& g) {
        efd::OpcoesInventario o = opcoes();
        o.contaContabil = QStringLiteral("1.1.4.01");
        efd::PreparaBlocoH(g, o);
    });
    const QStringList h = bloco(arquivo, 'H');
    // The group's stock, at the export company's costs (company 2's item has none there).
    ASSERT_EQ(h.size(), 7);
    EXPECT_EQ(h[1], "|H005|30112026|100,00|01|");
    EXPECT_EQ(h[4], "|H010|9104|KG|2,000|0,000000|0,00|0|||1.1.4.01|0,00|");
    EXPECT_EQ(h[2], "|H010|9101|KG|16,000|5,000000|80,00|0|||1.1.4.01|80,00|");
    // Without a chosen account the configured one.
    const QByteArray configurada = gera("015", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                        [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    EXPECT_EQ(bloco(configurada, 'H')[5], "|H010|M9002|KG|4,000|1,250000|5,00|0|||1.1.4|5,00|");
}

TEST_F(BlocosGHK, TheSavedInventoryIsWhatTheFileWritesWithItsEditedValues)
{
    exec(QString::fromUtf8(Estoque));
    {
        Query inventario(QStringLiteral("Data_Base"));
        efd::AbreInventario(inventario, *efd::PerfilEFD(QStringLiteral("017")), chave(), opcoes());
        efd::GravaInventario(chave(), &inventario);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"), "4");
    EXPECT_EQ(scalar("SELECT codigo_almoxarifado || '/' || id_entidade || '/' || ind_prop FROM kardo_fis.inventario_efd "
                     "WHERE id_entidade IS NOT NULL"),
              "93/3/1");
    // A grid edit: quantity × unit value, not rounded; the file writes it with two decimals.
    exec("UPDATE kardo_fis.inventario_efd SET valor_unitario = 1.333333, valor_item = 4 * 1.333333 "
         "WHERE codigo_material = 9002");
    const auto salvo = [this] {
        return bloco(gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30), [](efd::GeracaoEFD& g) {
            efd::OpcoesInventario o = opcoes();
            o.ultimoProcessamento = true;
            efd::PreparaBlocoH(g, o);
        }), 'H');
    };
    const QStringList h = salvo();
    ASSERT_EQ(h.size(), 7);
    EXPECT_EQ(h[1], "|H005|30112026|130,33|01|");
    EXPECT_EQ(h[5], "|H010|M9002|KG|4,000|1,333333|5,33|0|||246|5,33|");
    // A total with fewer than ten cents keeps their leading zero.
    exec("UPDATE kardo_fis.inventario_efd SET valor_item = 5.05 WHERE codigo_material = 9002");
    EXPECT_EQ(salvo().value(1).toStdString(), "|H005|30112026|130,05|01|");
}

// 013 saves each item's storage location, ownership and participant and writes them back in H010
// from the saved inventory; a product is valued at the export company's average cost, a material
// at its storage location's company's.
TEST_F(BlocosGHK, LayoutThirteenWritesTheSavedOwnershipAndParticipant)
{
    exec(QString::fromUtf8(Estoque));
    // A material in stock at company 2 only.
    exec("insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,"
         " codigo_familia, custo_mercado, codigo_ncm) values (9005, 'Filme de embalagem', 'M', 'UN', 2, 901, 9.99, '3923.21.90');"
         "insert into kardo_mat.estoque values (94, 9005);"
         "insert into kardo_mat.movimento_estoque (codigo_almoxarifado, codigo_material, data_movimento, quantidade, valor)"
         " values (94, 9005, '2026-11-05', 2, 30)");
    const efd::Perfil& perfil = *efd::PerfilEFD(QStringLiteral("013"));
    {
        Query inventario(QStringLiteral("Data_Base"));
        efd::AbreInventario(inventario, perfil, chave(), opcoes());
        efd::GravaInventario(chave(), &inventario);
    }
    EXPECT_EQ(scalar("SELECT codigo_almoxarifado || '/' || id_entidade || '/' || ind_prop FROM kardo_fis.inventario_efd "
                     "WHERE id_entidade IS NOT NULL"),
              "93/3/1");
    const QStringList h = bloco(gera("013", QDate(2026, 11, 1), QDate(2026, 11, 30), [](efd::GeracaoEFD& g) {
        efd::OpcoesInventario o = opcoes();
        o.ultimoProcessamento = true;
        efd::PreparaBlocoH(g, o);
    }), 'H');
    EXPECT_EQ(h, (QStringList{
                     "|H001|0|",
                     "|H005|30112026|130,00|01|",
                     "|H010|9101|KG|16,000|5,000000|80,00|0|||246|80,00|",
                     "|H010|9101|KG|3,000|5,000000|15,00|1|3||246|15,00|",
                     "|H010|9104|KG|2,000|0,000000|0,00|0|||246|0,00|",
                     "|H010|M9002|KG|4,000|1,250000|5,00|0|||246|5,00|",
                     "|H010|M9005|UN|2,000|15,000000|30,00|0|||246|30,00|",
                     "|H990|8|",
                 }));
}

TEST_F(BlocosGHK, SavingIsOneTransactionAndEmptyingRemovesEveryBaseDateOfThePeriod)
{
    exec(QString::fromUtf8(Estoque));
    {
        Query inventario(QStringLiteral("Data_Base"));
        efd::AbreInventario(inventario, *efd::PerfilEFD(QStringLiteral("017")), chave(), opcoes());
        efd::GravaInventario(chave(), &inventario);
    }
    // A row the table refuses (an unknown participant) after a good one: nothing changes.
    {
        Query ruim(QStringLiteral("Data_Base"));
        ruim.setSql(QStringLiteral(
            "SELECT * FROM (VALUES ('9101', 'Picanha', 'KG', 1.0, 2.0, 2.0, 0, NULL::integer, NULL::integer, 9101, 9001),\n"
            "                      ('9101', 'Picanha', 'KG', 1.0, 2.0, 2.0, 1, 999999, 93, 9101, 9001))\n"
            "  AS X (COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP, COD_PART, CODIGO_ALMOXARIFADO,\n"
            "        CODIGO_PRODUTO, CODIGO_MATERIAL)"));
        ruim.open();
        EXPECT_ANY_THROW(efd::GravaInventario(chave(), &ruim));
    }
    EXPECT_EQ(scalar("SELECT count(*) || '/' || sum(valor_item) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"),
              "4/130.00");
    // Another base date of the period and another period.
    exec("INSERT INTO kardo_fis.inventario_efd (codigo_empresa, data_inicial, data_final, data_base, codigo_material, "
         "quantidade) VALUES (1, '2026-11-01', '2026-11-30', '2026-11-15', 9002, 1), "
         "(1, '2026-10-01', '2026-10-31', '2026-10-31', 9002, 1)");
    efd::GravaInventario(chave(), nullptr);
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"), "1");
    EXPECT_EQ(scalar("SELECT to_char(data_base, 'DD/MM/YYYY') FROM kardo_fis.inventario_efd"), "31/10/2026");
}

// -- The inventory of the export window

class JanelaInventario : public BlocosGHK {
protected:
    void SetUp() override
    {
        BlocosGHK::SetUp();
        kardo::InicializaBiblioteca();
        efd::RegistraJanelasEFD();
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            mensagens << r.text;
            return respostas.isEmpty() ? unsigned(kardo::ui::Ok) : respostas.takeFirst();
        });
        exec(QString::fromUtf8(Estoque));
        kardo::arquivos::ParametrosExportacao p;
        p.codigoEmpresa = 1;
        p.idApuracao = 3;
        p.geraBloco1010 = 0;
        p.dataInicial = QDate(2026, 11, 1);
        p.dataFinal = QDate(2026, 11, 30);
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD.txt"));
        janela = kardo::arquivos::CriaJanelaExportacao(QStringLiteral("TF_ExportacaoEFD312"), p);
        w = static_cast<TF_ExportacaoEFD*>(janela->janela());
        w->show();
        w->CheckBox2->setChecked(true);
        w->CheckBox2Click();
        w->cxRadioGroup2ValorUnitario->setItemIndex(1);
    }
    void TearDown() override
    {
        janela.reset();
        for (const char* c : {"TF_ExportacaoEFD306", "TF_ExportacaoEFD308", "TF_ExportacaoEFD312"})
            kardo::arquivos::RegistraJanelaExportacao(c, {});
        kardo::ui::setMessageResponder({});
        if (kardo::DataModule_Library) kardo::LibExit();
        BlocosGHK::TearDown();
    }
    QString salvos() { return scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_empresa = 1"); }
    // A value typed into the grid's cell of the current row, as its editor hands it back.
    bool celula(const char* campo, const QVariant& valor)
    {
        kardo::ui::DataGrid& g = *w->cxGrid1;
        return g.viewModel()->setData(g.viewModel()->index(w->Q_InventarioEFD->recNo(), g.columnIndex(QLatin1String(campo))),
                                      valor, Qt::EditRole);
    }
    // The inclusion option chosen and the inventory button pressed, the confirmation answered.
    void processa(int opcao, unsigned resposta)
    {
        mensagens.clear();
        respostas = {resposta};
        w->cxRadioGroup3->setItemIndex(opcao);
        w->SpeedButton1->click();
    }

    std::unique_ptr<kardo::arquivos::JanelaExportacao> janela;
    TF_ExportacaoEFD* w = nullptr;
    QStringList mensagens;
    QList<unsigned> respostas;
};

TEST_F(JanelaInventario, TheInclusionOptionsBuildLoadAndEmptyTheSavedInventory)
{
    ASSERT_TRUE(w->chkRegistroH010->isChecked());
    // Declined: nothing is built.
    processa(0, kardo::ui::No);
    EXPECT_EQ(mensagens, QStringList{"A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito "
                                     "para esta Empresa e Período, com os Valores do Sistema. Deseja Continuar?"});
    EXPECT_EQ(salvos(), "0");
    processa(0, kardo::ui::Yes);
    EXPECT_EQ(salvos(), "4");
    EXPECT_TRUE(w->b_AdicionaProduto->isEnabled());
    // The last processing is kept as it is for its base date.
    exec("UPDATE kardo_fis.inventario_efd SET valor_item = 1.11 WHERE codigo_material = 9002");
    processa(1, kardo::ui::Yes);
    EXPECT_EQ(mensagens, QStringList{"A Opção de Inclusão escolhida irá trazer os dados do Último Processamento feito "
                                     "para esta Empresa e Período. Deseja Continuar?"});
    EXPECT_EQ(scalar("SELECT CAST(valor_item AS text) FROM kardo_fis.inventario_efd WHERE codigo_material = 9002"), "1.11");
    processa(2, kardo::ui::Yes);
    EXPECT_EQ(mensagens, QStringList{"A Opção de Inclusão escolhida irá APAGAR os dados do Último Processamento feito "
                                     "para esta Empresa e Período. Deseja Continuar?"});
    EXPECT_EQ(salvos(), "0");
    // Nothing saved for the base date: the last processing is rebuilt from the stock.
    processa(1, kardo::ui::Yes);
    EXPECT_EQ(salvos(), "4");
}

// The grid's popup: "Adiciona" (Insert), "Modifica" (Alt+Enter, never enabled) and "Exclui"
// (Ctrl+Delete).
TEST_F(JanelaInventario, TheGridsPopupNeverModifies)
{
    QStringList itens;
    for (const QAction* a : w->cxGrid1->actions())
        itens << a->text() + QLatin1Char('/') + a->shortcut().toString(QKeySequence::PortableText) + QLatin1Char('/')
                     + (a->isEnabled() ? QLatin1String("on") : QLatin1String("off"));
    EXPECT_EQ(itens, (QStringList{"Adiciona/Ins/on", "Modifica/Alt+Return/off", "Exclui/Ctrl+Del/on"}));
    processa(0, kardo::ui::Yes);
    EXPECT_FALSE(w->Modifica3->isEnabled());
}

// An edit the window turns off takes the menu's colour, one it turns on the window's: the account
// with block H, the base date while the inventory is being processed.
TEST_F(JanelaInventario, TheDateAndAccountEditsTakeTheColourOfTheirState)
{
    const QColor normal = QApplication::palette().color(QPalette::Base);
    const QColor menu = QApplication::palette().color(QPalette::Window);
    ASSERT_NE(normal, menu);
    const auto cor = [](const QWidget* campo) { return campo->palette().color(QPalette::Base); };
    EXPECT_EQ(cor(w->DBEdtConta), normal);
    w->CheckBox2->setChecked(false);
    w->CheckBox2Click();
    EXPECT_EQ(cor(w->DBEdtConta), menu);
    w->CheckBox2->setChecked(true);
    w->CheckBox2Click();
    EXPECT_EQ(cor(w->DBEdtConta), normal);
    w->chkRegistroH010->setChecked(true);
    w->chkRegistroH010Click();
    processa(0, kardo::ui::Yes);
    EXPECT_EQ(cor(w->cxdDataBase), menu);
    EXPECT_FALSE(w->cxdDataBase->isEnabled());
    w->chkRegistroH010->setChecked(false);
    w->chkRegistroH010Click();
    EXPECT_EQ(cor(w->cxdDataBase), normal);
    EXPECT_TRUE(w->cxdDataBase->isEnabled());
}

TEST_F(JanelaInventario, ThePriceTableFieldHoldsOnlyATableInForceAndValuesTheProducts)
{
    exec("INSERT INTO kardo_ven.tabela_preco VALUES (5, 12, 'Atacado', 0), (6, 13, 'Antiga', 1);"
         "INSERT INTO kardo_ven.item_tabela_preco VALUES (5, 9101, '2026-11-01', 7.5), (5, 9101, '2026-12-01', 9),"
         "(5, 9104, '2026-10-01', 20)");
    w->cxRadioGroup2ValorUnitario->setItemIndex(2);
    w->cxRadioGroup2ValorUnitarioClick();
    EXPECT_TRUE(w->Ed_TabelaPreco->isVisible());
    for (const char* recusado : {"13", "99", "doze"}) {
        mensagens.clear();
        w->Ed_TabelaPreco->setText(QLatin1String(recusado));
        EXPECT_ANY_THROW(w->Ed_TabelaPrecoExit());
        EXPECT_EQ(mensagens, QStringList{"Tabela de Preço não cadastrada ou está cancelada!"}) << recusado;
        EXPECT_TRUE(w->Ed_TabelaPreco->text().isEmpty());
        EXPECT_EQ(w->nSeq_TabelaPreco, 0);
    }
    w->Ed_TabelaPreco->setText(QStringLiteral("12"));
    w->Ed_TabelaPrecoExit();
    EXPECT_EQ(w->L_DescricaoTabela->text(), "Atacado");
    EXPECT_EQ(w->nSeq_TabelaPreco, 5);
    // The products at the table's price of the base date; the material at its own cost.
    const efd::OpcoesInventario o = w->opcoesInventario();
    const QStringList h = bloco(gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                     [&o](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, o); }),
                                'H');
    EXPECT_EQ(h, (QStringList{"|H001|0|", "|H005|30112026|187,50|01|",
                              "|H010|9101|KG|16,000|7,500000|120,00|0|||246|120,00|",
                              "|H010|9101|KG|3,000|7,500000|22,50|1|3||246|22,50|",
                              "|H010|9104|KG|2,000|20,000000|40,00|0|||246|40,00|",
                              "|H010|M9002|KG|4,000|1,250000|5,00|0|||246|5,00|", "|H990|7|"}));
    // An emptied field or "0" lets the held table go as a refused one does.
    for (const char* nenhuma : {"", "0", " "}) {
        w->Ed_TabelaPreco->setText(QStringLiteral("12"));
        w->Ed_TabelaPrecoExit();
        ASSERT_EQ(w->nSeq_TabelaPreco, 5);
        w->Ed_TabelaPreco->setText(QLatin1String(nenhuma));
        w->Ed_TabelaPrecoExit();
        EXPECT_EQ(w->nSeq_TabelaPreco, 0) << '"' << nenhuma << '"';
        EXPECT_EQ(w->Ed_TabelaPreco->text(), "0");
        EXPECT_EQ(w->L_DescricaoTabela->text(), "<Nenhuma>");
    }
    // Another option hides the table and lets it go.
    w->Ed_TabelaPreco->setText(QStringLiteral("12"));
    w->Ed_TabelaPrecoExit();
    w->cxRadioGroup2ValorUnitario->setItemIndex(0);
    w->cxRadioGroup2ValorUnitarioClick();
    EXPECT_FALSE(w->Ed_TabelaPreco->isVisible());
    EXPECT_EQ(w->nSeq_TabelaPreco, 0);
}

// The saved rows as the grid shows them, and the items added, edited and removed through it;
// each change is in the table at once and the file writes it.
TEST_F(JanelaInventario, TheGridAddsEditsAndRemovesSavedItemsAndTheFileWritesThem)
{
    processa(0, kardo::ui::Yes);
    Query& q = *w->Q_InventarioEFD;
    kardo::ui::DataGrid& g = *w->cxGrid1;
    ASSERT_EQ(q.recordCount(), 4);
    EXPECT_FALSE(g.readOnly());
    QStringList titulos;
    for (int c = 0; c < g.columnCount(); ++c) titulos << g.column(c).caption;
    EXPECT_EQ(titulos, (QStringList{"Código", "Descrição Item", "Unid", "Tipo Estoque", "Entidade Terceiro", "Qtde",
                                    "Valor", "Total Item"}));
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName("COD_ITEM").asString() + "/" + q.fieldByName("TIPO").asString() + "/"
                      + q.fieldByName("NOME_ENTIDADE_TERCEIRO").asString();
    EXPECT_EQ(linhas, (QStringList{"9101/Próprio/", "9101/Próprio Posse de Terceiro/" + scalar("SELECT nome FROM kardo_ven.entidade WHERE id_entidade = 3"),
                                   "9104/Próprio/", "M9002/Próprio/"}));
    EXPECT_EQ(g.footerText(g.columnIndex("COD_ITEM")), "4");
    EXPECT_EQ(g.footerText(g.columnIndex("VL_ITEM")), "130,00");

    // A typed code that matches no item empties description and unit, without a message.
    mensagens.clear();
    w->b_AdicionaProduto->click();
    ASSERT_EQ(q.state(), Query::State::Insert);
    EXPECT_TRUE(celula("COD_ITEM", "XYZ"));
    EXPECT_TRUE(q.fieldByName("DESCRICAO").isNull());
    EXPECT_TRUE(q.fieldByName("UNID").isNull());
    // A material's code, typed in lower case; the total is the exact product.
    EXPECT_TRUE(celula("COD_ITEM", "m9003"));
    EXPECT_EQ(q.fieldByName("COD_ITEM").asString(), "M9003");
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Detergente");
    EXPECT_EQ(q.fieldByName("UNID").asString(), "UN");
    EXPECT_TRUE(celula("QTD", "3"));
    EXPECT_TRUE(celula("VL_UNIT", "1,333333"));
    EXPECT_DOUBLE_EQ(q.fieldByName("VL_ITEM").asFloat(), 3 * 1.333333);
    q.post();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT concat_ws('/', codigo_produto, codigo_material, descricao, unidade, quantidade, valor_unitario, "
                     "valor_item, ind_prop, to_char(data_base, 'DD/MM/YYYY')) FROM kardo_fis.inventario_efd "
                     "WHERE codigo_material = 9003"),
              "9003/Detergente/UN/3.000/1.333333/4.00/0/30/11/2026");

    // The item search of the code cell fills code, description and unit of an edited row.
    for (q.first(); !q.eof() && q.fieldByName("COD_ITEM").asString() != "9104";) q.next();
    QStringList oferecidos;
    QTimer::singleShot(0, [&] {
        Query* p = kardo::F_PesquisaGlobal5->Query();
        ASSERT_NE(p, nullptr);
        for (p->first(); !p->eof(); p->next()) oferecidos << p->field(0).asString();
        for (p->first(); !p->eof() && p->field(0).asString() != "9101";) p->next();
        kardo::F_PesquisaGlobal5->B_OK->click();
        if (kardo::F_PesquisaGlobal5->isVisible()) kardo::F_PesquisaGlobal5->close();
    });
    g.clickEditButton(g.columnIndex("COD_ITEM"));
    EXPECT_TRUE(oferecidos.contains("M9003") && oferecidos.contains("9104") && !oferecidos.contains("M9001"))
        << oferecidos.join(' ').toStdString();
    ASSERT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Picanha bovina resfriada");
    EXPECT_TRUE(celula("QTD", "2,5"));
    q.post();
    EXPECT_EQ(scalar("SELECT count(*) FROM kardo_fis.inventario_efd WHERE codigo_produto = 9101 AND quantidade = 2.5 "
                     "AND valor_item = 37.5"),
              "1");

    // Removing asks first; No keeps the row.
    for (q.first(); !q.eof() && q.fieldByName("COD_ITEM").asString() != "M9002";) q.next();
    mensagens.clear();
    respostas = {kardo::ui::No};
    w->b_ExcluiProduto->click();
    EXPECT_EQ(mensagens, QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(salvos(), "5");
    respostas = {kardo::ui::Yes};
    w->b_ExcluiProduto->click();
    EXPECT_EQ(salvos(), "4");

    // A row without an item's code is refused, and nothing is saved.
    w->b_AdicionaProduto->click();
    EXPECT_TRUE(celula("COD_ITEM", "XYZ"));
    EXPECT_ANY_THROW(q.post());
    q.cancel();
    EXPECT_EQ(salvos(), "4");

    // Option 1 reads the saved inventory into the file.
    w->cxRadioGroup3->setItemIndex(1);
    const efd::OpcoesInventario o = w->opcoesInventario();
    ASSERT_TRUE(o.ultimoProcessamento);
    const QStringList h = bloco(gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                     [&o](efd::GeracaoEFD& r) { efd::PreparaBlocoH(r, o); }),
                                'H');
    // The edited row keeps its unit value (15,00) and joins the other row of 9101.
    EXPECT_EQ(h.join('\n').toStdString(), QStringList({"|H001|0|", "|H005|30112026|136,50|01|",
                                                       "|H010|9101|KG|18,500|15,000000|117,50|0|||246|117,50|",
                                                       "|H010|9101|KG|3,000|5,000000|15,00|1|3||246|15,00|",
                                                       "|H010|M9003|UN|3,000|1,333333|4,00|0|||246|4,00|", "|H990|6|"})
                                              .join('\n')
                                              .toStdString());
}

// A negative quantity or unit value is refused at its cell: the row keeps its values and its
// total, and zero is taken.
TEST_F(JanelaInventario, TheGridRefusesANegativeQuantityOrUnitValue)
{
    processa(0, kardo::ui::Yes);
    Query& q = *w->Q_InventarioEFD;
    for (q.first(); !q.eof() && q.fieldByName("COD_ITEM").asString() != "M9002";) q.next();
    ASSERT_FALSE(q.eof());
    const struct {
        const char* campo;
        const char* valor;
        QString mensagem;
    } casos[] = {
        {"QTD", "-1", QStringLiteral("A quantidade não pode ser negativa!")},
        {"VL_UNIT", "-0,000001", QStringLiteral("O valor unitário não pode ser negativo!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        mensagens.clear();
        EXPECT_FALSE(celula(c.campo, QLatin1String(c.valor)));
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(q.fieldByName("QTD").asString() + "/" + q.fieldByName("VL_UNIT").asString() + "/"
                      + q.fieldByName("VL_ITEM").asString(),
                  "4/1,25/5");
    }
    mensagens.clear();
    EXPECT_TRUE(celula("VL_UNIT", "0"));
    q.post();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT valor_unitario || '/' || valor_item FROM kardo_fis.inventario_efd WHERE codigo_material = 9002"),
              "0.000000/0.00");
}

// -- Block K

TEST_F(BlocosGHK, WithoutBlockKOrWithoutBalancesK001SaysNoData)
{
    exec(QString::fromUtf8(Estoque));
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 0 WHERE id_apuracao_icms = 3");
    EXPECT_EQ(bloco(gera("017"), 'K'), (QStringList{"|K001|1|", "|K990|2|"}));
    // Block K asked for, but no balance above 0 at the end of 09/2026.
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1 WHERE id_apuracao_icms = 3");
    EXPECT_EQ(bloco(gera("017", QDate(2026, 9, 1), QDate(2026, 9, 30)), 'K'), (QStringList{"|K001|1|", "|K990|2|"}));
}

struct CasoK {
    const char* versao;
    int completo;
    QStringList linhas;
};

class BlocoKPorLeiaute : public BlocosGHK, public ::testing::WithParamInterface<CasoK> {};

TEST_P(BlocoKPorLeiaute, WritesTheBalancesAtThePeriodEnd)
{
    exec(QString::fromUtf8(Estoque));
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = %1 "
                        "WHERE id_apuracao_icms = 3")
             .arg(GetParam().completo));
    EXPECT_EQ(bloco(gera(GetParam().versao), 'K'), GetParam().linhas);
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, BlocoKPorLeiaute,
    ::testing::Values(
        // Only K010, K100 and K200 when the layout is not the complete one.
        CasoK{"017", 2, {"|K001|0|", "|K010|0|", "|K100|01112026|30112026|", "|K200|30112026|9101|16,000|0||",
                         "|K200|30112026|9101|3,000|1|3|", "|K200|30112026|9104|2,000|0||",
                         "|K200|30112026|M9002|4,000|0||", "|K990|8|"}},
        CasoK{"017", 0, {"|K001|0|", "|K010|1|", "|K100|01112026|30112026|", "|K200|30112026|9101|16,000|0||",
                         "|K200|30112026|9101|3,000|1|3|", "|K200|30112026|9104|2,000|0||",
                         "|K200|30112026|M9002|4,000|0||", "|K990|8|"}},
        // No K010 before 017; every layout takes the CNPJ group.
        CasoK{"016", 1, {"|K001|0|", "|K100|01112026|30112026|", "|K200|30112026|9101|16,000|0||",
                         "|K200|30112026|9101|3,000|1|3|", "|K200|30112026|9104|2,000|0||",
                         "|K200|30112026|M9002|4,000|0||", "|K990|7|"}},
        CasoK{"015", 2, {"|K001|0|", "|K100|01112026|30112026|", "|K200|30112026|9101|16,000|0||",
                         "|K200|30112026|9101|3,000|1|3|", "|K200|30112026|9104|2,000|0||",
                         "|K200|30112026|M9002|4,000|0||", "|K990|7|"}},
        // 014 alike: a line per item, indicator and participant.
        CasoK{"014", 2, {"|K001|0|", "|K100|01112026|30112026|", "|K200|30112026|9101|16,000|0||",
                         "|K200|30112026|9101|3,000|1|3|", "|K200|30112026|9104|2,000|0||",
                         "|K200|30112026|M9002|4,000|0||", "|K990|7|"}}),
    [](const auto& info) { return std::string("V") + info.param.versao + "_" + std::to_string(info.param.completo); });

}  // namespace

namespace {

// Deboning of company 1 in 11/2026: order 701, programmed in October and closed on 10/11, made
// 50 kg of chuck from 60 kg of forequarter and 40 kg of hindquarter and took 2.5 kg of salt;
// order 702 is still open.
const char* const Producao = R"(
insert into kardo_ven.grupo_produto values (91, 'Cortes desossados'), (92, 'Quartos bovinos');
insert into kardo_pcp.grupo_materia_prima values (91, 92);
update kardo_mat.familia_material set ordem_custo = 3 where codigo_familia = 901;
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia, codigo_ncm) values
  (9005, 'Acém', 'P', 'KG', 5, 901, '0201.30.00'), (9006, 'Dianteiro bovino', 'P', 'KG', 2, 901, '0201.10.00'),
  (9007, 'Traseiro bovino', 'P', 'KG', 2, 901, '0201.10.00');
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida, codigo_grupo) values
  (9105, 9005, 'Acém em peça', 'KG', 91), (9106, 9006, 'Dianteiro', 'KG', 92), (9107, 9007, 'Traseiro', 'KG', 92);
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao) values (95, 1, 'Desossa');
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_fechamento, operacao, origem,
                                  codigo_produto) values
  (701, 95, '2026-10-28', '2026-11-10 17:00', 'P', 'M', 9105), (702, 95, '2026-11-25', null, 'P', 'M', 9105);
insert into kardo_pcp.lote_entrada (id_tabela_pcp, codigo_produto, especie_movimento, data_producao, peso) values
  (701, 9105, 'PRD', '2026-11-10', 50), (702, 9105, 'PRD', '2026-11-26', 10);
insert into kardo_pec.pesagem_desossa (id_tabela_pcp, id_linha_producao, codigo_produto, data_pesagem, peso) values
  (701, 95, 9106, '2026-11-08 10:00', 60), (701, 95, 9107, '2026-11-09', 40);
insert into kardo_mat.requisicao (id_requisicao, id_tabela_pcp, codigo_almoxarifado, data_requisicao) values
  (801, 701, 91, '2026-11-05');
insert into kardo_mat.item_requisicao values (801, 9002, 2.5);
insert into kardo_pcp.ficha_tecnica_item_sub values (9105, '9106', '9107');
)";

struct CasoProducao {
    const char* versao;
    int tipoDoc;
    QStringList linhas;
};

class ProducaoK : public BlocosGHK, public ::testing::WithParamInterface<CasoProducao> {};

TEST_P(ProducaoK, EachOrderDocumentWritesItsConsumption)
{
    exec(QString::fromUtf8(Estoque));
    exec(QString::fromUtf8(Producao));
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = %1 "
                        "WHERE id_apuracao_icms = 3")
             .arg(GetParam().tipoDoc));
    const QByteArray arquivo = gera(GetParam().versao);
    EXPECT_EQ(bloco(arquivo, 'K').filter(QRegularExpression(QStringLiteral("^\\|K23"))), GetParam().linhas);
    confereFecho(arquivo, 'K');
}

// Every item, unit and participant blocks G, H and K write is declared in block 0.
TEST_F(BlocosGHK, BlockZeroDeclaresTheCodesOfBlocksGHAndK)
{
    exec(QString::fromUtf8(Estoque));
    exec(QString::fromUtf8(Producao));
    exec(QString::fromUtf8(Ciap));
    exec("UPDATE kardo_fis.bem SET data_aquisicao = data_aquisicao - interval '2 months'");
    exec("UPDATE kardo_fis.conta_corrente_ciap SET data_referencia = data_referencia - interval '2 months'");
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 1 "
         "WHERE id_apuracao_icms = 3");
    const QByteArray arquivo = gera("017", QDate(2026, 11, 1), QDate(2026, 11, 30),
                                    [](efd::GeracaoEFD& g) { efd::PreparaBlocoH(g, opcoes()); });
    const auto campos = [&](const char* registro, int campo) {
        QSet<QString> r;
        for (const QString& l : bloco(arquivo, registro[0]))
            if (l.startsWith(QLatin1Char('|') + QLatin1String(registro) + QLatin1Char('|'))) {
                const QString v = l.split(QLatin1Char('|')).value(campo);
                if (!v.isEmpty()) r << v;
            }
        return r;
    };
    const QSet<QString> itens = campos("0200", 2), unidades = campos("0190", 2), participantes = campos("0150", 2);
    QSet<QString> usados = campos("G140", 3) + campos("H010", 2) + campos("K200", 3) + campos("K230", 5) + campos("K235", 3);
    EXPECT_TRUE(usados.contains("M9002") && usados.contains("9106") && usados.contains("1007"));
    for (const QString& c : usados) EXPECT_TRUE(itens.contains(c)) << c.toStdString();
    for (const QString& u : campos("H010", 3) + campos("G140", 5)) EXPECT_TRUE(unidades.contains(u)) << u.toStdString();
    for (const QString& p : campos("H010", 8) + campos("K200", 6) + campos("G130", 3))
        EXPECT_TRUE(participantes.contains(p)) << p.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, ProducaoK,
    ::testing::Values(
        // Per start day: the order started before the period starts with it; the open one has no end.
        CasoProducao{"017", 1, {"|K230|01112026|10112026|3-20261101|9105|50,000|", "|K235|08112026|9106|30,000||",
                                "|K235|09112026|9107|20,000||", "|K235|05112026|M9002|2,500||",
                                "|K230|25112026||3-20261125|9105|10,000|"}},
        // Per month: one document for both orders, the inputs shared out over 60 kg.
        CasoProducao{"017", 0, {"|K230|01112026|10112026|3-202611|9105|60,000|", "|K235|08112026|9106|36,000||",
                                "|K235|09112026|9107|24,000||", "|K235|05112026|M9002|2,500||"}},
        // 016 names the technical sheet's substitute.
        CasoProducao{"016", 2, {"|K230|01112026|10112026|3-701|9105|50,000|", "|K235|08112026|9106|30,000|9107|",
                                "|K235|09112026|9107|20,000||", "|K235|05112026|M9002|2,500||",
                                "|K230|25112026||3-702|9105|10,000|"}}),
    [](const auto& info) { return std::string("V") + info.param.versao + "_" + std::to_string(info.param.tipoDoc); });

}  // namespace
