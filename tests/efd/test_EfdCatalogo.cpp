#include "efd/EfdCatalogo.h"
#include "efd/EfdLeiaute.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace efd = kardo::efd;

namespace {

// Every source of every layout, expanded, against its reviewed snapshot; with
// KARDO_ATUALIZA_SNAPSHOTS set the snapshots are written instead, so a change to any layout's SQL
// shows as a diff of tests/efd/snapshots.
TEST(EfdCatalogo, EveryExpandedSourceMatchesItsSnapshot)
{
    const bool atualiza = qEnvironmentVariableIsSet("KARDO_ATUALIZA_SNAPSHOTS");
    QStringList esperados;
    for (const QString& versao : efd::VersoesEFD()) {
        QDir pasta(QStringLiteral(KARDO_SNAPSHOTS "/") + versao);
        if (atualiza) pasta.mkpath(QStringLiteral("."));
        for (const QString& id : efd::FontesEFD()) {
            const QString nome = id + QStringLiteral(".sql");
            esperados << versao + QLatin1Char('/') + nome;
            const QByteArray sql = efd::ExpandeFonte(id, versao).toUtf8() + '\n';
            QFile f(pasta.filePath(nome));
            if (atualiza) {
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(sql);
                continue;
            }
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no snapshot " << versao.toStdString() << "/" << nome.toStdString();
            EXPECT_EQ(f.readAll().toStdString(), sql.toStdString()) << versao.toStdString() << "/" << nome.toStdString();
        }
    }
    // No snapshot of a source that is gone.
    QStringList achados;
    for (const QString& versao : efd::VersoesEFD())
        for (const QString& f : QDir(QStringLiteral(KARDO_SNAPSHOTS "/") + versao).entryList({QStringLiteral("*.sql")}))
            achados << versao + QLatin1Char('/') + f;
    achados.sort();
    esperados.sort();
    EXPECT_EQ(achados, esperados);
}

struct Guarda {
    const char* modelo;
    const char* versao;
    const char* esperado;
};

class GuardaDeLeiaute : public ::testing::TestWithParam<Guarda> {};

TEST_P(GuardaDeLeiaute, KeepsWhatTheLayoutTakes)
{
    EXPECT_EQ(efd::ExpandeModelo(QString::fromUtf8(GetParam().modelo), QLatin1String(GetParam().versao)).toStdString(),
              GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GuardaDeLeiaute,
    ::testing::Values(Guarda{"a/*@ge 016*/b/*@end*/c", "015", "ac"}, Guarda{"a/*@ge 016*/b/*@end*/c", "016", "abc"},
                      Guarda{"a/*@lt 016*/b/*@end*/c/*@ge 017*/d/*@end*/", "015", "abc"},
                      Guarda{"a/*@lt 016*/b/*@end*/c/*@ge 017*/d/*@end*/", "017", "acd"},
                      Guarda{"a/*@eq 016*/b/*@end*/c", "015", "ac"}, Guarda{"a/*@eq 016*/b/*@end*/c", "016", "abc"},
                      Guarda{"a/*@eq 016*/b/*@end*/c", "017", "ac"},
                      Guarda{"x /*@versao*/ y", "016", "x '016' y"},
                      Guarda{"IN (/*@empresas*/)", "015",
                             "IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_"
                             "empresa AS numeric), 0) G)"},
                      Guarda{"IN (/*@empresas*/)", "017",
                             "IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_"
                             "empresa AS numeric), 1) G)"}));

TEST(EfdLeiaute, ProfilesDifferOnlyWhereTheirLayoutsDo)
{
    const efd::Perfil p15 = efd::perfil015(), p16 = efd::perfil016(), p17 = efd::perfil017();
    EXPECT_FALSE(p15.grupoCnpj);
    EXPECT_TRUE(p16.grupoCnpj);
    EXPECT_FALSE(p15.secaoIntermediador || p15.secaoAgencia);
    EXPECT_TRUE(p16.secaoIntermediador && !p16.secaoAgencia);
    EXPECT_TRUE(p17.secaoIntermediador && p17.secaoAgencia);
    QString ordem;
    for (const efd::Bloco& b : p17.blocos) ordem += b.letra;
    EXPECT_EQ(ordem.toStdString(), "0BCDEGHK1");
    EXPECT_TRUE(p17.chavesLimpas.contains(92));
    EXPECT_EQ(efd::PerfilEFD("014"), nullptr);
}

}  // namespace
