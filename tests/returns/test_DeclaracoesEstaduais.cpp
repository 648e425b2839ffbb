// What the state returns read alike, as the clerk reads it: the company's city through its
// postal code, its state's GIA number and region, the accountant of the fiscal year in force and
// the company group.

#include "platform/db/query.h"
#include "support/db_fixture.h"

using kardo::db::Query;

namespace {

using DeclaracoesEstaduais = kardo::test::ClerkDemoDatabaseTest;

TEST_F(DeclaracoesEstaduais, TheCompanysCityStateAndAccountant)
{
    const struct {
        int empresa;
        const char* esperado;
    } casos[] = {
        // The fiscal year in force of company 6, which has the one before as well.
        {6, "CUIABA MT 9067 5103403 | 13 CO | Helena Vasconcelos Prado MT012345/O-7 | 2.1.0 0115-6/00 3 -"},
        {7, "BELEM PA 427 1501402 | 15 N | Otávio Nascimento Lobato PA004567/O-0 | - 4634-6/03 1 02"},
    };
    // A CEP stored without its hyphen, and one with blanks around it, still find the city.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET cep = '78005000' WHERE codigo_empresa = 6;"
                        "UPDATE kardo_fis.empresa SET cep = ' 66010000 ' WHERE codigo_empresa = 7"));
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "SELECT concat_ws(' | ',"
        "         (SELECT concat_ws(' ', c.nome, c.uf, c.codigo_gia, c.codigo_municipio_ibge)"
        "            FROM kardo_fis.v_cidade_empresa c WHERE c.codigo_empresa = e.codigo_empresa),"
        "         (SELECT concat_ws(' ', s.codigo_uf_gia, s.codigo_regiao_uf) FROM kardo_mat.estado s WHERE s.uf = e.uf),"
        "         (SELECT concat_ws(' ', x.contador_nome, x.contador_crc) FROM kardo_fis.configuracao_exercicio x"
        "           WHERE x.codigo_empresa = e.codigo_empresa AND DATE '2026-10-31' BETWEEN x.data_inicio AND x.data_final),"
        "         concat_ws(' ', coalesce(e.versao_front_end, '-'), coalesce(e.cnae, '-'),"
        "                   coalesce(e.tipo_contribuinte, '-'), coalesce(e.codigo_inspetoria, '-'))) AS linha"
        "  FROM kardo_fis.empresa e WHERE e.codigo_empresa = :codigo_empresa"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        q.close();
        q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(c.empresa);
        q.open();
        ASSERT_FALSE(q.isEmpty());
        EXPECT_EQ(q.fieldByName(QStringLiteral("linha")).asString().toStdString(), c.esperado);
    }
}

// The group is the companies of the trimmed CNPJ, the company always among them; one without a
// CNPJ, null or blank, stands alone however many others lack one too. The GIA's first layout
// takes the company alone, "0210" its group.
TEST_F(DeclaracoesEstaduais, TheCompanyGroup)
{
    exec(QStringLiteral(
        "insert into kardo_fis.empresa (codigo_empresa, razao_social, cgc, uf) values"
        "  (21, 'Matriz', '05883571000299', 'MT'), (22, 'Filial', ' 05883571000299 ', 'MT'),"
        "  (23, 'Sem CNPJ', null, 'MT'), (24, 'CNPJ em branco', '  ', 'MT'), (25, 'CNPJ vazio', '', 'MT');"
        "insert into kardo_fis.filial (codigo_empresa, codigo_empresa_filial) values (21, 22);"));
    const struct {
        int empresa;
        const char* esperado;  // group | principal | GIA first layout | GIA 0210
    } casos[] = {
        {21, "21 22 | 21 | 21 | 21 22"},
        {22, "21 22 | 21 | 22 | 21 22"},
        {23, "23 | 23 | 23 | 23"},
        {24, "24 | 24 | 24 | 24"},
        {25, "25 | 25 | 25 | 25"},
        {6, "6 | 6 | 6 | 6"},
        {99, "- | - | - | -"},
    };
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "SELECT concat_ws(' | ',"
        "         coalesce((SELECT string_agg(g::text, ' ' ORDER BY g) FROM kardo_fis.empresas_grupo_cnpj(:e) g), '-'),"
        "         coalesce(kardo_fis.empresa_principal_grupo(:e)::text, '-'),"
        "         coalesce((SELECT string_agg(g::text, ' ' ORDER BY g) FROM kardo_fis.gia_empresas(:e, false) g), '-'),"
        "         coalesce((SELECT string_agg(g::text, ' ' ORDER BY g) FROM kardo_fis.gia_empresas(:e, true) g), '-'))"
        "       AS linha"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        q.close();
        q.paramByName(QStringLiteral("e")).setAsInteger(c.empresa);
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("linha")).asString().toStdString(), c.esperado);
    }
}

}  // namespace
