#include "assessment/U_ApuracaoPassos.h"

#include "assessment/U_ApuracaoResumo.h"
#include "frame/U_KARDO.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using kardo::db::Query;

namespace kardo::apuracao {

namespace {

bool editando(const Query& q) { return q.state() == Query::State::Edit || q.state() == Query::State::Insert; }

QVariant valorDe(Query* q, const QString& campo)
{
    if (!q || !q->active() || (q->isEmpty() && q->state() != Query::State::Insert)) return {};
    const auto f = q->findField(campo);
    return f ? f->value() : QVariant();
}

int idApuracao(Query& linha) { return int(valorDe(&linha, QStringLiteral("ID_APURACAO_ICMS")).toLongLong()); }

// The values every step of the state funds and of the presumed credit binds.
void parametrosEtapa(Query& q, int empresa, int id, int parcial, const QDate& inicio, const QDate& fim,
                     const char* nomeEmpresa, const char* nomeInicio, const char* nomeFim)
{
    q.paramByName(QLatin1String(nomeEmpresa)).setAsInteger(empresa);
    q.paramByName(QLatin1String(nomeInicio)).setAsDate(inicio);
    q.paramByName(QLatin1String(nomeFim)).setAsDate(fim);
    q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(id);
    q.paramByName(QStringLiteral("p_id_apuracao_parcial")).setAsInteger(parcial);
    if (kardo::db::Param* p = q.findParam(QStringLiteral("p_consolidar_empresa_cnpj"))) p->setAsInteger(1);
}

// The frame of a step and of the stamp: a row changed in editing is saved first, the work and
// the row's changes share a transaction, and the row is left in editing, also on error.
void NaTransacaoDaLinha(const LinhaApuracao& etapa, const std::function<void()>& trabalho)
{
    Query& linha = etapa.linha;
    GravaSeAlterada(etapa);
    kardo::ExecutaNaTransacao(linha.database(), trabalho, [&] {
        if (!editando(linha)) linha.edit();
    });
    linha.commitUpdates();
    if (!editando(linha)) linha.edit();
}

}  // namespace

// -- The row's save

bool LinhaAlterada(Query& linha)
{
    if (linha.state() == Query::State::Insert) return true;
    return linha.state() == Query::State::Edit && (linha.updatesPending() || kardo::RegistroAlterado(&linha));
}

void GravaSeAlterada(const LinhaApuracao& etapa)
{
    if (LinhaAlterada(etapa.linha)) etapa.grava();
}

// -- The steps

void ExecutaEtapa(const LinhaApuracao& etapa, const QString& chamada, const std::function<void(Query&)>& parametros)
{
    Query bloco(QStringLiteral("Data_Base"));
    bloco.setSql(chamada);
    parametros(bloco);
    NaTransacaoDaLinha(etapa, [&] { bloco.execSql(); });
}

void CarimbaApuracao(const LinhaApuracao& etapa)
{
    Query& linha = etapa.linha;
    NaTransacaoDaLinha(etapa, [&] {
        if (!editando(linha)) linha.edit();
        linha.fieldByName(QStringLiteral("USUARIO_APURACAO")).setValue(kardo::UsuarioAtual());
        linha.fieldByName(QStringLiteral("DATA_APURACAO")).setValue(kardo::DataHoraServidor());
        linha.post();
        linha.applyUpdates();
    });
}

void GerarApuracaoIcmsFeef(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                           const QDate& DataInicial, const QDate& DataFinal)
{
    ExecutaEtapa(etapa,
                 QStringLiteral("SELECT pkg_apuracao_icms.apurar_feef(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                 });
}

bool GerarApuracaoFundersul(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                            const QDate& DataInicial, const QDate& DataFinal)
{
    if (!DataInicial.isValid() || DataInicial < QDate(2019, 3, 1)) return false;
    ExecutaEtapa(etapa,
                 QStringLiteral("SELECT pkg_apuracao_icms.apurar_fundersul(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                 });
    return true;
}

void GerarApuracaoFundeinfra(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                             const QDate& DataInicial, const QDate& DataFinal, const QDate& DataVencimento)
{
    ExecutaEtapa(etapa,
                 QStringLiteral("SELECT pkg_apuracao_icms.apurar_fundeinfra(CAST(:codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_fim AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_data_vencimento AS timestamp))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal, "codigo_empresa",
                                     "p_data_inicio", "p_data_fim");
                     q.paramByName(QStringLiteral("p_data_vencimento"))
                         .setValue(DataVencimento.isValid() ? QVariant(DataVencimento) : QVariant());
                 });
}

void Pr_GerarApuracaoCreditoPresumido(const LinhaApuracao& etapa, int CodigoEmpresa, int IdApuracao, int IdParcial,
                                      const QDate& DataInicial, const QDate& DataFinal)
{
    ExecutaEtapa(etapa,
                 QStringLiteral("SELECT pkg_apuracao_icms.apurar_credito_presumido(CAST(:p_codigo_empresa AS numeric),"
                                " CAST(:p_data_inicio AS timestamp), CAST(:p_data_final AS timestamp),"
                                " CAST(:p_id_apuracao_icms AS numeric), CAST(:p_id_apuracao_parcial AS numeric),"
                                " CAST(:p_consolidar_empresa_cnpj AS numeric))"),
                 [&](Query& q) {
                     parametrosEtapa(q, CodigoEmpresa, IdApuracao, IdParcial, DataInicial, DataFinal,
                                     "p_codigo_empresa", "p_data_inicio", "p_data_final");
                 });
}

void GerarApuracaoIcmsST(const LinhaApuracao& etapa, int IdApuracao)
{
    ExecutaEtapa(etapa, QStringLiteral("SELECT pkg_apuracao_icms_st.apurar_icms_st(CAST(:p_id_apuracao_icms AS numeric))"),
                 [&](Query& q) { q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(IdApuracao); });
}

void GerarApuracaoDIFAL(const LinhaApuracao& etapa, int IdApuracao)
{
    ExecutaEtapa(etapa, QStringLiteral("SELECT pkg_apuracao_difal.apurar_difal(CAST(:p_id_apuracao_icms AS numeric))"),
                 [&](Query& q) { q.paramByName(QStringLiteral("p_id_apuracao_icms")).setAsInteger(IdApuracao); });
}

// -- Checks of an assessment row

bool ExisteApuracaoAnteriorDataFechamento(Query& linha)
{
    return ExisteApuracaoAnteriorDataFechamento(
        int(valorDe(&linha, QStringLiteral("CODIGO_EMPRESA")).toLongLong()), idApuracao(linha),
        valorDe(&linha, QStringLiteral("DATA_INICIAL")).toDateTime(), valorDe(&linha, QStringLiteral("DATA_APURACAO")));
}

bool ExisteInconsistenciaFiscal(Query& linha, const QString& SemContingencia)
{
    return ContaInconsistenciaFiscal(
               int(valorDe(&linha, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
               valorDe(&linha, QStringLiteral("DATA_INICIAL")).toDateTime(),
               valorDe(&linha, QStringLiteral("DATA_FINAL")).toDateTime(),
               SemContingencia == QLatin1String("S") ? Inconsistencias::SemContingencia : Inconsistencias::Todas)
           >= 1;
}

bool ExisteInconsistenciaContingencia(Query& linha)
{
    return ContaInconsistenciaFiscal(int(valorDe(&linha, QStringLiteral("CODIGO_EMPRESA")).toLongLong()),
                                     valorDe(&linha, QStringLiteral("DATA_INICIAL")).toDateTime(),
                                     valorDe(&linha, QStringLiteral("DATA_FINAL")).toDateTime(),
                                     Inconsistencias::SoContingencia)
           >= 1;
}

// -- The obligation codes

QStringList SqlTabelaObrigacaoIcms()
{
    return {
        QStringLiteral("SELECT TOI.CODIGO_OBRIGACAO AS \"Código Obrigação\","),
        QStringLiteral("       TOI.DESCRICAO AS \"Descrição Obrigação\","),
        QStringLiteral("       concat('(', TOI.CODIGO_OBRIGACAO, ') - ', TOI.DESCRICAO) AS descricao_obrigacao,"),
        QStringLiteral("       TOI.ID_TABELA_OBRIGACAO_ICMS AS id_tabela_obrigacao_icms"),
        QStringLiteral("  FROM KARDO_FIS.TABELA_OBRIGACAO_ICMS TOI"),
        QStringLiteral(" ORDER BY TOI.CODIGO_OBRIGACAO, TOI.DESCRICAO"),
    };
}

void ListaTabelaObrigacao(Query& tabela, QStringList& textos, QVariantList& valores)
{
    if (!tabela.active()) tabela.open();
    const QStringList nomes = tabela.fieldNames();
    auto coluna = [&](const QString& nome) {
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const int descricao = coluna(QStringLiteral("descricao_obrigacao"));
    const int id = coluna(QStringLiteral("id_tabela_obrigacao_icms"));
    for (int linha = 0; linha < tabela.recordCount(); ++linha) {
        textos << kardo::formatValue(tabela.valueAt(linha, descricao));
        valores << tabela.valueAt(linha, id);
    }
}

}  // namespace kardo::apuracao
