// Writes one state return of a month several times through its writer, as its window does, and
// beside each run the raw pass: the month's document rows read once by COPY and written to a
// file. The return's file of the last run stays in --pasta, to be compared from one build to the
// next. Not a test: it prints figures and judges nothing.
//
// The connection comes from the usual PG* variables.
//
//   bench_retorno --retorno gia|pgvat|dime|dma|giams|giamt|dief [--runs N] [--empresa C] [--mes YYYY-MM] [--pasta DIR]

#include "bench_comum.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "returns/dief/U_ArquivoDIEF.h"
#include "returns/dime/DimeArquivo.h"
#include "returns/dma/DmaArquivo.h"
#include "returns/gia/GiaMatoGrosso.h"
#include "returns/gia/GiaMatoGrossoDoSul.h"
#include "returns/gia/GiaSaoPaulo.h"
#include "returns/pgvat/GeracaoPGVAT.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <vector>

using kardo::db::Database;
using kardo::db::Query;

using bench::fail;
using bench::scalar;
using bench::median;
using bench::out;

namespace {

struct Retorno {
    const char* nome;
    bench::Linhas linhas;  // what the raw pass reads
    std::function<void(kardo::ReturnFile&, const bench::Options&, int idApuracao)> escreve;
};

// The DIEF's settings as a clerk types them for the demo's company of Pará.
QVariantMap configuracaoDIEF()
{
    return {{QStringLiteral("TIPO_DECLARACAO_DIEF"), QStringLiteral("01")},
            {QStringLiteral("TIPO_TRIBUTACAO_IMPOSTO_DIEF"), 3},
            {QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF"), 2},
            {QStringLiteral("TIPO_CONTRIBUINTE_DIEF"), 0},
            {QStringLiteral("TROCA_MUNICIPIO_DIEF"), 0},
            {QStringLiteral("NOME_CONTADOR_DIEF"), QStringLiteral("Otávio Nascimento Lobato")},
            {QStringLiteral("CPF_CONTADOR_DIEF"), QStringLiteral("274.635.918-91")},
            {QStringLiteral("CRC_CONTADOR_DIEF"), QStringLiteral("PA04567")},
            {QStringLiteral("EMAIL_CONTADOR_DIEF"), QStringLiteral("otavio@lobatocontabil.com.br")},
            {QStringLiteral("TELEFONE_CONTADOR_DIEF"), QStringLiteral("(91) 98123-4567")},
            {QStringLiteral("UF_CONTADOR_DIEF"), QStringLiteral("PA")}};
}

const std::map<QString, Retorno>& retornos()
{
    static const std::map<QString, Retorno> r{
        {QStringLiteral("gia"),
         {"GIA of São Paulo (0210)", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int id) {
              kardo::gia::DadosGiaSaoPaulo d;
              d.empresa = o.empresa;
              d.dataInicial = o.mes;
              d.dataFinal = o.mes.addMonths(1).addDays(-1);
              d.leiaute0210 = true;
              d.idApuracao = id;
              // A fixed time in record 01, so that the files of two builds compare.
              d.geracao = QDateTime(o.mes.addMonths(1), QTime(10, 0));
              kardo::gia::EscreveGiaSaoPaulo(arquivo, d);
          }}},
        {QStringLiteral("pgvat"),
         {"PGVAT", bench::Linhas::Notas,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int id) {
              kardo::pgvat::ParametrosPGVAT p;
              p.codigoEmpresa = o.empresa;
              p.idApuracao = id;
              p.dataInicial = o.mes;
              p.dataFinal = o.mes.addMonths(1).addDays(-1);
              kardo::pgvat::GeracaoPGVAT g(p);
              g.VerificaEmpresa();
              g.Executa(arquivo);
          }}},
        {QStringLiteral("dime"),
         {"DIME", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int id) {
              kardo::dime::EscreveDIME(arquivo, {o.empresa, id, o.mes.year(), o.mes.month()}, {}, {});
          }}},
        {QStringLiteral("dma"),
         {"DMA", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int id) {
              kardo::dma::EscreveDMA(arquivo, {o.empresa, id, o.mes.year(), o.mes.month()});
          }}},
        {QStringLiteral("giams"),
         {"GIA of Mato Grosso do Sul", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int) {
              // A normal monthly declaration, as the window's lists start.
              kardo::gia::DadosGiaMatoGrossoDoSul d;
              d.empresa = o.empresa;
              d.dataInicial = o.mes;
              d.dataFinal = o.mes.addMonths(1).addDays(-1);
              d.leiaute0210 = true;
              d.tipo = d.tipoSubstituta = d.tipoSubstituida = d.formaEntregaSubstituida = d.justificativa = QStringLiteral("1");
              d.anoSubstituida = d.anoMudanca = QString::number(o.mes.year());
              d.mesInicialSubstituida = d.mesFinalSubstituida = d.mesMudanca = o.mes.toString(QStringLiteral("MM"));
              kardo::gia::EscreveGiaMatoGrossoDoSul(arquivo, d);
          }}},
        {QStringLiteral("giamt"),
         {"GIA of Mato Grosso", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int) {
              // A normal monthly declaration with the answers of the demo's company.
              kardo::gia::DadosGiaMatoGrosso d;
              d.empresa = o.empresa;
              d.dataInicial = o.mes;
              d.dataFinal = o.mes.addMonths(1).addDays(-1);
              d.geracao = o.mes.addMonths(1);
              d.tipo = d.motivo = d.periodicidade = QStringLiteral("1");
              d.tipoContabilista = QStringLiteral("3");
              kardo::gia::EscreveGiaMatoGrosso(arquivo, d);
          }}},
        {QStringLiteral("dief"),
         {"DIEF of Pará", bench::Linhas::NotasETransporte,
          [](kardo::ReturnFile& arquivo, const bench::Options& o, int id) {
              // As the window's run: the settings stored on the assessment, the check of the
              // operation codes, then the file with the previous year's records.
              const kardo::dief::ContextoDIEF c{o.empresa, id, o.mes, o.mes.addMonths(1).addDays(-1), true};
              kardo::dief::AtualizaDIEF(id, configuracaoDIEF(), c.geraDadosAnoAnterior);
              const QStringList cfops = kardo::dief::CfopsSemOperacaoST(c);
              if (!cfops.isEmpty()) throw kardo::Error(kardo::dief::MensagemOperacaoST(cfops));
              kardo::dief::EscreveArquivoDIEF(arquivo, c);
          }}},
    };
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // --retorno NAME, then the options every program takes.
    QStringList args = app.arguments();
    const int i = int(args.indexOf(QStringLiteral("--retorno")));
    const QString nome = i > 0 && i + 1 < args.size() ? args[i + 1] : QString();
    const auto r = retornos().find(nome);
    if (r == retornos().end()) fail(QStringLiteral("--retorno gia, pgvat, dime, dma, giams, giamt or dief is required"));
    args.remove(i, 2);
    const bench::Options o = bench::parse(args, 3, true);
    const Retorno& retorno = r->second;

    Database base(QStringLiteral("Data_Base"));
    bench::abre(base);
    QTemporaryDir temporaria;
    const QString pasta = o.pasta.isEmpty() ? temporaria.path() : o.pasta;
    // The PGVAT checks its participants' registrations.
    bench::apontaBibliotecaInscricao(pasta, DLLINSCE32_PATH);
    const QString caminho = QDir(pasta).filePath(nome + QStringLiteral(".txt"));
    const QString caminhoBruto = QDir(pasta).filePath(QStringLiteral("bruto.txt"));

    const bench::MesGerado gerado = bench::mesGerado(o.empresa, o.mes);
    const QString id = gerado.idApuracao;
    const QString documentos = gerado.documentos;
    const QStringList bruto = bench::consultasDoMes(o.empresa, o.mes, retorno.linhas);

    out(QStringLiteral("%1, company %2, %3: %4 documents (assessment %5)")
            .arg(QString::fromUtf8(retorno.nome))
            .arg(o.empresa)
            .arg(o.mes.toString(QStringLiteral("MM/yyyy")), documentos, id));
    out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("run"), -6).arg(QStringLiteral("run ms"), 10)
            .arg(QStringLiteral("raw ms"), 10).arg(QStringLiteral("lines"), 10));
    std::vector<double> runs, brutos;
    qint64 linhas = 0;
    bench::PasseBruto passe;
    // A run and the raw pass, alternating, so that the load of a shared machine falls on both.
    for (int n = 1; n <= o.runs; ++n) {
        QElapsedTimer t;
        t.start();
        try {
            kardo::ReturnFile arquivo(caminho);
            retorno.escreve(arquivo, o, id.toInt());
            linhas = arquivo.lines();
            arquivo.commit();
        } catch (const std::exception& e) {
            fail(QStringLiteral("the run failed: %1").arg(QString::fromUtf8(e.what())));
        }
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
        passe = bench::passeBruto(base, bruto, caminhoBruto);
        brutos.push_back(passe.ms);
        out(QStringLiteral("%1 %2 %3 %4").arg(n, -6).arg(runs.back(), 10, 'f', 0).arg(passe.ms, 10, 'f', 0).arg(linhas, 10));
    }
    const double m = median(runs), b = median(brutos);
    out(QStringLiteral("%1 %2 %3").arg(QStringLiteral("median"), -6).arg(m, 10, 'f', 0).arg(b, 10, 'f', 0));
    out(QStringLiteral("The file: %1 lines, %2 bytes. The run's median is %3 times the raw pass (%4).")
            .arg(linhas)
            .arg(QFileInfo(caminho).size())
            .arg(m / b, 0, 'f', 2)
            .arg(passe.tamanho()));
    // For the run script: documents, lines, the run's median, no sources' floor (0), the raw
    // pass's median and its rows and bytes.
    out(QStringLiteral("summary %1 %2 %3 0 %4 %5 %6").arg(documentos).arg(linhas).arg(m, 0, 'f', 1).arg(b, 0, 'f', 1)
            .arg(passe.linhas).arg(passe.bytes));
    return 0;
}
