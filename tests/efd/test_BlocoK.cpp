// Block K's production registers: exact lines from a small slaughter and deboning fixture over
// the demo (11/2026, the open assessment 3), run as the clerk.
#include "efd_teste.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Lines compare as one text, so a failure shows them.
std::string texto(const QStringList& linhas) { return linhas.join(QLatin1Char('\n')).toStdString(); }

// Company 1 in 11/2026. Two bovines slaughtered on 03/11 (the first order of the day takes the
// carcasses; the offal order made 16 kg of liver), quartered on 04/11 into 240 kg of
// forequarter, deboned on 05/11 into chuck (150 kg of forequarter in, 10 kg of chuck weighed back
// as a leftover, a leftover rib lot of October left out), sausage entered through the product
// account on 06/11 and by an order still open on 20/11, five kinds of internal transformation,
// outsourced processing (alone on 12/11, joint on 13/11), a reprocessing and a joint production.
// Company 3 (another CNPJ) quarters a carcass and transforms a product: neither is company 1's.
const char* const Abate = R"(
insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario, ordem_custo) values
  (921, 'Carnes', 1, 4), (922, 'Miúdos', 1, 5);
insert into kardo_ven.grupo_produto (codigo_grupo, descricao, codigo_familia) values
  (921, 'Carcaças', 921), (922, 'Miúdos', 922), (923, 'Cortes', null), (924, 'Quartos', null);
insert into kardo_pcp.grupo_materia_prima values (923, 924);
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia, codigo_ncm) values
  (9201, 'Bovino em carcaça', 'P', 'KG', 2, 921, '0201.10.00'), (9202, 'Fígado bovino', 'P', 'KG', 6, 922, '0206.29.90'),
  (9203, 'Acém', 'P', 'KG', 5, 921, '0201.30.00'), (9204, 'Dianteiro bovino', 'P', 'KG', 4, 921, '0201.10.00'),
  (9205, 'Linguiça toscana', 'P', 'KG', 5, 921, '1601.00.00'), (9206, 'Sal grosso', 'M', 'KG', 2, null, '2501.00.19'),
  (9207, 'Costela bovina', 'P', 'KG', 5, 921, '0201.10.00'), (9208, 'Sal refinado', 'M', 'KG', 2, null, '2501.00.19');
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida, codigo_grupo,
                               movimentacao_producao) values
  (9301, 9201, 'Bovino em carcaça', 'KG', 921, null), (9302, 9202, 'Fígado bovino', 'KG', 922, null),
  (9303, 9203, 'Acém em peça', 'KG', 923, null), (9304, 9204, 'Dianteiro', 'KG', 924, null),
  (9305, 9205, 'Linguiça toscana', 'KG', 923, 'M'), (9307, 9207, 'Costela', 'KG', 924, null);
insert into kardo_mat.almoxarifado values (921, 1, 'Almoxarifado da produção', 0, null);
insert into kardo_mat.estoque values (921, 9206);
insert into kardo_mat.movimento_estoque (codigo_almoxarifado, codigo_material, data_movimento, quantidade) values
  (921, 9206, '2026-11-02', 10);
insert into kardo_pcp.parametro_lote values (921, 'Abate', 'M', 1, 0), (922, 'Sobra de produção', 'P', 1, 1);
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, codigo_grupo) values
  (921, 1, 'Abate', null, 922), (922, 1, 'Desossa', null, 923), (923, 1, 'Beneficiamento', 'B', null),
  (931, 3, 'Desossa Pantanal', null, null);
insert into kardo_pec.especie values (921, 'Bovino', 9301);
insert into kardo_pec.lote_abate values (921, 921, 921, '2026-11-03 07:00', '2026-11-03 18:00', 'MCOSTA');
insert into kardo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2) values
  (921, 921, 120, 118), (922, 921, 125, 121);
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_fechamento, operacao, origem,
                                  codigo_produto, producao_conjunta, quantidade_produzida) values
  (921, 921, '2026-11-03 08:00', '2026-11-03 18:00', 'P', 'M', 9301, 0, null),
  (922, 921, '2026-11-03 09:00', '2026-11-03 18:00', 'P', 'M', 9302, 0, null),
  (923, 922, '2026-11-04 07:00', '2026-11-04 17:00', 'P', 'M', 9304, 0, null),
  (924, 922, '2026-11-05 07:00', '2026-11-05 17:00', 'P', 'M', 9303, 0, null),
  (925, 922, '2026-11-06 07:00', '2026-11-06 17:00', 'P', 'M', 9305, 0, null),
  (926, 922, '2026-11-09 07:00', '2026-11-09 17:00', 'C', 'M', 9304, 0, null),
  (927, 923, '2026-11-10 07:00', '2026-11-12 10:00', 'P', 'B', 9305, 0, 50),
  (928, 923, '2026-11-11 07:00', '2026-11-13 10:00', 'P', 'B', 9303, 1, 30),
  (929, 923, '2026-11-11 07:00', '2026-11-13 11:00', 'P', 'B', 9307, 1, 20),
  (930, 922, '2026-11-14 07:00', '2026-11-14 17:00', 'R', 'M', 9303, 0, null),
  (931, 922, '2026-11-16 07:00', '2026-11-16 17:00', 'P', 'M', 9303, 1, null),
  (932, 922, '2026-11-20 07:00', null, 'P', 'M', 9305, 0, null),
  (933, 931, '2026-11-04 07:00', '2026-11-04 17:00', 'P', 'M', 9304, 0, null),
  (934, 922, '2026-10-20 07:00', '2026-10-20 17:00', 'P', 'M', 9307, 0, null);
insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, data_producao,
                                    peso, id_parametro_lote) values
  (921, 922, 9302, 'PRD', '2026-11-03', 16, 921),
  (922, 923, 9304, 'PRD', '2026-11-04', 240, null),
  (923, 924, 9303, 'PRD', '2026-11-05', 100, null),
  (924, 924, 9303, 'PRD', '2026-11-05', 10, 922),
  (925, 925, 9305, 'PRD', '2026-11-06', 999, null),
  (926, 926, 9307, 'PRD', '2026-11-09', 12, null),
  (927, 934, 9305, 'TRF', '2026-11-10', 8, null),
  (928, 930, 9303, 'REP', '2026-11-14', 25, null),
  (929, 931, 9303, 'PRD', '2026-11-16', 60, null),
  (930, 931, 9307, 'PRD', '2026-11-16', 35, null),
  (931, 933, 9304, 'PRD', '2026-11-04', 77, null),
  (932, 934, 9307, 'PRD', '2026-10-20', 30, 922);
insert into kardo_pcp.quarteio (id_carcaca_pesagem, id_lote_entrada) values (921, 922), (922, 922), (922, 931);
insert into kardo_pec.pesagem_desossa (id_tabela_pcp, id_linha_producao, codigo_produto, data_pesagem, peso,
                                       id_lote_entrada) values
  (924, 922, 9304, '2026-11-05 08:00', 150, null), (924, 922, 9303, '2026-11-05 15:00', 10, 924),
  (924, 922, 9307, '2026-11-05 09:00', 30, 932),
  (930, 922, 9303, '2026-11-14 08:00', 27, null), (930, 922, 9304, '2026-11-14 09:00', 5, null),
  (931, 922, 9304, '2026-11-16 08:00', 110, null);
insert into kardo_mat.requisicao (id_requisicao, id_tabela_pcp, codigo_almoxarifado, data_requisicao) values
  (921, 924, 921, '2026-11-05'), (922, 925, 921, '2026-11-06'), (923, 930, 921, '2026-11-14'),
  (924, 931, 921, '2026-11-16'), (925, 932, 921, '2026-11-25');
insert into kardo_mat.item_requisicao values (921, 9206, 2.5), (922, 9206, 1.5), (923, 9206, 0.5), (924, 9206, 1.25),
  (925, 9206, 0.75);
insert into kardo_ven.conta_corrente_produto (codigo_empresa, codigo_produto, data_saldo, quantidade, quantidade2,
                                              id_tabela_pcp, id_item_pedido) values
  (1, 9305, '2026-11-06 16:00', 40, 8, 925, null), (1, 9305, '2026-11-20 16:00', 10, 2, 932, null);
insert into kardo_mat.conta_corrente_estoque (codigo_almoxarifado, codigo_material, data_saldo, tipo, quantidade,
                                              id_ajuste, id_lote_abate) values
  (921, 9206, '2026-11-07', 'S', 3, 1, 921), (921, 9208, '2026-11-07', 'E', 3, 1, 921);
insert into kardo_ven.item_pedido values (921, 1, 9307);
insert into kardo_ven.item_pedido_lote values (921, 923);
insert into kardo_ven.conta_corrente_produto (codigo_empresa, codigo_produto, data_saldo, quantidade, id_item_pedido)
  values (1, 9307, '2026-11-08', 100, 921);
insert into kardo_mat.item_entrada_composto values (112, 9307, 5);
insert into kardo_pcp.transformacao_produto (id_linha_producao, codigo_produto_origem, codigo_produto_destino,
                                             id_lote_entrada, data_fechamento) values
  (922, 9303, 9305, 927, '2026-11-10 12:00'), (922, 9305, 9305, 927, '2026-11-10 12:00'),
  (931, 9303, 9305, 927, '2026-11-10 12:00'), (922, 9303, 9307, 927, null);
insert into kardo_pcp.tabela_pcp_ret_beneficiamento values (927, 111, 'A'), (928, 112, 'A');
insert into kardo_pcp.ficha_tecnica_item_sub values (9305, 'M101', 'M9208');
)";

class BlocoK : public kardo::test::GeracaoBlocos {
protected:
    void SetUp() override
    {
        GeracaoBlocos::SetUp();
        exec(QString::fromUtf8(Abate));
    }
    // The file of assessment 3 with block K complete, production grouped by tipoDoc.
    QByteArray arquivo(const char* versao, int tipoDoc = 1)
    {
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0, "
                            "tipo_doc_bloco_k = %1 WHERE id_apuracao_icms = 3")
                 .arg(tipoDoc));
        return gera(versao, 1, 3, QDate(2026, 11, 1), QDate(2026, 11, 30));
    }
};

// Every production register of 017, in file order, from each of their sources.
TEST_F(BlocoK, TheCompleteLayoutWritesEveryProductionRegister)
{
    const QByteArray a = arquivo("017");
    confereEstrutura(a);
    EXPECT_EQ(texto(linhas(a, QStringLiteral("K"))),
              texto(QStringList{
                  "|K001|0|", "|K010|1|", "|K100|01112026|30112026|", "|K200|30112026|M9206|10,000|0||",
                  // The five kinds of transformation; a product into itself and company 3's are left out.
                  "|K220|04112026|1007|9307|5,000|5,000|", "|K220|07112026|M9206|M9208|3,000|3,000|",
                  "|K220|08112026|9303|9307|100,000|100,000|", "|K220|09112026|9304|9307|12,000|12,000|",
                  "|K220|10112026|9303|9305|8,000|8,000|",
                  // The carcasses go to the first order of the day and take the group's cost order.
                  "|K230|03112026|03112026|4-20261103|9301|484,000|",
                  // Quarters: company 3's lot of the same carcass does not count.
                  "|K230|04112026|04112026|4-20261104|9304|240,000|", "|K235|04112026|9301|240,000||",
                  // 110 kg made less the 10 kg weighed back; the leftover rib is no input.
                  "|K230|05112026|05112026|4-20261105|9303|100,000|", "|K235|05112026|9304|100,000||",
                  "|K235|05112026|M9206|2,500||",
                  // Sausage through the product account, not its lot.
                  "|K230|06112026|06112026|4-20261106|9305|40,000|", "|K235|06112026|M9206|1,500||",
                  // Still open: no end date, its consumption runs to the period end.
                  "|K230|20112026||4-20261120|9305|10,000|", "|K235|25112026|M9206|0,750||",
                  // Offal (its own family's cost order): 2 heads x 16 kg / 500 kg the slaughter group produced.
                  "|K230|03112026|03112026|5-20261103|9302|16,000|", "|K235|03112026|9301|0,064||",
                  "|K250|12112026|9305|50,000|", "|K255|12112026|M101|11360,000|M9208|",
                  "|K260|930|9303|14112026|27,000|14112026|25,000|", "|K265|9304|25,000|0|", "|K265|M9206|0,500|0|",
                  "|K290|16112026|16112026|4-20261116|", "|K291|9303|60|", "|K291|9307|35|", "|K292|9304|110,000|",
                  "|K292|M9206|1,250|",
                  // Two products closed jointly on one day: two K300, each with the day's lines.
                  "|K300|13112026|", "|K301|9303|30,000|", "|K301|9307|20,000|", "|K302|M108|192,000|",
                  "|K300|13112026|", "|K301|9303|30,000|", "|K301|9307|20,000|", "|K302|M108|192,000|",
                  "|K990|40|",
              }));
}

struct CasoLeiaute {
    const char* versao;
    int tipoDoc;
    const char* registros;  // the prefix of the lines compared
    QStringList linhas;
};

class ProducaoPorLeiaute : public BlocoK, public ::testing::WithParamInterface<CasoLeiaute> {};

TEST_P(ProducaoPorLeiaute, WritesTheLayoutsOwnLines)
{
    const QByteArray a = arquivo(GetParam().versao, GetParam().tipoDoc);
    confereEstrutura(a);
    QStringList r = linhas(a, QStringLiteral("K"))
                        .filter(QRegularExpression(QStringLiteral("^\\|(") + QLatin1String(GetParam().registros) + ")\\|"));
    EXPECT_EQ(texto(r), texto(GetParam().linhas));
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, ProducaoPorLeiaute,
    ::testing::Values(
        // 015: the composed entry by the invoice's issue date, K230 as plain numbers, no K260.
        CasoLeiaute{"015", 1, "K220|K230|K26.",
                    {"|K220|03112026|1007|9307|5,000|5,000|", "|K220|07112026|M9206|M9208|3,000|3,000|",
                     "|K220|08112026|9303|9307|100,000|100,000|", "|K220|09112026|9304|9307|12,000|12,000|",
                     "|K220|10112026|9303|9305|8,000|8,000|", "|K230|03112026|03112026|4-20261103|9301|484|",
                     "|K230|04112026|04112026|4-20261104|9304|240|", "|K230|05112026|05112026|4-20261105|9303|100|",
                     "|K230|06112026|06112026|4-20261106|9305|40|", "|K230|20112026||4-20261120|9305|10|",
                     "|K230|03112026|03112026|5-20261103|9302|16|"}},
        // 013: 015's transformations, the closed product transformation among them, and neither
        // K260 nor the joint production.
        CasoLeiaute{"013", 1, "K220|K26.|K29.|K30.",
                    {"|K220|03112026|1007|9307|5,000|5,000|", "|K220|07112026|M9206|M9208|3,000|3,000|",
                     "|K220|08112026|9303|9307|100,000|100,000|", "|K220|09112026|9304|9307|12,000|12,000|",
                     "|K220|10112026|9303|9305|8,000|8,000|"}},
        // 012: 013's without the product transformation; 011 the same with one quantity, the origin's.
        CasoLeiaute{"012", 1, "K220",
                    {"|K220|03112026|1007|9307|5,000|5,000|", "|K220|07112026|M9206|M9208|3,000|3,000|",
                     "|K220|08112026|9303|9307|100,000|100,000|", "|K220|09112026|9304|9307|12,000|12,000|"}},
        CasoLeiaute{"011", 1, "K220",
                    {"|K220|03112026|1007|9307|5,000|", "|K220|07112026|M9206|M9208|3,000|",
                     "|K220|08112026|9303|9307|100,000|", "|K220|09112026|9304|9307|12,000|"}},
        // Per month: one document per product and cost order, from its first start to its last end;
        // the consumption binds that range.
        CasoLeiaute{"017", 0, "K230|K235",
                    {"|K230|03112026|03112026|4-202611|9301|484,000|", "|K230|04112026|04112026|4-202611|9304|240,000|",
                     "|K235|04112026|9301|240,000||", "|K230|05112026|05112026|4-202611|9303|100,000|",
                     "|K235|05112026|9304|100,000||", "|K235|05112026|M9206|2,500||",
                     "|K230|06112026|06112026|4-202611|9305|50,000|", "|K235|06112026|M9206|1,500||",
                     "|K230|03112026|03112026|5-202611|9302|16,000|", "|K235|03112026|9301|0,064||"}},
        // Per order: the reprocessing order's document; 016 names the substitute of K255.
        CasoLeiaute{"016", 2, "K25.|K26.|K290",
                    {"|K250|12112026|9305|50,000|", "|K255|12112026|M101|11360,000|M9208|",
                     "|K260|930|9303|14112026|27,000|14112026|25,000|", "|K265|9304|25,000|0|", "|K265|M9206|0,500|0|",
                     "|K290|16112026|16112026|4-931|"}}),
    [](const auto& info) { return std::string("V") + info.param.versao + "_" + std::to_string(info.param.tipoDoc); });

// 014's own rules: the composed entries taken by their entry date and dated by their issue date;
// joint production among the own orders (014 has no joint production registers); outsourced
// production by the day its production ended, joint orders included, and a returned material of a
// product written as that product.
TEST_F(BlocoK, LayoutFourteenWritesItsOwnProductionRules)
{
    exec("UPDATE kardo_mat.nota_entrada SET data_emissao = '2026-10-30' WHERE sequencial_nota_entrada = "
         "(SELECT sequencial_nota_entrada FROM kardo_mat.item_entrada WHERE id_item_nota = 112)");
    // The outsourced production ended the day before its orders were closed.
    exec("UPDATE kardo_pcp.tabela_pcp SET data_encerramento = data_fechamento");
    exec("UPDATE kardo_pcp.tabela_pcp SET data_encerramento = data_fechamento - interval '1 day' "
         "WHERE id_tabela_pcp IN (927, 928, 929)");
    // As in 010, deboning and offal are consumed by products with a technical sheet.
    exec("INSERT INTO kardo_pcp.ficha_tecnica (codigo_produto) VALUES (9302), (9303)");
    const QByteArray a = arquivo("014");
    confereEstrutura(a);
    EXPECT_EQ(texto(linhas(a, QStringLiteral("K")).filter(QRegularExpression(QStringLiteral("^\\|K2[235]")))),
              texto(QStringList{
                  // The note issued on 30/10 and entered in November.
                  "|K220|30102026|1007|9307|5,000|5,000|", "|K220|07112026|M9206|M9208|3,000|3,000|",
                  "|K220|08112026|9303|9307|100,000|100,000|", "|K220|09112026|9304|9307|12,000|12,000|",
                  "|K220|10112026|9303|9305|8,000|8,000|",
                  "|K230|03112026|03112026|4-20261103|9301|484|",
                  "|K230|04112026|04112026|4-20261104|9304|240|", "|K235|04112026|9301|240,000||",
                  "|K230|05112026|05112026|4-20261105|9303|100|", "|K235|05112026|9304|100,000||",
                  "|K235|05112026|M9206|2,500||",
                  "|K230|06112026|06112026|4-20261106|9305|40|", "|K235|06112026|M9206|1,500||",
                  // The joint production of 16/11 with its consumption.
                  "|K230|16112026|16112026|4-20261116|9303|60|", "|K235|16112026|9304|60,000||",
                  "|K235|16112026|M9206|1,250||", "|K230|16112026|16112026|4-20261116|9307|35|",
                  "|K230|20112026||4-20261120|9305|10|", "|K235|25112026|M9206|0,750||",
                  "|K230|03112026|03112026|5-20261103|9302|16|", "|K235|03112026|9301|0,064||",
                  // Dated by the end of production; the joint orders' return of material 108 is product 1007.
                  "|K250|11112026|9305|50,000|", "|K255|11112026|M101|11360,000|M9208|",
                  "|K250|12112026|9303|30,000|", "|K255|12112026|1007|192,000||",
                  "|K250|12112026|9307|20,000|",
              }));
    // 015 takes the composed entry by its issue date, in October.
    EXPECT_TRUE(linhas(arquivo("015"), QStringLiteral("K220|")).filter(QStringLiteral("|1007|9307|")).isEmpty());
}

// A leftover weighed back from a reclassification or an outsourced order is no leftover of the own
// production in 014; 015 nets it out of the day's production of the same product.
TEST_F(BlocoK, LayoutFourteensLeftoversLeaveOutReclassificationsAndOutsourcedLines)
{
    exec(R"(
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_fechamento, operacao, origem,
                                  codigo_produto, producao_conjunta) values
  (935, 922, '2026-11-09 08:00', '2026-11-09 17:00', 'P', 'M', 9307, 0),
  (938, 922, '2026-11-10 08:00', '2026-11-10 17:00', 'P', 'M', 9303, 0);
insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, data_producao,
                                    peso, id_parametro_lote) values
  (935, 935, 9307, 'PRD', '2026-11-09', 40, null), (936, 926, 9307, 'PRD', '2026-11-09', 4, 922),
  (938, 938, 9303, 'PRD', '2026-11-10', 50, null), (939, 927, 9303, 'PRD', '2026-11-10', 5, 922);
insert into kardo_pec.pesagem_desossa (id_tabela_pcp, id_linha_producao, codigo_produto, data_pesagem, peso,
                                       id_lote_entrada) values
  (924, 922, 9307, '2026-11-09 16:00', 4, 936), (924, 922, 9303, '2026-11-10 16:00', 5, 939);
update kardo_pcp.tabela_pcp set data_encerramento = data_fechamento;
)");
    struct Caso {
        const char* versao;
        const char* costela;
        const char* acem;
    };
    for (const Caso& c : {Caso{"015", "36", "45"}, Caso{"014", "40", "50"}}) {
        SCOPED_TRACE(c.versao);
        const QStringList k230 = linhas(arquivo(c.versao), QStringLiteral("K230|"));
        EXPECT_EQ(texto(k230.filter(QStringLiteral("|4-20261109|9307|"))),
                  QStringLiteral("|K230|09112026|09112026|4-20261109|9307|%1|").arg(QLatin1String(c.costela)).toStdString());
        EXPECT_EQ(texto(k230.filter(QStringLiteral("|4-20261110|9303|"))),
                  QStringLiteral("|K230|10112026|10112026|4-20261110|9303|%1|").arg(QLatin1String(c.acem)).toStdString());
    }
}

// Every item the production registers write is declared in 0200.
TEST_F(BlocoK, BlockZeroDeclaresEveryProductionItem)
{
    // 014 closes an order by the end of its production.
    exec("UPDATE kardo_pcp.tabela_pcp SET data_encerramento = data_fechamento");
    for (const char* versao : {"017", "014"}) {
        SCOPED_TRACE(versao);
        const QByteArray a = arquivo(versao);
        QSet<QString> declarados;
        for (const QString& l : linhas(a, QStringLiteral("0200|"))) declarados << l.split(QLatin1Char('|')).value(2);
        // The item fields of each register.
        const std::map<QString, QList<int>> campos{{"K220", {3, 4}}, {"K230", {5}}, {"K235", {3}}, {"K250", {3}},
                                                   {"K255", {3}},    {"K260", {3}}, {"K265", {2}}, {"K291", {2}},
                                                   {"K292", {2}},    {"K301", {2}}, {"K302", {2}}};
        QSet<QString> usados;
        for (const auto& [registro, indices] : campos)
            for (const QString& l : linhas(a, registro + QLatin1Char('|')))
                for (int i : indices) usados << l.split(QLatin1Char('|')).value(i);
        EXPECT_TRUE(usados.contains("M101") && usados.contains("1007") && usados.contains("9301"));
        for (const QString& c : usados) EXPECT_TRUE(declarados.contains(c)) << c.toStdString();
    }
}

}  // namespace
