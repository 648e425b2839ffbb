// One EFD run of the demo's closed 10/2026 of company 1 (layout 017) in a process of its own, as
// another clerk's session on the test's database: gera_efd_processo <database> <target> [pausa].
// With "pausa" the run stops before block H, with blocks 0 to G written, says "escrevendo" and
// goes on once a line comes on its input. Prints the run's notice; a failure's message goes to
// the error output, with exit code 1.
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace efd = kardo::efd;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: gera_efd_processo <banco> <arquivo> [pausa]\n");
        return 2;
    }
    try {
        const auto sessao = kardo::test::openClerkSession(QStringLiteral("Data_Base"), args[1]);
        efd::ParametrosEFD p;
        p.codigoEmpresa = 1;
        p.idApuracao = 2;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = args[2];
        efd::GeracaoEFD g(*efd::PerfilEFD("017"), p);
        if (args.value(3) == QLatin1String("pausa")) {
            const auto movimento = g.movimentos.value(QStringLiteral("movimento_H"));
            g.movimentos.insert(QStringLiteral("movimento_H"), [movimento](efd::GeracaoEFD& r) {
                std::puts("escrevendo");
                std::fflush(stdout);
                std::string linha;
                std::getline(std::cin, linha);
                return movimento(r);
            });
        }
        g.Executa();
        std::puts(g.aviso().toUtf8().constData());
        return 0;
    } catch (const kardo::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
