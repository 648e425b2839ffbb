/*
 * Checks the SQL text that the EFD catalogue hands out for each layout. Most tests pass a template
 * or a source name with a profile to ExpandeModelo or ExpandeFonte and compare the resulting text,
 * either with files kept on disk or with strings written here. The snapshot test walks sources by
 * layouts, groups equal texts and uses faixas to turn each group into a file name; an environment
 * variable switches it from comparing to writing. One test reads the unexpanded SQL resources
 * instead and checks their style with regular expressions. Tests that need a changed profile work
 * on a local one, so the catalogue's stays as it was.
 */
#include "efd/EfdCatalogo.h"
#include "efd/EfdLeiaute.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace efd = kardo::efd;

namespace {

// The layouts of a kept text as ranges: "015-017", "015+017".
QString faixas(const QStringList& versoes)
{
    QStringList r;
    // Each pass takes the longest run i..j of codes that rise by one, so the list has to be in
    // ascending order. For 005, 006, 009 the first run stops at j = 1 and gives 005-006, then i =
    // 2 starts a run of one, written bare as 009. An empty list gives an empty string.
    for (qsizetype i = 0; i < versoes.size();) {
        qsizetype j = i;
        while (j + 1 < versoes.size() && versoes[j + 1].toInt() == versoes[j].toInt() + 1) ++j;
        r << (i == j ? versoes[i] : versoes[i] + QLatin1Char('-') + versoes[j]);
        i = j + 1;
    }
    return r.join(QLatin1Char('+'));
}

// Every source of every layout, expanded, against the reviewed snapshot kept once per distinct
// text ("<source>.<layouts>.sql"); with KARDO_ATUALIZA_SNAPSHOTS set the snapshots are written
// instead, so a change to any layout's SQL shows as a diff of tests/efd/snapshots.
TEST(EfdCatalogo, EveryExpandedSourceMatchesItsSnapshot)
{
    const bool atualiza = qEnvironmentVariableIsSet("KARDO_ATUALIZA_SNAPSHOTS");
    QDir pasta(QStringLiteral(KARDO_SNAPSHOTS));
    if (atualiza) {
        pasta.mkpath(QStringLiteral("."));
        // The old snapshots go first, so a source or grouping that no longer exists leaves no file
        // behind after a rewrite.
        for (const QString& f : pasta.entryList({QStringLiteral("*.sql")})) pasta.remove(f);
    }
    QStringList esperados;
    for (const QString& id : efd::FontesEFD()) {
        // The layouts of each distinct text, in layout order; the layouts of a variant (005 to 010)
        // keep theirs apart, for the sources their runs open.
        QList<std::tuple<QByteArray, QString, QStringList>> textos;
        for (const QString& versao : efd::VersoesEFD()) {
            const efd::Perfil& perfil = *efd::PerfilEFD(versao);
            // A layout with a variant counts only for the sources its own profile uses. Without
            // this skip, the other sources would get snapshots under that variant that none of its
            // runs read.
            if (!perfil.variante.isEmpty() && !efd::FontesDoPerfil(perfil).contains(id)) continue;
            // The added line feed ends the snapshot file with a newline. It is part of both the
            // written and the compared bytes, so dropping it would make every kept file differ.
            const QByteArray sql = efd::ExpandeFonte(id, perfil).toUtf8() + '\n';
            // The search covers all groups, not just the last one, because layouts that are not
            // neighbours can share a text. If 015 and 017 agree and 016 does not, 017 joins 015's
            // group and the file is named 015+017.
            auto it = std::find_if(textos.begin(), textos.end(), [&](const auto& t) {
                return std::get<0>(t) == sql && std::get<1>(t) == perfil.variante;
            });
            if (it == textos.end())
                textos.append({sql, perfil.variante, {versao}});
            else
                std::get<2>(*it) << versao;
        }
        for (const auto& [sql, variante, versoes] : textos) {
            // Each layout is in one group per source, so two groups of a source have no layout in
            // common and cannot get the same file name.
            const QString nome = id + QLatin1Char('.') + faixas(versoes) + QStringLiteral(".sql");
            esperados << nome;
            QFile f(pasta.filePath(nome));
            if (atualiza) {
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(sql);
                continue;
            }
            // A missing file ends the whole test here, before the folder listing is compared. A
            // differing text below only records a failure and lets the loop go on, so one run
            // shows all the differences up to that point.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no snapshot " << nome.toStdString();
            EXPECT_EQ(f.readAll().toStdString(), sql.toStdString()) << nome.toStdString();
        }
    }
    // No snapshot of a source, or of a text, that is gone.
    QStringList achados = pasta.entryList({QStringLiteral("*.sql")});
    // The expected names were gathered in catalogue order and the found ones in directory order,
    // so both are sorted the same way before the comparison. This also runs after a rewrite.
    achados.sort();
    esperados.sort();
    EXPECT_EQ(achados, esperados);
}

// 011 and 012 are 013 read again: 012's SQL differs from 013's only in the sources of its own rules
// (and those naming the layout), and 011's from 012's likewise; every other source expands to the
// same text.
TEST(EfdCatalogo, Layouts011And012DifferFromTheNextOnlyInTheSourcesOfTheirOwnRules)
{
    // Expands every source for both layouts and joins the names of those that differ, in the order
    // FontesEFD gives them. The expected strings below depend on that order as well as on the
    // names.
    const auto diferentes = [](const char* a, const char* b) {
        QStringList r;
        for (const QString& id : efd::FontesEFD())
            if (efd::ExpandeFonte(id, *efd::PerfilEFD(QLatin1String(a))) != efd::ExpandeFonte(id, *efd::PerfilEFD(QLatin1String(b))))
                r << id;
        return r.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(diferentes("012", "013"),
              "Q_Inscricao Q_ItensArquivo Q_Registro0000 Q_Registro1600 Q_RegistroC100 Q_RegistroC113 "
              "Q_RegistroC197 "
              "Q_RegistroE110 Q_RegistroE111 Q_RegistroE116 Q_RegistroG110 Q_RegistroG125 Q_RegistroK220");
    EXPECT_EQ(diferentes("011", "012"),
              "Q_Inscricao Q_Registro0000 Q_RegistroC100 Q_RegistroC170 Q_RegistroD100 Q_RegistroD500 Q_RegistroE110 "
              "Q_RegistroE111 Q_RegistroE116 Q_RegistroE300");
}

TEST(EfdCatalogo, LayoutsAreNamedAsRanges)
{
    EXPECT_EQ(faixas({"015", "016", "017"}).toStdString(), "015-017");
    EXPECT_EQ(faixas({"015", "017"}).toStdString(), "015+017");
    EXPECT_EQ(faixas({"005", "006", "009", "010", "012"}).toStdString(), "005-006+009-010+012");
}

struct Guarda {
    const char* modelo;
    const char* versao;
    // Ends up as the second argument of empresas_consolidadas: 1 when true, 0 when false.
    bool grupoCnpj;
    const char* esperado;
};

class GuardaDeLeiaute : public ::testing::TestWithParam<Guarda> {};

TEST_P(GuardaDeLeiaute, KeepsWhatTheLayoutTakes)
{
    // The profile is built by hand rather than taken from the catalogue, so a case can use a code
    // just outside a range, such as 004, and set the company scope independently of the layout.
    efd::Perfil p;
    p.versao = QLatin1String(GetParam().versao);
    p.grupoCnpj = GetParam().grupoCnpj;
    // The comparison is exact, blanks included. For 015, :ate_015 becomes TRUE and :desde_016
    // FALSE; for 016 they swap, while ordinary binds such as :data_inicial stay. The period marker
    // gives a half-open range, from the first date up to but not including the last date plus one
    // day, so a row late on the last day still counts.
    EXPECT_EQ(efd::ExpandeModelo(QString::fromUtf8(GetParam().modelo), p).toStdString(), GetParam().esperado);
}

// The range holds both ends and nothing outside them; the company scope is the profile's, not
// the layout code's.
INSTANTIATE_TEST_SUITE_P(
    Casos, GuardaDeLeiaute,
    ::testing::Values(Guarda{"a/*@in 005-010*/b/*@end*/c", "004", false, "ac"},
                      Guarda{"a/*@in 005-010*/b/*@end*/c", "005", false, "abc"},
                      Guarda{"a/*@in 005-010*/b/*@end*/c", "010", false, "abc"},
                      Guarda{"a/*@in 005-010*/b/*@end*/c", "011", false, "ac"},
                      Guarda{"a/*@in 015-015*/b/*@end*/c/*@in 017-017*/d/*@end*/", "015", false, "abc"},
                      Guarda{"a/*@in 015-015*/b/*@end*/c/*@in 017-017*/d/*@end*/", "016", false, "ac"},
                      Guarda{"a/*@in 015-015*/b/*@end*/c/*@in 017-017*/d/*@end*/", "017", false, "acd"},
                      Guarda{"a/*@in 005-010,014-014*/b/*@end*/c", "010", false, "abc"},
                      Guarda{"a/*@in 005-010,014-014*/b/*@end*/c", "013", false, "ac"},
                      Guarda{"a/*@in 005-010,014-014*/b/*@end*/c", "014", false, "abc"},
                      Guarda{"a/*@in 005-010,014-014*/b/*@end*/c", "015", false, "ac"},
                      Guarda{"x /*@versao*/ y", "016", true, "x '016' y"},
                      Guarda{"WHERE /*@periodo greatest(V.A, V.B)*/", "016", false,
                             "WHERE greatest(V.A, V.B) >= CAST(:data_inicial AS date) AND greatest(V.A, V.B) < "
                             "CAST(:data_final AS date) + 1"},
                      Guarda{"a/*@in 016-017*/ /*@periodo V.D*//*@end*/b", "015", false, "ab"},
                      Guarda{"CASE WHEN :ate_015 THEN a END", "015", false, "CASE WHEN TRUE THEN a END"},
                      Guarda{"CASE WHEN :ate_015 THEN a END", "016", false, "CASE WHEN FALSE THEN a END"},
                      Guarda{"(:desde_016 AND b) OR :desde_016", "015", false, "(FALSE AND b) OR FALSE"},
                      Guarda{"(:desde_016 AND b) OR :desde_016", "016", false, "(TRUE AND b) OR TRUE"},
                      Guarda{"x = :data_inicial", "016", false, "x = :data_inicial"},
                      Guarda{"K.CHAVE = /*@chave participantes*/ OR K.CHAVE = /*@chave itens_k291*/", "015", false,
                             "K.CHAVE = 13 OR K.CHAVE = 92"},
                      Guarda{"IN (/*@empresas*/)", "017", false,
                             "IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_"
                             "empresa AS numeric), 0) G)"},
                      Guarda{"IN (/*@empresas*/)", "015", true,
                             "IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas(CAST(:codigo_"
                             "empresa AS numeric), 1) G)"}));

// A guard, a layout condition, a key or a marker the expander cannot read would keep or drop the
// wrong text: it raises instead.
TEST(EfdCatalogo, AMalformedGuardOrAnUnknownKeyRaises)
{
    efd::Perfil p;
    // Layout 016 lies inside the well-formed ranges below, so the nested and the unclosed guard
    // have to raise even where their text would be kept.
    p.versao = QStringLiteral("016");
    // In order: a guard inside a guard, one never closed, a two-digit range, an empty range after
    // the comma, an end without a start, an unknown key, an unknown fragment, a period without its
    // column, an unknown marker, an include without the argument its fragment needs, and layout
    // conditions with two and four digits.
    for (const char* modelo : {"a/*@in 015-017*/b/*@in 016-016*/c/*@end*/d/*@end*/", "a/*@in 015-017*/b",
                               "a/*@in 15-17*/b/*@end*/", "a/*@in 005-010,*/b/*@end*/", "a b/*@end*/",
                               "K.CHAVE = /*@chave nenhuma*/", "IN (/*@inclui nenhum*/)", "x /*@periodo*/",
                               "x /*@nada*/", "WITH /*@inclui consumo_miudos*/ SELECT 1", "CASE WHEN :ate_15 THEN 1 END",
                               "WHERE :desde_0160"})
        EXPECT_ANY_THROW(efd::ExpandeModelo(QString::fromLatin1(modelo), p)) << modelo;
}

// A fragment's arguments come from its include.
TEST(EfdCatalogo, AFragmentTakesTheArgumentsOfItsInclude)
{
    const efd::Perfil& p = *efd::PerfilEFD(QStringLiteral("017"));
    // Both values are tried, so a fragment with either one fixed in its text would fail.
    for (const char* conjunta : {"0", "1"}) {
        const QString s = efd::ExpandeModelo(QStringLiteral("WITH /*@inclui consumo_miudos conjunta=%1*/\nSELECT 1").arg(
                                                 QLatin1String(conjunta)),
                                             p);
        // The fragment holds this condition twice, and both places must receive the argument.
        EXPECT_EQ(s.count(QStringLiteral("coalesce(O.PRODUCAO_CONJUNTA, 0) = %1").arg(QLatin1String(conjunta))), 2) << conjunta;
        EXPECT_FALSE(s.contains(QStringLiteral("/*@arg"))) << conjunta;
    }
}

// A shared fragment comes in whole, without its comment lines, and is expanded for the layout as
// the text around it.
TEST(EfdCatalogo, AnIncludedFragmentIsExpandedForTheLayout)
{
    const QString modelo = QStringLiteral("WHERE 1 = 1\n/*@inclui notas_difal_sem_ajuste*/");
    const QString s15 = efd::ExpandeModelo(modelo, *efd::PerfilEFD(QStringLiteral("015")));
    const QString s16 = efd::ExpandeModelo(modelo, *efd::PerfilEFD(QStringLiteral("016")));
    // The fragment's opening lines show that its own markers were expanded too: the company scope
    // with the group argument 1 of the catalogue's profile, and the period on the note's entry
    // date.
    EXPECT_TRUE(s15.startsWith(QStringLiteral(
        "WHERE 1 = 1\n"
        "   AND V.CODIGO_EMPRESA IN (SELECT G.CODIGO_EMPRESA FROM pkg_apuracao_icms.empresas_consolidadas("
        "CAST(:codigo_empresa AS numeric), 1) G)\n"
        "   AND V.DATA_SAIDA_ENTRADA >= CAST(:data_inicial AS date) AND V.DATA_SAIDA_ENTRADA < CAST(:data_final AS date) + 1\n")))
        << s15.toStdString();
    EXPECT_TRUE(s16.contains(QStringLiteral("empresas_consolidadas(CAST(:codigo_empresa AS numeric), 1) G)")));
    // The same include yields different text per layout: the note's own adjustment code is read
    // from 016 on and must not appear for 015.
    EXPECT_FALSE(s15.contains(QStringLiteral("COD_AJUSTE_DIFAL")));
    EXPECT_TRUE(s16.contains(QStringLiteral("COD_AJUSTE_DIFAL")));
    for (const QString& s : {s15, s16}) {
        EXPECT_FALSE(s.contains(QStringLiteral("--"))) << s.toStdString();
        // An exact ending, so the fragment may not bring a trailing line feed into the text around
        // it.
        EXPECT_TRUE(s.endsWith(QStringLiteral(" ORDER BY V.SEQUENCIAL_NOTA_ENTRADA"))) << s.toStdString();
    }
}

// The SQL files of the build, read as a reviewer reads them: no positional argument left by
// assembly, an ORDER BY that names its columns, keywords in upper case.
TEST(EfdCatalogo, EverySqlFileNamesWhatItOrdersByAndKeepsKeywordsUpperCase)
{
    // Removes block comments, even across lines, and lines that begin with two hyphens. Block
    // comments include the template markers: the lower-case "in" of a layout guard would otherwise
    // count as a lower-case keyword.
    static const QRegularExpression comentario(QStringLiteral(R"(/\*.*?\*/|^\s*--[^\n]*)"),
                                               QRegularExpression::DotMatchesEverythingOption
                                                   | QRegularExpression::MultilineOption);
    // A doubled quote stays inside its literal, so 'a''b' is one match. Double-quoted names are
    // matched as well.
    static const QRegularExpression literal(QStringLiteral(R"('(?:[^']|'')*'|"[^"]*")"));
    static const QRegularExpression posicional(QStringLiteral(R"(%\d)"));
    static const QRegularExpression ordem(QStringLiteral(R"(ORDER BY ([^\n]*(?:,\n[^\n]*)*))"));
    // Matches an item that is only a column number, such as 1 or 2 DESC. A name or an expression
    // like 1 + X does not match.
    static const QRegularExpression item(QStringLiteral(R"(^\s*\d+(\s+(ASC|DESC))?\s*$)"));
    // Matches whole words only, and an underscore counts as part of a word, so a name such as
    // order_id is not taken for a keyword.
    static const QRegularExpression minuscula(QStringLiteral(
        R"(\b(select|from|where|join|group|order|by|union|having|case|when|then|else|end|and|or|not|as|in|is|)"
        R"(null|exists|distinct|with|on|limit|lateral|over|true|false)\b)"));
    int arquivos = 0;
    for (QDirIterator it(QStringLiteral(":/efd/sql"), {QStringLiteral("*.sql")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        // The files are read as stored, without expansion, so the text under every layout's guards
        // is checked at once.
        const QString nome = it.next();
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QString texto = QString::fromUtf8(f.readAll());
        // Comments must go before literals: an apostrophe in a comment would otherwise open a
        // literal that swallows the SQL up to the next quote. Literals shrink to an empty one, so
        // words and percent signs inside them are not reported.
        texto.replace(comentario, QString()).replace(literal, QStringLiteral("''"));
        ++arquivos;
        EXPECT_FALSE(texto.contains(posicional)) << nome.toStdString();
        EXPECT_FALSE(texto.contains(minuscula)) << nome.toStdString() << ": " << texto.toStdString();
        for (auto m = ordem.globalMatch(texto); m.hasNext();) {
            QString lista = m.next().captured(1);
            // Cuts the list at LIMIT. Otherwise the last item of "2 LIMIT 1" would no longer look
            // like a bare column number and would pass.
            lista = lista.left(lista.indexOf(QStringLiteral("LIMIT")) >= 0 ? lista.indexOf(QStringLiteral("LIMIT")) : lista.size());
            int nivel = 0;
            qsizetype desde = 0;
            // Runs one step past the end, where a made-up comma closes the last item. In
            // "coalesce(A, 0), 2 DESC" the first comma is at depth 1 and splits nothing; the
            // second ends the coalesce item, and the made-up one ends 2 DESC, which fails.
            for (qsizetype i = 0; i <= lista.size(); ++i) {
                const QChar c = i < lista.size() ? lista[i] : QLatin1Char(',');
                if (c == QLatin1Char('(')) ++nivel;
                if (c == QLatin1Char(')')) --nivel;
                // A closing bracket without its opening one means the ORDER BY stood inside a call
                // or subquery. The list ends there, and what follows belongs to the enclosing
                // statement.
                if (nivel < 0) break;
                if (c == QLatin1Char(',') && nivel == 0) {
                    EXPECT_FALSE(lista.mid(desde, i - desde).contains(item)) << nome.toStdString() << ": " << lista.toStdString();
                    desde = i + 1;
                }
            }
        }
    }
    // Without this the test would pass having checked nothing if the resource folder were empty or
    // absent.
    EXPECT_GT(arquivos, 0);
}

// A variant is a template of its own under (source, variant): the profile that names it reads it,
// every other profile the source's own template.
TEST(EfdCatalogo, AProfileReadsTheVariantItNames)
{
    // A copy, because the variant added below must not reach the profile the catalogue hands to
    // others.
    efd::Perfil p = *efd::PerfilEFD(QStringLiteral("016"));
    const QString proprio = efd::ExpandeFonte(QStringLiteral("Q_Registro0220"), p);
    p.variantes.insert(QStringLiteral("Q_Registro0220"), QStringLiteral("inexistente"));
    // A variant without a template raises instead of falling back to the source's own text.
    EXPECT_ANY_THROW(efd::ExpandeFonte(QStringLiteral("Q_Registro0220"), p));
    // A name the catalogue already holds cannot be defined again.
    EXPECT_ANY_THROW(efd::DefineFonte(QStringLiteral("Q_Registro0220"), QStringLiteral("SELECT 1")));
    // Expanding once more with the catalogue's profile shows that neither refused call changed the
    // stored template.
    EXPECT_EQ(efd::ExpandeFonte(QStringLiteral("Q_Registro0220"), *efd::PerfilEFD(QStringLiteral("016"))), proprio);
}

}  // namespace
