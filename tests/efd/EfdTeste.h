#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// Lines print as text in failures.
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

// What the EFD tests share: reading a written file and the frame's structural check.
namespace {

inline QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
