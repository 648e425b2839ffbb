// Writes the Sintegra file of one month several times through the window's run (every record
// option on, the inventory at the month's last day), and beside each run its floor: every record
// query opened once with the run's parameters and each row written by the same record writer
// through a TextFile, without the run's counters, side files, messages or rename; and the raw
// pass, the month's document rows read once by COPY and written to a file. Not a test: it
// prints figures and judges nothing.
//
// The connection comes from the usual PG* variables.
//
//   bench_sintegra [--runs N] [--empresa C] [--mes YYYY-MM] [--pasta DIR]

#include "bench_comum.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "platform/textfile/return_file.h"
#include "platform/textfile/text_file.h"
#include "returns/sintegra/GeracaoSintegra.h"
#include "returns/sintegra/SintegraRegistros.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

using kardo::db::Database;
using kardo::db::Query;
namespace sintegra = kardo::sintegra;

using bench::fail;
using bench::median;
using bench::out;

namespace {

struct Medida {
    double ms = 0;
    qint64 linhas = 0;
};

double desde(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

Medida execucao(const sintegra::OpcoesSintegra& o, const QString& caminho)
{
    QElapsedTimer t;
    t.start();
    sintegra::GeracaoSintegra g(o);
    kardo::ReturnFile arquivo(caminho, kardo::ReturnFile::LastLine::Open);
    g.Executa(arquivo);
    arquivo.commit();
    g.GravaInconsistencias(QFileInfo(caminho).absolutePath());
    return {desde(t), arquivo.lines()};
}

// Each record query once, its rows composed and written; no record 90.
Medida piso(const sintegra::OpcoesSintegra& o, const QString& caminho)
{
    QElapsedTimer t;
    t.start();
    sintegra::GeracaoSintegra g(o);
    kardo::TextFile arquivo(caminho);
    Medida m;
    // As the run opens them: without JIT compilation (GeracaoSintegra::Executa).
    const kardo::db::SessionSetting semJit(QStringLiteral("Data_Base"), QStringLiteral("jit"), QStringLiteral("off"));
    for (const char* r : {"10", "11", "50", "51", "53", "54", "61", "70", "71", "74", "75", "76", "77"}) {
        const QString registro = QLatin1String(r);
        const kardo::RecordLayout& leiaute = sintegra::Registro(registro);
        Query q;
        g.AbreConsulta(q, registro);
        const kardo::QueryRecord valores(q, leiaute);
        for (q.first(); !q.eof(); q.next()) {
            arquivo.writeLine(valores.compose());
            ++m.linhas;
        }
    }
    arquivo.close();
    m.ms = desde(t);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options o = bench::parse(app.arguments(), 3, true);

    Database base(QStringLiteral("Data_Base"));
    bench::abre(base);
    QTemporaryDir temporaria;
    const QString pasta = o.pasta.isEmpty() ? temporaria.path() : o.pasta;

    sintegra::OpcoesSintegra opcoes;
    opcoes.empresa = o.empresa;
    opcoes.dataInicial = o.mes;
    opcoes.dataFinal = o.mes.addMonths(1).addDays(-1);
    opcoes.registros54e75 = true;
    opcoes.registro74 = true;
    opcoes.dataBase = opcoes.dataFinal;

    Query documentos;
    documentos.setSql(QStringLiteral(
        "SELECT (SELECT count(*) FROM kardo_mat.nota_saida WHERE codigo_empresa = :e AND data_emissao >= :i"
        " AND data_emissao < CAST(:f AS date) + 1)"
        " + (SELECT count(*) FROM kardo_mat.nota_entrada WHERE codigo_empresa = :e"
        " AND data_saida_entrada >= :i AND data_saida_entrada < CAST(:f AS date) + 1)"));
    documentos.paramByName(QStringLiteral("e")).setValue(o.empresa);
    documentos.paramByName(QStringLiteral("i")).setValue(opcoes.dataInicial);
    documentos.paramByName(QStringLiteral("f")).setValue(opcoes.dataFinal);
    documentos.open();
    const qint64 n = documentos.field(0).asInteger();
    if (n == 0) fail(QStringLiteral("company %1 has no document in the month (run benchmarks/gera_mes.sql first)").arg(o.empresa));
    out(QStringLiteral("%1 documents").arg(n));

    const QStringList bruto = bench::consultasDoMes(o.empresa, o.mes, bench::Linhas::NotasETransporte);
    std::vector<double> runs, pisos, brutos;
    qint64 linhas = 0;
    bench::PasseBruto passe;
    out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(QStringLiteral("run"), -8).arg(QStringLiteral("run ms"), 10)
            .arg(QStringLiteral("floor ms"), 10).arg(QStringLiteral("raw ms"), 10).arg(QStringLiteral("lines"), 10)
            .arg(QStringLiteral("floor lines"), 12));
    for (int i = 1; i <= o.runs; ++i) {
        try {
            const Medida r = execucao(opcoes, QDir(pasta).filePath(QStringLiteral("Sintegra.txt")));
            const Medida p = piso(opcoes, QDir(pasta).filePath(QStringLiteral("Piso.txt")));
            passe = bench::passeBruto(base, bruto, QDir(pasta).filePath(QStringLiteral("Bruto.txt")));
            runs.push_back(r.ms);
            pisos.push_back(p.ms);
            brutos.push_back(passe.ms);
            linhas = r.linhas;
            out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(i, -8).arg(r.ms, 10, 'f', 0).arg(p.ms, 10, 'f', 0)
                    .arg(passe.ms, 10, 'f', 0).arg(r.linhas, 10).arg(p.linhas, 12));
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
    }
    const double run = median(runs), floor = median(pisos), raw = median(brutos);
    out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("median"), -8).arg(run, 10, 'f', 0).arg(floor, 10, 'f', 0)
            .arg(raw, 10, 'f', 0));
    out(QStringLiteral("file %1 bytes, run/floor %2, run/raw pass %3 (%4)")
            .arg(QFileInfo(QDir(pasta).filePath(QStringLiteral("Sintegra.txt"))).size())
            .arg(run / floor, 0, 'f', 2)
            .arg(run / raw, 0, 'f', 2)
            .arg(passe.tamanho()));
    out(QStringLiteral("summary %1 %2 %3 %4 %5 %6 %7").arg(n).arg(linhas).arg(run, 0, 'f', 0).arg(floor, 0, 'f', 0)
            .arg(raw, 0, 'f', 0).arg(passe.linhas).arg(passe.bytes));
    return 0;
}
