// Block C: the goods documents of the period (C100 and its children). Block B has no
// registers of its own: its opening says "no data" and its closing follows. The sources are the
// files sql/Q_RegistroC*.sql.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"

#include <utility>

namespace kardo::efd {

namespace {

No registro(const QString& reg, const QList<No>& filhos = {})
{
    No n;
    n.registro = reg;
    n.fonte = QStringLiteral("Q_Registro") + reg;
    n.filhos = filhos;
    return n;
}

}  // namespace

QList<No> RegistrosBlocoC()
{
    No c110 = registro(QStringLiteral("C110"));
    // Once per document, under its (single) remark.
    c110.filhos = {registro(QStringLiteral("C113")), registro(QStringLiteral("C114")), registro(QStringLiteral("C115")),
                   registro(QStringLiteral("C116"))};
    No c130 = registro(QStringLiteral("C130"));
    c130.soPrimeiraLinha = true;
    // The first title of the document, then its instalment.
    No c141 = registro(QStringLiteral("C141"));
    c141.vinculos = {Vinculo{QStringLiteral("ID_NOTA_FISCAL"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")},
                     Vinculo{QStringLiteral("CHAVE_TITULO"), Vinculo::Origem::Pai, QStringLiteral("CHAVE")},
                     Vinculo{QStringLiteral("TIPO_TITULO"), Vinculo::Origem::Pai, QStringLiteral("TIPO")}};
    No c140 = registro(QStringLiteral("C140"), {c141});
    c140.soPrimeiraLinha = true;
    No c190 = registro(QStringLiteral("C190"));
    c190.filhos = {registro(QStringLiteral("C191"))};
    No c197 = registro(QStringLiteral("C197"));
    c197.soAposPrimeiraDoPai = true;
    c197.vinculos = {Vinculo{QStringLiteral("ID_NOTA_FISCAL"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")},
                     Vinculo{QStringLiteral("GERA_CREDITO_PRESUMIDO_C197"), Vinculo::Origem::Registro0000,
                             QStringLiteral("GERA_REGISTRO_C197")}};
    No c195 = registro(QStringLiteral("C195"), {c197});
    No c170 = registro(QStringLiteral("C170"));
    c170.filhos = {registro(QStringLiteral("C172"))};
    c170.filhos.first().soPrimeiraLinha = true;
    No c160 = registro(QStringLiteral("C160"));
    c160.soPrimeiraLinha = true;
    // 002: one C176 after a document's items.
    No c176 = registro(QStringLiteral("C176"));
    c176.soPrimeiraLinha = true;
    No c100 = registro(QStringLiteral("C100"), {registro(QStringLiteral("C101")), c110, registro(QStringLiteral("C120")),
                                                c130, c140, c160, c170, c176, c190, c195});
    No c460 = registro(QStringLiteral("C460"));
    No c470 = registro(QStringLiteral("C470"));
    c470.vinculos = {Vinculo{QStringLiteral("id_nota_fiscal"), Vinculo::Origem::Pai, QStringLiteral("ID_NOTA_FISCAL")}};
    c460.filhos = {c470};
    const Vinculo reducao{QStringLiteral("id_reducao_z"), Vinculo::Origem::Pai, QStringLiteral("ID_REDUCAO_Z")};
    No c410 = registro(QStringLiteral("C410"));
    No c420 = registro(QStringLiteral("C420"));
    No c490 = registro(QStringLiteral("C490"));
    c410.vinculos = c420.vinculos = c460.vinculos = c490.vinculos = {reducao};
    No c405 = registro(QStringLiteral("C405"), {c410, c420, c460, c490});
    c405.vinculos = {Vinculo{QStringLiteral("sequencial_pdv"), Vinculo::Origem::Pai, QStringLiteral("SEQUENCIAL_PDV")}};
    No c320 = registro(QStringLiteral("C320"), {registro(QStringLiteral("C321"))});
    No c300 = registro(QStringLiteral("C300"), {registro(QStringLiteral("C310")), c320});
    No c350 = registro(QStringLiteral("C350"), {registro(QStringLiteral("C370")), registro(QStringLiteral("C390"))});
    No c400 = registro(QStringLiteral("C400"), {c405});
    No c500 = registro(QStringLiteral("C500"), {registro(QStringLiteral("C510")), registro(QStringLiteral("C590"))});
    No c855 = registro(QStringLiteral("C855"));
    No c800 = registro(QStringLiteral("C800"), {registro(QStringLiteral("C850")), c855});
    QList<Vinculo> grupoSat = {
        Vinculo{QStringLiteral("DATA_EMISSAO"), Vinculo::Origem::Pai, QStringLiteral("DATA_EMISSAO")},
        Vinculo{QStringLiteral("CODIGO_EMPRESA"), Vinculo::Origem::Pai, QStringLiteral("CODIGO_EMPRESA")},
        Vinculo{QStringLiteral("SAT_NUMERO_SERIE_EQUIPAMENTO"), Vinculo::Origem::Pai, QStringLiteral("NR_SAT")},
        Vinculo{QStringLiteral("COD_MOD"), Vinculo::Origem::Pai, QStringLiteral("COD_MOD")}};
    No c890 = registro(QStringLiteral("C890"));
    No c895 = registro(QStringLiteral("C895"));
    c890.vinculos = c895.vinculos = grupoSat;
    No c860 = registro(QStringLiteral("C860"), {c890, c895});
    return {c100, c300, c350, c400, c500, c800, c860};
}

QList<No> ColetaBlocoC(const Bloco& c)
{
    QList<No> nos;
    if (const No* c100 = BuscaNo(c.registros, QStringLiteral("C100")))
        nos << ComLinhasDoBloco(ParaColetaComObservacoes(
            *c100,
            {{QStringLiteral("C160"), {Coleta{QStringLiteral("CODIGO_PARTICIPANTE"), Chave::Participantes}}},
             {QStringLiteral("C113"), {Coleta{QStringLiteral("CODIGO_PARTICIPANTE"), Chave::Participantes}}},
             {QStringLiteral("C170"), {Coleta{QStringLiteral("COD_CTA"), Chave::Contas, true}}}},
            QStringLiteral("C190")));
    // The other families' analytic lines that point to the notes' observations.
    const std::pair<const char*, const char*> familias[] = {{"C300", "C320"}, {"C350", "C390"}, {"C500", "C590"}};
    for (const auto& [documento, analitico] : familias)
        if (const No* n = BuscaNo(c.registros, QLatin1String(documento)))
            nos << ComLinhasDoBloco(ParaColetaComObservacoes(*n, {}, QLatin1String(analitico)));
    return nos;
}

void GanchosBlocoC(GeracaoEFD& g)
{
    // The check of a layout that writes C197.
    g.verificacoes << [](GeracaoEFD& run) {
        if (run.perfil().escreve(QStringLiteral("C197")))
            run.listaNaChave(QStringLiteral("Q_ValidaC197SemC195"), Chave::C197SemC195, QStringLiteral("ID_NOTA_FISCAL"));
    };
    // The first generation (002 to 004) has documents in block C only in a month with C100: its
    // other families follow the invoices or nothing.
    const auto comC100 = [](GeracaoEFD& run) {
        const No* c100 = BuscaNo(run.perfil().bloco('C')->registros, QStringLiteral("C100"));
        return c100 && run.temLinhas(*c100);
    };
    g.condicoes.insert(QStringLiteral("documentos_c100"), comC100);
    g.movimentos.insert(QStringLiteral("movimento_C"), [comC100](GeracaoEFD& run) {
        if (run.perfil().listaEmpresas) return comC100(run) ? 1 : 0;
        for (const No& no : run.perfil().bloco('C')->registros)
            if (run.temLinhas(no)) return 1;
        return 0;
    });
}

}  // namespace kardo::efd
