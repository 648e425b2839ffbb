// Block 1: the other information of the period (exports, DIPAM values per municipality, card
// and bank receipts, NF-e issued in contingency).
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

void RegistrosBloco1(Perfil& p)
{
    const auto no = [](const char* registro, QList<No> filhos = {}, QList<Vinculo> vinculos = {}) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + n.registro;
        n.filhos = std::move(filhos);
        n.vinculos = std::move(vinculos);
        return n;
    };
    const auto doPai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    No r1010 = no("1010");
    r1010.gancho = QStringLiteral("registro1010");
    // 1110 only under the items of an indirect export.
    No r1110 = no("1110", {},
                  {doPai("codigo_produto", "COD_ITEM"), doPai("id_container", "ID_CONTAINER"),
                   doPai("id_apuracao_icms", "ID_APURACAO_ICMS")});
    No r1100 = no("1100", {no("1105", {r1110}, {doPai("id_invoice", "ID_INVOICE")})});
    No r1400 = no("1400", {}, {Vinculo{QStringLiteral("gera_bloco_1400"), Vinculo::Origem::Registro0000,
                                          QStringLiteral("GERA_BLOCO_1400")}});
    No r1700 = no("1700", {no("1710", {}, {doPai("serie", "SER"), doPai("inicio", "INICIO"), doPai("fim", "FIM")})});
    Bloco* b = p.bloco(QChar('1'));
    // The card sales: 1600 in the earlier layouts, 1601 (with intermediaries) after.
    const No r1600 = no("1600"), r1601 = no("1601");
    b->registros = {r1010, r1100, r1400, r1600, r1601, r1700};
    // Block 0 declares the trading companies of 1110, the card operators, intermediaries and
    // bank agencies of 1601 (1600), the items of 1105, whose notes may lie outside the period, and
    // the items 1400 names for want of a DIPAM code.
    p.coleta << ParaColeta(r1100, {{QStringLiteral("1105"), {Coleta{QStringLiteral("COD_ITEM"), Chave::Produtos, true}}},
                                   {QStringLiteral("1110"), {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}}}})
             << ParaColeta(r1600, {{r1600.registro, {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}}}})
             << ParaColeta(r1601, {{r1601.registro,
                                    {Coleta{QStringLiteral("COD_PART"), Chave::Participantes}, Coleta{QStringLiteral("COD_PART2"), Chave::Participantes}}}})
             << ParaColeta(r1400, {{r1400.registro,
                                    {Coleta{QStringLiteral("ITEM_PRODUTO"), Chave::Produtos, true},
                                     Coleta{QStringLiteral("ITEM_MATERIAL"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}});
}

void GanchosBloco1(GeracaoEFD& g)
{
    // 1010 always has its row: the block always has data; without 1010 (before 006) it has data
    // when one of its registers has rows.
    g.movimentos.insert(QStringLiteral("movimento_1"), [](GeracaoEFD& run) {
        for (const No& n : run.perfil().bloco(QChar('1'))->registros)
            if (n.registro == QLatin1String("1010") || !run.abre(n).isEmpty()) return 1;
        return 0;
    });
    // The indicators of 1010 say which of the block's sources have rows.
    g.ganchos.insert(QStringLiteral("registro1010"), [](GeracaoEFD& run, const No& no, db::Query*) {
        const Bloco* bloco = run.perfil().bloco(QChar('1'));
        const auto tem = [&](const char* registro) {
            for (const No& n : bloco->registros)
                if (n.registro == QLatin1String(registro)) return !run.abre(n).isEmpty();
            return false;
        };
        const auto sn = [](bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); };
        const QString exp = sn(tem("1100")), va = sn(tem("1400")), cart = sn(tem("1601") || tem("1600")),
                      form = sn(tem("1700"));
        db::Query& q = run.fonte(no.fonte);
        q.close();
        q.paramByName(QStringLiteral("ind_exp")).setAsString(exp);
        q.paramByName(QStringLiteral("ind_va")).setAsString(va);
        q.paramByName(QStringLiteral("ind_cart")).setAsString(cart);
        q.paramByName(QStringLiteral("ind_form")).setAsString(form);
        q.open();
        run.escreveLinha(no.registro, q, no.campos);
    });
    g.condicoes.insert(QStringLiteral("exportacao_indireta"), [](GeracaoEFD& run) {
        return run.fonte(QStringLiteral("Q_Registro1100")).fieldByName(QStringLiteral("NAT_EXP")).asString()
               == QLatin1String("1");
    });
}

}  // namespace kardo::efd
