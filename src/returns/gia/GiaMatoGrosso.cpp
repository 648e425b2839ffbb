/*
 * Builds the GIA of Mato Grosso as an XML document in memory and then hands it to the return file
 * line by line. EscreveGiaMatoGrosso checks the company's data, runs one query per section and
 * feeds the rows to a Documento, whose calls fix the order of the elements. The finished text
 * passes through TextoLatin1, so that it fits the declared encoding, and is split at its line
 * ends. Since the queries and checks come before the first line is written, a refusal or a failed
 * query leaves no partial document in the file.
 */
#include "returns/gia/GiaMatoGrosso.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "returns/PeriodoRetorno.h"
#include "returns/gia/GiaConsultas.h"

#include <QXmlStreamWriter>
#include <utility>

namespace kardo::gia {

namespace {

// An element and the column of its text.
using Elementos = std::initializer_list<std::pair<const char*, const char*>>;

// A thin layer over the XML writer that collects the document in a string. Elements nest by call
// order: fecha closes the innermost open one, so each abre needs its fecha at the right place or
// the following sections end up inside the wrong parent.
class Documento {
public:
    Documento()
    {
        // The line breaks put in here are what later lets the text be cut into file lines; nesting
        // is indented by one blank.
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    void abre(const char* nome) { xml_.writeStartElement(QLatin1String(nome)); }
    void fecha() { xml_.writeEndElement(); }

    // A text element; control characters (line ends and the like) become blanks.
    void elemento(const char* nome, QString texto)
    {
        // A line end inside a value would otherwise survive into the text and split the element
        // over two file lines; XML 1.0 also forbids most of these characters.
        for (QChar& c : texto)
            if (c.unicode() < 0x20) c = QLatin1Char(' ');
        xml_.writeTextElement(QLatin1String(nome), texto);
    }
    void elementos(const Linha& linha, Elementos lista)
    {
        // The list's order is the order in the file. A column the row lacks gives an element with
        // empty text, not an error.
        for (const auto& [nome, coluna] : lista) elemento(nome, linha.value(QLatin1String(coluna)).toString());
    }

    // To be called once, after the last element: ending the document also closes whatever is still
    // open.
    QString texto()
    {
        xml_.writeEndDocument();
        return texto_;
    }

private:
    // Declared before the writer, which holds its address: the string exists first and is
    // destroyed last.
    QString texto_;
    QXmlStreamWriter xml_{&texto_};
};

// The stock classes with their elements' stems; consumables and fixed assets have "other" only.
struct Classe {
    // Compared with the "tipo" column of the stock rows.
    const char* tipo;
    // Null here and in isenta means that the class has no such element, and estoque leaves it out.
    const char* tributada;
    const char* isenta;
    const char* outras;
};
// The array's order is the order of the elements within INICIAL and FINAL.
const Classe Classes[] = {
    {"PR", "valrMateriaPrimaTributada", "valrMateriaPrimaIsenta", "valrMateriaPrimaOutras"},
    {"ME", "valrMercadoriaTributada", "valrMercadoriaIsenta", "valrMercadoriaOutras"},
    {"PA", "valrProdutosAcabadosTributada", "valrProdutosAcabadosIsenta", "valrProdutosAcabadosOutras"},
    {"PE", "valrProdutosElaboracaoTributada", "valrProdutosElaboracaoIsenta", "valrProdutosElaboracaoOutras"},
    {"MC", nullptr, nullptr, "valrMaterialConsumoOutras"},
    {"BA", nullptr, nullptr, "valrBensAtivoOutras"},
};

// The elements of RECOLHIMENTO after the month, in file order; all go out as zero.
const char* const Recolhimentos[] = {
    "valrRecolhidoPrazoIcmsNormal", "valrRecolhidoPrazoIcmsImportacao", "valrRecolhidoPrazoIcmsDiferencial",
    "valrRecolhidoPrazoIcmsDiferencialConsumo", "valrRecolhidoPrazoIcmsSubstituicao", "valrRecolhidoPrazoIcmsGarantido",
    "valrRecolhidoVencidoIcmsNormal", "valrRecolhidoVencidoIcmsImportacao", "valrRecolhidoVencidoIcmsDiferencial",
    "valrRecolhidoVencidoIcmsDiferencialConsumo", "valrRecolhidoVencidoIcmsSubstituicao",
    "valrVencidoNaoRecolhidoIcmsNormal", "valrVencidoNaoRecolhidoIcmsImportacao",
    "valrVencidoNaoRecolhidoIcmsDiferencial", "valrVencidoNaoRecolhidoIcmsDiferencialConsumo",
    "valrVencidoNaoRecolhidoIcmssubstituicao", "valrBeneficiosFiscaisIcmsNormal", "valrSaldoDevedorEstimativa",
    "valrSaldoCredorEstimativa"};

const QString Zero = QStringLiteral("0.00");

QString sn(bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); }

// Writes one stock moment. The prefix picks the columns, so the same rows serve both moments:
// "inicial_" with "tributada" reads inicial_tributada, "final_" reads final_tributada.
void estoque(Documento& d, const std::vector<Linha>& classes, const char* momento, const char* prefixo)
{
    d.abre(momento);
    // Takes the first row of the class; a class without a row gives 0.00, so its elements are
    // still written.
    auto valor = [&](const char* tipo, const char* parte) {
        for (const Linha& l : classes)
            if (l.value(QStringLiteral("tipo")).toString() == QLatin1String(tipo))
                return l.value(QLatin1String(prefixo) + QLatin1String(parte)).toString();
        return Zero;
    };
    for (const Classe& c : Classes) {
        if (c.tributada) d.elemento(c.tributada, valor(c.tipo, "tributada"));
        if (c.isenta) d.elemento(c.isenta, valor(c.tipo, "isenta"));
        d.elemento(c.outras, valor(c.tipo, "outras"));
    }
    d.elemento("valrEstoqueTerceirosOutras", QStringLiteral("0"));
    d.fecha();
}

}  // namespace

// Keeps ASCII and U+00A0 to U+00FF and turns the rest into numeric references: "ç" stays, "€"
// becomes &#8364;. It must run on the finished XML, because the writer would escape the "&" of a
// reference made earlier.
QString TextoLatin1(const QString& xml)
{
    QString saida;
    saida.reserve(xml.size());
    // Going by code points rather than UTF-16 units gives a character outside the basic plane one
    // reference instead of two halves.
    for (char32_t c : xml.toUcs4()) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            saida.append(QChar(char16_t(c)));
        else
            saida.append(QStringLiteral("&#%1;").arg(uint(c)));
    }
    return saida;
}

void EscreveGiaMatoGrosso(ReturnFile& arquivo, const DadosGiaMatoGrosso& d)
{
    ExigeEmpresaDoEstado(d.empresa, QStringLiteral("MT"), QStringLiteral("a GIA de MT"));
    // One map for all the queries below; the layout switch travels as the text "true" or "false".
    const QVariantMap parametros = {{QStringLiteral("empresa"), d.empresa},
                                    {QStringLiteral("inicio"), d.dataInicial},
                                    {QStringLiteral("fim"), d.dataFinal},
                                    {QStringLiteral("v0210"), d.leiaute0210 ? QStringLiteral("true") : QStringLiteral("false")}};
    // The function name and the extra arguments are put into the SQL text itself, so they must be
    // literals of this code; values go through the named parameters. An extra of ", true" becomes
    // a fifth argument after :v0210.
    auto consulta = [&](const char* funcao, const QString& extra = {}) {
        return Consulta(QStringLiteral("SELECT * FROM kardo_fis.%1(:empresa, :inicio, :fim, :v0210%2)")
                            .arg(QLatin1String(funcao), extra),
                        parametros);
    };

    const auto gerais =
        Consulta(QStringLiteral("SELECT * FROM kardo_fis.gia_mt_geral(:empresa, :inicio)"), parametros);
    if (gerais.empty())
        throw Error(QStringLiteral("A empresa %1 não tem cidade (pelo CEP) ou configuração do exercício com o "
                                   "contabilista do período. O arquivo GIA de MT não foi gerado.")
                        .arg(d.empresa));
    // A copy of the first row, because the shortened state registration is put back into it below.
    Linha geral = gerais.front();
    // Leading zeros go before the length is tested: "00131234567" has 11 characters but passes as
    // "131234567". The last character is kept, so "000" becomes "0" and just an empty registration
    // counts as empty.
    QString ie = geral.value(QStringLiteral("inscricao_estadual")).toString();
    while (ie.size() > 1 && ie.startsWith(QLatin1Char('0'))) ie.remove(0, 1);
    if (ie.isEmpty() || ie.size() > 10)
        throw Error(QStringLiteral("A inscrição estadual da empresa %1 está vazia ou tem mais de 10 dígitos. O arquivo "
                                   "GIA de MT não foi gerado.")
                        .arg(d.empresa));
    if (geral.value(QStringLiteral("cnae")).toString().isEmpty())
        throw Error(QStringLiteral("A empresa %1 não tem CNAE cadastrado. O arquivo GIA de MT não foi gerado.")
                        .arg(d.empresa));
    geral.insert(QStringLiteral("inscricao_estadual"), ie);
    // The start date's month in two digits, such as "03", for RECOLHIMENTO; APURACAO and ANEXOVI
    // take theirs from the rows.
    const QString mes = d.dataInicial.toString(QStringLiteral("MM"));

    Documento x;
    x.abre("GIA");
    x.abre("GERAL");
    x.abre("IDENTIFICACAO");
    x.elemento("ie", geral.value(QStringLiteral("inscricao_estadual")).toString());
    x.elemento("perIni", d.dataInicial.toString(QStringLiteral("dd/MM/yyyy")));
    x.elemento("perFin", d.dataFinal.toString(QStringLiteral("dd/MM/yyyy")));
    x.elemento("tipo", d.tipo);
    x.elemento("motivo", d.motivo);
    x.fecha();
    x.abre("CONTRIBUINTE");
    x.elementos(geral, {{"tipoCont", "tipo_contribuinte"},
                        {"razaosocial", "razao_social"},
                        {"fone", "fone"},
                        {"escrtcontabil", "escrita_contabil_regular"},
                        {"datajucemat", "data_jucemat"},
                        {"datasefaz", "data_sefaz"}});
    x.fecha();
    x.abre("OUTRASINFORMACOES");
    x.elemento("periodicidade", d.periodicidade);
    x.elementos(geral, {{"municipioOrigem", "municipio"}, {"cnaeFiscal", "cnae"}});
    // Formatted without regard to the locale, with a point and two decimals: 1234.5 gives
    // "1234.50".
    x.elemento("caixaInicio", QString::number(d.caixaInicio, 'f', 2));
    x.elemento("caixaFinal", QString::number(d.caixaFinal, 'f', 2));
    x.elemento("funcionariosInicio", QString::number(d.funcionariosInicio));
    x.elemento("funcionariosFinal", QString::number(d.funcionariosFinal));
    x.elemento("tipoContabilista", d.tipoContabilista);
    // A list of one column, because this value stands between two that do not come from the row.
    x.elementos(geral, {{"crcContabilista", "crc_contabilista"}});
    x.elemento("dataGeracaoArquivo", d.geracao.toString(QStringLiteral("dd/MM/yyyy")));
    x.elemento("movimentacaoPeriodo", sn(d.movimentacaoPeriodo));
    x.elemento("movimentacaoExercicio", sn(d.movimentacaoExercicio));
    x.elementos(geral, {{"versaoprog", "versao_front_end"}});
    x.fecha();
    x.fecha();

    // Queried once for both moments; without rows the class elements are written as 0.00.
    const auto classes = consulta("gia_mt_estoque");
    x.abre("ESTOQUE");
    estoque(x, classes, "INICIAL", "inicial_");
    estoque(x, classes, "FINAL", "final_");
    x.fecha();

    // One APURACAO per row, and none when the query returns nothing.
    for (const Linha& a : consulta("gia_mt_apuracao")) {
        x.abre("APURACAO");
        x.elementos(a, {{"mesReferencia", "mes"},
                        {"valrDebitoImpostoSaidas", "valor_saida"},
                        {"valrCreditoImpostoEntradas", "valor_entrada"},
                        {"valrOutrosDebitos", "outros_debitos"},
                        {"valrOutrosCreditos", "outros_creditos"},
                        {"valrEstornoCreditos", "estorno_credito"},
                        {"valrEstornoDebitos", "estorno_debito"},
                        {"valrSaldoCredorPeriodoAnterior", "saldo_credor_anterior"},
                        {"valrSaldoCredorFimPeriodo", "saldo_credor_transportar"},
                        {"valrSaldoDevedorFimPeriodo", "saldo_devedor"}});
        x.fecha();
    }

    // Written once whatever the data, unlike the row-driven sections around it.
    x.abre("RECOLHIMENTO");
    x.elemento("mesReferencia", mes);
    for (const char* r : Recolhimentos) x.elemento(r, Zero);
    x.fecha();

    for (const Linha& o : consulta("gia_mt_entradas_saidas")) {
        x.abre("ENTRADASSAIDAS");
        x.elementos(o, {{"codgCfop", "cfop"},
                        {"valrContabil", "valor_contabil"},
                        {"valrBaseCalculo", "base_calculo"},
                        {"valrImposto", "imposto"},
                        {"valrIsentasNaoTributadas", "isentas"},
                        {"valrOutras", "outras"},
                        {"valrIpi", "ipi"}});
        // No column feeds this element, so it is a fixed zero after those of the row.
        x.elemento("valrImpostoRetido", Zero);
        x.fecha();
    }

    // The flag that also goes out as movimentacaoExercicio decides whether the annexes exist at
    // all, so the header and the body agree.
    if (d.movimentacaoExercicio) {
        // ANEXO encloses the ANEXOI elements alone; it is closed before ANEXOIII, which with
        // ANEXOVI sits directly under GIA. ANEXO and ANEXOIII are written even when their queries
        // return no rows.
        x.abre("ANEXO");
        for (const Linha& m : consulta("gia_mt_anexo_i")) {
            x.abre("ANEXOI");
            x.elemento("tipoAnexo", QStringLiteral("1"));
            x.elementos(m, {{"codgMunicipio", "municipio"}});
            x.elemento("codgCop", QStringLiteral("3"));
            x.elementos(m, {{"valrContabil", "valor_contabil"}});
            x.fecha();
        }
        x.fecha();
        x.abre("ANEXOIII");
        // The fifth argument selects the direction: true for the entries here, false for the exits
        // below, whose rows split amounts by contributor and non-contributor.
        for (const Linha& e : consulta("gia_mt_anexo_iii", QStringLiteral(", true"))) {
            x.abre("ENTRADAS");
            x.elementos(e, {{"codgUfExtendida", "uf_gia"},
                            {"valrContabil", "valor_contabil"},
                            {"valrBaseCalculo", "base_calculo"},
                            {"valrOutras", "outras"}});
            x.elemento("valrPetroleoEnergia", Zero);
            x.elemento("valrOutrosProdutos", Zero);
            // Apart from the list above because the two fixed zeros come between in the file.
            x.elementos(e, {{"valrDemaisValores", "isentas"}});
            x.fecha();
        }
        for (const Linha& s : consulta("gia_mt_anexo_iii", QStringLiteral(", false"))) {
            x.abre("SAIDAS");
            x.elementos(s, {{"codgUfExtendida", "uf_gia"},
                            {"valrContabilNaoContribuinte", "valor_contabil_nao_contribuinte"},
                            {"valrContabilContribuinte", "valor_contabil_contribuinte"},
                            {"valrBaseCalculoNaoContribuinte", "base_nao_contribuinte"},
                            {"valrBaseCalculoContribuinte", "base_contribuinte"},
                            {"valrOutras", "outras"},
                            {"valrDemaisValores", "isentas"}});
            x.elemento("valrIcmsCobradoPorSubstituicao", Zero);
            x.fecha();
        }
        x.fecha();
        for (const Linha& c : consulta("gia_mt_anexo_vi")) {
            x.abre("ANEXOVI");
            x.elementos(c, {{"mesReferencia", "mes"},
                            {"codgEspecfOutrosCreditos", "codigo"},
                            {"valrEspecfOutrosCreditos", "valor"}});
            x.fecha();
        }
    }
    // Closes GIA itself, with or without annexes.
    x.fecha();

    // Documento starts no document of its own, so the declaration and the document type are
    // written here, ahead of its lines.
    arquivo.writeLine(QStringLiteral("XML"), QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    arquivo.writeLine(QStringLiteral("XML"), QStringLiteral("<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">"));
    // The formatted text can begin or end with a line break, which would give blank lines after
    // the header or at the end; the inner lines keep their indentation.
    QStringList linhas = TextoLatin1(x.texto()).split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty()) linhas.removeFirst();
    for (const QString& l : linhas) arquivo.writeLine(QStringLiteral("XML"), l);
}

}  // namespace kardo::gia
