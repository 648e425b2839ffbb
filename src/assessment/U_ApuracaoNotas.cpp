#include "assessment/U_ApuracaoNotas.h"

#include "assessment/U_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_view_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QTableView>

namespace kardo::apuracao {

using db::Query;

namespace {

const QString Alias = QStringLiteral("Data_Base");

// Every company of the CNPJ of the company parameter; a company without a tax number is a group
// of its own.
QStringList grupoEmpresas(const QString& parametro)
{
    const QString empresa = QStringLiteral("CAST(:%1 AS integer)").arg(parametro);
    return {
        QStringLiteral("WITH GRUPO AS ("),
        QStringLiteral("  SELECT E.CODIGO_EMPRESA"),
        QStringLiteral("    FROM KARDO_FIS.EMPRESA E"),
        QStringLiteral("   WHERE E.CODIGO_EMPRESA = %1").arg(empresa),
        QStringLiteral("      OR nullif(trim(E.CGC), '') = (SELECT nullif(trim(X.CGC), '') FROM KARDO_FIS.EMPRESA X"),
        QStringLiteral("                                     WHERE X.CODIGO_EMPRESA = %1)").arg(empresa),
        QStringLiteral(")"),
    };
}

QStringList periodo(const QString& coluna, const QString& inicio, const QString& fim)
{
    return {
        QStringLiteral(" WHERE V.CODIGO_EMPRESA = ANY (ARRAY(SELECT G.CODIGO_EMPRESA FROM GRUPO G))"),
        QStringLiteral("   AND V.%1 >= date_trunc('day', CAST(:%2 AS timestamp))").arg(coluna, inicio),
        QStringLiteral("   AND V.%1 <= date_trunc('day', CAST(:%2 AS timestamp))").arg(coluna, fim),
    };
}

// The columns both grids show, in the order of their bands.
QStringList colunasParticipante(bool saidas)
{
    QStringList c{
        QStringLiteral("       V.CPF_CNPJ, V.RG_INSCRICAO, V.RAZAO_SOCIAL, V.CODIGO_MUNICIPIO, V.UF, V.TIPO_PESSOA,"),
    };
    if (saidas) c << QStringLiteral("       V.SUFRAMA, V.DATA_VALIDADE_SUFRAMA,");
    c << QStringLiteral("       CASE WHEN V.SIMPLES_NACIONAL = 1 THEN 'Sim' ELSE 'Não' END AS SIMPLES_NACIONAL,");
    if (saidas) c << QStringLiteral("       V.DESCRICAO_CONSUMIDOR_FINAL,");
    return c;
}

QStringList colunasItem()
{
    return {
        QStringLiteral("       V.NCM, V.PRODUTO, V.DESCRICAO, V.QUANTIDADE, V.UNIDADE, V.VALOR_UNITARIO, V.VALOR_DESCONTO,"),
        QStringLiteral("       V.VALOR_DESPESAS_ACESSORIAS, V.VALOR_TOTAL_PRODUTOS, V.VALOR_CONTABIL, V.CFOP,"),
    };
}

QStringList colunasIpiStCredito()
{
    return {
        QStringLiteral("       V.CST_IPI, V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.VALOR_IPI_ISENTAS, V.VALOR_IPI_OUTRAS,"),
        QStringLiteral("       V.BASE_CALCULO_ST, V.ALIQUOTA_ST, V.REDUCAO_ST, V.VALOR_ICMS_ST,"),
    };
}

QStringList colunasCreditoPresumido()
{
    return {
        QStringLiteral("       coalesce(V.BASE_CALCULO_CREDITO_PRESUMIDO, 0) AS BASE_CALCULO_CREDITO_PRESUMIDO,"),
        QStringLiteral("       coalesce(V.ALIQUOTA_CREDITO_PRESUMIDO, 0) AS ALIQUOTA_CREDITO_PRESUMIDO,"),
        QStringLiteral("       coalesce(V.VALOR_CREDITO_PRESUMIDO, 0) AS VALOR_CREDITO_PRESUMIDO,"),
        QStringLiteral("       V.COD_AJUSTE_CREDITO_PRESUMIDO, V.ID_HISTORICO_CRED_PRESUMIDO, V.DESCRICAO_HIST_CRED_PRESUMIDO,"),
        QStringLiteral("       V.COD_AJUSTE_PRESUMIDO_APURACAO,"),
        QStringLiteral("       V.ID_ITEM_NOTA"),
    };
}

const char* const CamposCodigos[] = {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO",
                                     "COD_AJUSTE_PRESUMIDO_APURACAO"};

QStringList tabelasItens(const QString& tipoNota)
{
    if (tipoNota == NotasEntrada) return {QStringLiteral("KARDO_MAT.ITEM_ENTRADA")};
    return {QStringLiteral("KARDO_VEN.ITEM_SAIDA_PRODUTO"), QStringLiteral("KARDO_MAT.ITEM_NOTA_SERVICO")};
}

QVariant textoOuNulo(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : kardo::formatValue(v).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The history as its number; empty or 0 is none.
QVariant historicoOuNulo(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : kardo::formatValue(v).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n != 0 ? QVariant(n) : QVariant();
}

// The codes of the items of the tables whose key satisfies the condition, every table in one
// transaction.
void gravaCodigos(const QString& tipoNota, const QString& condicao, const QVariant& idItemNota,
                  const CodigosCreditoPresumido& codigos)
{
    kardo::ExecutaNaTransacao(db::Database::byAlias(Alias), [&] {
        for (const QString& tabela : tabelasItens(tipoNota)) {
            Query q(Alias);
            q.sql().setLines({
                QStringLiteral("UPDATE %1").arg(tabela),
                QStringLiteral("   SET COD_AJUSTE_CREDITO_PRESUMIDO = :COD_AJUSTE_CREDITO_PRESUMIDO,"),
                QStringLiteral("       ID_HISTORICO_CRED_PRESUMIDO = CAST(:ID_HISTORICO_CRED_PRESUMIDO AS integer),"),
                QStringLiteral("       COD_AJUSTE_PRESUMIDO_APURACAO = :COD_AJUSTE_PRESUMIDO_APURACAO"),
                QStringLiteral(" WHERE ") + condicao,
            });
            q.paramByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO")).setValue(textoOuNulo(codigos.codigoAjuste));
            q.paramByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).setValue(historicoOuNulo(codigos.historico));
            q.paramByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO"))
                .setValue(textoOuNulo(codigos.codigoAjusteApuracao));
            if (idItemNota.isValid()) q.paramByName(QStringLiteral("ID_ITEM_NOTA")).setValue(idItemNota);
            q.execSql();
        }
    });
}

bool mesmoValor(const QVariant& a, const QVariant& b)
{
    return textoOuNulo(a).toString() == textoOuNulo(b).toString();
}

}  // namespace

// -- Statements

QStringList SqlNotaSaidaICMS()
{
    QStringList s = grupoEmpresas(QStringLiteral("CodigoEmpresa"));
    s[s.size() - 1] = QStringLiteral("), ITENS AS (");
    s << QStringLiteral("SELECT 0 AS SELECIONADO,")
      << QStringLiteral("       CASE WHEN coalesce(V.CONFERIDO, 0) <> 0 THEN 1 ELSE 0 END AS CONFERIDO_ICMS,")
      << QStringLiteral("       V.MODELO, V.COD_SIT, V.REGISTRO_EFD,")
      // The note's own register, else the one of its series with a Z reduction on its day.
      << QStringLiteral("       CASE WHEN V.SEQUENCIAL_PDV IS NOT NULL")
      << QStringLiteral("            THEN (SELECT P.CODIGO_PDV FROM KARDO_FIN.PDV P WHERE P.SEQUENCIAL_PDV = V.SEQUENCIAL_PDV)")
      << QStringLiteral("            ELSE (SELECT min(P.CODIGO_PDV)")
      << QStringLiteral("                    FROM KARDO_FIN.PDV P")
      << QStringLiteral("                   WHERE P.CODIGO_EMPRESA = V.CODIGO_EMPRESA")
      << QStringLiteral("                     AND P.SERIE_NOTA = V.SERIE")
      << QStringLiteral("                     AND EXISTS (SELECT 1 FROM KARDO_FIS.REDUCAO_Z Z")
      << QStringLiteral("                                  WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV")
      << QStringLiteral("                                    AND date_trunc('day', Z.DATA_MOVIMENTO) = V.DATA_EMISSAO))")
      << QStringLiteral("       END AS ECF,")
      << QStringLiteral("       V.CODIGO_EMPRESA, V.ESPECIE, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO, V.CATEGORIA, V.SITUACAO,")
      << QStringLiteral("       V.FORMA_EMISSAO,");
    s << colunasParticipante(true) << colunasItem();
    s << QStringLiteral("       substr(KARDO_FIS.CONTA_CONTABIL_VENDA(V.CODIGO_MATERIAL), 1, 100) AS CONTA_CONTABIL,")
      << QStringLiteral("       V.CST_ICMS, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.REDUCAO_ICMS, V.VALOR_ICMS,")
      << QStringLiteral("       V.VALOR_ICMS_ISENTAS, V.VALOR_ICMS_OUTRAS,")
      << QStringLiteral("       coalesce(V.GERA_ESTORNO_DEBITO_INDEVIDO, 0) AS GERA_ESTORNO_DEBITO_INDEVIDO,")
      << QStringLiteral("       coalesce(V.VALOR_ESTORNO_DEBITO_INDEVIDO, 0) AS VALOR_ESTORNO_DEBITO_INDEVIDO,");
    s << colunasIpiStCredito();
    s << QStringLiteral("       V.BASE_CALCULO_ICMS_UF_DESTINO, V.ALIQUOTA_INTERNA_UF_DESTINO, V.REDUCAO_UF_DESTINO,")
      << QStringLiteral("       V.ALIQUOTA_ICMS_INTERESTADUAL, V.VALOR_ICMS_INTER_UF_REM, V.VALOR_ICMS_INTER_UF_DESTINO,")
      << QStringLiteral("       V.VALOR_FCP_UF_DESTINO,");
    s << colunasCreditoPresumido();
    s << QStringLiteral("  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V");
    s << periodo(QStringLiteral("DATA_EMISSAO"), QStringLiteral("DataInicial"), QStringLiteral("DataFinal"));
    s << QStringLiteral(")")
      << QStringLiteral("SELECT I.*, sum(I.GERA_ESTORNO_DEBITO_INDEVIDO) OVER () AS QTDE_ESTORNO_DEBITO_INDEVIDO")
      << QStringLiteral("  FROM ITENS I")
      << QStringLiteral(" ORDER BY I.DATA_EMISSAO, I.CODIGO_EMPRESA, I.DOCUMENTO, I.ID_ITEM_NOTA");
    return s;
}

QStringList SqlNotaEntradaICMS()
{
    QStringList s = grupoEmpresas(QStringLiteral("CodigoEmpresa"));
    s[s.size() - 1] = QStringLiteral("), ITENS AS (");
    s << QStringLiteral("SELECT 0 AS SELECIONADO,")
      << QStringLiteral("       CASE WHEN coalesce(V.CONFERIDO, 0) <> 0 THEN 1 ELSE 0 END AS CONFERIDO_ICMS,")
      << QStringLiteral("       V.MODELO, V.COD_SIT, V.REGISTRO_EFD,")
      << QStringLiteral("       V.ESPECIE, V.CODIGO_EMPRESA, V.SERIE, V.DOCUMENTO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA,")
      << QStringLiteral("       V.CATEGORIA, V.SITUACAO, V.FORMA_EMISSAO,");
    s << colunasParticipante(false);
    s << QStringLiteral("       IE.CODIGO_BEM_INICIAL, IE.ID_CATEGORIA_BEM, CB.DESCRICAO AS CATEGORIA_BEM,");
    s << colunasItem();
    s << QStringLiteral("       substr(KARDO_FIS.CONTA_CONTABIL_ITEM(V.SEQUENCIAL_NOTA_ENTRADA, V.CODIGO_MATERIAL), 1, 100) AS CONTA_CONTABIL,")
      << QStringLiteral("       V.CST_ICMS, V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.REDUCAO_ICMS, V.VALOR_ICMS,")
      << QStringLiteral("       coalesce(V.VALOR_DESONERACAO_ICMS, 0) AS VALOR_DESONERACAO_ICMS,")
      << QStringLiteral("       V.VALOR_ICMS_ISENTAS, V.VALOR_ICMS_OUTRAS,")
      << QStringLiteral("       V.DIFERENCIAL_ALIQUOTA_ICMS, V.VALOR_DIFAL,");
    s << colunasIpiStCredito();
    s << colunasCreditoPresumido();
    s << QStringLiteral("       , V.SEQUENCIAL_NOTA_ENTRADA")
      << QStringLiteral("  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V")
      << QStringLiteral("  LEFT JOIN KARDO_MAT.ITEM_ENTRADA IE ON IE.ID_ITEM_NOTA = V.ID_ITEM_NOTA")
      << QStringLiteral("  LEFT JOIN KARDO_FIS.CATEGORIA CB ON CB.ID_CATEGORIA = IE.ID_CATEGORIA_BEM");
    s << periodo(QStringLiteral("DATA_SAIDA_ENTRADA"), QStringLiteral("DataInicial"), QStringLiteral("DataFinal"));
    s << QStringLiteral(")")
      << QStringLiteral("SELECT I.*,")
      // Each document's DIFAL is rounded on its own before the sum.
      << QStringLiteral("       (SELECT coalesce(sum(D.VALOR), 0)")
      << QStringLiteral("          FROM (SELECT round(coalesce(sum(X.VALOR_DIFAL), 0), 2) AS VALOR")
      << QStringLiteral("                  FROM ITENS X GROUP BY X.SEQUENCIAL_NOTA_ENTRADA) D) AS TOTAL_VALOR_DIFAL,")
      << QStringLiteral("       sum(I.VALOR_DESONERACAO_ICMS) OVER () AS QTDE_VALOR_DESONERACAO_ICMS")
      << QStringLiteral("  FROM ITENS I")
      << QStringLiteral(" ORDER BY I.DATA_SAIDA_ENTRADA, I.CODIGO_EMPRESA, I.DOCUMENTO, I.ID_ITEM_NOTA");
    return s;
}

QStringList SqlResumoNotas(const QString& tipoNota, Agrupamento por)
{
    const bool saidas = tipoNota == NotasSaida;
    const QString chave = por == Agrupamento::UF ? QStringLiteral("UF") : QStringLiteral("CFOP");
    QStringList s = grupoEmpresas(QStringLiteral("CODIGO_EMPRESA"));
    s << QStringLiteral("SELECT V.%1,").arg(chave)
      << QStringLiteral("       coalesce(sum(V.VALOR_CONTABIL), 0) AS VALOR_CONTABIL,")
      << QStringLiteral("       coalesce(sum(V.BASE_CALCULO_ICMS), 0) AS BASE_CALCULO_ICMS,")
      << QStringLiteral("       coalesce(sum(V.VALOR_ICMS), 0) AS VALOR_ICMS,")
      << QStringLiteral("       coalesce(sum(V.VALOR_ICMS_ISENTAS), 0) AS VALOR_ICMS_ISENTAS,")
      << QStringLiteral("       coalesce(sum(V.VALOR_ICMS_OUTRAS), 0) AS VALOR_ICMS_OUTRAS,")
      << QStringLiteral("       coalesce(sum(V.VALOR_ICMS_ST), 0) AS VALOR_ICMS_ST,")
      << QStringLiteral("       coalesce(sum(V.VLR_IPI_ITEM), 0) AS VALOR_IPI")
      << (saidas ? QStringLiteral("  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V")
                 : QStringLiteral("  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V"));
    s << periodo(saidas ? QStringLiteral("DATA_EMISSAO") : QStringLiteral("DATA_SAIDA_ENTRADA"),
                 QStringLiteral("DATA_INICIAL"), QStringLiteral("DATA_FINAL"));
    // Cancelled, denied and unused documents owe no tax and give no credit.
    s << QStringLiteral("   AND coalesce(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')")
      << QStringLiteral(" GROUP BY V.%1").arg(chave)
      << QStringLiteral(" ORDER BY V.%1").arg(chave);
    return s;
}

QString SqlPesquisaHistoricoCreditoPresumido()
{
    return QStringLiteral(
        "SELECT HISTORICO_ICMS.ID_HISTORICO_ICMS AS \"Código Histórico\",\n"
        "       HISTORICO_ICMS.DESCRICAO AS \"Descrição\",\n"
        "       HISTORICO_ICMS.CODIGO_SUBITEM AS \"Código SubItem\",\n"
        "       CASE HISTORICO_ICMS.TIPO WHEN 'E' THEN 'Dedução' WHEN 'D' THEN 'Débito' ELSE 'Crédito' END AS \"Tipo\",\n"
        "       CASE WHEN coalesce(HISTORICO_ICMS.ESTORNO, 0) = 1 THEN 'Sim' ELSE 'Não' END AS \"Estorno\",\n"
        "       HISTORICO_ICMS.DESCRICAO_FUNDAMENTACAO_LEGAL AS \"Fundamentação Legal\"\n"
        "  FROM KARDO_FIS.HISTORICO_ICMS HISTORICO_ICMS\n"
        " ORDER BY HISTORICO_ICMS.DESCRICAO");
}

// -- Messages

QString MensagemHistoricoInvalido(const QString& codigo)
{
    return QStringLiteral("Código Histórico ") + codigo + QStringLiteral(" inválido ou não cadastrado.");
}

QString MensagemNenhumaNotaSelecionada(const QString& tipoNota)
{
    return tipoNota == NotasEntrada ? QStringLiteral("Não foi selecionado Notas Entradas.")
                                    : QStringLiteral("Não foi selecionado Notas Saídas.");
}

// -- The codes

bool BuscaHistoricoIcms(const QString& codigo, QString& descricao)
{
    descricao.clear();
    bool numero = false;
    const qint64 id = codigo.trimmed().toLongLong(&numero);
    // Text that is no code has no row.
    if (!numero) return false;
    Query q(Alias);
    q.sql().setLines({
        QStringLiteral("SELECT H.DESCRICAO FROM KARDO_FIS.HISTORICO_ICMS H"),
        QStringLiteral(" WHERE H.ID_HISTORICO_ICMS = :ID_HISTORICO_ICMS"),
    });
    q.paramByName(QStringLiteral("ID_HISTORICO_ICMS")).setValue(id);
    q.open();
    if (q.isEmpty()) return false;
    descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    return true;
}

void GravaCreditoPresumidoEntrada(const QVariant& idItemNota, const CodigosCreditoPresumido& codigos)
{
    gravaCodigos(NotasEntrada, QStringLiteral("ID_ITEM_NOTA = :ID_ITEM_NOTA"), idItemNota, codigos);
}

void GravaCreditoPresumidoSaida(const QVariant& idItemNota, const CodigosCreditoPresumido& codigos)
{
    gravaCodigos(NotasSaida, QStringLiteral("ID_ITEM_NOTA = :ID_ITEM_NOTA"), idItemNota, codigos);
}

int SelecionaItensClausulaIn(const QList<qint64>& idsItemNota)
{
    kardo::ExcluiClausulaIn(ChaveItensSelecionados);
    if (idsItemNota.isEmpty()) return 0;
    QStringList numeros;
    for (qint64 id : idsItemNota) numeros << QString::number(id);
    Query q(Alias);
    q.sql().setLines({
        QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, NUMERO)"),
        QStringLiteral("SELECT %1, unnest(CAST(:NUMEROS AS numeric[]))").arg(ChaveItensSelecionados),
    });
    q.paramByName(QStringLiteral("NUMEROS")).setValue(QLatin1Char('{') + numeros.join(QLatin1Char(',')) + QLatin1Char('}'));
    q.execSql();
    return int(idsItemNota.size());
}

void AlteraItensSelecionados(const QString& tipoNota, const CodigosCreditoPresumido& codigos)
{
    gravaCodigos(tipoNota,
                 QStringLiteral("ID_ITEM_NOTA IN (SELECT C.NUMERO FROM KARDO.CLAUSULA_IN C WHERE C.CHAVE = %1)")
                     .arg(ChaveItensSelecionados),
                 QVariant(), codigos);
}

ConferenciaCodigos ConfereCodigos(const QString& codigoAjuste, const QString& codigoAjusteApuracao,
                                  const QString& historico)
{
    const bool ajuste = !codigoAjuste.trimmed().isEmpty();
    const bool apuracao = !codigoAjusteApuracao.trimmed().isEmpty();
    const bool hist = !historico.trimmed().isEmpty();
    if (!ajuste && !apuracao && !hist) return ConferenciaCodigos::PerguntaLimpar;
    if (!ajuste && apuracao && hist) return ConferenciaCodigos::FaltaCodigoAjuste;
    if (ajuste && !apuracao && hist) return ConferenciaCodigos::FaltaCodigoAjusteApuracao;
    if (ajuste && apuracao && !hist) return ConferenciaCodigos::FaltaHistorico;
    return ConferenciaCodigos::Aceito;
}

// -- One grid of items

TNotasApuracao::TNotasApuracao(const QString& tipoNota, Query* notas, ui::DataGrid* grade, QWidget* janela)
    : QObject(janela), tipo_(tipoNota), notas_(notas), grade_(grade), janela_(janela)
{
    notas_->sql().setLines(tipo_ == NotasSaida ? SqlNotaSaidaICMS() : SqlNotaEntradaICMS());
    notas_->afterPost = [this](Query&) { PostaLinha(); };
    const int selecionado = coluna("SELECIONADO");
    grade_->setColumnCheckBox(selecionado, 1, 0, true);
    // Only the selection and the codes are typed into; the codes while the period is open.
    for (int c = 0; c < grade_->columnCount(); ++c) grade_->setColumnReadOnly(c, c != selecionado);
    // The item tables keep adjustment codes of at most 10 characters.
    for (const char* campo : {"COD_AJUSTE_CREDITO_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO"})
        grade_->setColumnMaxLength(coluna(campo), 10);
    const int historico = coluna("ID_HISTORICO_CRED_PRESUMIDO");
    grade_->setColumnButtonEdit(historico);
    grade_->setColumnValidate(historico, [this](QVariant& v) { return HistoricoValida(v); });
    connect(grade_, &ui::DataGrid::editButtonClick, this, [this](int c) {
        if (c == coluna("ID_HISTORICO_CRED_PRESUMIDO")) ui::guard([this] { HistoricoBotao(); });
    });
}

int TNotasApuracao::coluna(const char* campo) const { return grade_->columnIndex(QLatin1String(campo)); }

void TNotasApuracao::Abre(const QVariant& codigoEmpresa, const QVariant& dataInicial, const QVariant& dataFinal)
{
    empresa_ = codigoEmpresa;
    inicio_ = dataInicial;
    fim_ = dataFinal;
    notas_->close();
    notas_->paramByName(QStringLiteral("CodigoEmpresa")).setValue(empresa_);
    notas_->paramByName(QStringLiteral("DataInicial")).setValue(inicio_);
    notas_->paramByName(QStringLiteral("DataFinal")).setValue(fim_);
    notas_->open();
    mostraColunasOpcionais();
}

void TNotasApuracao::mostraColunasOpcionais()
{
    const char* quantidade = tipo_ == NotasSaida ? "QTDE_ESTORNO_DEBITO_INDEVIDO" : "QTDE_VALOR_DESONERACAO_ICMS";
    const char* campo = tipo_ == NotasSaida ? "VALOR_ESTORNO_DEBITO_INDEVIDO" : "VALOR_DESONERACAO_ICMS";
    const bool mostra = !notas_->isEmpty() && notas_->fieldByName(QLatin1String(quantidade)).asInteger() > 0;
    const int c = coluna(campo);
    if (c >= 0) grade_->setColumnVisible(c, mostra);
}

void TNotasApuracao::Rele()
{
    const QVariant atual = notas_->active() && !notas_->isEmpty()
                               ? notas_->fieldByName(QStringLiteral("ID_ITEM_NOTA")).value()
                               : QVariant();
    relendo_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{relendo_};
    Abre(empresa_, inicio_, fim_);
    if (notas_->recordCount() <= 1 || atual.isNull()) return;
    for (int r = 0; r < notas_->recordCount(); ++r)
        if (notas_->valueAt(r, notas_->fieldByName(QStringLiteral("ID_ITEM_NOTA")).index()).toLongLong() ==
            atual.toLongLong()) {
            notas_->moveTo(r);
            return;
        }
}

// A posted row: the selection stays in the grid alone; changed codes go to the item tables.
void TNotasApuracao::PostaLinha()
{
    if (relendo_) return;
    bool mudou = false;
    for (const char* campo : CamposCodigos) {
        const db::Field f = notas_->fieldByName(QLatin1String(campo));
        if (!mesmoValor(f.value(), f.oldValue())) mudou = true;
    }
    // Applying the row's cached change writes nothing: forgetting it is all there is to do.
    notas_->commitUpdates();
    if (!mudou) return;
    const QVariant id = notas_->fieldByName(QStringLiteral("ID_ITEM_NOTA")).value();
    const CodigosCreditoPresumido codigos{notas_->fieldByName(QStringLiteral("COD_AJUSTE_CREDITO_PRESUMIDO")).value(),
                                          notas_->fieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).value(),
                                          notas_->fieldByName(QStringLiteral("COD_AJUSTE_PRESUMIDO_APURACAO")).value()};
    if (tipo_ == NotasEntrada)
        GravaCreditoPresumidoEntrada(id, codigos);
    else
        GravaCreditoPresumidoSaida(id, codigos);
    Rele();
}

void TNotasApuracao::MarcaItensGrade(int modo)
{
    if (!notas_->active()) return;
    const int selecionado = notas_->fieldByName(QStringLiteral("SELECIONADO")).index();
    ui::GridViewModel* vista = grade_->viewModel();
    for (int r = 0; r < vista->rowCount(); ++r) {
        const int linha = vista->sourceRow(r);
        if (linha < 0) continue;
        notas_->moveTo(linha);
        const bool marcado = notas_->valueAt(linha, selecionado).toInt() == 1;
        int valor;
        if (modo == 0) {
            if (marcado) continue;
            valor = 1;
        } else if (modo == 1) {
            valor = 0;
        } else {
            valor = marcado ? 0 : 1;
        }
        notas_->edit();
        notas_->fieldByName(QStringLiteral("SELECIONADO")).setValue(valor);
        notas_->post();
    }
}

QList<qint64> TNotasApuracao::ItensSelecionados() const
{
    QList<qint64> ids;
    if (!notas_->active()) return ids;
    const int selecionado = notas_->fieldByName(QStringLiteral("SELECIONADO")).index();
    const int id = notas_->fieldByName(QStringLiteral("ID_ITEM_NOTA")).index();
    ui::GridViewModel* vista = grade_->viewModel();
    for (int r = 0; r < vista->rowCount(); ++r) {
        const int linha = vista->sourceRow(r);
        if (linha >= 0 && notas_->valueAt(linha, selecionado).toInt() == 1) ids << notas_->valueAt(linha, id).toLongLong();
    }
    return ids;
}

void TNotasApuracao::AlteraCreditoPresumido()
{
    if (SelecionaItensClausulaIn(ItensSelecionados()) == 0) {
        ui::MessageDlg(MensagemNenhumaNotaSelecionada(tipo_), ui::MsgType::Warning, ui::Ok);
        kardo::abortSilently();
    }
    F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = new TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito();
    struct Libera {
        ~Libera()
        {
            delete F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
            F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = nullptr;
        }
    } libera;
    F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito->V_TipoNota = tipo_;
    // Read again in every case, also when the dialog failed.
    struct Rele {
        TNotasApuracao* n;
        ~Rele() { ui::guard([this] { n->Rele(); }); }
    } rele{this};
    ui::showModal(F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito);
}

ui::CellStyle TNotasApuracao::cxStylePermiteAlteracao() { return {QColor(0xFF, 0xFF, 0xD5), QColor(Qt::black)}; }

void TNotasApuracao::LiberaCodigos(bool livre)
{
    const int valor = coluna("VALOR_CREDITO_PRESUMIDO");
    const ui::CellStyle trancado = valor >= 0 ? grade_->columnStyle(valor) : ui::CellStyle{};
    for (const char* campo : {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO",
                              "DESCRICAO_HIST_CRED_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO"}) {
        const int c = coluna(campo);
        if (c < 0) continue;
        // The description follows the code and is never typed into.
        const bool editavel = livre && qstrcmp(campo, "DESCRICAO_HIST_CRED_PRESUMIDO") != 0;
        grade_->setColumnReadOnly(c, !editavel);
        grade_->setColumnStyle(c, editavel ? cxStylePermiteAlteracao() : trancado);
    }
}

void TNotasApuracao::HistoricoBotao()
{
    const QVariant codigo = kardo::F_PesquisaGlobal5->Open(SqlPesquisaHistoricoCreditoPresumido(), 1, 2, 1,
                                                          kardo::pgWordSearch, QString());
    if (codigo.isNull() || !codigo.isValid()) return;
    if (notas_->state() != Query::State::Edit && notas_->state() != Query::State::Insert) notas_->edit();
    notas_->fieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).setValue(codigo);
    notas_->fieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"))
        .setValue(kardo::BuscaValor(QStringLiteral("KARDO_FIS.HISTORICO_ICMS"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_HISTORICO_ICMS"), codigo));
}

bool TNotasApuracao::HistoricoValida(QVariant& valor)
{
    const db::Field descricao = notas_->fieldByName(QStringLiteral("DESCRICAO_HIST_CRED_PRESUMIDO"));
    const QString texto = valor.isNull() ? QString() : kardo::formatValue(valor).trimmed();
    if (texto.isEmpty()) {
        valor = QVariant();
        descricao.setValue(QVariant());
        return true;
    }
    const QVariant atual = notas_->fieldByName(QStringLiteral("ID_HISTORICO_CRED_PRESUMIDO")).value();
    if (mesmoValor(atual, texto)) {
        valor = atual;
        return true;
    }
    QString nome;
    if (!BuscaHistoricoIcms(texto, nome)) {
        descricao.setValue(QVariant());
        ui::MessageDlg(MensagemHistoricoInvalido(texto), ui::MsgType::Warning, ui::Ok);
        grade_->setFocus();
        const int c = coluna("ID_HISTORICO_CRED_PRESUMIDO");
        if (c >= 0) grade_->setFocusedColumn(c);
        return false;
    }
    descricao.setValue(nome);
    return true;
}

}  // namespace kardo::apuracao
