#include "returns/dime/DimeArquivo.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/core/money.h"
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

using kardo::FieldKind;
using kardo::RecordField;
using kardo::RecordLayout;
using kardo::db::Query;

namespace kardo::dime {

namespace {

const QString Arquivo = QStringLiteral("DIME");

// -- Record types

RecordField tipo() { return {QStringLiteral("Tipo"), 1, 2, FieldKind::Text}; }
RecordField quadro() { return {QStringLiteral("Quadro"), 3, 2, FieldKind::Text, RecordField::Optional}; }

// The fields after type and quadro, placed one after the other.
RecordLayout registro(const QString& tipoRegistro, std::vector<RecordField> campos)
{
    return kardo::appendFields({Arquivo, tipoRegistro, 4, {tipo(), quadro()}}, std::move(campos));
}

RecordField numero(const char* nome, int largura, RecordField::Presence p = RecordField::Required)
{
    return {QString::fromUtf8(nome), 0, largura, FieldKind::Number, p};
}
RecordField texto(const char* nome, int largura) { return {QString::fromUtf8(nome), 0, largura, FieldKind::Text, RecordField::Optional}; }
RecordField valor(const char* nome) { return {QString::fromUtf8(nome), 0, 17, FieldKind::Amount, RecordField::Optional}; }

const RecordLayout Registro20 = registro(QStringLiteral("20"), {numero("CPF do contador", 11, RecordField::Optional),
                                                                 texto("Nome do contador", 50)});

const char* const Respostas21[] = {"Tipo de declaração", "Regime de apuração", "Porte da empresa",
                                   "Apuração consolidada", "Apuração centralizada", "Transferência de créditos",
                                   "Créditos presumidos", "Créditos por incentivos fiscais", "Movimento",
                                   "Substituto tributário", "Escrita contábil"};

RecordLayout layout21()
{
    std::vector<RecordField> campos = {numero("Inscrição estadual", 9), texto("Razão social", 50), numero("Período", 6)};
    for (const char* r : Respostas21) campos.push_back(numero(r, 1));
    campos.push_back(numero("Quantidade de trabalhadores", 5));
    return registro(QStringLiteral("21"), std::move(campos));
}
const RecordLayout Registro21 = layout21();

// Records 22 and 23: one line per CFOP.
RecordLayout porCfop(const QString& tipoRegistro)
{
    return registro(tipoRegistro, {numero("CFOP", 5), valor("VALOR_CONTABIL"), valor("BASE_CALCULO"), valor("IMPOSTO"),
                                   valor("ISENTAS"), valor("OUTRAS")});
}
const RecordLayout Registro22 = porCfop(QStringLiteral("22"));
const RecordLayout Registro23 = porCfop(QStringLiteral("23"));

const RecordLayout Registro33 = registro(
    QStringLiteral("33"), {numero("Origem", 1), numero("Código da receita", 4, RecordField::Optional),
                           {QStringLiteral("Vencimento"), 0, 8, FieldKind::Date, RecordField::Required, RecordField::Unsigned,
                            QStringLiteral("ddMMyyyy")},
                           valor("Valor"), numero("Classe", 5, RecordField::Optional),
                           numero("Número do acordo", 15, RecordField::Optional)});
const RecordLayout Registro46 = registro(QStringLiteral("46"), {numero("Sequência", 3), numero("Identificação do regime", 15, RecordField::Optional),
                                                                valor("Valor"), numero("Origem", 2, RecordField::Optional)});
const RecordLayout Registro47 = registro(QStringLiteral("47"), {numero("Município", 5, RecordField::Optional), valor("Valor das compras")});
const RecordLayout Registro49 = registro(QStringLiteral("49"), {texto("UF", 2), valor("VALOR_CONTABIL"), valor("BASE_CALCULO"),
                                                                valor("OUTRAS"), valor("ST_PETROLEO_ENERGIA"), valor("ST_OUTROS")});
const RecordLayout Registro50 =
    registro(QStringLiteral("50"), {texto("UF", 2), valor("CONTABIL_NAO_CONTRIBUINTE"), valor("CONTABIL_CONTRIBUINTE"),
                                    valor("BASE_NAO_CONTRIBUINTE"), valor("BASE_CONTRIBUINTE"), valor("OUTRAS"), valor("ICMS_ST")});
const RecordLayout Registro98 = registro(QStringLiteral("98"), {numero("Quantidade de linhas", 5)});
const RecordLayout Registro99 = registro(QStringLiteral("99"), {numero("Quantidade de linhas", 5), numero("Quantidade de declarações", 5)});

// Item records (24, 25, 26, 30, 32, 51) and the annual quadros (80 to 84): item code and amount.
RecordLayout item(const QString& tipoRegistro) { return registro(tipoRegistro, {numero("Item", 3), valor("Valor")}); }

// The line of a record, the type and quadro given; where names the line (a CFOP, a state, a
// row of a quadro) in a refusal.
QString compoe(const RecordLayout& l, const QString& quadroRegistro, const RecordValues& valores, const QString& onde = {})
{
    const RecordValues comFixos = [&](const QString& campo) -> QVariant {
        if (campo == QLatin1String("Tipo")) return l.record;
        if (campo == QLatin1String("Quadro")) return quadroRegistro;
        return valores(campo);
    };
    try {
        return composeRecord(l, comFixos);
    } catch (const Abort&) {
        throw;
    } catch (const Error& e) {
        if (onde.isEmpty()) throw;
        throw Error(e.message() + QLatin1Char(' ') + onde);
    }
}

void escreve(ReturnFile& f, const RecordLayout& l, const QString& quadroRegistro, const RecordValues& valores,
             const QString& onde = {})
{
    f.writeLine(l.record, compoe(l, quadroRegistro, valores, onde));
}

// Item lines: only items above zero are written.
using Itens = std::vector<std::pair<int, qint64>>;  // item code, cents

void escreveItens(ReturnFile& f, const QString& tipoRegistro, const QString& quadroRegistro, const Itens& itens)
{
    const RecordLayout l = item(tipoRegistro);
    for (const auto& [codigo, centavos] : itens) {
        if (centavos <= 0) continue;
        const QVariantMap v = {{QStringLiteral("Item"), codigo}, {QStringLiteral("Valor"), fromCents(centavos)}};
        escreve(f, l, quadroRegistro, valuesOf(v));
    }
}

// -- Queries

qint64 centavos(Query& q, const char* campo) { return toCents(q.fieldByName(QLatin1String(campo)).value()); }

// Valid notes: neither cancelled nor denied, and not kept out of the accounting value.
const QString NotaValida = QStringLiteral("coalesce(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G') AND V.ISENTA_VALOR_CONTABIL <> 1");

// The book-tax rule: the base and tax of a producer note (origin given) of a company whose
// livestock parameter keeps them out of the books count only when the note prints its return.
QString livro(const char* origem)
{
    return QStringLiteral("NOT (V.ORIGEM = '%1' AND coalesce(PP.IMPRIME_IMPOSTO_LIVROS, 1) = 0 "
                          "AND coalesce(N.IMPRIME_NOTA_DEVOLUCAO, 0) <> 1)")
        .arg(QLatin1String(origem));
}

// The entries of the company group with their note, the farmer's property and its city (whose
// state comes before the note's), and the livestock parameter of the company.
QString entradas(bool notaObrigatoria, bool estadoCadastrado)
{
    return QStringLiteral("  FROM KARDO_FIS.V_NOTA_ENTRADA_ICMS V\n"
                          "  %1 KARDO_MAT.NOTA_ENTRADA N ON N.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"
                          "  LEFT JOIN KARDO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL\n"
                          "  LEFT JOIN KARDO_FIN.CEP CP ON CP.CEP = P.CEP\n"
                          "  LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE\n"
                          "  LEFT JOIN KARDO_PEC.PARAMETROS PP ON PP.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
                          "%2"
                          " WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:CODIGO_EMPRESA))\n"
                          "   AND %3\n")
        .arg(notaObrigatoria ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN"),
             estadoCadastrado ? QStringLiteral("  JOIN KARDO_MAT.ESTADO UF ON UF.UF = coalesce(CI.UF, V.UF)\n") : QString(),
             NotaValida);
}

// Entries by the later of entry and issue date (records 22 and 24).
const QString MesEntrada = QStringLiteral("   AND greatest(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n");

// The exits of records 23 and 24.
QString saidas()
{
    return QStringLiteral("  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                          " WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:CODIGO_EMPRESA))\n"
                          "   AND %1\n"
                          "   AND btrim(V.CFOP) NOT IN ('1602', '5602')\n"
                          "   AND V.DATA_EMISSAO > TIMESTAMP '2002-12-31'\n"
                          "   AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n")
        .arg(NotaValida);
}

// -- The records

// Record 20: the accountants of the fiscal year of the company or of its head office.
void registros20(ReturnFile& f, const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, QStringLiteral(
                "SELECT DISTINCT C.CONTADOR_NOME, left(kardo.so_numero(btrim(C.CONTADOR_CPF)), 11) AS CONTADOR_CPF\n"
                "  FROM KARDO_FIS.CONFIGURACAO_EXERCICIO C\n"
                "  LEFT JOIN KARDO_FIS.FILIAL F ON F.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
                " WHERE (C.CODIGO_EMPRESA = :CODIGO_EMPRESA OR F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)\n"
                "   AND CAST(:DATA_INICIAL AS timestamp) BETWEEN date_trunc('month', C.DATA_INICIO)\n"
                "       AND date_trunc('month', C.DATA_FINAL) + interval '1 month - 1 day'\n"
                " ORDER BY 2, 1"),
         p);
    for (; !q.eof(); q.next()) {
        const QVariantMap v = {{QStringLiteral("CPF do contador"), q.fieldByName(QStringLiteral("CONTADOR_CPF")).value()},
                               {QStringLiteral("Nome do contador"), q.fieldByName(QStringLiteral("CONTADOR_NOME")).value()}};
        escreve(f, Registro20, QStringLiteral("  "), valuesOf(v));
    }
}

// Record 21: the declarant, one line for the establishment (the companies of one CNPJ are one).
void registro21(ReturnFile& f, const PeriodoDIME& p, const RespostasDIME& r)
{
    Query q;
    AbrePeriodo(q, QStringLiteral("SELECT left(coalesce(nullif(kardo.so_numero(E.INSCRICAO_ESTADUAL), ''), '0'), 9) AS INSCRICAO,\n"
                           "       E.RAZAO_SOCIAL\n"
                           "  FROM KARDO_FIS.EMPRESA E\n"
                           " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
         p);
    if (q.isEmpty()) throw Error(QStringLiteral("A empresa %1 não está cadastrada.").arg(p.codigoEmpresa));
    QVariantMap v = {{QStringLiteral("Inscrição estadual"), q.fieldByName(QStringLiteral("INSCRICAO")).value()},
                     {QStringLiteral("Razão social"), q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).value()},
                     {QStringLiteral("Período"), QStringLiteral("%1%2").arg(p.mes, 2, 10, QLatin1Char('0')).arg(p.ano, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral("Quantidade de trabalhadores"), std::abs(r.quantidadeTrabalhadores)}};
    const int respostas[] = {r.tipoDeclaracao,       r.regimeApuracao,        r.porteEmpresa,
                             r.apuracaoConsolidada,  r.apuracaoCentralizada,  r.transferenciaCreditos,
                             r.creditosPresumidos,   r.creditosIncentivosFiscais, r.movimento,
                             r.substitutoTributario, r.escritaContabil};
    for (std::size_t i = 0; i < std::size(respostas); ++i) v.insert(QString::fromUtf8(Respostas21[i]), respostas[i]);
    escreve(f, Registro21, QStringLiteral("00"), valuesOf(v));
}

void porCfop(ReturnFile& f, const RecordLayout& l, const QString& quadroRegistro, const QString& sql, const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, sql, p);
    for (; !q.eof(); q.next())
        escreve(f, l, quadroRegistro, valuesOf(q), QStringLiteral("CFOP %1.").arg(q.fieldByName(QStringLiteral("CFOP")).asString()));
}

// Records 22: entries by CFOP of the company group.
void registros22(ReturnFile& f, const PeriodoDIME& p)
{
    const QString regra = livro("FE");
    porCfop(f, Registro22, QStringLiteral("01"),
            QStringLiteral("SELECT left(btrim(V.CFOP), 4) AS CFOP,\n"
                           "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                           "       sum(CASE WHEN %1 THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS BASE_CALCULO,\n"
                           "       sum(CASE WHEN %1 THEN round(V.VALOR_ICMS, 2) ELSE 0 END) AS IMPOSTO,\n"
                           "       sum(V.VALOR_ICMS_ISENTAS) AS ISENTAS,\n"
                           "       sum(V.VALOR_ICMS_OUTRAS) AS OUTRAS\n")
                    .arg(regra) +
                entradas(false, true) + MesEntrada +
                QStringLiteral("   AND nullif(btrim(V.CFOP), '') IS NOT NULL\n"
                               " GROUP BY left(btrim(V.CFOP), 4)\n"
                               " ORDER BY 1"),
            p);
}

// Records 23: exits by CFOP of the company group.
void registros23(ReturnFile& f, const PeriodoDIME& p)
{
    porCfop(f, Registro23, QStringLiteral("02"),
            QStringLiteral("SELECT left(btrim(V.CFOP), 4) AS CFOP,\n"
                           "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                           "       sum(V.BASE_CALCULO_ICMS) AS BASE_CALCULO,\n"
                           "       sum(V.VALOR_ICMS) AS IMPOSTO,\n"
                           "       sum(V.VALOR_ICMS_ISENTAS) AS ISENTAS,\n"
                           "       sum(V.VALOR_ICMS_OUTRAS) AS OUTRAS\n") +
                saidas() +
                QStringLiteral(" GROUP BY left(btrim(V.CFOP), 4)\n"
                               " ORDER BY 1"),
            p);
}

// Records 24: the totals of quadros 01 and 02.
void registros24(ReturnFile& f, const PeriodoDIME& p)
{
    const QString regra = livro("FE");
    Query q;
    AbrePeriodo(q,
         QStringLiteral("SELECT E.*, S.*\n"
                        "  FROM (SELECT sum(V.VALOR_CONTABIL) AS I010,\n"
                        "               sum(CASE WHEN %1 THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS I020,\n"
                        "               sum(CASE WHEN %1 THEN round(V.VALOR_ICMS, 2) ELSE 0 END) AS I030,\n"
                        "               sum(CASE WHEN %1 THEN V.VALOR_ICMS_ISENTAS ELSE 0 END) AS I040,\n"
                        "               sum(CASE WHEN V.VALOR_ICMS_OUTRAS > 0 THEN V.VALOR_ICMS_OUTRAS\n"
                        "                        WHEN NOT %1 THEN V.VALOR_CONTABIL ELSE 0 END) AS I050\n")
                 .arg(regra) +
             entradas(true, true) + MesEntrada +
             QStringLiteral(") E\n"
                            " CROSS JOIN (SELECT sum(V.VALOR_CONTABIL) AS I060, sum(V.BASE_CALCULO_ICMS) AS I070,\n"
                            "                    sum(V.VALOR_ICMS) AS I080, sum(V.VALOR_ICMS_ISENTAS) AS I090,\n"
                            "                    sum(V.VALOR_ICMS_OUTRAS) AS I100\n") +
             saidas() + QStringLiteral(") S"),
         p);
    Itens itens;
    for (const int codigo : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
        itens.push_back({codigo, centavos(q, QStringLiteral("I%1").arg(codigo, 3, 10, QLatin1Char('0')).toLatin1().constData())});
    escreveItens(f, QStringLiteral("24"), QStringLiteral("03"), itens);
}

// The assessment row of the run, for records 25, 26 and 30.
struct Apuracao {
    bool periodo = false;  // TIPO "P"
    qint64 saida = 0, estornoCredito = 0, outrosDebitos = 0, totalDebito = 0;
    qint64 saldoAnterior = 0, entrada = 0, totalCredito = 0;
    qint64 recolher = 0, transportar = 0;
    bool debitoVazio = true, creditoVazio = true;
};

Apuracao leApuracao(const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, QStringLiteral(
                "SELECT A.TIPO, A.VALOR_SAIDA, A.ESTORNO_CREDITO, A.TOTAL_DEBITO, A.SALDO_CREDOR_PERIODO_ANTERIOR,\n"
                "       A.VALOR_ENTRADA, A.TOTAL_CREDITO, A.IMPOSTO_RECOLHER, A.SALDO_CREDOR_TRANSPORTAR,\n"
                "       (SELECT sum(I.VALOR)\n"
                "          FROM KARDO_FIS.APURACAO_ICMS_ITEM I\n"
                "          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
                "         WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = 'D' AND coalesce(H.ESTORNO, 0) = 0)\n"
                "         AS OUTROS_DEBITOS\n"
                "  FROM KARDO_FIS.APURACAO_ICMS A\n"
                " WHERE A.ID_APURACAO_ICMS = :ID_APURACAO"),
         p);
    Apuracao a;
    if (q.isEmpty()) return a;
    a.periodo = q.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("P");
    a.saida = centavos(q, "VALOR_SAIDA");
    a.estornoCredito = centavos(q, "ESTORNO_CREDITO");
    a.outrosDebitos = centavos(q, "OUTROS_DEBITOS");
    a.totalDebito = centavos(q, "TOTAL_DEBITO");
    a.saldoAnterior = centavos(q, "SALDO_CREDOR_PERIODO_ANTERIOR");
    a.entrada = centavos(q, "VALOR_ENTRADA");
    a.totalCredito = centavos(q, "TOTAL_CREDITO");
    a.recolher = centavos(q, "IMPOSTO_RECOLHER");
    a.transportar = centavos(q, "SALDO_CREDOR_TRANSPORTAR");
    a.debitoVazio = q.fieldByName(QStringLiteral("TOTAL_DEBITO")).isNull();
    a.creditoVazio = q.fieldByName(QStringLiteral("TOTAL_CREDITO")).isNull();
    return a;
}

// Records 25 and 26: debits and credits of the assessment.
void registros25(ReturnFile& f, const Apuracao& a)
{
    if (!a.periodo) return;
    escreveItens(f, QStringLiteral("25"), QStringLiteral("04"),
                 {{10, a.saida}, {50, a.estornoCredito}, {70, a.outrosDebitos}, {990, a.totalDebito}});
}

void registros26(ReturnFile& f, const Apuracao& a)
{
    if (!a.periodo) return;
    escreveItens(f, QStringLiteral("26"), QStringLiteral("05"), {{10, a.saldoAnterior}, {20, a.entrada}, {990, a.totalCredito}});
}

// Records 30: the tax calculation, with the quadro 46 credit X taken once. The tax to pay is
// the assessment's less X; the credit to carry is the assessment's plus what X leaves over once
// the tax to pay is covered (all of X on a credit balance).
void registros30(ReturnFile& f, const Apuracao& a, qint64 x)
{
    const qint64 d = a.totalDebito, c = a.totalCredito;
    const bool saldos = !a.debitoVazio && !a.creditoVazio;
    const qint64 devedor = saldos ? d - x - c : 0;
    const qint64 credor = saldos ? c + x - d : 0;
    const qint64 transportar = a.transportar + std::max<qint64>(0, x - std::max<qint64>(0, a.recolher));
    escreveItens(f, QStringLiteral("30"), QStringLiteral("09"),
                 {{10, d}, {40, d}, {75, x}, {50, c}, {80, c + x}, {120, devedor}, {999, a.recolher - x}, {140, credor},
                  {190, credor}, {998, transportar}});
}

// Records 32: tax substitution, from the company's output notes (scratch key 1) and its ST
// assessment of the month.
void registros32(ReturnFile& f, const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, QStringLiteral(
                "WITH NOTAS AS (\n"
                "  SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.ID_ENTIDADE, NS.VALOR_TOTAL, CP.TIPO_REGISTRO_54\n"
                "    FROM KARDO_MAT.NOTA_SAIDA NS\n"
                "    JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL\n"
                "    JOIN KARDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO\n"
                "   WHERE NS.CODIGO_EMPRESA = (SELECT NUMERO FROM KARDO.CLAUSULA_IN WHERE CHAVE = 1)\n"
                "     AND date_trunc('day', NS.DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                "     AND NF.SITUACAO_NFE NOT IN ('C', 'G')\n"
                "     AND CP.LIVRO_FISCAL = 1 AND CP.REGISTRO_54 = 1),\n"
                "VALORES AS (\n"
                "  -- product items\n"
                "  SELECT IT.QUANTIDADE * IT.VALOR_UNITARIO AS PRODUTOS, IT.VALOR_IPI AS IPI,\n"
                "         CASE WHEN IT.ALIQUOTA_ICMS <> 0 THEN IT.QUANTIDADE * IT.VALOR_UNITARIO ELSE 0 END AS BASE_ICMS,\n"
                "         IT.VALOR_ICMS AS ICMS, IT.BASE_CALCULO_ICMS_ST AS BASE_ST\n"
                "    FROM NOTAS N\n"
                "    JOIN KARDO_VEN.ITEM_SAIDA_PRODUTO IT ON IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
                "    JOIN KARDO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = IT.CODIGO_PRODUTO\n"
                "    JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = N.ID_ENTIDADE\n"
                "   WHERE N.TIPO_REGISTRO_54 = 'I'\n"
                "  UNION ALL\n"
                "  -- service items of loose notes\n"
                "  SELECT IT.VALOR_TOTAL, 0, CASE WHEN IT.ALIQUOTA_ICMS <> 0 THEN IT.VALOR_TOTAL ELSE 0 END,\n"
                "         IT.VALOR_ICMS, IT.BASE_CALCULO_ICMS_ST\n"
                "    FROM NOTAS N\n"
                "    JOIN KARDO_MAT.ITEM_NOTA_SERVICO IT ON IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
                "    JOIN KARDO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = N.ID_ENTIDADE\n"
                "   WHERE N.TIPO_REGISTRO_54 = 'I'\n"
                "  UNION ALL\n"
                "  -- complements: the note's value once, its taxation rows summed per tax type\n"
                "  SELECT N.VALOR_TOTAL, T.IPI, T.BASE_ICMS, T.ICMS, T.BASE_ST\n"
                "    FROM NOTAS N\n"
                "    LEFT JOIN (SELECT T.SEQUENCIAL_NOTA_SAIDA,\n"
                "                      sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 2 AND T.CODIGO_TIPO_TRIBUTACAO = 1\n"
                "                               THEN T.IMPOSTO_DEBITADO ELSE 0 END) AS IPI,\n"
                "                      sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 THEN T.BASE_CALCULO ELSE 0 END) AS BASE_ICMS,\n"
                "                      sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 1\n"
                "                               THEN T.IMPOSTO_DEBITADO ELSE 0 END) AS ICMS,\n"
                "                      sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 4\n"
                "                               THEN T.BASE_CALCULO ELSE 0 END) AS BASE_ST\n"
                "                 FROM KARDO_FIS.TRIBUTACAO_SAIDA T\n"
                "                GROUP BY T.SEQUENCIAL_NOTA_SAIDA) T ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
                "   WHERE N.TIPO_REGISTRO_54 = 'C'),\n"
                "APURACOES AS (\n"
                "  SELECT A.ID_APURACAO_ICMS\n"
                "    FROM KARDO_FIS.APURACAO_ICMS A\n"
                "   WHERE A.CODIGO_EMPRESA = (SELECT NUMERO FROM KARDO.CLAUSULA_IN WHERE CHAVE = 1)\n"
                "     AND A.TIPO = 'P'\n"
                "     AND A.MES = extract(month FROM CAST(:DATA_INICIAL AS timestamp))\n"
                "     AND A.ANO = extract(year FROM CAST(:DATA_INICIAL AS timestamp)))\n"
                "SELECT (SELECT sum(PRODUTOS) FROM VALORES) AS I010,\n"
                "       (SELECT sum(IPI) FROM VALORES) AS I020,\n"
                "       (SELECT sum(BASE_ICMS) FROM VALORES) AS I040,\n"
                "       (SELECT sum(ICMS) FROM VALORES) AS I050,\n"
                "       (SELECT sum(BASE_ST) FROM VALORES) AS I060,\n"
                "       ST.VALOR_SAIDA AS I070, ST.SALDO_ANTERIOR AS I090, ST.RECOLHER AS I999, ST.TRANSPORTAR AS I998,\n"
                "       -- the credit entries of each assessment with ST rows, once\n"
                "       (SELECT sum(I.VALOR)\n"
                "          FROM KARDO_FIS.APURACAO_ICMS_ITEM I\n"
                "          JOIN KARDO_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
                "         WHERE I.ID_APURACAO_ICMS IN (SELECT S.ID_APURACAO_ICMS FROM KARDO_FIS.APURACAO_ICMS_ST S\n"
                "                                       WHERE S.ID_APURACAO_ICMS IN (SELECT ID_APURACAO_ICMS FROM APURACOES))\n"
                "           AND H.TIPO = 'C' AND coalesce(H.ESTORNO, 0) = 0) AS I120\n"
                "  FROM (SELECT sum(S.VALOR_SAIDA) AS VALOR_SAIDA, sum(S.SALDO_CREDOR_PERIODO_ANTERIOR) AS SALDO_ANTERIOR,\n"
                "               sum(S.IMPOSTO_RECOLHER) AS RECOLHER, sum(S.SALDO_CREDOR_TRANSPORTAR) AS TRANSPORTAR\n"
                "          FROM KARDO_FIS.APURACAO_ICMS_ST S\n"
                "         WHERE S.ID_APURACAO_ICMS IN (SELECT ID_APURACAO_ICMS FROM APURACOES)) ST"),
         p);
    const qint64 anterior = centavos(q, "I090"), creditos = centavos(q, "I120"), saida = centavos(q, "I070");
    escreveItens(f, QStringLiteral("32"), QStringLiteral("11"),
                 {{10, centavos(q, "I010")}, {20, centavos(q, "I020")}, {40, centavos(q, "I040")},
                  {50, centavos(q, "I050")}, {60, centavos(q, "I060")}, {70, saida}, {80, saida}, {90, anterior},
                  {120, creditos}, {130, creditos + anterior}, {999, centavos(q, "I999")}, {998, centavos(q, "I998")}});
}

// -- The window's tables

QVariant celula(Query& t, const char* campo)
{
    const QVariant v = t.fieldByName(QLatin1String(campo)).value();
    return v.isValid() && !v.isNull() ? v : QVariant(0);  // an empty cell reads as 0
}

QString linhaQuadro(const char* numeroQuadro, int linha) { return QStringLiteral("Quadro %1, linha %2.").arg(QLatin1String(numeroQuadro)).arg(linha); }

// Records 33: the payments of quadro 12, in table order.
void registros33(ReturnFile& f, Query& t)
{
    int linha = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++linha;
        const QVariant origem = t.fieldByName(QStringLiteral("ORIGEM")).value();
        const QDate vencimento = DataVencimento(t.fieldByName(QStringLiteral("DATA")).asString());
        const QVariantMap v = {
            {QStringLiteral("Origem"), origem.isValid() && origem.toLongLong() != 0 ? origem : QVariant()},
            {QStringLiteral("Código da receita"), celula(t, "CODIGO_RECEITA")},
            {QStringLiteral("Vencimento"), vencimento.isValid() ? QVariant(vencimento) : QVariant()},
            {QStringLiteral("Valor"), celula(t, "VALOR")},
            {QStringLiteral("Classe"), celula(t, "CLASSE")},
            {QStringLiteral("Número do acordo"), celula(t, "ACORDO")},
        };
        escreve(f, Registro33, QStringLiteral("12"), valuesOf(v), linhaQuadro("12", linha));
    }
}

// The total of a table's amounts, exact.
qint64 total(Query& t, const char* campo)
{
    qint64 soma = 0;
    for (t.first(); !t.eof(); t.next()) soma += toCents(t.fieldByName(QLatin1String(campo)).value());
    return soma;
}

// Records 46: the special-regime credits, numbered, then their total.
void registros46(ReturnFile& f, Query& t)
{
    int linha = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++linha;
        const QVariantMap v = {{QStringLiteral("Sequência"), linha},
                               {QStringLiteral("Identificação do regime"), celula(t, "IDENT_COD_REG")},
                               {QStringLiteral("Valor"), celula(t, "VALOR")},
                               {QStringLiteral("Origem"), celula(t, "ORIGEM")}};
        escreve(f, Registro46, QStringLiteral("46"), valuesOf(v), linhaQuadro("46", linha));
    }
    const qint64 soma = total(t, "VALOR");
    if (soma > 0)
        escreve(f, Registro46, QStringLiteral("46"),
                valuesOf({{QStringLiteral("Sequência"), 990}, {QStringLiteral("Identificação do regime"), 0},
                          {QStringLiteral("Valor"), fromCents(soma)}, {QStringLiteral("Origem"), 0}}));
}

// Records 47: the purchases by municipality, then their total.
void registros47(ReturnFile& f, Query& t)
{
    int linha = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++linha;
        const QVariantMap v = {{QStringLiteral("Município"), celula(t, "COD_MUNICIPIO")},
                               {QStringLiteral("Valor das compras"), celula(t, "VALOR_COMPRA")}};
        escreve(f, Registro47, QStringLiteral("47"), valuesOf(v), linhaQuadro("47", linha));
    }
    const qint64 soma = total(t, "VALOR_COMPRA");
    if (soma > 0)
        escreve(f, Registro47, QStringLiteral("47"),
                valuesOf({{QStringLiteral("Município"), 99999}, {QStringLiteral("Valor das compras"), fromCents(soma)}}));
}

// Records 49 and 50: one line per state, then the "TT" line of their sums.
void porEstado(ReturnFile& f, const RecordLayout& l, const QString& sql, const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, sql, p);
    std::vector<qint64> somas(l.fields.size(), 0);
    bool algum = false;
    for (; !q.eof(); q.next()) {
        const QString uf = q.fieldByName(QStringLiteral("UF")).asString();
        escreve(f, l, l.record, valuesOf(q), QStringLiteral("UF %1.").arg(uf));
        for (std::size_t i = 3; i < l.fields.size(); ++i) somas[i] += centavos(q, l.fields[i].name.toLatin1().constData());
        algum = true;
    }
    if (!algum) return;
    QVariantMap tt = {{QStringLiteral("UF"), QStringLiteral("TT")}};
    for (std::size_t i = 3; i < l.fields.size(); ++i) tt.insert(l.fields[i].name, fromCents(somas[i]));
    escreve(f, l, l.record, valuesOf(tt), QStringLiteral("UF TT."));
}

// The CFOPs of energy and of petroleum and its derivatives, whose ST goes apart in record 49.
const QString PetroleoEnergia = QStringLiteral(
    "CAST(btrim(V.CFOP) AS integer) BETWEEN 1250 AND 1257 OR CAST(btrim(V.CFOP) AS integer) BETWEEN 2250 AND 2257\n"
    "   OR CAST(btrim(V.CFOP) AS integer) IN (3250, 3251, 1651, 1652, 1653, 2651, 2652, 2653)\n"
    "   OR CAST(btrim(V.CFOP) AS integer) BETWEEN 1658 AND 1664 OR CAST(btrim(V.CFOP) AS integer) BETWEEN 2658 AND 2664");

// Records 49: entries by state, by issue date.
void registros49(ReturnFile& f, const PeriodoDIME& p)
{
    const QString regra = livro("F");
    porEstado(f, Registro49,
              QStringLiteral("SELECT coalesce(CI.UF, V.UF) AS UF,\n"
                             "       sum(V.VALOR_CONTABIL) AS VALOR_CONTABIL,\n"
                             "       sum(CASE WHEN %1 THEN round(V.BASE_CALCULO_ICMS, 2) ELSE 0 END) AS BASE_CALCULO,\n"
                             "       sum(CASE WHEN %1 THEN round(V.VALOR_ICMS_ISENTAS, 2) ELSE 0 END\n"
                             "           + CASE WHEN V.VALOR_ICMS_OUTRAS > 0 THEN round(V.VALOR_ICMS_OUTRAS, 2)\n"
                             "                  WHEN NOT %1 THEN round(V.VALOR_CONTABIL, 2) ELSE 0 END) AS OUTRAS,\n"
                             "       sum(CASE WHEN %2 THEN V.VALOR_ICMS_ST ELSE 0 END) AS ST_PETROLEO_ENERGIA,\n"
                             "       sum(CASE WHEN %2 THEN 0 ELSE V.VALOR_ICMS_ST END) AS ST_OUTROS\n")
                      .arg(regra, PetroleoEnergia) +
                  entradas(true, false) +
                  QStringLiteral("   AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                                 " GROUP BY coalesce(CI.UF, V.UF)\n"
                                 " ORDER BY 1"),
              p);
}

// Records 50: exits by state (the cooperative's property of the note or of its point-of-sale
// sale, else the note's), contributors apart.
void registros50(ReturnFile& f, const PeriodoDIME& p)
{
    const QString naoContribuinte =
        QStringLiteral("(V.TIPO_ENTIDADE IN ('F', 'E') OR coalesce(V.RG_INSCRICAO, '') LIKE 'I%')");
    porEstado(f, Registro50,
              QStringLiteral("SELECT coalesce(PN.UF, PV.UF, V.UF) AS UF,\n"
                             "       sum(CASE WHEN %1 THEN V.VALOR_CONTABIL ELSE 0 END) AS CONTABIL_NAO_CONTRIBUINTE,\n"
                             "       sum(CASE WHEN %1 THEN 0 ELSE V.VALOR_CONTABIL END) AS CONTABIL_CONTRIBUINTE,\n"
                             "       sum(CASE WHEN %1 THEN V.BASE_CALCULO_ICMS ELSE 0 END) AS BASE_NAO_CONTRIBUINTE,\n"
                             "       sum(CASE WHEN %1 THEN 0 ELSE V.BASE_CALCULO_ICMS END) AS BASE_CONTRIBUINTE,\n"
                             "       sum(V.VALOR_ICMS_ISENTAS) + sum(V.VALOR_ICMS_OUTRAS) AS OUTRAS,\n"
                             "       sum(V.VALOR_ICMS_ST) AS ICMS_ST\n"
                             "  FROM KARDO_FIS.V_NOTA_SAIDA_ICMS V\n"
                             "  JOIN KARDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL\n"
                             "  LEFT JOIN KARDO_COOP.PROPRIEDADE_RURAL PN ON PN.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL\n"
                             "  LEFT JOIN LATERAL (SELECT PR.UF\n"
                             "                       FROM KARDO_FIN.VENDA_PDV_NOTA VN\n"
                             "                       JOIN KARDO_FIN.VENDA_PDV VP ON VP.ID_VENDA_PDV = VN.ID_VENDA_PDV\n"
                             "                       JOIN KARDO_COOP.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = VP.ID_PROPRIEDADE_RURAL\n"
                             "                      WHERE VN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n"
                             "                      ORDER BY VP.ID_VENDA_PDV\n"
                             "                      LIMIT 1) PV ON TRUE\n"
                             " WHERE V.CODIGO_EMPRESA IN (SELECT kardo_fis.empresas_grupo_cnpj(:CODIGO_EMPRESA))\n"
                             "   AND %2\n"
                             "   AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                             " GROUP BY coalesce(PN.UF, PV.UF, V.UF)\n"
                             " ORDER BY 1")
                  .arg(naoContribuinte, NotaValida),
              p);
}

// Records 51: the taxation rows of the company's entries (scratch key 1) booked in the month.
void registros51(ReturnFile& f, const PeriodoDIME& p)
{
    Query q;
    AbrePeriodo(q, QStringLiteral(
                "SELECT sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 11 AND T.CODIGO_TIPO_TRIBUTACAO = 1 THEN T.BASE_CALCULO ELSE 0 END) AS I010,\n"
                "       sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 2 AND T.CODIGO_TIPO_TRIBUTACAO = 1 THEN T.IMPOSTO_CREDITADO ELSE 0 END) AS I030,\n"
                "       sum(CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 5 THEN T.IMPOSTO_CREDITADO ELSE 0 END) AS I040\n"
                "  FROM (-- rows of one note that agree in every value count once\n"
                "        SELECT DISTINCT T.SEQUENCIAL_NOTA_ENTRADA, T.CODIGO_TIPO_TRIBUTACAO, T.CODIGO_TIPO_IMPOSTO,\n"
                "               T.BASE_CALCULO, T.IMPOSTO_CREDITADO\n"
                "          FROM KARDO_MAT.TRIBUTACAO_ENTRADA T\n"
                "          JOIN KARDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
                "          JOIN KARDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"
                "          JOIN KARDO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
                "          JOIN KARDO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = N.ID_ENTIDADE\n"
                "          LEFT JOIN KARDO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL\n"
                "          LEFT JOIN KARDO_FIN.CEP CP ON CP.CEP = P.CEP\n"
                "          LEFT JOIN KARDO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE\n"
                "          JOIN KARDO_MAT.ESTADO UF ON UF.UF = coalesce(CI.UF, ENT.UF)\n"
                "         WHERE N.CODIGO_EMPRESA = (SELECT NUMERO FROM KARDO.CLAUSULA_IN WHERE CHAVE = 1)\n"
                "           AND NF.SITUACAO_NFE NOT IN ('C', 'G')\n"
                "           AND date_trunc('day', N.DATA_SAIDA_ENTRADA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                "           AND C.LIVRO_FISCAL = 1 AND C.ISENTA_VALOR_CONTABIL <> 1\n"
                "           AND (T.BASE_CALCULO + T.IMPOSTO_CREDITADO <> 0 OR N.VALOR_TOTAL = 0)) T"),
         p);
    const qint64 i010 = centavos(q, "I010"), i030 = centavos(q, "I030"), i040 = centavos(q, "I040");
    escreveItens(f, QStringLiteral("51"), QStringLiteral("51"),
                 {{10, i010}, {30, i030}, {40, i040}, {980, i010 + i030 + i040}});
}

// Records 80 to 84: every row of the annual quadros, zero or not.
void registrosAnuais(ReturnFile& f, Query& t, const QString& tipoRegistro)
{
    const RecordLayout l = item(tipoRegistro);
    int linha = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++linha;
        const QVariantMap v = {{QStringLiteral("Item"), celula(t, "ITEM")}, {QStringLiteral("Valor"), celula(t, "CONTEUDO")}};
        escreve(f, l, tipoRegistro, valuesOf(v), linhaQuadro(tipoRegistro.toLatin1().constData(), linha));
    }
}

}  // namespace

QStringList TiposRegistro(const RespostasDIME& respostas, bool anual)
{
    QStringList tipos = {QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"),
                         QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("26"), QStringLiteral("30")};
    if (respostas.substitutoTributario != 2) tipos << QStringLiteral("32");
    tipos << QStringLiteral("33") << QStringLiteral("46") << QStringLiteral("47") << QStringLiteral("49")
          << QStringLiteral("50") << QStringLiteral("51");
    if (anual) tipos << QStringLiteral("80") << QStringLiteral("81") << QStringLiteral("82") << QStringLiteral("83") << QStringLiteral("84");
    tipos << QStringLiteral("98") << QStringLiteral("99");
    return tipos;
}

QDate DataVencimento(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

void EscreveDIME(ReturnFile& f, const PeriodoDIME& p, const RespostasDIME& r, const QuadrosDIME& quadros,
                 const std::function<void()>& passo)
{
    ExigeEmpresaDoEstado(p.codigoEmpresa, QStringLiteral("SC"), QStringLiteral("a DIME"));
    const auto feito = [&] {
        if (passo) passo();
    };
    // Records 32 and 51 read the company through key 1.
    ExcluiClausulaIn(1);
    InsereClausulaIn(1, p.codigoEmpresa);

    // A table not given has no rows: its records are left out, as those of an empty one.
    const auto comTabela = [](Query* t, const std::function<void(Query&)>& registros) {
        if (t) registros(*t);
    };
    qint64 credito46 = 0;
    comTabela(quadros.quadro46, [&](Query& t) { credito46 = total(t, "VALOR"); });
    registros20(f, p);
    feito();
    registro21(f, p, r);
    feito();
    registros22(f, p);
    feito();
    registros23(f, p);
    feito();
    registros24(f, p);
    feito();
    const Apuracao apuracao = leApuracao(p);
    registros25(f, apuracao);
    feito();
    registros26(f, apuracao);
    feito();
    registros30(f, apuracao, credito46);
    feito();
    if (r.substitutoTributario != 2) {
        registros32(f, p);
        feito();
    }
    comTabela(quadros.quadro12, [&](Query& t) { registros33(f, t); });
    feito();
    comTabela(quadros.quadro46, [&](Query& t) { registros46(f, t); });
    feito();
    comTabela(quadros.quadro47, [&](Query& t) { registros47(f, t); });
    feito();
    registros49(f, p);
    feito();
    registros50(f, p);
    feito();
    registros51(f, p);
    feito();
    if (quadros.anual) {
        for (int i = 0; i < 5; ++i) {
            comTabela(quadros.anuais[std::size_t(i)], [&](Query& t) { registrosAnuais(f, t, QString::number(80 + i)); });
            feito();
        }
    }
    const int linhas = f.lines();
    escreve(f, Registro98, QStringLiteral("  "), valuesOf({{QStringLiteral("Quantidade de linhas"), linhas}}));
    feito();
    escreve(f, Registro99, QStringLiteral("  "),
            valuesOf({{QStringLiteral("Quantidade de linhas"), linhas + 2}, {QStringLiteral("Quantidade de declarações"), 1}}));
    feito();
}

}  // namespace kardo::dime
