#include "ConferenciaCampos.h"
#include "efd/EfdLeiaute.h"
#include "efd/EfdRegistros.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace efd = kardo::efd;

namespace {

// The field count of every register of a layout's official table, REG included.
QHash<QString, int> tabelaOficial(const QString& versao)
{
    QFile f(QStringLiteral(KARDO_LEIAUTES "/%1.json").arg(versao));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QHash<QString, int> r;
    const QJsonObject registros = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("registers")).toObject();
    for (auto it = registros.begin(); it != registros.end(); ++it)
        r.insert(it.key(), int(it.value().toObject().value(QLatin1String("fields")).toArray().size()));
    return r;
}

// Every line of the kept file of each layout passes the layout's official field table.
TEST(EfdRegistros, EveryKeptLinePassesItsOfficialFieldTable)
{
    for (const QString& versao : efd::VersoesEFD()) {
        const QString nome = QStringLiteral("efd_%1_empresa1_2026_10.txt").arg(versao);
        QFile f(QStringLiteral(KARDO_ESPERADOS "/") + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        kardo::test::ConfereCampos(versao, f.readAll(), nome);
    }
}

// The check finds each broken rule and names file, line, register, field and rule; the
// exemption of a cancelled C100 waives only its non-key fields.
TEST(EfdRegistros, TheFieldCheckNamesEachBrokenRule)
{
    struct Caso {
        const char* versao;
        const char* linha;
        const char* registro;
        const char* campo;  // empty: the line passes
        const char* regra;
    };
    const Caso casos[] = {
        {"002", "|C170|1|P1007|Tempero|288,00000|UN|5140,80|0,00|0|000|1102|1102|5140,80|18,00|925,34|0,00|0,00|0,00|0|03||"
                "0,00|0,00|0,00|50|4215,46|1,6500|||69,56|50|4215,46|7,60|||320,37||",
         "C170", "ALIQ_PIS", "decimals"},
        {"002", "|C170|1|P1007|Tempero|288,00000|UN|5140,80|0,00|0|000|1102|1102|5140,80|18,00|925,34|0,00|0,00|0,00|0|03||"
                "0,00|0,00|0,00|50|4215,46|1,65|0|0,0165|69,56|50|4215,46|7,60|0|0,0760|320,37||",
         "C170", "", ""},
        {"017", "|0000|017|0|01102026|31102026|EMPRESA|12345678000195||SP|123456789012345678|3550308|||A|0|", "0000", "IE", "size"},
        {"017", "|0000|017|0|01102026|31102026||12345678000195||SP|123456789|3550308|||A|0|", "0000", "NOME", "required"},
        {"017", "|0000|017|0|01102026|31/10/2026|EMPRESA|12345678000195||SP|123456789|3550308|||A|0|", "0000", "DT_FIN", "date"},
        {"017", "|0000|017|0|01102026|31102026|EMPRESA|12.345.678/0001||SP|123456789|3550308|||A|0|", "0000", "CNPJ", "type N"},
        {"017", "|0000|017|0|01102026|31102026|EMPRESA|1234567800019||SP|123456789|3550308|||A|0|", "0000", "CNPJ", "exact size"},
        {"017", "|0000|017|0|01102026|31102026|EMPRESA|12345678000195||SP|123456789|3550308|||A|0|", "0000", "", ""},
        {"017", "|0000|017|0|01102026|31102026|EMPRESA|12345678000195||SP|123456789|3550308|||A|", "0000", "", "field count"},
        {"017", "|C100|1|0||55|02|1|20476|35261045723174000110550010000204761355937602|||||||||||||||||||||", "C100", "", ""},
        {"017", "|C100|1|0||55|00|1|20476|35261045723174000110550010000204761355937602|||||||||||||||||||||", "C100", "VL_DOC", "required"},
        {"017", "|E316|003|26,08|09112026||||||102026|", "E316", "COD_REC", "required"},
        {"017", "|E316|003|26,08|09112026|100110|||||132026|", "E316", "MES_REF", "date"},
    };
    for (const Caso& c : casos) {
        const QList<kardo::test::FalhaCampo> falhas = kardo::test::FalhasDeCampos(
            QLatin1String(c.versao), QList<QByteArray>{"|0001|0|", c.linha}, QStringLiteral("EFD.txt"), 10);
        if (!*c.regra) {
            EXPECT_TRUE(falhas.isEmpty()) << c.linha << ": " << falhas.value(0).texto().toStdString();
            continue;
        }
        bool achou = false;
        for (const kardo::test::FalhaCampo& f : falhas) {
            EXPECT_EQ(f.arquivo, QStringLiteral("EFD.txt"));
            EXPECT_EQ(f.linha, 11) << f.texto().toStdString();
            EXPECT_EQ(f.registro, QLatin1String(c.registro));
            achou = achou || (f.campo == QLatin1String(c.campo) && f.regra == QLatin1String(c.regra));
        }
        EXPECT_TRUE(achou) << c.linha << " should break " << c.campo << " " << c.regra;
    }
}

// Every row of the register table names a register of the official table of each layout of
// its range, with the same field count.
TEST(EfdRegistros, TheTableAgreesWithTheOfficialTables)
{
    for (const QString& versao : efd::VersoesEFD()) {
        const QHash<QString, int> oficial = tabelaOficial(versao);
        ASSERT_FALSE(oficial.isEmpty()) << "no official table of " << versao.toStdString();
        for (const efd::LinhaRegistro& l : efd::TabelaRegistros()) {
            if (!l.escreve(versao)) continue;
            const QString registro = QLatin1String(l.registro);
            ASSERT_TRUE(oficial.contains(registro)) << versao.toStdString() << " does not have " << l.registro;
            // 0: the source ends its fields with "#FIM#"; the kept files check those lines.
            if (l.campos > 0) {
                EXPECT_EQ(l.campos, oficial.value(registro)) << versao.toStdString() << " " << l.registro;
            }
        }
    }
}

void confereArvore(const QList<efd::No>& nos, const QString& pai, QSet<QString>& usadas)
{
    for (const efd::No& n : nos) {
        if (n.registro.isEmpty()) {
            confereArvore(n.filhos, pai, usadas);
            continue;
        }
        bool achou = false;
        for (const efd::LinhaRegistro& l : efd::TabelaRegistros())
            if (n.registro == QLatin1String(l.registro) && n.fonte == l.id()) {
                achou = true;
                usadas.insert(n.registro + n.fonte);
                EXPECT_EQ(QLatin1String(l.pai), pai) << l.registro << " " << n.fonte.toStdString();
            }
        EXPECT_TRUE(achou) << "no row of " << n.registro.toStdString() << " from " << n.fonte.toStdString();
        confereArvore(n.filhos, n.registro, usadas);
    }
}

// The table and the block files' trees describe the same registers: each node has its rows,
// under the parent the row names, and no row is left without its node; the ranges of a
// register's rows (from one source) do not overlap.
TEST(EfdRegistros, TheTreesAndTheTableNameTheSameRegisters)
{
    QSet<QString> usadas;
    for (const efd::Bloco& b : efd::ArvoresEFD().blocos) {
        const QList<efd::No>& nos = b.registros;
        confereArvore(nos.mid(0, b.antesDaAbertura), QString(), usadas);
        confereArvore(nos.mid(b.antesDaAbertura), b.letra + QStringLiteral("001"), usadas);
    }
    const QList<efd::LinhaRegistro>& tabela = efd::TabelaRegistros();
    for (qsizetype i = 0; i < tabela.size(); ++i) {
        const efd::LinhaRegistro& l = tabela[i];
        EXPECT_TRUE(usadas.contains(QLatin1String(l.registro) + l.id())) << "row of " << l.registro << " without a node";
        EXPECT_LE(QLatin1String(l.de), QLatin1String(l.ate)) << l.registro;
        for (qsizetype j = i + 1; j < tabela.size(); ++j) {
            const efd::LinhaRegistro& o = tabela[j];
            if (qstrcmp(l.registro, o.registro) != 0 || l.id() != o.id()) continue;
            EXPECT_TRUE(QLatin1String(l.ate) < QLatin1String(o.de) || QLatin1String(o.ate) < QLatin1String(l.de))
                << l.registro << " has two rows for one layout";
        }
    }
}

// The profiles keep of the trees what their layout writes, with its N: C500 has 33 fields in
// 015 and 40 after, 0220 3 and its own source in 011 to 015, E530 from 016 on, K010 in 017.
TEST(EfdRegistros, AProfileTakesTheRowsOfItsLayout)
{
    struct Caso {
        const char* versao;
        const char* registro;
        int campos;  // -1: not written
        const char* variante;
    };
    const Caso casos[] = {
        {"015", "C500", 33, ""}, {"016", "C500", 40, ""}, {"017", "C500", 40, ""},
        {"015", "0220", 3, "conversoes"}, {"016", "0220", 4, ""}, {"015", "0210", 4, ""},
        {"016", "0210", -1, ""}, {"015", "E530", 7, ""}, {"016", "E530", 7, ""},
        {"016", "K010", -1, ""}, {"017", "K010", 2, ""}, {"015", "1600", 4, ""},
        {"015", "1601", -1, ""}, {"017", "C855", 0, ""}, {"016", "C855", -1, ""},
        // 014: 015's registers without K290 to K302.
        {"014", "0002", 2, ""}, {"014", "0220", 3, "conversoes"}, {"014", "C500", 33, ""}, {"014", "G140", 9, ""},
        {"014", "1010", 14, ""}, {"014", "1110", 10, ""}, {"014", "1600", 4, ""}, {"014", "1601", -1, ""},
        {"014", "K260", -1, ""}, {"014", "K290", -1, ""}, {"014", "K300", -1, ""}, {"014", "C855", -1, ""},
        // 013: 015's block 0 without 0002 and 0205, and its block H.
        {"013", "0000", 15, ""}, {"013", "0002", -1, ""}, {"013", "0205", -1, ""}, {"013", "0210", 4, ""},
        {"013", "0220", 3, "conversoes"}, {"013", "H010", 11, ""},
        // 011 and 012: 013's without C191, C170 and 1010 shorter; 011 also D100 and K220.
        {"012", "C191", -1, ""}, {"011", "C191", -1, ""}, {"012", "C170", 37, ""}, {"011", "C170", 37, ""},
        {"013", "C170", 38, ""}, {"012", "1010", 10, ""}, {"011", "1010", 10, ""}, {"012", "D100", 25, ""},
        {"011", "D100", 23, ""}, {"012", "K220", 6, ""}, {"011", "K220", 5, ""}, {"011", "C500", 27, ""},
        {"012", "G130", 8, ""}, {"011", "G140", 3, ""}, {"011", "0220", 3, "conversoes"}, {"012", "E115", -1, ""},
    };
    for (const Caso& c : casos) {
        const efd::Perfil& p = *efd::PerfilEFD(QLatin1String(c.versao));
        const efd::No* no = efd::BuscaNo(p.bloco(QLatin1Char(c.registro[0]))->registros, QLatin1String(c.registro));
        if (c.campos < 0) {
            EXPECT_EQ(no, nullptr) << c.versao << " " << c.registro;
            continue;
        }
        ASSERT_NE(no, nullptr) << c.versao << " " << c.registro;
        EXPECT_EQ(no->campos, c.campos) << c.versao << " " << c.registro;
        EXPECT_EQ(p.variantes.value(no->fonte).toStdString(), c.variante) << c.versao << " " << c.registro;
    }
}

}  // namespace
