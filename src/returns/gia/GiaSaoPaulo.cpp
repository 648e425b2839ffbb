#include "returns/gia/GiaSaoPaulo.h"

#include "platform/core/errors.h"
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"
#include "returns/gia/GiaConsultas.h"

#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace kardo::gia {

namespace {

using F = RecordField;
using K = FieldKind;

const QString Gia = QStringLiteral("GIA");

RecordField amount(const char* name, int position) { return F(QLatin1String(name), position, 15, K::Amount, F::Optional); }
RecordField zeros(const char* name, int position, int width)
{
    return F(QLatin1String(name), position, width, K::Number, F::Optional);
}
RecordField number(const char* name, int position, int width) { return F(QLatin1String(name), position, width, K::Number); }
RecordField text(const char* name, int position, int width) { return F(QLatin1String(name), position, width, K::Text); }

const RecordLayout Registro01 = {Gia, QStringLiteral("01"), 30,
                                 {number("CR", 1, 2), number("TipoDocto", 3, 2),
                                  F(QStringLiteral("DataGeracao"), 5, 8, K::Date), number("HoraGeracao", 13, 6),
                                  zeros("VersaoFrontEnd", 19, 4), zeros("VersaoPref", 23, 4), number("Q05", 27, 4)}};

const RecordLayout Registro05 = {
    Gia, QStringLiteral("05"), 165,
    {number("CR", 1, 2), number("IE", 3, 12), number("CNPJ", 15, 14), zeros("CNAE", 29, 7), number("RegTrib", 36, 2),
     F(QStringLiteral("Ref"), 38, 6, K::Date, F::Required, F::Unsigned, QStringLiteral("yyyyMM")),
     zeros("RefInicial", 44, 6), number("Tipo", 50, 2), number("Movimento", 52, 1), number("Transmitida", 53, 1),
     amount("SaldoCredPeriodoAnt", 54), amount("SaldoCredPeriodoAntST", 69), number("OrigemSoftware", 84, 14),
     number("OrigemPreDig", 98, 1), amount("ICMSFixPer", 99), zeros("ChaveInterna", 114, 32), number("Q07", 146, 4),
     number("Q10", 150, 4), number("Q20", 154, 4), number("Q30", 158, 4), number("Q31", 162, 4)}};

const RecordLayout Registro10 = {
    Gia, QStringLiteral("10"), 147,
    {number("CR", 1, 2), text("CFOP", 3, 6), amount("ValorContabil", 9), amount("BaseCalculo", 24),
     amount("Imposto", 39), amount("IsentasNaoTributadas", 54), amount("Outras", 69), amount("ImpostoRetidoST", 84),
     amount("ImpRetSubstitutoST", 99), amount("ImpRetSubstituido", 114), amount("OutrosImpostos", 129),
     number("Q14", 144, 4)}};

const RecordLayout Registro14 = {
    Gia, QStringLiteral("14"), 144,
    {number("CR", 1, 2), number("UF", 3, 2), amount("ValorContabil1", 5), amount("BaseCalculo1", 20),
     amount("ValorContabil2", 35), amount("BaseCalculo2", 50), amount("Imposto", 65), amount("Outras", 80),
     amount("IcmsCobradoST", 95), amount("PetroleoEnergia", 110), amount("OutrosProdutos", 125),
     number("Benef", 140, 1), number("Q18", 141, 4)}};

RecordLayout registro18(bool v0210)
{
    const int nf = v0210 ? 9 : 6;
    return {Gia, QStringLiteral("18"), 44 + nf,
            {number("CR", 1, 2), number("NF", 3, nf), F(QStringLiteral("Data"), 3 + nf, 8, K::Date),
             amount("Valor", 11 + nf), number("CNPJ", 26 + nf, 14), zeros("Municipio", 40 + nf, 5)}};
}

const RecordLayout Registro20 = {
    Gia, QStringLiteral("20"), 439,
    {number("CR", 1, 2), number("CodSubItem", 3, 5), amount("Valor", 8), number("PropriaOuST", 23, 1),
     F(QStringLiteral("FLegal"), 24, 100, K::Text, F::Optional), F(QStringLiteral("Ocorrencia"), 124, 300, K::Text, F::Optional),
     number("Q25", 424, 4), number("Q26", 428, 4), number("Q27", 432, 4), number("Q28", 436, 4)}};

// Records 25 to 27: the reimbursed registration and invoice.
RecordLayout registroRessarcimento(const QString& registro)
{
    return {Gia, registro, 35, {number("CR", 1, 2), zeros("IE", 3, 12), zeros("NF", 15, 6), amount("Valor", 21)}};
}

// Record 28: the authorization code as stored, so its width is the code's.
RecordLayout registro28(int largura)
{
    return {Gia, QStringLiteral("28"), 17 + largura,
            {number("CR", 1, 2), text("CodigoAutorizacao", 3, largura), amount("Valor", 3 + largura)}};
}

const RecordLayout Registro30 = {
    Gia, QStringLiteral("30"), 24,
    {number("CR", 1, 2), number("CodDIP", 3, 2), number("Municipio", 5, 5), amount("Valor", 10)}};

const RecordLayout Registro31 = {Gia, QStringLiteral("31"), 17, {number("CR", 1, 2), number("RE", 3, 15)}};

// The version columns as four digits: "." and "," removed; empty stays empty (zeros).
QVariant versao(const QVariant& v)
{
    QString s = v.toString().trimmed();
    s.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return s.isEmpty() ? QVariant() : QVariant(s);
}

struct Linhas {
    std::vector<std::pair<QString, QString>> itens;  // record, line
    void add(const QString& registro, QString linha) { itens.emplace_back(registro, std::move(linha)); }
    int count(const QString& registro) const
    {
        int n = 0;
        for (const auto& [r, l] : itens) n += r == registro;
        return n;
    }
};

}  // namespace

void EscreveGiaSaoPaulo(ReturnFile& arquivo, const DadosGiaSaoPaulo& d)
{
    const QVariantMap parametros = {{QStringLiteral("empresa"), d.empresa},
                                    {QStringLiteral("inicio"), d.dataInicial},
                                    {QStringLiteral("fim"), d.dataFinal},
                                    {QStringLiteral("v0210"), d.leiaute0210 ? QStringLiteral("true") : QStringLiteral("false")},
                                    {QStringLiteral("apuracao"), d.idApuracao}};
    // The rows of a source with the run's parameters.
    auto fonte = [&parametros](const QString& sql) { return Consulta(sql, parametros); };
    const QString args = QStringLiteral(":empresa, :inicio, :fim, :v0210");

    const std::vector<Linha> empresa = fonte(QStringLiteral(
        "SELECT cgc, inscricao_estadual, versao_front_end, versao_pref FROM kardo_fis.empresa WHERE codigo_empresa = :empresa"));
    if (empresa.empty()) throw Error(QStringLiteral("Empresa %1 não cadastrada.").arg(d.empresa));
    const Linha& e = empresa.front();

    // Every DIPAM-B row must have its municipality before anything is written.
    const std::vector<Linha> dipam = fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_dipam(%1)").arg(args));
    QStringList semCodigo;
    for (const Linha& l : dipam) {
        const QString cidade = l.value(QStringLiteral("cidade")).toString().trimmed();
        if (!cidade.isEmpty() && l.value(QStringLiteral("municipio")).toString().trimmed().isEmpty()
            && !semCodigo.contains(cidade))
            semCodigo << cidade;
    }
    if (!semCodigo.isEmpty())
        throw Error(QStringLiteral("Código GIA não cadastrado para a cidade (") + semCodigo.join(QStringLiteral(", "))
                    + QStringLiteral(")."));

    Linhas corpo;
    const RecordLayout r18 = registro18(d.leiaute0210);

    // Records 10, each with its records 14 and those with their records 18.
    // The records 14 of every CFOP come in one statement, in the order of the records 10, and
    // the records 18 of every exit line in another.
    const auto operacoes = fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_operacoes(%1)").arg(args));
    std::map<int, std::vector<Linha>> interestaduaisPorCfop;
    for (Linha& ie : fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_interestaduais(%1)").arg(args)))
        interestaduaisPorCfop[ie.value(QStringLiteral("cfop")).toInt()].push_back(std::move(ie));
    std::map<std::pair<int, int>, std::vector<Linha>> zonasFrancas;  // by CFOP and state
    for (Linha& z : fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_zonas_francas(%1)").arg(args)))
        zonasFrancas[{z.value(QStringLiteral("cfop")).toInt(), z.value(QStringLiteral("uf_gia")).toInt()}].push_back(std::move(z));
    for (const Linha& op : operacoes) {
        const int cfop = op.value(QStringLiteral("cfop")).toInt();
        const QString onde = QStringLiteral("CFOP %1").arg(cfop);
        const std::vector<Linha>& interestaduais = interestaduaisPorCfop[cfop];
        corpo.add(Registro10.record,
                  Compoe(Registro10,
                         {{QStringLiteral("CR"), 10},
                          {QStringLiteral("CFOP"), QString::number(cfop).leftJustified(6, QLatin1Char('0'))},
                          {QStringLiteral("ValorContabil"), op.value(QStringLiteral("valor_contabil"))},
                          {QStringLiteral("BaseCalculo"), op.value(QStringLiteral("base_calculo"))},
                          {QStringLiteral("Imposto"), op.value(QStringLiteral("imposto"))},
                          {QStringLiteral("IsentasNaoTributadas"), op.value(QStringLiteral("isentas"))},
                          {QStringLiteral("Outras"), op.value(QStringLiteral("outras"))},
                          {QStringLiteral("ImpRetSubstitutoST"), op.value(QStringLiteral("icms_st"))},
                          {QStringLiteral("ImpRetSubstituido"), op.value(QStringLiteral("icms_st_substituido"))},
                          {QStringLiteral("OutrosImpostos"), op.value(QStringLiteral("outros_impostos"))},
                          {QStringLiteral("Q14"), int(interestaduais.size())}},
                         onde));
        for (const Linha& ie : interestaduais) {
            const int uf = ie.value(QStringLiteral("uf_gia")).toInt();
            const bool entrada = ie.value(QStringLiteral("entrada")).toBool();
            static const std::vector<Linha> nenhuma;
            const auto z = entrada ? zonasFrancas.end() : zonasFrancas.find({cfop, uf});
            const std::vector<Linha>& zfm = z == zonasFrancas.end() ? nenhuma : z->second;
            const QString ondeUf = onde + QStringLiteral(", UF %1").arg(uf);
            corpo.add(Registro14.record,
                      Compoe(Registro14,
                             {{QStringLiteral("CR"), 14},
                              {QStringLiteral("UF"), uf},
                              {QStringLiteral("ValorContabil1"), ie.value(QStringLiteral("valor_contabil"))},
                              {QStringLiteral("BaseCalculo1"), ie.value(QStringLiteral("base_calculo"))},
                              {QStringLiteral("Imposto"), ie.value(QStringLiteral("imposto"))},
                              {QStringLiteral("Outras"), ie.value(QStringLiteral("outras"))},
                              {QStringLiteral("IcmsCobradoST"), ie.value(QStringLiteral("icms_cobrado_st"))},
                              {QStringLiteral("OutrosProdutos"), ie.value(QStringLiteral("outros_produtos"))},
                              {QStringLiteral("Benef"), zfm.empty() ? 0 : 1},
                              {QStringLiteral("Q18"), int(zfm.size())}},
                             ondeUf));
            for (const Linha& z : zfm)
                corpo.add(r18.record, Compoe(r18,
                                             {{QStringLiteral("CR"), 18},
                                              {QStringLiteral("NF"), z.value(QStringLiteral("documento"))},
                                              {QStringLiteral("Data"), z.value(QStringLiteral("data_emissao"))},
                                              {QStringLiteral("Valor"), z.value(QStringLiteral("valor_total"))},
                                              {QStringLiteral("CNPJ"), z.value(QStringLiteral("cnpj"))},
                                              {QStringLiteral("Municipio"), z.value(QStringLiteral("municipio"))}},
                                             ondeUf + QStringLiteral(", nota %1").arg(z.value(QStringLiteral("documento")).toString())));
        }
    }

    // Records 20, each followed by its reimbursement records; its counts are theirs.
    const auto ocorrencias = fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_ocorrencias(%1)").arg(args));
    const auto todosRessarcimentos = fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_ressarcimentos(%1)").arg(args));
    const QString chave = d.leiaute0210 ? QStringLiteral("codigo_subitem") : QStringLiteral("id_apuracao_icms_item");
    for (const Linha& oc : ocorrencias) {
        const QString subitem = oc.value(QStringLiteral("codigo_subitem")).toString();
        const QString onde = QStringLiteral("subitem %1").arg(subitem);
        std::vector<Linha> ressarcimentos;
        for (const Linha& r : todosRessarcimentos)
            if (r.value(chave).toString() == oc.value(chave).toString()) ressarcimentos.push_back(r);
        Linhas detalhes;
        for (const Linha& r : ressarcimentos) {
            const QString registro = r.value(QStringLiteral("registro")).toString();
            if (registro == QLatin1String("28")) {
                const QString codigo = r.value(QStringLiteral("codigo_autorizacao")).toString();
                detalhes.add(registro, Compoe(registro28(int(qMax<qsizetype>(codigo.size(), 1))),
                                              {{QStringLiteral("CR"), 28},
                                               {QStringLiteral("CodigoAutorizacao"), codigo},
                                               {QStringLiteral("Valor"), r.value(QStringLiteral("valor"))}},
                                              onde));
            } else {
                detalhes.add(registro, Compoe(registroRessarcimento(registro),
                                              {{QStringLiteral("CR"), registro},
                                               {QStringLiteral("IE"), r.value(QStringLiteral("ie"))},
                                               {QStringLiteral("NF"), r.value(QStringLiteral("nota_fiscal"))},
                                               {QStringLiteral("Valor"), r.value(QStringLiteral("valor"))}},
                                              onde));
            }
        }
        corpo.add(Registro20.record,
                  Compoe(Registro20,
                         {{QStringLiteral("CR"), 20},
                          {QStringLiteral("CodSubItem"), subitem},
                          {QStringLiteral("Valor"), oc.value(QStringLiteral("valor"))},
                          {QStringLiteral("PropriaOuST"), oc.value(QStringLiteral("propria_st"))},
                          {QStringLiteral("FLegal"), oc.value(QStringLiteral("flegal"))},
                          {QStringLiteral("Ocorrencia"), oc.value(QStringLiteral("ocorrencia"))},
                          {QStringLiteral("Q25"), detalhes.count(QStringLiteral("25"))},
                          {QStringLiteral("Q26"), detalhes.count(QStringLiteral("26"))},
                          {QStringLiteral("Q27"), detalhes.count(QStringLiteral("27"))},
                          {QStringLiteral("Q28"), detalhes.count(QStringLiteral("28"))}},
                         onde));
        for (auto& item : detalhes.itens) corpo.itens.push_back(std::move(item));
    }

    for (const Linha& l : dipam) {
        const QString codigo = l.value(QStringLiteral("codigo")).toString();
        corpo.add(Registro30.record, Compoe(Registro30,
                                            {{QStringLiteral("CR"), 30},
                                             {QStringLiteral("CodDIP"), codigo},
                                             {QStringLiteral("Municipio"), l.value(QStringLiteral("municipio"))},
                                             {QStringLiteral("Valor"), l.value(QStringLiteral("valor"))}},
                                            QStringLiteral("DIPAM %1, município %2")
                                                .arg(codigo, l.value(QStringLiteral("municipio")).toString())));
    }

    const auto exportacoes = fonte(QStringLiteral("SELECT * FROM kardo_fis.gia_exportacoes(%1, :apuracao)").arg(args));
    for (const Linha& x : exportacoes)
        corpo.add(Registro31.record,
                  Compoe(Registro31, {{QStringLiteral("CR"), 31},
                                      {QStringLiteral("RE"), x.value(QStringLiteral("registro")).toString().left(15)}}));

    // Records 01 and 05, whose counts are of the lines composed above.
    const QString cnpj = SoDigitos(e.value(QStringLiteral("cgc")).toString());
    QVariant saldo;
    if (d.leiaute0210)
        saldo = fonte(QStringLiteral("SELECT kardo_fis.gia_saldo_credor_anterior(:empresa, :inicio, :fim) AS saldo"))
                    .front()
                    .value(QStringLiteral("saldo"));
    const QString cabecalho01 = Compoe(Registro01, {{QStringLiteral("CR"), 1},
                                                    {QStringLiteral("TipoDocto"), 1},
                                                    {QStringLiteral("DataGeracao"), d.dataInicial},
                                                    {QStringLiteral("HoraGeracao"), d.geracao.time().toString(QStringLiteral("HHmmss"))},
                                                    {QStringLiteral("VersaoFrontEnd"), versao(e.value(QStringLiteral("versao_front_end")))},
                                                    {QStringLiteral("VersaoPref"), versao(e.value(QStringLiteral("versao_pref")))},
                                                    {QStringLiteral("Q05"), 1}});
    const QString cabecalho05 =
        Compoe(Registro05, {{QStringLiteral("CR"), 5},
                            {QStringLiteral("IE"), SoDigitos(e.value(QStringLiteral("inscricao_estadual")).toString()).left(12)},
                            {QStringLiteral("CNPJ"), cnpj},
                            {QStringLiteral("RegTrib"), 1},
                            {QStringLiteral("Ref"), d.dataInicial},
                            {QStringLiteral("Tipo"), 1},
                            {QStringLiteral("Movimento"), 1},
                            {QStringLiteral("Transmitida"), 0},
                            {QStringLiteral("SaldoCredPeriodoAnt"), saldo},
                            {QStringLiteral("OrigemSoftware"), cnpj},
                            {QStringLiteral("OrigemPreDig"), 0},
                            {QStringLiteral("Q07"), 0},
                            {QStringLiteral("Q10"), corpo.count(Registro10.record)},
                            {QStringLiteral("Q20"), corpo.count(Registro20.record)},
                            {QStringLiteral("Q30"), corpo.count(Registro30.record)},
                            {QStringLiteral("Q31"), corpo.count(Registro31.record)}});

    arquivo.writeLine(Registro01.record, cabecalho01);
    arquivo.writeLine(Registro05.record, cabecalho05);
    for (const auto& [registro, linha] : corpo.itens) arquivo.writeLine(registro, linha);
}

}  // namespace kardo::gia
