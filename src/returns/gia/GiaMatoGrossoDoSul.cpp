#include "returns/gia/GiaMatoGrossoDoSul.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "returns/PeriodoRetorno.h"
#include "returns/gia/GiaConsultas.h"

#include <utility>
#include <vector>

namespace kardo::gia {

namespace {

using F = RecordField;
using K = FieldKind;

RecordField amount(const char* name, int position) { return F(QLatin1String(name), position, 15, K::Amount, F::Optional); }
RecordField number(const char* name, int position, int width, F::Presence p = F::Required)
{
    return F(QLatin1String(name), position, width, K::Number, p);
}
RecordField text(const char* name, int position, int width) { return F(QLatin1String(name), position, width, K::Text, F::Optional); }

// A line type: the key and the line type (20 characters), then its own fields.
RecordLayout tipo(const char* numero, int largura, std::vector<RecordField> campos)
{
    RecordLayout l{QStringLiteral("GIA-MS"), QLatin1String(numero), largura,
                   {number("Contrib_InscEstad", 1, 9), number("Gia_AnoRef", 10, 4), number("Gia_MesIRef", 14, 2),
                    number("Gia_MesFRef", 16, 2), number("TipoGia_Codigo", 18, 1), number("Gia_TipoNumero", 19, 2)}};
    for (RecordField& c : campos) l.fields.push_back(std::move(c));
    return l;
}

// Amount fields one after another from a position.
std::vector<RecordField> valores(std::initializer_list<const char*> nomes, int posicao, std::vector<RecordField> antes = {})
{
    for (const char* n : nomes) {
        antes.push_back(amount(n, posicao));
        posicao += 15;
    }
    return antes;
}

const RecordLayout Tipo00 = tipo("00", 38,
                                 {number("Gia_TipoGiaSubstituta", 21, 1), text("Gia_AnoSubstituida", 22, 4),
                                  text("Gia_MesISubstituida", 26, 2), text("Gia_MesFSubstituida", 28, 2),
                                  number("Gia_TipoGiaSubstituida", 30, 1), number("Gia_FormaEntrSubstituida", 31, 1),
                                  text("Gia_AnoMudanca", 32, 4), text("Gia_MesMudanca", 36, 2),
                                  number("Justif_Codigo", 38, 1)});

const RecordLayout Tipo01 = tipo("01", 136,
                                 valores({"ValorContabil", "BaseCalcIntegral", "Imposto", "IsentaNaoTributada", "Outras",
                                          "BaseCalcSubstTrib", "ImpostoRetidoSubstTrib"},
                                         32,
                                         {number("Cfop_Codigo", 21, 4), number("CargaTribLiquida", 25, 5),
                                          text("UF_Sigla", 30, 2)}));

const RecordLayout Tipo02 = tipo("02", 260,
                                 valores({"SaidPrestDebImposto", "OutrosDeb", "EstornoCredSaidBCeCP", "EstornoCred",
                                          "TotalDeb", "EntrAquisCredImposto", "SaldoCredorExAnterior", "OutrosCred",
                                          "EstornoDeb", "TotalCred", "SaldoDevedor", "SaldoCredor", "Deducoes",
                                          "ImpostoRecolher", "SaldoCredorTransportar", "SaldoCredorTransferir"},
                                         21));

const RecordLayout Tipo03 = tipo("03", 155,
                                 valores({"BaseCalcSubsTrib", "ICMSSubsTrib", "SaldoCredorAnterior", "Devolucoes",
                                          "ImpostoRecolher", "SaldoCredorTransportar", "OutrosCred", "BaseCalcSTTransp",
                                          "ImpostoDevidoTransp"},
                                         21));

const RecordLayout Tipo04 = tipo("04", 90,
                                 valores({"BaseCalculoX", "BaseCalculoY", "ICMSApuradoX", "ICMSApuradoY"}, 31,
                                         {number("AliquotaX", 21, 5, F::Optional), number("AliquotaY", 26, 5, F::Optional)}));

const RecordLayout Tipo51 = tipo("51", 37, {number("Credito_Codigo", 21, 2), amount("Valor", 23)});

// A rate in hundredths (17 % is 1700); empty stays empty.
QVariant taxa(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || v.toString().isEmpty()) return {};
    return qRound64(v.toDouble() * 100);
}

}  // namespace

void EscreveGiaMatoGrossoDoSul(ReturnFile& arquivo, const DadosGiaMatoGrossoDoSul& d)
{
    const QVariantMap parametros = {{QStringLiteral("empresa"), d.empresa},
                                    {QStringLiteral("inicio"), d.dataInicial},
                                    {QStringLiteral("fim"), d.dataFinal},
                                    {QStringLiteral("v0210"), d.leiaute0210 ? QStringLiteral("true") : QStringLiteral("false")}};
    const QString args = QStringLiteral(":empresa, :inicio, :fim, :v0210");
    ExigeEmpresaDoEstado(d.empresa, QStringLiteral("MS"), QStringLiteral("a GIA de MS"));
    const auto empresa =
        Consulta(QStringLiteral("SELECT inscricao_estadual FROM kardo_fis.empresa WHERE codigo_empresa = :empresa"), parametros);
    if (empresa.empty()) throw Error(QStringLiteral("Empresa %1 não cadastrada.").arg(d.empresa));

    const bool retificadora = d.tipo == QLatin1String("3");
    // The key of every line.
    const QVariantMap chave = {
        {QStringLiteral("Contrib_InscEstad"), SoDigitos(empresa.front().value(QStringLiteral("inscricao_estadual")).toString()).left(9)},
        {QStringLiteral("Gia_AnoRef"), d.dataInicial.year()},
        {QStringLiteral("Gia_MesIRef"), d.formaEntregaSubstituida == QLatin1String("2") ? d.dataInicial.month() : 0},
        {QStringLiteral("Gia_MesFRef"), d.dataFinal.month()},
        {QStringLiteral("TipoGia_Codigo"), d.tipo}};
    std::vector<std::pair<QString, QString>> linhas;
    auto linha = [&](const RecordLayout& layout, QVariantMap valores, const QString& onde = {}) {
        for (auto it = chave.begin(); it != chave.end(); ++it) valores.insert(it.key(), it.value());
        valores.insert(QStringLiteral("Gia_TipoNumero"), layout.record);
        linhas.emplace_back(layout.record, Compoe(layout, valores, onde));
    };

    linha(Tipo00, {{QStringLiteral("Gia_TipoGiaSubstituta"), retificadora ? d.tipoSubstituta : QStringLiteral("0")},
                   {QStringLiteral("Gia_AnoSubstituida"), retificadora ? d.anoSubstituida : QString()},
                   {QStringLiteral("Gia_MesISubstituida"), retificadora ? d.mesInicialSubstituida : QString()},
                   {QStringLiteral("Gia_MesFSubstituida"), retificadora ? d.mesFinalSubstituida : QString()},
                   {QStringLiteral("Gia_TipoGiaSubstituida"), retificadora ? d.tipoSubstituida : QStringLiteral("0")},
                   {QStringLiteral("Gia_FormaEntrSubstituida"), d.formaEntregaSubstituida},
                   {QStringLiteral("Gia_AnoMudanca"), retificadora ? d.anoMudanca : QString()},
                   {QStringLiteral("Gia_MesMudanca"), retificadora ? d.mesMudanca : QString()},
                   {QStringLiteral("Justif_Codigo"), retificadora ? d.justificativa : QStringLiteral("0")}});

    for (const Linha& op : Consulta(QStringLiteral("SELECT * FROM kardo_fis.gia_ms_operacoes(%1)").arg(args), parametros))
        linha(Tipo01,
              {{QStringLiteral("Cfop_Codigo"), op.value(QStringLiteral("cfop"))},
               {QStringLiteral("CargaTribLiquida"), taxa(op.value(QStringLiteral("aliquota")))},
               {QStringLiteral("UF_Sigla"), op.value(QStringLiteral("uf"))},
               {QStringLiteral("ValorContabil"), op.value(QStringLiteral("valor_contabil"))},
               {QStringLiteral("BaseCalcIntegral"), op.value(QStringLiteral("base_calculo"))},
               {QStringLiteral("Imposto"), op.value(QStringLiteral("imposto"))},
               {QStringLiteral("IsentaNaoTributada"), op.value(QStringLiteral("isentas"))},
               {QStringLiteral("Outras"), op.value(QStringLiteral("outras"))},
               {QStringLiteral("BaseCalcSubstTrib"), op.value(QStringLiteral("base_st"))},
               {QStringLiteral("ImpostoRetidoSubstTrib"), op.value(QStringLiteral("icms_st"))}},
              QStringLiteral("CFOP %1, UF %2").arg(op.value(QStringLiteral("cfop")).toString(),
                                                   op.value(QStringLiteral("uf")).toString()));

    for (const Linha& a : Consulta(QStringLiteral("SELECT * FROM kardo_fis.gia_ms_apuracao(%1)").arg(args), parametros)) {
        auto v = [&a](const char* coluna) { return a.value(QLatin1String(coluna)); };
        linha(Tipo02, {{QStringLiteral("SaidPrestDebImposto"), v("valor_saida")},
                       {QStringLiteral("OutrosDeb"), v("outros_debitos")},
                       {QStringLiteral("EstornoCred"), v("estorno_creditos")},
                       {QStringLiteral("TotalDeb"), v("total_debito")},
                       {QStringLiteral("EntrAquisCredImposto"), v("valor_entrada")},
                       {QStringLiteral("SaldoCredorExAnterior"), v("saldo_credor_anterior")},
                       {QStringLiteral("OutrosCred"), v("outros_creditos")},
                       {QStringLiteral("EstornoDeb"), v("estorno_debitos")},
                       {QStringLiteral("TotalCred"), v("total_credito")},
                       {QStringLiteral("SaldoDevedor"), v("saldo_devedor")},
                       {QStringLiteral("Deducoes"), v("deducao")},
                       {QStringLiteral("ImpostoRecolher"), v("imposto_recolher")},
                       {QStringLiteral("SaldoCredorTransportar"), v("saldo_credor_transportar")}});
        linha(Tipo03, {{QStringLiteral("BaseCalcSubsTrib"), v("st_base")},
                       {QStringLiteral("ICMSSubsTrib"), v("st_imposto")},
                       {QStringLiteral("SaldoCredorAnterior"), v("st_saldo_credor_anterior")},
                       {QStringLiteral("Devolucoes"), v("st_devolucoes")},
                       {QStringLiteral("ImpostoRecolher"), v("st_imposto_recolher")},
                       {QStringLiteral("SaldoCredorTransportar"), v("st_saldo_credor_transportar")},
                       {QStringLiteral("OutrosCred"), v("st_outros_creditos")}});
    }

    for (const Linha& x : Consulta(QStringLiteral("SELECT * FROM kardo_fis.gia_ms_diferencial(%1)").arg(args), parametros))
        linha(Tipo04, {{QStringLiteral("AliquotaX"), taxa(x.value(QStringLiteral("aliquota_x")))},
                       {QStringLiteral("AliquotaY"), taxa(x.value(QStringLiteral("aliquota_y")))},
                       {QStringLiteral("BaseCalculoX"), x.value(QStringLiteral("base_x"))},
                       {QStringLiteral("BaseCalculoY"), x.value(QStringLiteral("base_y"))},
                       {QStringLiteral("ICMSApuradoX"), x.value(QStringLiteral("icms_x"))},
                       {QStringLiteral("ICMSApuradoY"), x.value(QStringLiteral("icms_y"))}});

    for (const Linha& c : Consulta(QStringLiteral("SELECT * FROM kardo_fis.gia_ms_outros_creditos(%1)").arg(args), parametros))
        linha(Tipo51, {{QStringLiteral("Credito_Codigo"), c.value(QStringLiteral("codigo"))},
                       {QStringLiteral("Valor"), c.value(QStringLiteral("valor"))}},
              QStringLiteral("crédito %1").arg(c.value(QStringLiteral("codigo")).toString()));

    for (const auto& [registro, texto] : linhas) arquivo.writeLine(registro, texto);
}

}  // namespace kardo::gia
