// Writes the EFD ICMS/IPI file of a layout (017 unless told) of one month several times through the generation
// run, and beside each run the floor: every register source of the profile run once for the
// whole period in file order, its rows written through the same TextFile, without the walker,
// the counters or the queries per parent row; and the raw pass, the month's document rows read
// once by COPY and written to a file. Not a test: it prints figures and judges nothing.
//
// The connection comes from the usual PG* variables.
//
//   bench_efd [--leiaute NNN] [--runs N] [--empresa C] [--mes YYYY-MM] [--pasta DIR]

#include "bench_comum.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "frame/U_ArquivoTexto.h"
#include "frame/U_KARDO.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/textfile/text_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using kardo::db::Database;
using kardo::db::Query;
namespace efd = kardo::efd;

using bench::fail;
using bench::scalar;
using bench::median;
using bench::out;

namespace {

QString ms(double v) { return QString::number(v, 'f', 0); }

struct Piso {
    double ms = 0;
    qint64 linhas = 0;
    int fontes = 0;
};

// The floor: the profile's work tables filled, then each register source of the profile once,
// with the run's values (the period, the company, the assessment) and nothing from a parent row,
// in file order, all rows written.
Piso piso(const efd::Perfil& perfil, const efd::ParametrosEFD& p, const QString& caminho)
{
    const QVariantMap valores{{QStringLiteral("codigo_empresa"), p.codigoEmpresa},
                              {QStringLiteral("id_apuracao_icms"), p.idApuracao},
                              {QStringLiteral("data_inicial"), p.dataInicial},
                              {QStringLiteral("data_final"), p.dataFinal},
                              {QStringLiteral("codigo_finalidade"), p.finalidade},
                              {QStringLiteral("tem_movimento"), 1},
                              {QStringLiteral("quantidade"), 0}};
    const QStringList catalogo = efd::FontesEFD();
    Piso r;
    QElapsedTimer t;
    t.start();
    kardo::TextFile arquivo(caminho);
    // Without JIT compilation, as the run reads them.
    const kardo::db::SessionSetting semJit(QStringLiteral("Data_Base"), QStringLiteral("jit"), QStringLiteral("off"));
    // The work tables the sources read, as the run fills them.
    efd::PreencheTabelasDeTrabalho(perfil, valores);
    const auto passa = [&](const efd::No& no) {
        if (no.fonte.isEmpty() || no.registro.isEmpty() || !catalogo.contains(no.fonte)) return;
        Query q;
        q.setSql(efd::ExpandeFonte(no.fonte, perfil));
        for (kardo::db::Param& par : q.params()) par.setValue(valores.value(par.name().toLower()));
        q.open();
        ++r.fontes;
        for (q.first(); !q.eof(); q.next()) {
            kardo::GravaLinhaRegistro(q, no.campos, QStringLiteral("|"), 1, arquivo);
            ++r.linhas;
            if (no.soPrimeiraLinha) break;
        }
    };
    std::function<void(const efd::No&)> arvore = [&](const efd::No& no) {
        passa(no);
        for (const efd::No& f : no.filhos) arvore(f);
    };
    for (const efd::Bloco& b : perfil.blocos) {
        efd::No abertura;
        abertura.registro = b.letra + QStringLiteral("001");
        abertura.fonte = b.abertura();
        abertura.campos = 2;
        const int antes = std::min(b.antesDaAbertura, int(b.registros.size()));
        for (int i = 0; i < antes; ++i) arvore(b.registros[i]);
        passa(abertura);
        for (int i = antes; i < b.registros.size(); ++i) arvore(b.registros[i]);
    }
    arquivo.close();
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --leiaute NNN, then the options every program takes.
    QStringList args = app.arguments();
    QString leiaute = QStringLiteral("017");
    if (const int i = int(args.indexOf(QStringLiteral("--leiaute"))); i > 0) {
        leiaute = i + 1 < args.size() ? args[i + 1] : QString();
        args.remove(i, 2);
    }
    const efd::Perfil* perfilEscolhido = efd::PerfilEFD(leiaute);
    if (!perfilEscolhido) fail(QStringLiteral("no EFD layout %1").arg(leiaute));
    const bench::Options o = bench::parse(args, 3, true);

    Database base(QStringLiteral("Data_Base"));
    bench::abre(base);

    // The module's settings: the state-registration library the participants are checked with.
    QTemporaryDir temporaria;
    const QString pasta = o.pasta.isEmpty() ? temporaria.path() : o.pasta;
    bench::apontaBibliotecaInscricao(pasta, DLLINSCE32_PATH);

    const QDate fim = o.mes.addMonths(1).addDays(-1);
    const bench::MesGerado gerado = bench::mesGerado(o.empresa, o.mes);
    const QString id = gerado.idApuracao;
    const QString documentos = gerado.documentos;

    const efd::Perfil& perfil = *perfilEscolhido;
    efd::ParametrosEFD p;
    p.codigoEmpresa = o.empresa;
    p.idApuracao = id.toInt();
    p.dataInicial = o.mes;
    p.dataFinal = fim;
    p.caminhoArquivo = QDir(pasta).filePath(QStringLiteral("EFD-%1.txt").arg(o.mes.toString(QStringLiteral("yyyy-MM"))));
    // The first generation's layouts read the window's list of companies: the company alone.
    if (perfil.listaEmpresas) {
        kardo::ExcluiClausulaIn(int(efd::Chave::Empresas));
        kardo::InsereClausulaIn(int(efd::Chave::Empresas), o.empresa);
    }
    const QString caminhoPiso = QDir(pasta).filePath(QStringLiteral("piso.txt"));
    const QString caminhoBruto = QDir(pasta).filePath(QStringLiteral("bruto.txt"));
    const QStringList bruto = bench::consultasDoMes(o.empresa, o.mes, bench::Linhas::NotasETransporte);

    out(QStringLiteral("EFD ICMS/IPI file of layout %1, company %2, %3: %4 documents (assessment %5)")
            .arg(leiaute)
            .arg(o.empresa)
            .arg(o.mes.toString(QStringLiteral("MM/yyyy")), documentos, id));
    out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(QStringLiteral("run"), -6).arg(QStringLiteral("run ms"), 10)
            .arg(QStringLiteral("floor ms"), 10).arg(QStringLiteral("raw ms"), 10).arg(QStringLiteral("lines"), 10)
            .arg(QStringLiteral("floor lines"), 12));
    std::vector<double> execucoes, pisos, brutos;
    qint64 linhas = 0, bytes = 0;
    Piso ultimo;
    bench::PasseBruto passe;
    // A run, its floor and the raw pass, alternating, so that the load of a shared machine
    // falls on all three.
    for (int r = 0; r < o.runs; ++r) {
        QElapsedTimer t;
        t.start();
        try {
            efd::GeracaoEFD g(perfil, p);
            g.Executa();
            linhas = g.linhasArquivo();
        } catch (const std::exception& e) {
            fail(QStringLiteral("the run failed: %1").arg(QString::fromUtf8(e.what())));
        }
        execucoes.push_back(double(t.nsecsElapsed()) / 1e6);
        bytes = QFileInfo(p.caminhoArquivo).size();
        try {
            ultimo = piso(perfil, p, caminhoPiso);
        } catch (const std::exception& e) {
            fail(QStringLiteral("the floor failed: %1").arg(QString::fromUtf8(e.what())));
        }
        pisos.push_back(ultimo.ms);
        passe = bench::passeBruto(base, bruto, caminhoBruto);
        brutos.push_back(passe.ms);
        out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(QString::number(r + 1), -6).arg(ms(execucoes.back()), 10)
                .arg(ms(ultimo.ms), 10).arg(ms(passe.ms), 10).arg(linhas, 10).arg(ultimo.linhas, 12));
    }
    const double m = median(execucoes), f = median(pisos), b = median(brutos);
    out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("median"), -6).arg(ms(m), 10).arg(ms(f), 10).arg(ms(b), 10));
    out(QStringLiteral("The file: %1 lines, %2 bytes; the floor read %3 sources. The run's median is %4 times the floor"
                       " and %5 times the raw pass (%6).")
            .arg(linhas)
            .arg(bytes)
            .arg(ultimo.fontes)
            .arg(QString::number(m / f, 'f', 2), QString::number(m / b, 'f', 2), passe.tamanho()));
    // For the run script: documents, lines, the run's median, the floor's, the raw pass's and
    // its rows and bytes.
    out(QStringLiteral("summary %1 %2 %3 %4 %5 %6 %7").arg(documentos).arg(linhas).arg(m, 0, 'f', 1).arg(f, 0, 'f', 1)
            .arg(b, 0, 'f', 1).arg(passe.linhas).arg(passe.bytes));
    return 0;
}
