// Block 0: the taxpayer, its registrations, the accountant and the participants, units, items,
// natures and texts the later blocks point to by code; the sources are the files sql/Q_Registro0*.sql
// and the work-table statements of 0015 and 0150.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"
#include "frame/U_InscricaoParticipante.h"
#include "frame/U_KARDO.h"
#include "platform/db/query.h"

namespace kardo::efd {

using db::Query;

namespace {

// Builds a node whose source is named after its register, so 0150 reads Q_Registro0150. The
// conditions below fetch sources by these same names.
No registro(const QString& reg, const QList<No>& filhos = {})
{
    No n;
    n.registro = reg;
    n.fonte = QStringLiteral("Q_Registro") + reg;
    n.filhos = filhos;
    return n;
}

// The entity's current registration and state, for the registration choice of 0150.
std::pair<QString, QString> inscricaoDaEntidade(GeracaoEFD& g, qint64 entidade)
{
    Query& q = g.fonte(QStringLiteral("Q_entidade"));
    // The source is shared by all calls, so it is closed before the next entity is bound and
    // opened again for that entity's row.
    q.close();
    q.paramByName(QStringLiteral("id_entidade")).setAsInteger(entidade);
    q.open();
    return {q.fieldByName(QStringLiteral("id_st")).asString().trimmed(), q.fieldByName(QStringLiteral("uf_st")).asString().trimmed()};
}

// Refills the work table of 0015: empties it, then copies into it the state and registration of
// each row of the source query. The hook of 0015 runs it before the register is written.
void inscricoes0015(GeracaoEFD& g)
{
    Query limpa(QStringLiteral("Data_Base"));
    // Rows left by an earlier run would otherwise mix with those of this one.
    limpa.setSql(QStringLiteral("DELETE FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0015"));
    limpa.execSql();
    Query& q = g.fonte(QStringLiteral("Q_inscricao_estadual_0015"));
    q.close();
    // Parameters are filled by name from the run's values. The name is lowered first, so the keys
    // of valores() have to be in lower case whatever the statement uses.
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    Query& inclui = g.fonte(QStringLiteral("Q_Incluir_inscricao_estadual_0015"));
    // The substitute registration of the state stays as it is.
    for (q.first(); !q.eof(); q.next()) {
        inclui.paramByName(QStringLiteral("UF_DEST")).setAsString(q.fieldByName(QStringLiteral("uf_st")).asString());
        inclui.paramByName(QStringLiteral("INSCRICAO_ESTADUAL_DEST")).setAsString(q.fieldByName(QStringLiteral("id_st")).asString());
        inclui.execSql();
    }
}

// Refills the work table of 0150 in the same way, but each participant's registration goes through
// a choice first, and the rows are gathered in memory and written together at the end.
void inscricoes0150(GeracaoEFD& g)
{
    Query limpa(QStringLiteral("Data_Base"));
    limpa.setSql(QStringLiteral("DELETE FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150"));
    limpa.execSql();
    // The choice reaches the run through two callbacks: one reads an entity's current registration
    // and state, the other adds an entity to the InscricoesInvalidas key. Both hold g by
    // reference, which is enough because escolha does not outlive this function.
    inscricoes::EscolhaInscricao escolha(
        inscricoes::EscolhaInscricao::ValidarInscricoes(), [&g](qint64 e) { return inscricaoDaEntidade(g, e); },
        [&g](qint64 e) { g.IncluirClausulaIN(Chave::InscricoesInvalidas, QStringLiteral("I"), e); });
    Query& q = g.fonte(QStringLiteral("Q_Inscricao_0150"));
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    inscricoes::Participantes0150 participantes;
    const auto campo = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        const qint64 entidade = q.fieldByName(QStringLiteral("id_entidade")).asInteger();
        // The choice gets trimmed values, so padding in the source cannot affect it; TIPO_DEST
        // below keeps the type as the source gives it.
        const QString ie = escolha.escolhe(campo("tipo").trimmed(), campo("origem").trimmed(), campo("ie").trimmed(),
                                           campo("uf").trimmed(), entidade);
        // A participant left without a registration gets a single blank instead of an empty
        // string. ID_ENTIDADE_DEST takes cod_part, while id_entidade only serves the choice above.
        participantes.inclui({{QStringLiteral("INSCRICAO_ESTADUAL_DEST"), ie.isEmpty() ? QStringLiteral(" ") : ie},
                              {QStringLiteral("ID_ENTIDADE_DEST"), q.fieldByName(QStringLiteral("cod_part")).value()},
                              {QStringLiteral("TIPO_DEST"), campo("tipo")},
                              {QStringLiteral("NOME_DEST"), campo("nome")},
                              {QStringLiteral("CODIGO_PAIS_DEST"), campo("cod_pais")},
                              {QStringLiteral("CNPJ_DEST"), campo("CNPJ_DEST")},
                              {QStringLiteral("CPF_DEST"), campo("CPF_DEST")},
                              {QStringLiteral("CODIGO_MUNICIPIO_DEST"), campo("cod_mun")},
                              {QStringLiteral("SUFRAMA_DEST"), campo("SUFRAMA_DEST")},
                              {QStringLiteral("LOGRADOURO_DEST"), campo("END")},
                              {QStringLiteral("NUMERO_DEST"), campo("num")},
                              {QStringLiteral("BAIRRO_DEST"), campo("bairro")},
                              {QStringLiteral("CODIGO_CLIENTE"), q.fieldByName(QStringLiteral("codigo_cliente")).value()}});
    }
    // Nothing is inserted before this point; the loop only collects.
    participantes.grava(QStringLiteral("Data_Base"));
}

}  // namespace

// Lays out the registers of block 0 with their child registers, the hooks that replace plain
// writing and the links that feed a child's query from its parent's row.
QList<No> RegistrosBloco0()
{
    No r0000 = registro(QStringLiteral("0000"));
    r0000.soPrimeiraLinha = true;
    No r0015 = registro(QStringLiteral("0015"));
    r0015.gancho = QStringLiteral("0015");
    No r0100 = registro(QStringLiteral("0100"));
    r0100.soPrimeiraLinha = true;
    // This node has neither register nor source, only a hook. It stands ahead of 0150, 0190 and
    // 0200, the registers of the participants, units and items whose codes are collected.
    No coleta;
    coleta.gancho = QStringLiteral("coleta_codigos");
    No r0150 = registro(QStringLiteral("0150"));
    r0150.gancho = QStringLiteral("0150");
    No r0205 = registro(QStringLiteral("0205"));
    r0205.soPrimeiraLinha = true;
    // The child's parameter and the parent's column have different names here: a 0200 row with
    // COD_ITEM "A1" runs 0205 with CODIGO_PRODUTO "A1".
    r0205.vinculos = {Vinculo{QStringLiteral("CODIGO_PRODUTO"), Vinculo::Origem::Pai, QStringLiteral("COD_ITEM")}};
    // The technical sheet of a product of block K's production.
    No r0210 = registro(QStringLiteral("0210"));
    r0210.vinculos = {Vinculo{QStringLiteral("COD_ITEM"), Vinculo::Origem::Pai, QStringLiteral("COD_ITEM")},
                      Vinculo{QStringLiteral("TIPO_ITEM"), Vinculo::Origem::Pai, QStringLiteral("TIPO_ITEM")}};
    // The conversions of every item in one query, by material.
    No r0220 = registro(QStringLiteral("0220"));
    No r0002 = registro(QStringLiteral("0002"));
    No r0005 = registro(QStringLiteral("0005"));
    r0002.soPrimeiraLinha = r0005.soPrimeiraLinha = true;
    // The CIAP registers come in two groups, one between 0200 and 0400 and the other after 0460,
    // hence the two calls with different arguments.
    return QList<No>{r0000,
                     r0002,
                     r0005,
                     r0015,
                     r0100,
                     coleta,
                     r0150,
                     registro(QStringLiteral("0190")),
                     registro(QStringLiteral("0200"), {r0205, r0210, r0220})}
        + RegistrosCiapBloco0(false)
        + QList<No>{registro(QStringLiteral("0400")), registro(QStringLiteral("0450")), registro(QStringLiteral("0460"))}
        + RegistrosCiapBloco0(true);
}

QList<No> ColetaBloco0(const Bloco& b0)
{
    // The first pass over the items declares the components of their technical sheets.
    const No* r0200 = BuscaNo(b0.registros, QStringLiteral("0200"));
    // A layout without 0200 has no technical sheets to collect from.
    if (!r0200) return {};
    // Of the children of 0200 only 0210 declares codes here: its product, its component material
    // and its unit of measure, each under a key of its own.
    No n = ParaColeta(*r0200, {{QStringLiteral("0210"),
                                {Coleta{QStringLiteral("coleta_produto"), Chave::Produtos, true, {}},
                                 Coleta{QStringLiteral("coleta_material"), Chave::Materiais, true, QStringLiteral("CODIGO_MATERIAL")},
                                 Coleta{QStringLiteral("codigo_unidade_medida"), Chave::Unidades, true, {}}}}});
    return {n};
}

// Registers the block's conditions, checks and hooks under names. The hook names must match the
// gancho values set in RegistrosBloco0, such as "0015" and "0150".
void GanchosBloco0(GeracaoEFD& g)
{
    // The technical sheet of the current 0200 item, for an item of type 03 or 04 (its source has
    // no rows for any other): no statement for the rest of the items.
    g.condicoes.insert(QStringLiteral("registro_0210"), [](GeracaoEFD& run) {
        // The sheets are written only with GERA_BLOCO_K at 1 and BLOCO_K_COMPLETO at 0; with both
        // at 1 the answer is no before the item is looked at.
        if (run.registro0000().fieldByName(QStringLiteral("GERA_BLOCO_K")).asInteger() != 1
            || run.registro0000().fieldByName(QStringLiteral("BLOCO_K_COMPLETO")).asInteger() != 0)
            return false;
        // Reads the row on which the 0200 source stands, so the answer holds for that item only
        // and must be asked again for the next. The comparison is with the two-character text: "3"
        // would not match.
        const QString tipo = run.fonte(QStringLiteral("Q_Registro0200")).fieldByName(QStringLiteral("TIPO_ITEM")).value().toString();
        return tipo == QLatin1String("03") || tipo == QLatin1String("04");
    });
    // 002 and 003 declare the observations of the notes whose codes their analytic lines carry.
    g.condicoes.insert(QStringLiteral("observacoes_0460"), [](GeracaoEFD& run) {
        // A profile that names no variant for this source yields an empty text, and the condition
        // is false.
        return run.perfil().variantes.value(QStringLiteral("Q_Registro0460")) == QLatin1String("notas");
    });
    g.verificacoes << [](GeracaoEFD& run) {
        // The codes of the layout's texts, where it writes them.
        if (!BuscaNo(run.perfil().bloco('0')->registros, QStringLiteral("0450"))) return;
        // The presence of 0450 decides for both checks, that of the 0460 codes included. Each
        // check puts its IDs under a key of its own.
        run.listaNaChave(QStringLiteral("Q_ValidaCodigo0450"), Chave::Codigos0450Repetidos, QStringLiteral("ID_NOTA_FISCAL"));
        run.listaNaChave(QStringLiteral("Q_ValidaCodigo0460"), Chave::Codigos0460Repetidos, QStringLiteral("ID_OBSERVACAO_LIVRO"));
    };
    // The work table has to be filled before escreveRegistros, which would otherwise run over the
    // rows of an earlier run.
    g.ganchos.insert(QStringLiteral("0015"), [](GeracaoEFD& run, const No& no, Query* pai) {
        inscricoes0015(run);
        run.escreveRegistros(no, pai);
    });
    // The same order holds for 0150; filling its table also adds to the InscricoesInvalidas key,
    // so that key is complete only after this hook has run.
    g.ganchos.insert(QStringLiteral("0150"), [](GeracaoEFD& run, const No& no, Query* pai) {
        inscricoes0150(run);
        run.escreveRegistros(no, pai);
    });
}

}  // namespace kardo::efd
