// Block K of layouts 009 and 010: the server's block K package (its work table and the orders it
// reports) and the sources over it, on small fixtures over the demo (11/2026, assessment 3), run
// as the clerk.
#include "efd/EfdCatalogo.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

namespace efd = kardo::efd;
namespace db = kardo::db;

std::string texto(const QStringList& linhas) { return linhas.join(QLatin1Char('\n')).toStdString(); }

// Four deboning orders of company 1 in 11/2026, each its own day, whose cuts debone carcasses:
// the first weighs 10 kg of its own cut back as a leftover, the second two leftover lots of 4 and
// 6 kg, the third none (its production ended on its day, its table is closed in December), the
// fourth is of a cut without a technical sheet. Company 3 debones on the same day as the first.
const char* const Desossa = R"(
insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario, ordem_custo) values
  (941, 'Carnes', 1, 7);
insert into kardo_ven.grupo_produto (codigo_grupo, descricao, codigo_familia, apuracao_rendimento) values
  (941, 'Carcaças', 941, 'P'), (942, 'Cortes', 941, 'P');
insert into kardo_pcp.grupo_materia_prima values (942, 941);
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia) values
  (9401, 'Carcaça', 'P', 'KG', 5, 941), (9402, 'Acém', 'P', 'KG', 5, 941), (9403, 'Paleta', 'P', 'KG', 5, 941),
  (9404, 'Músculo', 'P', 'KG', 5, 941), (9405, 'Cupim', 'P', 'KG', 5, 941);
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida, codigo_grupo) values
  (9411, 9401, 'Carcaça', 'KG', 941), (9412, 9402, 'Acém', 'KG', 942), (9413, 9403, 'Paleta', 'KG', 942),
  (9414, 9404, 'Músculo', 'KG', 942), (9415, 9405, 'Cupim', 'KG', 942);
insert into kardo_pcp.ficha_tecnica (codigo_produto) values (9412), (9413), (9414);
insert into kardo_pcp.parametro_lote values (941, 'Sobra', 'P', 1, 1);
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo) values
  (941, 1, 'Desossa', null), (942, 3, 'Desossa Pantanal', null);
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_encerramento, data_fechamento,
                                  operacao, origem, codigo_produto) values
  (941, 941, '2026-11-03 06:00', '2026-11-03 16:30', '2026-11-03 17:00', 'P', 'M', 9412),
  (942, 941, '2026-11-04 06:00', '2026-11-04 16:30', '2026-11-04 17:00', 'P', 'M', 9413),
  (943, 941, '2026-11-05 06:00', '2026-11-05 16:30', '2026-12-01 09:00', 'P', 'M', 9414),
  (944, 942, '2026-11-03 06:00', '2026-11-03 16:30', '2026-11-03 17:00', 'P', 'M', 9412),
  (945, 941, '2026-11-06 06:00', '2026-11-06 16:30', '2026-11-06 17:00', 'P', 'M', 9415);
insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, data_producao,
                                    peso, quantidade, id_parametro_lote) values
  (941, 941, 9412, 'PRD', '2026-11-03 15:00', 100, 20, null), (942, 941, 9412, 'PRD', '2026-11-03 15:30', 10, 2, 941),
  (943, 942, 9413, 'PRD', '2026-11-04 15:00', 80, 16, null), (944, 942, 9413, 'PRD', '2026-11-04 15:30', 4, 1, 941),
  (945, 942, 9413, 'PRD', '2026-11-04 15:40', 6, 1, 941), (946, 943, 9414, 'PRD', '2026-11-05 15:00', 50, 10, null),
  (947, 944, 9412, 'PRD', '2026-11-03 15:00', 33, 7, null), (948, 945, 9415, 'PRD', '2026-11-06 15:00', 40, 8, null);
insert into kardo_pec.pesagem_desossa (id_tabela_pcp, id_linha_producao, codigo_produto, data_pesagem, peso,
                                       id_lote_entrada) values
  (941, 941, 9411, '2026-11-03 07:00', 300, null), (941, 941, 9412, '2026-11-03 16:00', 10, 942),
  (942, 941, 9411, '2026-11-04 07:00', 200, null), (942, 941, 9413, '2026-11-04 16:00', 4, 944),
  (942, 941, 9413, '2026-11-04 16:10', 6, 945), (943, 941, 9411, '2026-11-05 07:00', 120, null),
  (944, 942, 9411, '2026-11-03 07:00', 90, null), (945, 941, 9411, '2026-11-06 07:00', 100, null);
insert into kardo_mat.requisicao (id_requisicao, id_tabela_pcp, codigo_almoxarifado, data_requisicao) values
  (941, 943, 602, '2026-11-05 07:00'), (942, 945, 602, '2026-11-06 07:00');
insert into kardo_mat.item_requisicao values (941, 111, 1.5), (942, 111, 2);
UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 1
 WHERE id_apuracao_icms = 3;
)";

// Outsourced processing of company 1: an order of chuck (80% yield of what it is sent) closed on
// 20/11 whose processor was sent shoulder and shank, on one day for order 951, on two days for
// order 952 and two products on one day for order 953, besides a shipment of another order.
const char* const Beneficiamento = R"(
insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario, ordem_custo) values
  (951, 'Cortes beneficiados', 1, null);
insert into kardo_ven.grupo_produto (codigo_grupo, descricao, codigo_familia) values
  (951, 'Beneficiados', 951), (952, 'Cortes para beneficiar', null);
insert into kardo_pcp.grupo_materia_prima values (951, 952);
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia) values
  (9501, 'Acém temperado', 'P', 'KG', 5, 951), (9502, 'Paleta', 'P', 'KG', 2, null),
  (9503, 'Músculo', 'P', 'KG', 2, null), (9504, 'Cupim', 'P', 'KG', 2, null);
insert into kardo_pcp.familia_materia_prima values (951, 9502), (951, 9503);
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida, codigo_grupo,
                               rendimento_composto, rendimento_padrao) values
  (9511, 9501, 'Acém temperado', 'KG', 951, 80, 50), (9512, 9502, 'Paleta', 'KG', 952, null, null),
  (9513, 9503, 'Músculo', 'KG', 952, null, null), (9514, 9504, 'Cupim', 'KG', 952, null, null);
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo) values
  (951, 1, 'Beneficiamento', 'B');
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_fechamento, operacao, origem,
                                  codigo_produto) values
  (951, 951, '2026-11-02 06:00', '2026-11-20 10:00', 'P', 'B', 9511),
  (952, 951, '2026-11-02 06:00', '2026-11-20 10:00', 'P', 'B', 9511),
  (953, 951, '2026-11-02 06:00', '2026-11-20 10:00', 'P', 'B', 9511);
insert into kardo_nfe.nota_fiscal (id_nota_fiscal, tipo_nota, id_modelo_documento_efd, chave_acesso, situacao_nfe,
                                   cod_sit, forma_emissao) values
  (9951, 'S', 25, '35261145723174000110550010000299511000000011', 'A', '00', 'Normal'),
  (9952, 'S', 25, '35261145723174000110550010000299521000000012', 'A', '00', 'Normal'),
  (9953, 'S', 25, '35261145723174000110550010000299531000000013', 'A', '00', 'Normal'),
  (9954, 'S', 25, '35261145723174000110550010000299541000000014', 'A', '00', 'Normal'),
  (9955, 'S', 25, '35261145723174000110550010000299551000000015', 'A', '00', 'Normal');
insert into kardo_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, id_entidade, nota_saida, serie,
  especie, origem, data_emissao, data_saida_entrada) values
  (9951, 9951, 1, 17, 29951, '1', 'NFE', 'NS', '2026-11-05 10:00', '2026-11-05 10:00'),
  (9952, 9952, 1, 17, 29952, '1', 'NFE', 'NS', '2026-11-05 10:00', '2026-11-05 10:00'),
  (9953, 9953, 1, 17, 29953, '1', 'NFE', 'NS', '2026-11-06 10:00', '2026-11-06 10:00'),
  (9954, 9954, 1, 17, 29954, '1', 'NFE', 'NS', '2026-11-07 10:00', '2026-11-07 10:00'),
  (9955, 9955, 1, 17, 29955, '1', 'NFE', 'NS', '2026-12-01 10:00', '2026-12-01 10:00');
insert into kardo_nfe.item_nota (id_item_nota, tipo_item, conferido)
select g, 'P', 0 from generate_series(9951, 9957) g;
insert into kardo_ven.item_saida_produto (id_item_nota, sequencial_nota_saida, codigo_produto, numero_item, descricao,
  codigo_unidade_medida, quantidade, cfop) values
  (9951, 9951, 9512, 1, 'Paleta', 'KG', 70, '5101'),
  (9952, 9952, 9512, 1, 'Paleta', 'KG', 30, '5101'), (9953, 9953, 9513, 1, 'Músculo', 'KG', 40, '5101'),
  (9954, 9954, 9512, 1, 'Paleta', 'KG', 10.001, '5101'), (9955, 9954, 9513, 2, 'Músculo', 'KG', 10.001, '5101'),
  (9956, 9954, 9514, 3, 'Cupim', 'KG', 99, '5101'),
  (9957, 9955, 9512, 1, 'Paleta', 'KG', 500, '5101');
insert into kardo_pcp.tabela_pcp_rem_beneficiamento values
  (951, 9951), (952, 9952), (952, 9953), (953, 9954), (953, 9955);
)";

// Offal of company 1 in 11/2026: a slaughter line working for the offal group slaughters two
// bovines on 12/11 (380 kg of carcass); the order of the offal with a technical sheet makes 30 kg
// on 12/11 and 20 kg on 13/11 (a lot cancelled the day before its production does not count),
// a product of the group with a sheet is weighed (5 kg) on 13/11, and the order of the offal
// without a sheet makes 10 kg on 12/11.
const char* const Miudos = R"(
insert into kardo_mat.familia_material (codigo_familia, descricao, imprime_inventario, ordem_custo) values
  (971, 'Miúdos', 1, 9);
insert into kardo_ven.grupo_produto (codigo_grupo, descricao, codigo_familia, apuracao_rendimento) values
  (971, 'Miúdos', 971, null);
insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd,
                                codigo_familia) values
  (9701, 'Fígado', 'P', 'KG', 5, 971), (9702, 'Rabo', 'P', 'KG', 5, 971), (9703, 'Coração', 'P', 'KG', 5, 971);
insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida, codigo_grupo) values
  (9711, 9701, 'Fígado', 'KG', 971), (9712, 9702, 'Rabo', 'KG', 971), (9713, 9703, 'Coração', 'KG', 971);
insert into kardo_pcp.ficha_tecnica (codigo_produto) values (9711), (9713);
insert into kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, codigo_grupo) values
  (971, 1, 'Abate e miúdos', null, 971);
insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, data_encerramento, data_fechamento,
                                  operacao, origem, codigo_produto) values
  (971, 971, '2026-11-12 06:00', '2026-11-13 16:30', '2026-11-13 17:00', 'P', 'M', 9711),
  (972, 971, '2026-11-12 07:00', '2026-11-12 16:30', '2026-11-12 17:00', 'P', 'M', 9712);
insert into kardo_pec.lote_abate values (971, 971, 601, '2026-11-12 06:30', '2026-11-12 18:00', 'MCOSTA');
insert into kardo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2) values
  (971, 971, 100, 100), (972, 971, 90, 90);
insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, data_producao,
                                    peso, quantidade, id_parametro_lote, data_cancelamento) values
  (971, 971, 9711, 'PRD', '2026-11-12 15:00', 30, 6, 601, null),
  (972, 971, 9711, 'PRD', '2026-11-13 15:00', 20, 4, 601, null),
  (973, 971, 9711, 'PRD', '2026-11-13 16:00', 7, 1, 601, '2026-11-12 10:00'),
  (974, 972, 9712, 'PRD', '2026-11-12 15:00', 10, 2, 601, null);
insert into kardo_pcp.pesagem_produto (id_linha_producao, codigo_produto, id_parametro_lote, data_pesagem, peso) values
  (971, 9713, 601, '2026-11-13 09:00', 5);
UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 1, bloco_k_completo = 0, tipo_doc_bloco_k = 0
 WHERE id_apuracao_icms = 3;
)";

class BlocoK009 : public kardo::test::ClerkDemoDatabaseTest {
protected:
    // A profile of the layout's block K alone: the sources as the layout expands them.
    static efd::Perfil perfil(const char* versao)
    {
        efd::DefinicaoPerfil d{};
        d.versao = versao;
        d.classe = "";
        d.titulo = "";
        d.blocos = "K";
        return efd::MontaPerfil(d);
    }
    // The lines of a source of the layout (its first campos columns), bound by name.
    static QStringList linhas(const char* versao, const char* fonte, int campos, const QVariantMap& valores)
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(efd::ExpandeFonte(QLatin1String(fonte), perfil(versao)));
        for (db::Param& p : q.params()) p.setValue(valores.value(p.name().toLower()));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList campo;
            for (int i = 0; i < campos; ++i) campo << q.field(i).value().toString().trimmed();
            r << QLatin1Char('|') + campo.join(QLatin1Char('|')) + QLatin1Char('|');
        }
        return r;
    }
    static QVariantMap novembro(QVariantMap v = {})
    {
        v.insert(QStringLiteral("data_inicial"), QDate(2026, 11, 1));
        v.insert(QStringLiteral("data_final"), QDate(2026, 11, 30));
        v.insert(QStringLiteral("codigo_empresa"), 1);
        return v;
    }
    // The server fills the session's work table of the period as the run does.
    void preencheTabela(int empresa = 1, int apuracao = 3)
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT pkg_bloco_k.grava_tabela_pcp(CAST(:i AS date), CAST(:f AS date), "
                                "CAST(:e AS integer), CAST(:a AS integer))"));
        q.paramByName(QStringLiteral("i")).setValue(QDate(2026, 11, 1));
        q.paramByName(QStringLiteral("f")).setValue(QDate(2026, 11, 30));
        q.paramByName(QStringLiteral("e")).setAsInteger(empresa);
        q.paramByName(QStringLiteral("a")).setAsInteger(apuracao);
        q.open();
    }
    QString tabela()
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT string_agg(ID_TABELA_PCP || ':' || NUMERO_OP || ':' || CODIGO_PRODUTO, ' ' "
                                "ORDER BY ID_TABELA_PCP, CODIGO_PRODUTO) FROM KARDO_FIS.BLOCO_K230"));
        q.open();
        return q.fieldByName(QStringLiteral("string_agg")).asString();
    }
};

// An item whose stock at the period end is exactly 0 is a K200 line in 009, none in 010.
TEST_F(BlocoK009, A009BalanceKeepsTheItemsWithoutStock)
{
    exec("insert into kardo_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, id_tipo_item_efd) "
         "values (9601, 'Costela', 'P', 'KG', 5);"
         "insert into kardo_ven.produto (codigo_produto, codigo_material, descricao, codigo_unidade_medida) "
         "values (9611, 9601, 'Costela', 'KG');"
         "insert into kardo_mat.estoque values (601, 9601)");
    const QVariantMap v = novembro();
    EXPECT_EQ(texto(linhas("009", "Q_RegistroK200", 6, v).filter(QStringLiteral("|9611|"))), "|K200|30112026|9611|0,000|0||");
    EXPECT_EQ(texto(linhas("010", "Q_RegistroK200", 6, v).filter(QStringLiteral("|9611|"))), "");
}

// The order numbers follow the assessment's grouping: the cost order and the month, the day or
// the production table; only the export company's tables, one row per table and product.
TEST_F(BlocoK009, TheWorkTableNumbersThePeriodsTablesByTheAssessment)
{
    exec(QString::fromUtf8(Desossa));
    struct Caso {
        int tipoDoc;
        const char* tabela;
    };
    const Caso casos[] = {
        {0, "941:7-202611:9412 942:7-202611:9413 943:7-202611:9414 945:7-202611:9415"},
        {1, "941:7-20261103:9412 942:7-20261104:9413 943:7-20261105:9414 945:7-20261106:9415"},
        {2, "941:7-941:9412 942:7-942:9413 943:7-943:9414 945:7-945:9415"},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET tipo_doc_bloco_k = %1 WHERE id_apuracao_icms = 3")
                 .arg(c.tipoDoc));
        preencheTabela();
        EXPECT_EQ(tabela().toStdString(), c.tabela) << c.tipoDoc;
    }
}

// Another session sees none of the rows, and an assessment of another company is refused with
// the work table as it was.
TEST_F(BlocoK009, TheWorkTableIsTheSessionsOwn)
{
    exec(QString::fromUtf8(Desossa));
    preencheTabela();
    const QString cheia = tabela();
    ASSERT_FALSE(cheia.isEmpty());
    auto outra = openSecondSession();
    db::Query q(QStringLiteral("Second_Session"));
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM KARDO_FIS.BLOCO_K230"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 0);
    try {
        preencheTabela(3, 3);
        FAIL() << "filled for another company's assessment";
    } catch (const kardo::Error& e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("Apuração 3 não encontrada para a empresa 3.")), -1)
            << e.message().toStdString();
    }
    EXPECT_EQ(tabela(), cheia);
}

// 009's deboning never writes a negative quantity: the leftovers weighed back reduce the order's
// K230, as in 010, and its K235 are the weighed inputs alone.
TEST_F(BlocoK009, LeftoversReduceTheOrderAndNeverMakeANegativeConsumption)
{
    exec(QString::fromUtf8(Desossa));
    preencheTabela();
    struct Caso {
        int produto;
        const char* k230;
        const char* k235;
    };
    const Caso casos[] = {
        // 110 kg made, 10 kg of it weighed back.
        {9412, "|K230|03112026|03112026|7-20261103|9412|100,000|", "|K235|03112026|9411|300,000||"},
        // 90 kg made, two leftover lots of it, each subtracted once.
        {9413, "|K230|04112026|04112026|7-20261104|9413|80,000|", "|K235|04112026|9411|200,000||"},
        // No leftover.
        {9414, "|K230|05112026|05112026|7-20261105|9414|50,000|", "|K235|05112026|9411|120,000||"},
        // No technical sheet: no consumption.
        {9415, "|K230|06112026|06112026|7-20261106|9415|40,000|", ""},
    };
    const QStringList k230 = linhas("009", "Q_RegistroK230", 6, novembro());
    ASSERT_EQ(k230.size(), 4) << texto(k230);
    for (const Caso& c : casos) {
        const QString item = QStringLiteral("|%1|").arg(c.produto);
        const QStringList linha = k230.filter(item);
        ASSERT_EQ(linha.size(), 1) << c.produto;
        EXPECT_EQ(linha.first().toStdString(), c.k230);
        const QString numeroOp = linha.first().section(QLatin1Char('|'), 4, 4);
        const QVariantMap ordem = novembro({{QStringLiteral("numero_op"), numeroOp},
                                            {QStringLiteral("codigo_produto"), c.produto}});
        EXPECT_EQ(texto(linhas("009", "Q_RegistroK235_DESOSSA", 5, ordem)), c.k235) << c.produto;
        // The leftover is nowhere a consumption of the order.
        for (const char* fonte : {"Q_RegistroK235_TENDAL", "Q_RegistroK235_MIUDOS"})
            EXPECT_EQ(texto(linhas("009", fonte, 5, ordem)), "") << fonte << " " << c.produto;
        EXPECT_EQ(texto(linhas("009", "Q_RegistroK235_Insumos", 5, ordem)),
                  c.produto == 9414 ? "|K235|05112026|M111|1,500||" : "")
            << c.produto;
    }
    // 010 takes the same leftovers off its own orders.
    exec("UPDATE kardo_fis.apuracao_icms SET tipo_doc_bloco_k = 1 WHERE id_apuracao_icms = 3");
    QVariantMap v = novembro({{QStringLiteral("tipo_agrupamento"), 1}});
    QStringList quantidades;
    for (const QString& l : linhas("010", "Q_RegistroK230", 6, v).filter(QStringLiteral("|7-2026")))
        quantidades << l.section(QLatin1Char('|'), 5, 6);
    EXPECT_EQ(texto(quantidades), "9412|100\n9413|80\n9414|50\n9415|40");
    // Its deboning shares the order's quantity by the weighed inputs, for an item with a sheet.
    const struct {
        int produto;
        QDate dia;
        int quantidade;
        const char* k235;
    } consumo010[] = {{9414, QDate(2026, 11, 5), 50, "|K235|05112026|9411|50,000||"}, {9415, QDate(2026, 11, 6), 40, ""}};
    for (const auto& c : consumo010) {
        const QVariantMap o = novembro({{QStringLiteral("data_inicio"), c.dia}, {QStringLiteral("data_fim"), c.dia},
                                        {QStringLiteral("codigo_produto"), c.produto},
                                        {QStringLiteral("peso_produzido"), c.quantidade}});
        EXPECT_EQ(texto(linhas("010", "Q_RegistroK235_DESOSSA", 5, o)), c.k235) << c.produto;
    }
}

// 010 groups its own production into orders by the assessment's grouping: the cost order and the
// month (from the first start to the last end), the day or the production table (each with its
// own dates); an order whose production has not ended by the period end has no end date. The
// leftovers weighed back come off the order of their day.
TEST_F(BlocoK009, A010OrderIsTheMonthTheDayOrTheTable)
{
    exec(QString::fromUtf8(Desossa));
    exec("insert into kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, operacao, origem, "
         "codigo_produto) values (946, 941, '2026-11-07 06:00', 'P', 'M', 9412);"
         "insert into kardo_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp, codigo_produto, especie_movimento, "
         "data_producao, peso, quantidade) values (949, 946, 9412, 'PRD', '2026-11-07 15:00', 20, 4)");
    struct Caso {
        int tipoDoc;
        QStringList k230;
    };
    const Caso casos[] = {
        {0,
         {"|K230|03112026|03112026|7-202611|9412|120|", "|K230|04112026|04112026|7-202611|9413|80|",
          "|K230|05112026|05112026|7-202611|9414|50|", "|K230|06112026|06112026|7-202611|9415|40|"}},
        {1,
         {"|K230|03112026|03112026|7-20261103|9412|100|", "|K230|04112026|04112026|7-20261104|9413|80|",
          "|K230|05112026|05112026|7-20261105|9414|50|", "|K230|06112026|06112026|7-20261106|9415|40|",
          "|K230|07112026||7-20261107|9412|20|"}},
        {2,
         {"|K230|03112026|03112026|7-941|9412|100|", "|K230|04112026|04112026|7-942|9413|80|",
          "|K230|05112026|05112026|7-943|9414|50|", "|K230|06112026|06112026|7-945|9415|40|",
          "|K230|07112026||7-946|9412|20|"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto(linhas("010", "Q_RegistroK230", 6, novembro({{QStringLiteral("tipo_agrupamento"), c.tipoDoc}}))),
                  texto(c.k230))
            << c.tipoDoc;
}

// K255 of an outsourced order adds up to its K250 quantity (50,000 here) whatever the number of
// days: the difference to the sent quantities times the yield goes once onto the first line.
TEST_F(BlocoK009, TheOutsourcedConsumptionAddsUpToTheProducedQuantity)
{
    exec(QString::fromUtf8(Beneficiamento));
    struct Caso {
        int tabela;
        QStringList linhas;
    };
    const Caso casos[] = {
        // 70 kg x 80% = 56: the one line is the K250 quantity.
        {951, {"|K255|05112026|9512|50,000||"}},
        // 24 and 32 on two days: the first takes the -6 alone.
        {952, {"|K255|05112026|9512|18,000||", "|K255|06112026|9513|32,000||"}},
        // 8,0008 each, cut to 8,001, on one day; the brisket is no raw material of the family and
        // December's shipment is outside the period.
        {953, {"|K255|07112026|9512|41,999||", "|K255|07112026|9513|8,001||"}},
    };
    // The processor returned a finished product for order 951 and a raw material for 952.
    exec("insert into kardo_pcp.tabela_pcp_ret_beneficiamento values (951, 79, 'A'), (952, 60, 'A')");
    for (const char* versao : {"009", "010"})
        EXPECT_EQ(texto(linhas(versao, "Q_RegistroK250", 4, novembro())), "|K250|20112026|1004|2100,000|") << versao;
    for (const char* versao : {"009", "010"})
        for (const Caso& c : casos) {
            const QVariantMap v = novembro({{QStringLiteral("id_tabela_pcp"), c.tabela},
                                            {QStringLiteral("codigo_produto"), 9511},
                                            {QStringLiteral("quantidade"), 50}});
            EXPECT_EQ(texto(linhas(versao, "Q_RegistroK255", 5, v)), texto(c.linhas)) << versao << " " << c.tabela;
        }
}

// 009's offal orders consume the species slaughtered on the lines working for their group by the
// weight produced each day: the order's lots, the group's weighings (both for an item with a
// technical sheet) and the carcasses.
TEST_F(BlocoK009, AnOffalOrderConsumesTheSlaughterByTheWeightProducedEachDay)
{
    exec(QString::fromUtf8(Miudos));
    preencheTabela();
    struct Caso {
        int produto;
        const char* k230;
        QStringList k235;
    };
    const Caso casos[] = {
        // 380 kg of carcass and 30 kg of offal on 12/11; 20 kg of offal and 5 kg weighed on 13/11
        // (the order reports the cancelled lot: the orders count every lot made).
        {9711, "|K230|12112026|13112026|9-202611|9711|57,000|",
         {"|K235|12112026|1001|410,000||", "|K235|13112026|1001|25,000||"}},
        // No technical sheet: the carcasses and the group's weighing, not its own lot.
        {9712, "|K230|12112026|12112026|9-202611|9712|10,000|",
         {"|K235|12112026|1001|380,000||", "|K235|13112026|1001|5,000||"}},
    };
    const QStringList k230 = linhas("009", "Q_RegistroK230_miudos", 6, novembro());
    ASSERT_EQ(k230.size(), 2) << texto(k230);
    for (const Caso& c : casos) {
        const QStringList linha = k230.filter(QStringLiteral("|%1|").arg(c.produto));
        ASSERT_EQ(linha.size(), 1) << c.produto;
        EXPECT_EQ(linha.first().toStdString(), c.k230);
        const QVariantMap ordem = novembro({{QStringLiteral("numero_op"), linha.first().section(QLatin1Char('|'), 4, 4)},
                                            {QStringLiteral("codigo_produto"), c.produto}});
        EXPECT_EQ(texto(linhas("009", "Q_RegistroK235_MIUDOS", 5, ordem)), texto(c.k235)) << c.produto;
    }
}

}  // namespace
