// Block D: the service documents of the period, transport documents (D100 and its children
// by model) and communication bills (D500).
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

void RegistrosBlocoD(Perfil& p)
{
    // The children are read for the period, bound to their document by its id.
    const auto no = [](const char* registro, const QList<No>& filhos = {}) {
        No n;
        n.registro = QLatin1String(registro);
        n.fonte = QStringLiteral("Q_Registro") + n.registro;
        n.vinculos = {Vinculo{QStringLiteral("id_nota_fiscal"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")}};
        n.filhos = filhos;
        return n;
    };
    No d100 = no("D100");
    d100.vinculos.clear();
    // D197 once per document, after its first D195.
    No d197 = no("D197");
    d197.soAposPrimeiraDoPai = true;
    No d195 = no("D195", {d197});
    d100.filhos = {no("D101"), no("D110"), no("D120"), no("D130"), no("D160"), no("D162"), no("D190"), d195};
    No d500 = no("D500");
    d500.vinculos.clear();
    d500.filhos = {no("D510"), no("D590")};
    p.bloco(QChar('D'))->registros = {d100, d500};
    // Block 0 declares the items of D197 (an inbound transport document's items are in no other
    // register) and the accounts of D100 and D500.
    const Coleta conta{QStringLiteral("COD_CTA"), Chave::Contas, true};
    p.coleta << ComLinhasDoBloco(ParaColeta(
        d100, {{QStringLiteral("D100"), {conta}},
               {QStringLiteral("D197"),
                {Coleta{QStringLiteral("ITEM_PRODUTO"), Chave::Produtos, true},
                 Coleta{QStringLiteral("ITEM_MATERIAL"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}}))
             << ComLinhasDoBloco(ParaColetaComObservacoes(d500, {{QStringLiteral("D500"), {conta}}}, QStringLiteral("D590")));
}

void GanchosBlocoD(GeracaoEFD& g)
{
    g.movimentos.insert(QStringLiteral("movimento_D"), [](GeracaoEFD& run) {
        const Bloco* d = run.perfil().bloco(QChar('D'));
        for (const No& n : d->registros)
            if (run.temLinhas(n)) return 1;
        return 0;
    });
    // The children chosen by the model of the current D100 document.
    const auto modelo = [](const QStringList& modelos) {
        return [modelos](GeracaoEFD& run) {
            return modelos.contains(run.fonte(QStringLiteral("Q_RegistroD100")).fieldByName(QStringLiteral("COD_MOD")).asString());
        };
    };
    g.condicoes.insert(QStringLiteral("modelo_07_57"), modelo({"07", "57"}));
    g.condicoes.insert(QStringLiteral("modelo_08"), modelo({"08", "8B"}));
    g.condicoes.insert(QStringLiteral("modelo_08_27"), modelo({"08", "8B", "09", "10", "11", "26", "27"}));
    g.condicoes.insert(QStringLiteral("modelo_d190"), modelo({"07", "08", "8B", "09", "10", "11", "26", "27", "57", "67"}));
}

}  // namespace kardo::efd
