// Runs "&Apurar" of one assessment several times, as the window does it, and splits the time of
// each run into the time inside the server's packages and the time of the module itself (its own
// queries and its own work). Not a test: it prints figures and judges nothing.
//
// The connection comes from the usual PG* variables and must be a superuser's (function
// statistics are a superuser setting). With the server library pg_stat_statements loaded, the
// module's time is split further into its SQL on the server and its work on the client.
//
//   bench_apuracao [--runs N] [--empresa C] [--mes YYYY-MM]

#include "bench_comum.h"
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using kardo::db::Database;
using kardo::db::Query;
namespace ui = kardo::ui;

using bench::fail;
using bench::median;
using bench::out;

namespace {

// Statements of the benchmark itself carry this mark, so that they never count as the module's.
const QString Marca = QStringLiteral("/* bench_apuracao */ ");

// One package function as the server's function statistics count it.
struct Funcao {
    QString nome;    // schema.name
    bool raiz;       // not called by another package function: its total time is package time
    qint64 calls = 0;
    double total = 0;  // ms
};

struct Comandos {
    double tempo = 0;
    qint64 comandos = 0;
    QMap<QString, Funcao> tabelas;  // statements reading a package's table function, by function
    QStringList maiores;            // the costliest other statements
};

// Reads the server's statistics on the module's own connection.
class Medidor {
public:
    explicit Medidor(Database& db) : db_(db) {}

    void prepara()
    {
        if (scalar(QStringLiteral("SELECT rolsuper::int FROM pg_roles WHERE rolname = current_user")).toInt() != 1)
            fail(QStringLiteral("the connection must be a superuser's (SET track_functions needs one)"));
        exec(QStringLiteral("SET track_functions = 'pl'"));
        comStatements_ = scalar(QStringLiteral("SELECT (current_setting('shared_preload_libraries') ~ 'pg_stat_statements')::int"))
                         == QLatin1String("1");
        if (comStatements_) {
            exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
            exec(QStringLiteral("SET pg_stat_statements.track = 'top'"));
            exec(QStringLiteral("SET pg_stat_statements.track_planning = on"));
        }
        // A package function called by another package function counts inside its caller.
        Query q(db_);
        q.setSql(Marca + QStringLiteral(
                             "SELECT p.oid::bigint AS oid, n.nspname || '.' || p.proname AS nome,"
                             "       (NOT EXISTS (SELECT 1 FROM pg_proc c JOIN pg_namespace cn ON cn.oid = c.pronamespace"
                             "                     WHERE cn.nspname LIKE 'pkg\\_%' AND c.oid <> p.oid"
                             "                       AND c.prosrc ~* ('\\m' || p.proname || '\\s*\\('))) ::int AS raiz"
                             "  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
                             " WHERE n.nspname LIKE 'pkg\\_%' AND p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'plpgsql')"
                             " ORDER BY 2"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            funcoes_.insert(q.fieldByName(QStringLiteral("oid")).asInteger(),
                            Funcao{q.fieldByName(QStringLiteral("nome")).asString(),
                                   q.fieldByName(QStringLiteral("raiz")).asInteger() == 1});
    }

    bool comStatements() const { return comStatements_; }

    // Function statistics now; the backend flushes what it holds when it next goes idle.
    QMap<qint64, Funcao> funcoes()
    {
        exec(Marca + QStringLiteral("SELECT pg_stat_force_next_flush()"));
        QMap<qint64, Funcao> r = funcoes_;
        Query q(db_);
        q.setSql(Marca + QStringLiteral("SELECT funcid::bigint AS funcid, calls, total_time FROM pg_stat_user_functions"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto it = r.find(q.fieldByName(QStringLiteral("funcid")).asInteger());
            if (it == r.end()) continue;
            it->calls = q.fieldByName(QStringLiteral("calls")).asInteger();
            it->total = q.fieldByName(QStringLiteral("total_time")).asFloat();
        }
        return r;
    }

    void zeraStatements()
    {
        if (comStatements_) exec(Marca + QStringLiteral("SELECT pg_stat_statements_reset()"));
    }

    // The module's top-level statements since the reset: server time (planning and execution,
    // ms) of all of them, those that read a table function of a package (SQL functions, which the
    // function statistics never see), and the costliest of those that call no package step.
    Comandos statements()
    {
        Comandos c;
        if (!comStatements_) return c;
        Query q(db_);
        q.setSql(Marca + QStringLiteral(
                             "SELECT substring(lower(query) from 'from\\s+(pkg_\\w+\\.\\w+)\\s*\\(') AS pacote,"
                             "       (query ~* '^\\s*select\\s+pkg_\\w+\\.\\w+\\s*\\(')::int AS passo,"
                             "       regexp_replace(query, '\\s+', ' ', 'g') AS texto, calls,"
                             "       total_exec_time + total_plan_time AS tempo"
                             "  FROM pg_stat_statements"
                             " WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database())"
                             "   AND toplevel AND query NOT LIKE '%bench_apuracao%'"
                             " ORDER BY tempo DESC"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const double tempo = q.fieldByName(QStringLiteral("tempo")).asFloat();
            const qint64 calls = q.fieldByName(QStringLiteral("calls")).asInteger();
            c.tempo += tempo;
            c.comandos += calls;
            const QString pacote = q.fieldByName(QStringLiteral("pacote")).asString();
            // A PL/pgSQL table function is counted by the function statistics already.
            if (!pacote.isEmpty() && !nomesPl().contains(pacote)) {
                Funcao& f = c.tabelas[pacote];
                f.nome = pacote;
                f.raiz = true;
                f.calls += calls;
                f.total += tempo;
            } else if (c.maiores.size() < 5 && q.fieldByName(QStringLiteral("passo")).asInteger() == 0) {
                c.maiores << QStringLiteral("  %1 %2  %3")
                                 .arg(calls, 7)
                                 .arg(QString::number(tempo, 'f', 1), 10)
                                 .arg(q.fieldByName(QStringLiteral("texto")).asString().left(100));
            }
        }
        return c;
    }

    QStringList nomesPl() const
    {
        QStringList r;
        for (const Funcao& f : funcoes_) r << f.nome;
        return r;
    }

    QString scalar(const QString& sql)
    {
        Query q(db_);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    void exec(const QString& sql)
    {
        Query q(db_);
        q.setSql(sql);
        q.execSql();
    }

private:
    Database& db_;
    QMap<qint64, Funcao> funcoes_;
    bool comStatements_ = false;
};

struct Rodada {
    double total = 0;     // wall time of the run, ms
    double pacotes = 0;   // inside the package functions, ms
    double sql = -1;      // the module's own statements on the server, ms (-1: not measured)
    qint64 comandos = 0;  // the module's top-level statements
    double bruto = 0;     // the raw pass after the run, ms
    QMap<qint64, Funcao> delta;
    QMap<QString, Funcao> tabelas;
    QStringList maiores;
};

// Runs the steps once the modal loop of the window is running.
void enquantoModal(const std::function<void()>& passos)
{
    QTimer::singleShot(0, [passos] {
        if (QThread::currentThread()->loopLevel() < 1) {
            enquantoModal(passos);
            return;
        }
        passos();
    });
}

QString ms(double v) { return QString::number(v, 'f', 1); }

// The floor of a run: one pass over the month's item rows of the three item tables, read note
// by note through the item index from the notes' company and period index, one amount of each
// row, without JIT compilation (set for the floor alone).
QString sqlPiso(int empresa, const QDate& mes)
{
    const QString itens = QStringLiteral(
        "(SELECT count(*) + sum(x.valor_icms) FROM %1 n CROSS JOIN LATERAL"
        " (SELECT i.valor_icms FROM %2 i WHERE i.%3 = n.%3 OFFSET 0) x"
        " WHERE n.codigo_empresa = %4 AND date_trunc('day', n.%5) >= DATE '%6' AND date_trunc('day', n.%5) < DATE '%7')");
    const QString de = mes.toString(Qt::ISODate), ate = mes.addMonths(1).toString(Qt::ISODate);
    auto parte = [&](const char* nota, const char* item, const char* chave, const char* data) {
        return itens.arg(QLatin1String(nota), QLatin1String(item), QLatin1String(chave)).arg(empresa).arg(QLatin1String(data), de, ate);
    };
    return Marca + QStringLiteral("SELECT %1 + %2 + %3")
                       .arg(parte("kardo_mat.nota_saida", "kardo_ven.item_saida_produto", "sequencial_nota_saida", "data_emissao"),
                            parte("kardo_mat.nota_saida", "kardo_mat.item_nota_servico", "sequencial_nota_saida", "data_emissao"),
                            parte("kardo_mat.nota_entrada", "kardo_mat.item_entrada", "sequencial_nota_entrada",
                                  "data_saida_entrada"));
}

// Median wall time of the floor query over a few passes, after one that warms the caches.
double piso(Medidor& medidor, int empresa, const QDate& mes)
{
    const QString sql = sqlPiso(empresa, mes);
    medidor.exec(Marca + QStringLiteral("SET jit = off"));
    medidor.scalar(sql);
    std::vector<double> t;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer r;
        r.start();
        medidor.scalar(sql);
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    medidor.exec(Marca + QStringLiteral("RESET jit"));
    return median(t);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const bench::Options o = bench::parse(app.arguments(), 5, false);

    // The module's connection, as the tests make it.
    Database base(QStringLiteral("Data_Base"));
    bench::abre(base);
    Medidor medidor(base);
    medidor.prepara();

    const QString idTexto = medidor.scalar(
        QStringLiteral("SELECT id_apuracao_icms FROM kardo_fis.apuracao_icms WHERE codigo_empresa = %1 AND tipo = 'P'"
                       " AND data_inicial = DATE '%2' AND data_fechamento IS NULL ORDER BY 1 LIMIT 1")
            .arg(o.empresa)
            .arg(o.mes.toString(Qt::ISODate)));
    if (idTexto.isEmpty())
        fail(QStringLiteral("company %1 has no open assessment starting on %2 (run benchmarks/gera_mes.sql first)")
                 .arg(o.empresa)
                 .arg(o.mes.toString(QStringLiteral("dd/MM/yyyy"))));
    const int id = idTexto.toInt();
    const QString periodo = QStringLiteral("DATE '%1' AND DATE '%2'")
                                .arg(o.mes.toString(Qt::ISODate), o.mes.addMonths(1).addDays(-1).toString(Qt::ISODate));
    const QString itensSaida = medidor.scalar(
        QStringLiteral("SELECT count(*) FROM kardo_fis.v_nota_saida_icms WHERE codigo_empresa = %1 AND data_emissao BETWEEN %2")
            .arg(o.empresa)
            .arg(periodo));
    const QString itensEntrada = medidor.scalar(
        QStringLiteral("SELECT count(*) FROM kardo_fis.v_nota_entrada_icms WHERE codigo_empresa = %1 AND data_saida_entrada BETWEEN %2")
            .arg(o.empresa)
            .arg(periodo));

    kardo::InicializaBiblioteca();
    QStringList erros, mensagens;
    ui::ModuleApplication::instance().setExceptionHandler([&](const std::exception& e) {
        if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
    });
    ui::setMessageResponder([&](const ui::MessageRequest& r) {
        if (!mensagens.contains(r.text)) mensagens << r.text;
        // Leaving the window after the runs: the row was saved by the run, nothing more to keep.
        return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
    });

    auto lista = std::make_unique<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista.get();
    lista->show();
    {
        const int i = lista->cmbEmpresa->findData(o.empresa);
        if (i < 0) fail(QStringLiteral("company %1 is not in the list").arg(o.empresa));
        lista->cmbEmpresa->setCurrentIndex(i);
        emit lista->cmbEmpresa->activated(i);
    }
    Query& tabela = *lista->MainTable;
    for (tabela.first(); !tabela.eof(); tabela.next())
        if (tabela.fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger() == id) break;
    if (tabela.eof()) fail(QStringLiteral("assessment %1 is not in the list").arg(id));

    // The raw pass of the items the assessment sums, after each run.
    QTemporaryDir temporaria;
    const QString caminhoBruto = QDir(temporaria.path()).filePath(QStringLiteral("bruto.txt"));
    const QStringList bruto = bench::consultasDoMes(o.empresa, o.mes, bench::Linhas::Itens);
    bench::PasseBruto passe;

    std::vector<Rodada> rodadas;
    double abertura = 0;
    bool mostrou = false;
    QElapsedTimer relogio;
    enquantoModal([&] {
        mostrou = true;
        abertura = double(relogio.nsecsElapsed()) / 1e6;
        TF_ApuracaoIcmsIPIDetalhe& janela = *F_ApuracaoIcmsIPIDetalhe;
        for (int r = 0; r < o.runs && erros.isEmpty(); ++r) {
            Rodada rodada;
            medidor.zeraStatements();
            const QMap<qint64, Funcao> antes = medidor.funcoes();
            QElapsedTimer t;
            t.start();
            try {
                janela.btnApurarClick();
            } catch (const kardo::Abort&) {
                erros << QStringLiteral("the run stopped silently");
            } catch (const std::exception& e) {
                erros << QString::fromUtf8(e.what());
            }
            // What the run left for the event loop (repaints, deferred updates) is part of it.
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            rodada.total = double(t.nsecsElapsed()) / 1e6;
            const QMap<qint64, Funcao> depois = medidor.funcoes();
            for (auto it = depois.begin(); it != depois.end(); ++it) {
                Funcao d = it.value();
                d.calls -= antes.value(it.key()).calls;
                d.total -= antes.value(it.key()).total;
                rodada.delta.insert(it.key(), d);
                if (d.raiz) rodada.pacotes += d.total;
            }
            if (medidor.comStatements()) {
                const Comandos c = medidor.statements();
                for (const Funcao& f : c.tabelas) rodada.pacotes += f.total;
                rodada.sql = c.tempo - rodada.pacotes;
                rodada.comandos = c.comandos;
                rodada.tabelas = c.tabelas;
                rodada.maiores = c.maiores;
            }
            // Between the statistics of this run and the reset of the next: never counted.
            passe = bench::passeBruto(base, bruto, caminhoBruto);
            rodada.bruto = passe.ms;
            rodadas.push_back(rodada);
        }
        if (janela.isVisible()) janela.B_Sair->click();
    });
    relogio.start();
    lista->B_Altera->click();
    if (!mostrou) erros << QStringLiteral("the assessment window was not shown");

    out(QStringLiteral("Assessment run (\"&Apurar\") of assessment %1, company %2, %3: %4 outbound and %5 inbound invoice items")
            .arg(id)
            .arg(o.empresa)
            .arg(o.mes.toString(QStringLiteral("MM/yyyy")), itensSaida, itensEntrada));
    out(QStringLiteral("Opening the assessment window: %1 ms").arg(ms(abertura)));
    out(QString());
    const bool comSql = medidor.comStatements();
    out(QStringLiteral("%1 %2 %3 %4%5")
            .arg(QStringLiteral("run"), -8)
            .arg(QStringLiteral("total ms"), 12)
            .arg(QStringLiteral("packages ms"), 12)
            .arg(QStringLiteral("module ms"), 12)
            .arg(comSql ? QStringLiteral("%1 %2 %3")
                              .arg(QStringLiteral("module SQL ms"), 14)
                              .arg(QStringLiteral("module own ms"), 14)
                              .arg(QStringLiteral("statements"), 11)
                        : QString()));
    std::vector<double> totais, pacotes, modulo, sqls, proprios, brutos;
    for (std::size_t i = 0; i < rodadas.size(); ++i) {
        const Rodada& r = rodadas[i];
        const double m = r.total - r.pacotes;
        totais.push_back(r.total);
        brutos.push_back(r.bruto);
        pacotes.push_back(r.pacotes);
        modulo.push_back(m);
        QString extra;
        if (comSql) {
            sqls.push_back(r.sql);
            proprios.push_back(m - r.sql);
            extra = QStringLiteral(" %1 %2 %3").arg(ms(r.sql), 14).arg(ms(m - r.sql), 14).arg(r.comandos, 11);
        }
        out(QStringLiteral("%1 %2 %3 %4%5")
                .arg(QString::number(i + 1), -8)
                .arg(ms(r.total), 12)
                .arg(ms(r.pacotes), 12)
                .arg(ms(m), 12)
                .arg(extra));
    }
    if (!rodadas.empty()) {
        out(QStringLiteral("%1 %2 %3 %4%5")
                .arg(QStringLiteral("median"), -8)
                .arg(ms(median(totais)), 12)
                .arg(ms(median(pacotes)), 12)
                .arg(ms(median(modulo)), 12)
                .arg(comSql ? QStringLiteral(" %1 %2").arg(ms(median(sqls)), 14).arg(ms(median(proprios)), 14) : QString()));
        out(QString());
        out(QStringLiteral("Package functions, median of the runs (a function called by another package function counts "
                           "inside its caller):"));
        out(QStringLiteral("  %1 %2 %3").arg(QStringLiteral("function"), -70).arg(QStringLiteral("calls"), 7).arg(QStringLiteral("ms"), 10));
        for (auto it = rodadas.front().delta.begin(); it != rodadas.front().delta.end(); ++it) {
            std::vector<double> t, c;
            for (const Rodada& r : rodadas) {
                t.push_back(r.delta.value(it.key()).total);
                c.push_back(double(r.delta.value(it.key()).calls));
            }
            if (median(c) == 0) continue;
            out(QStringLiteral("  %1 %2 %3")
                    .arg(it->nome + (it->raiz ? QString() : QStringLiteral(" (inside)")), -70)
                    .arg(median(c), 7, 'f', 0)
                    .arg(ms(median(t)), 10));
        }
        QStringList tabelas;
        for (const Rodada& r : rodadas)
            for (const QString& k : r.tabelas.keys())
                if (!tabelas.contains(k)) tabelas << k;
        for (const QString& k : tabelas) {
            std::vector<double> t, c;
            for (const Rodada& r : rodadas) {
                t.push_back(r.tabelas.value(k).total);
                c.push_back(double(r.tabelas.value(k).calls));
            }
            out(QStringLiteral("  %1 %2 %3")
                    .arg(k + QStringLiteral(" (statements reading it)"), -70)
                    .arg(median(c), 7, 'f', 0)
                    .arg(ms(median(t)), 10));
        }
        if (!rodadas.back().maiores.isEmpty()) {
            out(QString());
            out(QStringLiteral("The module's costliest statements on the server, last run:"));
            out(QStringLiteral("  %1 %2  %3").arg(QStringLiteral("calls"), 7).arg(QStringLiteral("ms"), 10).arg(QStringLiteral("statement")));
            for (const QString& l : rodadas.back().maiores) out(l);
        }
        out(QString());
        out(QStringLiteral("After the last run: %1 ICMS ST rows, %2 DIFAL/FCP rows, %3 automatic entries, %4 IPI row")
                .arg(medidor.scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_st WHERE id_apuracao_icms = %1").arg(id)),
                     medidor.scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_difal WHERE id_apuracao_icms = %1").arg(id)),
                     medidor.scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_icms_item WHERE id_apuracao_icms = %1"
                                                   " AND automatico = 1").arg(id)),
                     medidor.scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = %1").arg(id))));
    }
    if (!rodadas.empty()) {
        const double p = piso(medidor, o.empresa, o.mes);
        const double t = median(totais), b = median(brutos);
        out(QString());
        out(QStringLiteral("Floor (one pass over the month's item rows with the header filter, median of 7): %1 ms;"
                           " the run's median %2 ms is %3 times the floor")
                .arg(ms(p), ms(t), QString::number(t / p, 'f', 2)));
        out(QStringLiteral("Raw pass (the month's item rows by COPY, after each run, median): %1 ms (%2);"
                           " the run's median is %3 times the raw pass")
                .arg(ms(b), passe.tamanho(), QString::number(t / b, 'f', 2)));
        // For benchmarks/run-apuracao: items, the run's median, the floor, the raw pass and its
        // rows and bytes.
        out(QStringLiteral("summary %1 %2 %3 %4 %5 %6")
                .arg(itensSaida.toLongLong() + itensEntrada.toLongLong())
                .arg(t, 0, 'f', 1)
                .arg(p, 0, 'f', 1)
                .arg(b, 0, 'f', 1)
                .arg(passe.linhas)
                .arg(passe.bytes));
    }
    if (!comSql) out(QStringLiteral("\n(pg_stat_statements is not loaded: no split of the module's time into its SQL and its own work)"));
    if (!mensagens.isEmpty()) out(QStringLiteral("\nMessages shown: ") + mensagens.join(QStringLiteral(" | ")));

    lista.reset();
    F_ApuracaoIcmsIPI = nullptr;
    ui::setMessageResponder({});
    ui::ModuleApplication::instance().setExceptionHandler({});
    if (kardo::DataModule_Library) kardo::LibExit();
    if (!erros.isEmpty()) {
        std::fflush(stdout);
        std::fputs(("bench_apuracao: " + erros.join(QStringLiteral("\n")) + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}
