// The participants of register 0150 into the session's work table, in one statement.
#include "frame/U_InscricaoParticipante.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

using kardo::db::Query;
using kardo::inscricoes::Participantes0150;

namespace {

// Reads back what grava wrote, as one text per row, so that a whole row is compared at once and a
// value in the wrong column shows up.
class TabelaParticipantes0150 : public kardo::test::ClerkDatabaseTest {
protected:
    // The work table's rows, their columns joined by "|" ("<null>" for Null), by entity.
    QStringList linhas()
    {
        // concat_ws leaves out Null arguments together with their separator, which would shift the
        // later columns. The nullable ones are therefore replaced by "<null>"; a Null in one of
        // the others would shorten the text and fail the comparison.
        Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT concat_ws('|', coalesce(INSCRICAO_ESTADUAL_DEST, '<null>'), ID_ENTIDADE_DEST,"
                                " TIPO_DEST, coalesce(NOME_DEST, '<null>'), CODIGO_PAIS_DEST, coalesce(CNPJ_DEST, '<null>'),"
                                " coalesce(CPF_DEST, '<null>'), CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST,"
                                " NUMERO_DEST, BAIRRO_DEST, coalesce(CAST(CODIGO_CLIENTE AS text), '<null>'))"
                                " FROM KARDO_NFE.TEMP_INSCRICAO_ESTADUAL_0150 ORDER BY ID_ENTIDADE_DEST"));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) r << q.field(0).asString();
        return r;
    }
};

// Texts go through as they are (quotes, a backslash, accents), an empty text and a missing value
// are Null as a bound parameter makes them, numbers of either kind reach their columns.
TEST_F(TabelaParticipantes0150, WritesEveryRowInOneStatementAsTheRowsWere)
{
    Participantes0150 p;
    p.grava(QStringLiteral("Data_Base"));  // none: nothing to write
    EXPECT_TRUE(linhas().isEmpty());

    // The entity number does not fit in 32 bits, the client code arrives as a floating 7.0 and
    // must be stored as 7, and the null CPF text must become Null. The name mixes double quotes,
    // an apostrophe and a backslash to show that nothing is escaped twice or lost.
    p.inclui({{QStringLiteral("INSCRICAO_ESTADUAL_DEST"), QStringLiteral("123456789")},
              {QStringLiteral("ID_ENTIDADE_DEST"), QVariant(qint64(9000000001))},
              {QStringLiteral("TIPO_DEST"), QStringLiteral("J")},
              {QStringLiteral("NOME_DEST"), QStringLiteral("Açougue \"São\" D'Ávila \\ Cia")},
              {QStringLiteral("CODIGO_PAIS_DEST"), QStringLiteral("1058")},
              {QStringLiteral("CNPJ_DEST"), QStringLiteral("11222333000181")},
              {QStringLiteral("CPF_DEST"), QString()},
              {QStringLiteral("CODIGO_MUNICIPIO_DEST"), QStringLiteral("4314902")},
              {QStringLiteral("SUFRAMA_DEST"), QStringLiteral(" ")},
              {QStringLiteral("LOGRADOURO_DEST"), QStringLiteral("Rua A")},
              {QStringLiteral("NUMERO_DEST"), QStringLiteral("10")},
              {QStringLiteral("BAIRRO_DEST"), QStringLiteral("Centro")},
              {QStringLiteral("CODIGO_CLIENTE"), QVariant(7.0)}});
    // Leaves out NOME_DEST and CNPJ_DEST entirely, so the two rows have different sets of columns;
    // the absent ones must become Null. A single blank is a value of its own and stays a blank.
    p.inclui({{QStringLiteral("INSCRICAO_ESTADUAL_DEST"), QStringLiteral(" ")},
              {QStringLiteral("ID_ENTIDADE_DEST"), QVariant(5)},
              {QStringLiteral("TIPO_DEST"), QStringLiteral("F")},
              {QStringLiteral("CODIGO_PAIS_DEST"), QStringLiteral("1058")},
              {QStringLiteral("CPF_DEST"), QStringLiteral("12345678909")},
              {QStringLiteral("CODIGO_MUNICIPIO_DEST"), QStringLiteral(" ")},
              {QStringLiteral("SUFRAMA_DEST"), QStringLiteral(" ")},
              {QStringLiteral("LOGRADOURO_DEST"), QStringLiteral(" ")},
              {QStringLiteral("NUMERO_DEST"), QStringLiteral(" ")},
              {QStringLiteral("BAIRRO_DEST"), QStringLiteral(" ")},
              {QStringLiteral("CODIGO_CLIENTE"), QVariant()}});
    p.grava(QStringLiteral("Data_Base"));
    // Entity 5 comes first although it was added second, because linhas sorts by entity number.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral(" |5|F|<null>|1058|<null>|12345678909| | | | | |<null>"),
                                     QStringLiteral("123456789|9000000001|J|Açougue \"São\" D'Ávila \\ Cia|1058|"
                                                    "11222333000181|<null>|4314902| |Rua A|10|Centro|7")}));
}

}  // namespace
