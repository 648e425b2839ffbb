#pragma once

#include "ConferenciaCampos.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

// Lines print as text in failures.
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

// What the EFD tests share: reading a written file, its field check and the frame's structural check.
namespace {

inline QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file the engine wrote, read after the check of its fields against its layout's official table.
inline QByteArray leGerado(const QString& caminho, const QString& versao)
{
    const QByteArray arquivo = le(caminho);
    kardo::test::ConfereCampos(versao, arquivo, QStringLiteral("%1 of %2").arg(caminho.section(QLatin1Char('/'), -1), versao));
    return arquivo;
}

// The frame's own rules over a whole file: every block opened and closed with its line count,
// a 9900 line per register with the count of its lines, 9990 and 9999 right.
inline void confereEstrutura(const QByteArray& arquivo)
{
    ASSERT_TRUE(arquivo.endsWith("\r\n"));
    const QList<QByteArray> linhas = arquivo.left(arquivo.size() - 2).split('\n');
    std::map<QByteArray, int> porRegistro, declarados;
    QByteArray blocoAtual;
    int noBloco = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArray l = linhas[i].endsWith('\r') ? linhas[i].chopped(1) : linhas[i];
        ASSERT_TRUE(l.startsWith('|') && l.endsWith('|')) << l.toStdString();
        const QList<QByteArray> campos = l.mid(1, l.size() - 2).split('|');
        const QByteArray reg = campos[0];
        ++porRegistro[reg];
        // Block 0 counts from 0000, before its 0001.
        if (reg.endsWith("001") && reg != "0001") {
            blocoAtual = reg.left(1);
            noBloco = 0;
        }
        if (reg == "0000") blocoAtual = "0";
        ++noBloco;
        // X990 counts itself; 9990 also the 9999 after it.
        if (reg.endsWith("990") && reg.left(1) == blocoAtual) {
            EXPECT_EQ(campos[1].toInt(), noBloco + (reg == "9990" ? 1 : 0)) << reg.toStdString();
        }
        if (reg == "9900") declarados[campos[1]] = campos[2].toInt();
        if (reg == "9999") {
            EXPECT_EQ(campos[1].toInt(), linhas.size());
            EXPECT_EQ(i, linhas.size() - 1);
        }
    }
    for (const auto& [reg, n] : porRegistro) EXPECT_EQ(declarados[reg], n) << reg.toStdString();
    for (const auto& [reg, n] : declarados) EXPECT_EQ(porRegistro[reg], n) << reg.toStdString();
}

// The lines of one register, in file order, without CR LF.
inline QList<QByteArray> linhasDe(const QByteArray& arquivo, const QByteArray& registro)
{
    QList<QByteArray> r;
    for (QByteArray l : arquivo.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (l.startsWith("|" + registro + "|")) r << l;
    }
    return r;
}

// The values of one field of a register's lines, blanks left out.
inline QList<QByteArray> valoresDoCampo(const QByteArray& arquivo, const QByteArray& registro, int indice)
{
    QList<QByteArray> r;
    for (const QByteArray& l : linhasDe(arquivo, registro)) {
        const QByteArray v = l.split('|').value(indice);
        if (!v.isEmpty()) r << v;
    }
    return r;
}

// Each code block 0 declares once is used, and each code used is declared.
inline void confereCodigos(const QByteArray& arquivo, bool comConta)
{
    struct Uso {
        const char* declarado;
        int campo;  // of the declaring register
        std::vector<std::pair<const char*, int>> usos;
    };
    const Uso usos[] = {
        {"0150", 2,
         {{"C100", 4}, {"C113", 4}, {"C160", 2}, {"C176", 6}, {"C500", 4}, {"C510", 18}, {"D100", 4}, {"D500", 4}, {"D510", 17},
          {"G130", 3}, {"H010", 8}, {"K200", 6}, {"1600", 2}}},
        {"0190", 2, {{"C170", 6}, {"C321", 4}, {"C370", 5}, {"C470", 5}, {"C510", 6}, {"D510", 6}, {"G140", 5}, {"H010", 3}, {"0200", 6}}},
        {"0200", 2,
         {{"C170", 3}, {"C321", 2}, {"C370", 3}, {"C470", 2}, {"C510", 3}, {"D110", 3}, {"D510", 3}, {"G140", 3}, {"H010", 2}, {"K200", 3},
          {"K220", 3}, {"K220", 4}, {"K230", 5}, {"K235", 3}, {"K235", 5}, {"K250", 3}, {"K255", 3}, {"1105", 7},
          {"1400", 2}}},
        {"0400", 2, {{"C170", 12}}},
        {"0450", 2, {{"C110", 2}, {"C500", 23}, {"D100", 22}, {"D500", 20}}},
        // 002 and 003 point to it from their analytic lines.
        {"0460", 2, {{"C190", 12}, {"C195", 2}, {"C320", 9}, {"C390", 9}, {"C590", 11}, {"D195", 2}, {"D590", 11}}},
        {"0300", 2, {{"G125", 2}}},
        {"0500", 6, {{"H010", 10}, {"0300", 6}, {"C170", 37}, {"D100", 23}, {"D500", 23}}},
        {"0600", 3, {{"0305", 2}}},
    };
    for (const Uso& u : usos) {
        const QList<QByteArray> declarados = valoresDoCampo(arquivo, u.declarado, u.campo);
        const QSet<QByteArray> unicos(declarados.cbegin(), declarados.cend());
        EXPECT_EQ(unicos.size(), declarados.size()) << u.declarado << " declares a code twice";
        QSet<QByteArray> usados;
        for (const auto& [registro, campo] : u.usos)
            for (const QByteArray& v : valoresDoCampo(arquivo, registro, campo)) usados << v;
        // 005 to 007 have no account to choose: their inventory lines carry the configured one.
        if (QByteArray(u.declarado) == "0500" && !comConta) {
            EXPECT_TRUE(usados.remove("246"));
            EXPECT_FALSE(unicos.contains("246"));
        }
        EXPECT_EQ(unicos, usados) << u.declarado;
    }
}

// The ICMS of analytic lines (CFOP in field 3, ICMS in field 7): the debits of the outbound
// CFOPs (5, 6, 7) and the credits of the others.
inline std::pair<double, double> icmsAnalitico(const QByteArray& arquivo, std::initializer_list<const char*> registros)
{
    double debitos = 0, creditos = 0;
    for (const char* r : registros)
        for (const QByteArray& l : linhasDe(arquivo, r)) {
            const QList<QByteArray> f = l.split('|');
            (QByteArray("567").contains(f[3][0]) ? debitos : creditos) += QByteArray(f[7]).replace(',', '.').toDouble();
        }
    return {debitos, creditos};
}

}  // namespace

#include <QTemporaryDir>

// Named, not anonymous: the shared block fixture holds one.
namespace kardo::test {

// The module's settings file while a test lives, naming the state-registration library.
class BibliotecaInscricao {
public:
    explicit BibliotecaInscricao(const QString& caminho = QStringLiteral(DLLINSCE32_PATH))
    {
        aponta(caminho);
    }
    ~BibliotecaInscricao() { qunsetenv("KARDO_MODULE_INI"); }
    void aponta(const QString& caminho)
    {
        const QString ini = pasta_.filePath(QStringLiteral("modulo.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write("[InscricaoEstadual]\nBiblioteca=" + caminho.toUtf8() + "\n");
        qputenv("KARDO_MODULE_INI", ini.toLocal8Bit());
    }

private:
    QTemporaryDir pasta_;
};

}  // namespace kardo::test
