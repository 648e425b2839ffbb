// Block E: the period's assessment as the assessment tables hold it (own ICMS, ST per state,
// DIFAL and FCP per state, IPI). Nothing is computed here but sums of the stored rows; the sources
// are the files sql/Q_RegistroE*.sql.
#include "efd/EfdBlocos.h"

#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

void RegistrosBlocoE(Perfil& p)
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
    const Vinculo porEntrada = doPai("id_apuracao_icms_item", "ID_APURACAO_ICMS_ITEM");
    const Vinculo porSt = doPai("id_apuracao_icms_st", "ID_APURACAO_ICMS_ST");
    const Vinculo porUf = doPai("uf", "UF");

    No e520 = no("E520");
    e520.soPrimeiraLinha = true;
    e520.filhos = {no("E530")};
    No e500 = no("E500", {no("E510"), e520});

    Bloco* e = p.bloco(QChar('E'));
    e->registros = {
        no("E100", {no("E110", {no("E111", {no("E112", {}, {porEntrada}), no("E113", {}, {porEntrada})}), no("E115"),
                                no("E116")})}),
        no("E200", {no("E210", {no("E220", {}, {porSt})}, {porSt}), no("E250", {}, {porSt})}),
        no("E300", {no("E310", {no("E311", {}, {porUf}), no("E316", {}, {porUf})}, {porUf})}),
        e500,
    };
    // Block 0 declares the issuers and items of E113 (the item code is the material's own code).
    p.coleta << ParaColeta(e->registros[0], {{QStringLiteral("E113"),
                                              {Coleta{QStringLiteral("ID_ENTIDADE_EMITENTE"), Chave::Participantes},
                                               Coleta{QStringLiteral("COD_ITEM"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")}}}});
}

void GanchosBlocoE(GeracaoEFD& g)
{
    // The IPI part only for an industrial activity (IND_ATIV 0 of the 0000 line); the register
    // table asks it from 008 on.
    g.condicoes.insert(QStringLiteral("atividade_industrial"), [](GeracaoEFD& run) {
        return run.registro0000().fieldByName(QStringLiteral("IND_ATIV")).asString() == QLatin1String("0");
    });
}

}  // namespace kardo::efd
