#pragma once

// What the benchmark programs share: their options, their output and the connection from the
// usual PG* variables.

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline QString env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return QString::fromLocal8Bit(v && *v ? v : fallback);
}

inline void out(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

[[noreturn]] inline void fail(const QString& text)
{
    std::fputs((QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8().constData(),
               stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

struct Options {
    int runs = 0;
    int empresa = 1;
    QDate mes{2027, 1, 1};
    QString pasta;
};

// --runs N, --empresa C, --mes YYYY-MM and, where the program keeps its files, --pasta DIR.
inline Options parse(const QStringList& args, int runs, bool comPasta)
{
    Options o;
    o.runs = runs;
    const QString uso = QStringLiteral("usage: %1 [--runs N] [--empresa C] [--mes YYYY-MM]%2")
                            .arg(QCoreApplication::applicationName(), comPasta ? QStringLiteral(" [--pasta DIR]") : QString());
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        bool ok = true;
        if (a == QLatin1String("--runs")) o.runs = v.toInt(&ok), ++i;
        else if (a == QLatin1String("--empresa")) o.empresa = v.toInt(&ok), ++i;
        else if (a == QLatin1String("--mes")) o.mes = QDate::fromString(v + QStringLiteral("-01"), Qt::ISODate), ++i;
        else if (comPasta && a == QLatin1String("--pasta")) o.pasta = v, ++i;
        else fail(QStringLiteral("unknown argument %1 (%2)").arg(a, uso));
        if (!ok || o.runs < 1 || !o.mes.isValid()) fail(QStringLiteral("bad value for %1").arg(a));
    }
    return o;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Points the module's settings at the state-registration library the participants are checked
// with (as the tests do): an ini file in the folder, named by KARDO_MODULE_INI.
inline void apontaBibliotecaInscricao(const QString& pasta, const char* biblioteca)
{
    const QString ini = QDir(pasta).filePath(QStringLiteral("modulo.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1").arg(ini));
    f.write(QByteArray("[InscricaoEstadual]\nBiblioteca=") + biblioteca + "\n");
    f.close();
    qputenv("KARDO_MODULE_INI", ini.toLocal8Bit());
}

// Opens the module's connection as the tests make it, or stops with the server's message.
inline void abre(kardo::db::Database& base)
{
    kardo::db::ConnectionSettings s;
    s.host = env("PGHOST");
    s.port = env("PGPORT");
    s.user = env("PGUSER");
    s.password = env("PGPASSWORD");
    s.dbname = env("PGDATABASE", "postgres");
    try {
        base.open(s);
    } catch (const std::exception& e) {
        fail(QStringLiteral("cannot connect: %1").arg(QString::fromUtf8(e.what())));
    }
}

// The raw pass: the month's document rows of the company, each table read once with all its
// columns by COPY ... TO STDOUT and written to one file, with no formatting, no join and no
// order. The tables are listed in benchmarks/README.md.
struct PasseBruto {
    double ms = 0;
    qint64 linhas = 0;
    qint64 bytes = 0;

    // "N rows, X MB", beside each ratio to it.
    QString tamanho() const
    {
        return QStringLiteral("%1 rows, %2 MB").arg(linhas).arg(double(bytes) / 1e6, 0, 'f', 1);
    }
};

// Which of the month's rows the raw pass reads.
enum class Linhas {
    Itens,             // the item rows the assessment sums, with their common rows
    Notas,             // the notes and their items
    NotasETransporte,  // and the transport documents' own rows (kardo_fis.cte)
};

inline QStringList consultasDoMes(int empresa, const QDate& mes, Linhas linhas)
{
    const QString periodo = QStringLiteral("codigo_empresa = %1 AND %2 >= DATE '%3' AND %2 < DATE '%3' + INTERVAL '1 month'")
                                .arg(empresa)
                                .arg(QStringLiteral("%1"), mes.toString(Qt::ISODate));
    const QString saidas = QStringLiteral("SELECT sequencial_nota_saida FROM kardo_mat.nota_saida WHERE ") + periodo.arg(QStringLiteral("data_emissao"));
    const QString entradas =
        QStringLiteral("SELECT sequencial_nota_entrada FROM kardo_mat.nota_entrada WHERE ") + periodo.arg(QStringLiteral("data_saida_entrada"));
    const QString notas = QStringLiteral("SELECT id_nota_fiscal FROM kardo_mat.nota_saida WHERE %1"
                                         " UNION ALL SELECT id_nota_fiscal FROM kardo_mat.nota_entrada WHERE %2")
                              .arg(periodo.arg(QStringLiteral("data_emissao")), periodo.arg(QStringLiteral("data_saida_entrada")));
    const QString itensSaida = QStringLiteral("sequencial_nota_saida IN (%1)").arg(saidas);
    const QString itensEntrada = QStringLiteral("sequencial_nota_entrada IN (%1)").arg(entradas);
    QStringList c;
    if (linhas != Linhas::Itens)
        c << QStringLiteral("SELECT * FROM kardo_nfe.nota_fiscal WHERE id_nota_fiscal IN (%1)").arg(notas)
          << QStringLiteral("SELECT * FROM kardo_mat.nota_saida WHERE ") + periodo.arg(QStringLiteral("data_emissao"))
          << QStringLiteral("SELECT * FROM kardo_mat.nota_entrada WHERE ") + periodo.arg(QStringLiteral("data_saida_entrada"));
    c << QStringList{
        QStringLiteral("SELECT * FROM kardo_nfe.item_nota WHERE id_item_nota IN (SELECT id_item_nota FROM kardo_ven.item_saida_produto"
                       " WHERE %1 UNION ALL SELECT id_item_nota FROM kardo_mat.item_nota_servico WHERE %1"
                       " UNION ALL SELECT id_item_nota FROM kardo_mat.item_entrada WHERE %2)")
            .arg(itensSaida, itensEntrada),
        QStringLiteral("SELECT * FROM kardo_ven.item_saida_produto WHERE ") + itensSaida,
        QStringLiteral("SELECT * FROM kardo_mat.item_nota_servico WHERE ") + itensSaida,
        QStringLiteral("SELECT * FROM kardo_mat.item_entrada WHERE ") + itensEntrada,
    };
    if (linhas == Linhas::NotasETransporte) c << QStringLiteral("SELECT * FROM kardo_fis.cte WHERE id_nota_fiscal IN (%1)").arg(notas);
    return c;
}

// Each query copied to the file in turn, on the module's connection (no query of its open).
inline PasseBruto passeBruto(kardo::db::Database& base, const QStringList& consultas, const QString& caminho)
{
    PasseBruto r;
    QElapsedTimer t;
    t.start();
    std::FILE* f = std::fopen(caminho.toLocal8Bit().constData(), "wb");
    if (!f) fail(QStringLiteral("cannot write %1").arg(caminho));
    PGconn* c = base.handle();
    for (const QString& consulta : consultas) {
        PGresult* res = PQexec(c, (QStringLiteral("COPY (%1) TO STDOUT").arg(consulta)).toUtf8().constData());
        const bool copia = PQresultStatus(res) == PGRES_COPY_OUT;
        PQclear(res);
        if (!copia) fail(QStringLiteral("the raw pass failed: %1").arg(QString::fromUtf8(PQerrorMessage(c))));
        char* linha = nullptr;
        int n;
        while ((n = PQgetCopyData(c, &linha, 0)) > 0) {
            std::fwrite(linha, 1, std::size_t(n), f);
            PQfreemem(linha);
            ++r.linhas;
            r.bytes += n;
        }
        if (n == -2) fail(QStringLiteral("the raw pass failed: %1").arg(QString::fromUtf8(PQerrorMessage(c))));
        while ((res = PQgetResult(c))) {
            const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
            PQclear(res);
            if (!ok) fail(QStringLiteral("the raw pass failed: %1").arg(QString::fromUtf8(PQerrorMessage(c))));
        }
    }
    if (std::fclose(f) != 0) fail(QStringLiteral("cannot write %1").arg(caminho));
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

// The first value of a query's first row, empty without rows.
inline QString scalar(const QString& sql)
{
    kardo::db::Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// The generated month of a company: its own assessment and how many notes it holds (outbound
// and inbound), refusing a month gera_mes.sql did not make.
struct MesGerado {
    QString idApuracao;
    QString documentos;
};

inline MesGerado mesGerado(int empresa, const QDate& mes)
{
    const QString inicio = mes.toString(Qt::ISODate);
    MesGerado m;
    m.idApuracao = scalar(QStringLiteral("SELECT id_apuracao_icms FROM kardo_fis.apuracao_icms WHERE codigo_empresa = %1"
                                         " AND tipo = 'P' AND data_inicial = DATE '%2' ORDER BY 1 LIMIT 1")
                              .arg(empresa)
                              .arg(inicio));
    if (m.idApuracao.isEmpty())
        fail(QStringLiteral("company %1 has no assessment starting on %2 (run benchmarks/gera_mes.sql first)")
                 .arg(empresa)
                 .arg(mes.toString(QStringLiteral("dd/MM/yyyy"))));
    m.documentos = scalar(
        QStringLiteral("SELECT (SELECT count(*) FROM kardo_mat.nota_saida WHERE codigo_empresa = %1 AND data_emissao >= DATE '%2'"
                       " AND data_emissao < DATE '%2' + INTERVAL '1 month')"
                       " + (SELECT count(*) FROM kardo_mat.nota_entrada WHERE codigo_empresa = %1"
                       " AND data_saida_entrada >= DATE '%2' AND data_saida_entrada < DATE '%2' + INTERVAL '1 month')")
            .arg(empresa)
            .arg(inicio));
    return m;
}

}  // namespace bench
