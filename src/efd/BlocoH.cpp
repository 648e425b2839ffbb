// Block H: the physical inventory at a base date, from the stock or from the saved inventory.
#include "efd/EfdBlocos.h"
#include "efd/EfdInventario.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "frame/U_KARDO.h"
#include "platform/core/money.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

namespace kardo::efd {

namespace {

const QString Alias = QStringLiteral("Data_Base");

QString textoVL_INV(qint64 centavos)
{
    // "###############0.00" with the decimal comma; the total is above 0.
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

}  // namespace

void RegistrosBlocoH(Perfil& p)
{
    Bloco* h = p.bloco(QLatin1Char('H'));
    No h010;
    h010.registro = QStringLiteral("H010");
    h010.fonte = QStringLiteral("Q_RegistroH005_H010");
    // H005 is composed from the pre-pass total; its H010 lines follow it.
    No h005 = h010;
    h005.registro = QStringLiteral("H005");
    h005.gancho = QStringLiteral("H005");
    h005.filhos = {h010};
    h->registros = {h005};
}

void GanchosBlocoH(GeracaoEFD& g)
{
    g.condicoes.insert(QStringLiteral("coleta_h"),
                       [](GeracaoEFD& r) { return r.valores().value(QStringLiteral("gera_bloco_h")).toInt() == 1; });
    g.movimentos.insert(QStringLiteral("movimento_H"), [](GeracaoEFD& r) { return r.totalBlocoH > 0 ? 1 : 0; });
    g.ganchos.insert(QStringLiteral("H005"), [](GeracaoEFD& r, const No& h005, db::Query*) {
        if (r.totalBlocoH <= 0) return;
        db::Query& q = abre(r, QStringLiteral("Q_RegistroH005_H010"));
        if (q.isEmpty()) return;
        q.first();
        // MOT_INV from 006 on.
        r.escreveLinha(h005.registro, QStringList{h005.registro, q.fieldByName(QStringLiteral("DT_INV")).asString(),
                                                  textoVL_INV(r.totalBlocoH), QStringLiteral("01")}
                                          .mid(0, h005.campos));
        for (const No& h010 : h005.filhos)
            for (q.first(); !q.eof(); q.next()) r.escreveLinha(h010.registro, q, h010.campos);
    });
}

QHash<QString, QVariant> ValoresInventario(int codigoEmpresa, const OpcoesInventario& o)
{
    return {
        {QStringLiteral("data_base"), o.dataBase},
        {QStringLiteral("custo"), o.custo},
        {QStringLiteral("sequencial_tabela_preco"), o.sequencialTabelaPreco},
        {QStringLiteral("codigo_conta_contabil"), o.contaContabil},
        {QStringLiteral("situacao"), o.semInativos ? QStringLiteral("B") : QStringLiteral("T")},
        {QStringLiteral("ultimo_processamento"), o.ultimoProcessamento ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("empresa"), QString::number(codigoEmpresa)},
        {QStringLiteral("itens_selecionados"), o.selecionados ? QVariant(db::arrayLiteral(*o.selecionados)) : QVariant()},
    };
}

void PreparaBlocoH(GeracaoEFD& g, const OpcoesInventario& o)
{
    const QHash<QString, QVariant> valores = ValoresInventario(g.parametros().codigoEmpresa, o);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) g.defineValor(it.key(), it.value());
    const bool gera = o.geraBlocoH;
    g.defineValor(QStringLiteral("gera_bloco_h"), gera ? 1 : 0);
    g.preBlocoH = [gera](GeracaoEFD& r) {
        r.totalBlocoH = 0;
        if (!gera) return;
        db::Query& q = abre(r, QStringLiteral("Q_RegistroH005_H010"));
        if (!q.isEmpty()) {
            q.first();
            r.totalBlocoH = toCents(q.fieldByName(QStringLiteral("VALOR_TOTAL")).value());
        }
        // Block 0 declares the account of the H010 lines.
        r.defineValor(QStringLiteral("inventario_com_linhas"), r.totalBlocoH > 0 ? 1 : 0);
    };
}

void AbreInventario(db::Query& inventario, const Perfil& perfil, const ChaveInventario& chave,
                    const OpcoesInventario& o)
{
    if (inventario.sql().text().isEmpty())
        inventario.setSql(ExpandeFonte(QStringLiteral("Q_Inventario"), perfil));
    inventario.close();
    QHash<QString, QVariant> valores = ValoresInventario(chave.codigoEmpresa, o);
    valores.insert(QStringLiteral("codigo_empresa"), chave.codigoEmpresa);
    valores.insert(QStringLiteral("data_inicial"), chave.dataInicial);
    valores.insert(QStringLiteral("data_final"), chave.dataFinal);
    valores.insert(QStringLiteral("data_base"), chave.dataBase);
    for (db::Param& p : inventario.params()) p.setValue(valores.value(p.name().toLower()));
    inventario.open();
}

void GravaInventario(const ChaveInventario& chave, db::Query* inventario, bool soDataBase)
{
    ExecutaNaTransacao(db::Database::byAlias(Alias), [&] {
        db::Query apaga(Alias);
        apaga.setSql(QStringLiteral(
            "DELETE FROM KARDO_FIS.INVENTARIO_EFD\n"
            " WHERE CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)\n"
            "   AND CAST(DATA_INICIAL AS date) = CAST(:data_inicial AS date)\n"
            "   AND CAST(DATA_FINAL AS date) = CAST(:data_final AS date)\n"
            "   AND (NOT CAST(:so_data_base AS boolean) OR CAST(DATA_BASE AS date) = CAST(:data_base AS date))"));
        apaga.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(chave.codigoEmpresa);
        apaga.paramByName(QStringLiteral("so_data_base")).setAsString(soDataBase ? QStringLiteral("true") : QStringLiteral("false"));
        apaga.paramByName(QStringLiteral("data_base")).setAsDate(chave.dataBase);
        apaga.paramByName(QStringLiteral("data_inicial")).setAsDate(chave.dataInicial);
        apaga.paramByName(QStringLiteral("data_final")).setAsDate(chave.dataFinal);
        apaga.execSql();
        if (!inventario) return;
        db::Query insere(Alias);
        insere.setSql(QStringLiteral(
            "INSERT INTO KARDO_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE,\n"
            "       CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_ITEM, IND_PROP,\n"
            "       ID_ENTIDADE, CODIGO_ALMOXARIFADO)\n"
            "VALUES (nextval('kardo_fis.sq_inventario_efd'), CAST(:codigo_empresa AS integer), CAST(:data_inicial AS date),\n"
            "        CAST(:data_final AS date), CAST(:data_base AS date), CAST(:codigo_produto AS integer),\n"
            "        CAST(:codigo_material AS integer), :descricao, :unidade, CAST(:quantidade AS numeric),\n"
            "        CAST(:valor_unitario AS numeric), CAST(:valor_item AS numeric), :ind_prop,\n"
            "        CAST(:id_entidade AS integer), CAST(:codigo_almoxarifado AS integer))"));
        insere.prepare();
        for (inventario->first(); !inventario->eof(); inventario->next()) {
            const auto campo = [&](const char* nome) { return inventario->fieldByName(QLatin1String(nome)).value(); };
            const QVariant participante = campo("COD_PART");
            const bool temParticipante = !participante.isNull() && participante.toString() != QLatin1String("0");
            insere.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(chave.codigoEmpresa);
            insere.paramByName(QStringLiteral("data_inicial")).setAsDate(chave.dataInicial);
            insere.paramByName(QStringLiteral("data_final")).setAsDate(chave.dataFinal);
            insere.paramByName(QStringLiteral("data_base")).setAsDate(chave.dataBase);
            insere.paramByName(QStringLiteral("codigo_produto")).setValue(campo("CODIGO_PRODUTO"));
            insere.paramByName(QStringLiteral("codigo_material")).setValue(campo("CODIGO_MATERIAL"));
            insere.paramByName(QStringLiteral("descricao")).setValue(campo("DESCRICAO"));
            insere.paramByName(QStringLiteral("unidade")).setValue(campo("UNID"));
            insere.paramByName(QStringLiteral("quantidade")).setValue(campo("QTD"));
            insere.paramByName(QStringLiteral("valor_unitario")).setValue(campo("VL_UNIT"));
            insere.paramByName(QStringLiteral("valor_item")).setValue(campo("VL_ITEM"));
            insere.paramByName(QStringLiteral("ind_prop")).setAsString(inventario->fieldByName(QStringLiteral("IND_PROP")).asString());
            insere.paramByName(QStringLiteral("id_entidade")).setValue(temParticipante ? participante : QVariant());
            insere.paramByName(QStringLiteral("codigo_almoxarifado"))
                .setValue(temParticipante ? campo("CODIGO_ALMOXARIFADO") : QVariant());
            insere.execSql();
        }
    }, {});
}

}  // namespace kardo::efd
