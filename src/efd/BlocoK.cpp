// Block K: the production and stock control of the period.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdRegistros.h"
#include "platform/db/query.h"

#include <algorithm>

namespace kardo::efd {

namespace {

// Compile-time names: the profiles are built while the module loads, before this unit's
// dynamic initialisation.
constexpr QLatin1StringView TemBlocoK{"tem_bloco_k"};
// The production registers: block K with data in its complete layout.
constexpr QLatin1StringView ProducaoK{"producao_k"};
// The offal consumption of an order of the layout's own K230 (not of its offal orders').
constexpr QLatin1StringView MiudosK230{"miudos_k230"};
// The work table of the server's block K package, filled before the production is collected.
constexpr QLatin1StringView TabelaK230{"tabela_k230"};

// The layout takes its production orders from the server's block K package (009): the offal
// orders have their own source, and the consumption is found through the package's work table.
bool OrdensDoPacote(const GeracaoEFD& g)
{
    return LinhaDoRegistro(QStringLiteral("K230"), QStringLiteral("Q_RegistroK230_miudos"), g.perfil().versao);
}

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

// Block 0 declares the items of block K's registers: the same trees with collect actions; the
// K291 items also go into key 92, where the K292 sources find them.
void ColetaBlocoK(Perfil& p, const QList<No>& producao)
{
    const Coleta produto{QStringLiteral("COD_ITEM"), Chave::Produtos, true, {}};
    const Coleta material{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("ITEM_MATERIAL")};
    const QList<Coleta> itens{produto, material};
    const QHash<QString, QList<Coleta>> acoes{
        {QStringLiteral("K220"),
         {Coleta{QStringLiteral("COD_ITEM_ORI"), Chave::Produtos, true, {}}, Coleta{QStringLiteral("COD_ITEM_ORI"), Chave::Materiais, true, QStringLiteral("MATERIAL_ORI")},
          Coleta{QStringLiteral("COD_ITEM_DEST"), Chave::Produtos, true, {}},
          Coleta{QStringLiteral("COD_ITEM_DEST"), Chave::Materiais, true, QStringLiteral("MATERIAL_DEST")}}},
        {QStringLiteral("K230"), {produto}}, {QStringLiteral("K235"), itens},
        {QStringLiteral("K250"), itens}, {QStringLiteral("K255"), itens},
        {QStringLiteral("K260"), {produto}}, {QStringLiteral("K265"), itens},
        {QStringLiteral("K291"), {produto, Coleta{QStringLiteral("COD_ITEM"), Chave::ItensK291, true, {}}}},
        {QStringLiteral("K292"), itens},
        {QStringLiteral("K301"), {produto}}, {QStringLiteral("K302"), itens}};
    No tabela;
    tabela.gancho = TabelaK230;
    tabela.condicao = QStringLiteral("coleta_producao_k");
    p.coleta << tabela;
    for (const No& n : producao) {
        No c = ParaColeta(n, acoes);
        if (c.coletas.isEmpty() && c.filhos.isEmpty()) continue;
        c.condicao = QStringLiteral("coleta_producao_k");
        p.coleta << c;
    }
}

}  // namespace

void RegistrosBlocoK(Perfil& p)
{
    Bloco* k = p.bloco(QLatin1Char('K'));
    const auto no = [](const char* registro, QList<Vinculo> vinculos = {}, QList<No> filhos = {},
                       const char* fonte = nullptr) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + QLatin1String(fonte ? fonte : registro);
        n.vinculos = std::move(vinculos);
        n.filhos = std::move(filhos);
        return n;
    };
    const auto pai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    const Vinculo agrupamento{QStringLiteral("tipo_agrupamento"), Vinculo::Origem::Registro0000,
                              QStringLiteral("TIPO_DOC_BLOCO_K")};
    const QList<Vinculo> faixa{pai("data_inicio", "DT_INICIO"), pai("data_fim", "DT_FINAL")};
    const QList<Vinculo> consumo = faixa + QList<Vinculo>{pai("codigo_produto", "CODIGO_PRODUTO"),
                                                          pai("peso_produzido", "QTDE_ENC"), pai("numero_op", "COD_DOC_OP")};

    k->registros = {no("K010"), no("K100"), no("K200")};

    QList<No> producao;
    producao << no("K220");
    // The offal orders of the block K package come first, with their offal and inputs.
    producao << no("K230", {}, {no("K235", consumo, {}, "K235_MIUDOS"), no("K235", consumo, {}, "K235_Insumos")},
                   "K230_miudos");
    No miudos = no("K235", consumo, {}, "K235_MIUDOS");
    miudos.condicao = MiudosK230;
    producao << no("K230", {agrupamento},
                   {no("K235", consumo, {}, "K235_DESOSSA"), no("K235", consumo, {}, "K235_TENDAL"), miudos,
                    no("K235", consumo, {}, "K235_Insumos")});
    producao << no("K250", {},
                   {no("K255", {pai("data_consumo", "DATA_FECHAMENTO"), pai("codigo_produto", "CODIGO_PRODUTO"),
                                pai("id_tabela_pcp", "ID_TABELA_PCP"), pai("quantidade", "QTDE")})});
    const QList<Vinculo> ordem = consumo + QList<Vinculo>{pai("id_tabela_pcp", "ID_TABELA_PCP")};
    producao << no("K260", {agrupamento},
                   {no("K265", ordem, {}, "K265_DESOSSA"), no("K265", ordem, {}, "K265_TENDAL"),
                    no("K265", ordem, {}, "K265_Insumos")});
    // K292's offal follows its other lines, once per K291 row: a pass over K291 that writes
    // nothing itself.
    const QList<Vinculo> documento = faixa + QList<Vinculo>{agrupamento, pai("cod_doc_op", "COD_DOC_OP")};
    No porProduto = no("", documento, {no("K292", consumo, {}, "K292_MIUDOS")}, "K291");
    porProduto.soColeta = true;
    producao << no("K290", {agrupamento},
                   {no("K291", documento), no("K292", faixa, {}, "K292_DESOSSA"),
                    no("K292", faixa, {}, "K292_TENDAL"), no("K292", faixa, {}, "K292_Insumos"), porProduto});
    producao << no("K300", {},
                   {no("K301", {pai("data_producao", "DATA_FECHAMENTO")}),
                    no("K302", {pai("data_consumo", "DATA_FECHAMENTO")})});
    k->registros << producao;
    ColetaBlocoK(p, producao);
}

// Block 0 declares the items, units and participants of blocks G, H and K: the same trees
// with collect actions, under conditions block 0 can already answer.
void ColetaBlocosGHK(Perfil& p)
{
    const Coleta produto{QStringLiteral("COD_ITEM"), Chave::Produtos, true, {}};
    const Coleta material{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("ITEM_MATERIAL")};
    const Coleta unidade{QStringLiteral("UNID"), Chave::Unidades, true, {}};
    const Coleta participante{QStringLiteral("COD_PART"), Chave::Participantes, false, {}};
    if (const No* g125 = BuscaNo(p.bloco(QLatin1Char('G'))->registros, QStringLiteral("G125")))
        p.coleta << ParaColeta(*g125, {{QStringLiteral("G130"), {participante}},
                                       {QStringLiteral("G140"), {produto, material, unidade}}});
    No h010;
    h010.registro = QStringLiteral("H010");
    h010.fonte = QStringLiteral("Q_RegistroH005_H010");
    h010.condicao = QStringLiteral("coleta_h");
    p.coleta << ParaColeta(h010, {{QStringLiteral("H010"), {produto, material, unidade, participante}}});
    const QList<No>& k = p.bloco(QLatin1Char('K'))->registros;
    if (const No* k200 = BuscaNo(k, QStringLiteral("K200"))) {
        No c = ParaColeta(*k200, {{QStringLiteral("K200"), {produto, material, participante,
                                                             Coleta{QStringLiteral("UNIDADE"), Chave::Unidades, true, {}}}}});
        c.condicao = QStringLiteral("coleta_k");
        p.coleta << c;
    }
}

void GanchosBlocoK(GeracaoEFD& g)
{
    // K001 has data when the assessment asks for block K and a balance at the period end is
    // above 0; only then the body is written.
    g.movimentos.insert(QStringLiteral("movimento_K"), [](GeracaoEFD& r) {
        const bool gera = r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1;
        const int tem = gera && !abre(r, QStringLiteral("Q_RegistroK200")).isEmpty() ? 1 : 0;
        r.defineValor(TemBlocoK, tem);
        return tem;
    });
    g.condicoes.insert(TemBlocoK, [](GeracaoEFD& r) { return r.valores().value(TemBlocoK).toInt() == 1; });
    const auto geraK = [](GeracaoEFD& r) {
        return r.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() == 1;
    };
    g.condicoes.insert(QStringLiteral("coleta_k"), geraK);
    // 009 writes block K only for an assessment that asks for it.
    g.condicoes.insert(QStringLiteral("gera_bloco_k"), geraK);
    g.condicoes.insert(QStringLiteral("coleta_producao_k"), [geraK](GeracaoEFD& r) {
        return geraK(r) && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() == 0;
    });
    g.condicoes.insert(MiudosK230, [](GeracaoEFD& r) { return !OrdensDoPacote(r); });
    // The package numbers the period's production tables into orders by the assessment.
    g.ganchos.insert(TabelaK230, [](GeracaoEFD& r, const No&, db::Query*) {
        if (!OrdensDoPacote(r)) return;
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT pkg_bloco_k.grava_tabela_pcp(CAST(:p_data_inicial AS date), "
                                "CAST(:p_data_final AS date), CAST(:p_codigo_empresa AS integer), "
                                "CAST(:p_id_apuracao_icms AS integer))"));
        q.paramByName(QStringLiteral("p_data_inicial")).setValue(r.parametros().dataInicial);
        q.paramByName(QStringLiteral("p_data_final")).setValue(r.parametros().dataFinal);
        q.paramByName(QStringLiteral("p_codigo_empresa")).setAsInteger(r.parametros().codigoEmpresa);
        q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(r.parametros().idApuracao);
        q.open();
    });
    g.condicoes.insert(ProducaoK, [](GeracaoEFD& r) {
        return r.valores().value(TemBlocoK).toInt() == 1
               && r.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() == 0;
    });
}

}  // namespace kardo::efd
