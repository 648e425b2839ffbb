#include "efd_teste.h"
#include "efd/EfdCatalogo.h"
#include "platform/db/query.h"


#include <gtest/gtest.h>
#include <QRegularExpression>


namespace {

class BlocoE : public kardo::test::GeracaoBlocos {
protected:
    // An own assessment of company 5 (BA) for 10/2026 without entries, open.
    void apuracaoVazia(double recolher = 0)
    {
        // The demo's closed 10/2026 of company 5 gives way to the empty one.
        exec(QStringLiteral("DELETE FROM kardo_fis.apuracao_ipi WHERE id_apuracao_ipi = 45;"
                            " DELETE FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 45"));
        exec(QStringLiteral(
                 "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final,"
                 " nome_contador, cpf_contador, crc_contador, id_entidade_escritorio, atividade_preponderante,"
                 " valor_saida, valor_entrada, saldo_devedor, imposto_recolher, saldo_credor_periodo_anterior,"
                 " saldo_credor_transportar, deducao, estorno_credito, estorno_debito, id_tabela_obrigacao_icms,"
                 " codigo_receita_efd, data_vencimento_recolher)"
                 " VALUES (900, 5, 'P', '2026-10-01', '2026-10-31', 'Marcos Antônio Ferreira', 31827465964,"
                 " '1SP234518/O-3', 1, 0, %1, 0, %1, %1, 0, 0, 0, 0, 0, 1000, '0759', '2026-11-09')")
                 .arg(recolher));
    }
    QByteArray geraVazia(const char* versao = "017") { return gera(versao, 5, 900); }
};

// The demo's closed month: every field of E110 is the closed row's, its entries carry their
// attachments, E116 pays what it closed, the ST retained for PR has its obligation, the MG sale's
// DIFAL has its state, PR (a substitute registration) its zero E310, and the IPI balances.
TEST_F(BlocoE, TheClosedMonthWritesTheClosedTotals)
{
    const QByteArray arquivo = gera();
    const QStringList e = linhas(arquivo, QStringLiteral("E"));
    const QStringList esperado = {
        "|E001|0|",
        "|E100|01102026|31102026|",
        "|E110|74117,76|0,00|0,00|683,45|60420,08|0,00|736,50|0,00|319,23|13325,40|0,00|13325,40|0,00|0,00|",
        "|E111|SP020799|Outros créditos - Crédito do ativo imobilizado (CIAP)|736,50|",
        "|E112|||9|Controle de Crédito de ICMS do Ativo Permanente (CIAP)|Bem 0012: serra de fita para carcaças, NF-e 3318 de 14/03/2026|",
        "|E111|SP010399|Estorno de créditos - Perecimento, deterioração ou extravio de mercadorias|683,45|",
        "|E112||118/2026|9|Termo de inutilização de mercadorias|Inutilização de 189,10 kg de linguiça toscana vencida em 28/10/2026|",
        "|E113|5|55|1||8850|05102026|102|683,45|50261031845207000190550010000088501667765069|",
        "|E116|000|13325,40|20112026|046-2|||||102026|",
        "|E200|PR|01102026|31102026|",
        "|E210|1|0,00|0,00|0,00|0,00|0,00|1446,48|0,00|0,00|1446,48|0,00|1446,48|0,00|0,00|",
        "|E250|999|1446,48|09112026|100048|||||102026|",
        "|E300|MG|01102026|31102026|",
        "|E310|1|0,00|26,08|0,00|0,00|0,00|26,08|0,00|26,08|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|",
        "|E316|003|26,08|09112026|100110|||||102026|",
        "|E300|PR|01102026|31102026|",
        "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|",
        "|E500|0|01102026|31102026|",
    };
    ASSERT_GE(e.size(), esperado.size() + 2);
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(e[i].toStdString(), esperado[i].toStdString()) << i;
    // E510 adds the IPI of the items, E520 the closed IPI row with the reversal as other debits.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E510")), QStringList{"|E510|2101|00|18899,50|17220,50|1679,00|"});
    // The credit reversal is an other debit of E520, the extemporaneous IPI credit an other credit,
    // each with its E530 and its code.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E520")), QStringList{"|E520|498,71|0,00|1679,00|1175,30|143,28|1145,69|0,00|"});
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E530")),
              (QStringList{"|E530|0|1175,30|101|9||Estorno de 70% do credito das embalagens aplicadas em carnes (NT)|",
                           "|E530|1|143,28|099|9||Credito extemporaneo: IPI da NF-e 55098 de 24/08/2026 (sacos para vacuo), "
                           "escriturada sem o credito|"}));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E990")), QStringList{QStringLiteral("|E990|%1|").arg(e.size())});
}

TEST_F(BlocoE, AnAssessmentWithoutEntriesWritesZerosAndItsStateAndPaysWhatIsDue)
{
    apuracaoVazia();
    QStringList e = linhas(geraVazia(), QStringLiteral("E"));
    EXPECT_EQ(e.mid(0, 5), (QStringList{
                               "|E001|0|",
                               "|E100|01102026|31102026|",
                               "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                               "|E300|BA|01102026|31102026|",
                               "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|",
                           }));
    EXPECT_EQ(linhas(geraVazia(), QStringLiteral("E520")), QStringList{"|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});

    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET imposto_recolher = 1234.5, saldo_devedor = 1234.5"
                        " WHERE id_apuracao_icms = 900"));
    EXPECT_EQ(linhas(geraVazia(), QStringLiteral("E116")), QStringList{"|E116|000|1234,50|09112026|0759|||||102026|"});
    // No assessment row of kind P: still the one E110 line of zeros.
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET tipo = 'S' WHERE id_apuracao_icms = 900"));
    EXPECT_EQ(linhas(geraVazia(), QStringLiteral("E110")),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
}

struct Feef {
    const char* uf;
    const char* registro;  // where the manual FEEF debit goes
};

class FeefPorEstado : public BlocoE, public ::testing::WithParamInterface<Feef> {};

// A FEEF entry is information (E115) in the states with their own table, an adjustment (E111)
// elsewhere; either way E116 pays it with the FEEF codes.
TEST_P(FeefPorEstado, GoesToE115OnlyInTheFourteenStates)
{
    apuracaoVazia();
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET uf = '%1' WHERE codigo_empresa = 5").arg(GetParam().uf));
    // The state's eight-character code, built apart: "%1090001" would read as placeholder %10.
    const QString codigo = QLatin1String(GetParam().uf) + QStringLiteral("090001");
    exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms,"
                        " valor, codigo_ajuste, observacao, origem, automatico)"
                        " VALUES (900, 900, 11, 150.25, '%1', '  FEEF de outubro  ', 'F', 0)")
             .arg(codigo));
    const QByteArray arquivo = geraVazia();
    const QString linha = QLatin1String(GetParam().registro) == QLatin1String("E111")
                              ? QStringLiteral("|E111|%1|FEEF de outubro|150,25|").arg(codigo)
                              : QStringLiteral("|E115|%1|150,25|FEEF de outubro|").arg(codigo);
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E11")).filter(QRegularExpression("^\\|E11[15]\\|")), QStringList{linha});
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E116")),
              QStringList{QString::fromUtf8("|E116|090|150,25|05112026|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|102026|")});
    // A FEEF history is extra-assessment: the debit is special, whatever the state.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E110"))[0].split('|')[15], QStringLiteral("150,25"));
}

INSTANTIATE_TEST_SUITE_P(Estados, FeefPorEstado,
                         ::testing::Values(Feef{"MT", "E115"}, Feef{"GO", "E115"}, Feef{"SP", "E111"}, Feef{"SC", "E111"}));

// Before 015 (no E115) a FEEF entry is an E111 in every state. 011 knows neither contribution: its
// entries are adjustments of the debits (E110's VL_TOT_AJ_DEBITOS), described by their history, and
// E116 pays neither. 012 sets FEEF apart as a special debit, describes it by its observation and
// pays it on the 5th of the next month; a FUNDERSUL entry is still an adjustment. 013 makes FEEF and
// FUNDERSUL entries special debits only, and E116 pays FUNDERSUL on each of its due dates; so do 014
// to 017, where a company of the fourteen states also informs the FUNDERSUL entries in E115. Counted
// once: never also an adjustment of the debits.
struct ContribuicaoE110 {
    const char* versao;
    const char* caso;
    const char* lancamentos;  // the entries' values: (id, value, origin, due date)
    const char* ajustesDebito;
    const char* debitosEspeciais;
    QStringList e111;
    QStringList e116;
    QStringList e115 = {};
};

class Contribuicoes : public BlocoE, public ::testing::WithParamInterface<ContribuicaoE110> {};

TEST_P(Contribuicoes, AreAdjustmentsOrSpecialDebitsOnceAndPaidByTheLayout)
{
    apuracaoVazia();
    exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms,"
                        " valor, codigo_ajuste, observacao, origem, automatico, data_vencimento)"
                        " SELECT L.id, 900, 11, L.valor, 'BA000001', '  Contribuição de outubro  ', L.origem, 0, L.vencimento"
                        " FROM (VALUES %1) L (id, valor, origem, vencimento)")
             .arg(QLatin1String(GetParam().lancamentos)));
    const QByteArray arquivo = geraVazia(GetParam().versao);
    const QStringList e110 = linhas(arquivo, QStringLiteral("E110")).value(0).split('|');
    ASSERT_EQ(e110.size(), 17);
    EXPECT_EQ(e110[4], QLatin1String(GetParam().ajustesDebito));
    EXPECT_EQ(e110[15], QLatin1String(GetParam().debitosEspeciais));
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E111")), GetParam().e111);
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E116")), GetParam().e116);
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E115")), GetParam().e115);
}

const char* const Feef = "(900, 150.25, 'F', NULL::date)";
const char* const Fundersul = "(900, 50, 'U', DATE '2026-11-10'), (901, 30, 'U', DATE '2026-11-20'), (902, 20, 'U', DATE '2026-11-10')";
const QStringList PagaFundersul = {
    QString::fromUtf8("|E116|090|70,00|10112026|910||||Recolhimento da contribuição destinada ao FUNDERSUL|102026|"),
    QString::fromUtf8("|E116|090|30,00|20112026|910||||Recolhimento da contribuição destinada ao FUNDERSUL|102026|")};
const QStringList InformaFundersul = {"|E115|BA000001|50,00|Recolhimento do FEEF|", "|E115|BA000001|30,00|Recolhimento do FEEF|",
                                      "|E115|BA000001|20,00|Recolhimento do FEEF|"};

INSTANTIATE_TEST_SUITE_P(
    Casos, Contribuicoes,
    ::testing::Values(
        ContribuicaoE110{"011", "Feef", Feef, "150,25", "0,00", {"|E111|BA000001|Recolhimento do FEEF|150,25|"}, {}},
        ContribuicaoE110{"011", "Fundersul", Fundersul, "100,00", "0,00",
                         {"|E111|BA000001|Recolhimento do FEEF|50,00|", "|E111|BA000001|Recolhimento do FEEF|30,00|",
                          "|E111|BA000001|Recolhimento do FEEF|20,00|"},
                         {}},
        ContribuicaoE110{"012", "Feef", Feef, "0,00", "150,25",
                         {QString::fromUtf8("|E111|BA000001|Contribuição de outubro|150,25|")},
                         {QString::fromUtf8("|E116|090|150,25|05112026|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|102026|")}},
        ContribuicaoE110{"012", "Fundersul", Fundersul, "100,00", "0,00",
                         {"|E111|BA000001|Recolhimento do FEEF|50,00|", "|E111|BA000001|Recolhimento do FEEF|30,00|",
                          "|E111|BA000001|Recolhimento do FEEF|20,00|"},
                         {}},
        ContribuicaoE110{"013", "Feef", Feef, "0,00", "150,25",
                         {QString::fromUtf8("|E111|BA000001|Contribuição de outubro|150,25|")},
                         {QString::fromUtf8("|E116|090|150,25|05112026|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - FEEF/MT|102026|")}},
        ContribuicaoE110{"013", "Fundersul", Fundersul, "0,00", "100,00", {},
                         {QString::fromUtf8("|E116|090|70,00|10112026|910||||Recolhimento da contribuição destinada ao FUNDERSUL|102026|"),
                          QString::fromUtf8("|E116|090|30,00|20112026|910||||Recolhimento da contribuição destinada ao FUNDERSUL|102026|")}},
        ContribuicaoE110{"014", "Fundersul", Fundersul, "0,00", "100,00", {}, PagaFundersul, InformaFundersul},
        ContribuicaoE110{"015", "Fundersul", Fundersul, "0,00", "100,00", {}, PagaFundersul, InformaFundersul},
        ContribuicaoE110{"016", "Fundersul", Fundersul, "0,00", "100,00", {}, PagaFundersul, InformaFundersul},
        ContribuicaoE110{"017", "Fundersul", Fundersul, "0,00", "100,00", {}, PagaFundersul, InformaFundersul}),
    [](const auto& info) { return std::string(info.param.caso) + info.param.versao; });

// An automatic entry that E110 counts in its total adjustments is an E111 line, whatever the
// assessment's switches: each total is the sum of the E111 lines of its codes (character 4 "0"
// debits, "2" credits; 015 tests no code).
class AjustesAutomaticos : public BlocoE, public ::testing::WithParamInterface<const char*> {};

TEST_P(AjustesAutomaticos, AreTheE111LinesOfTheTotalsThatCountThem)
{
    apuracaoVazia();
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saida_registro_e111 = 0, devolucao_saida_e111 = 0"
                        " WHERE id_apuracao_icms = 900;"
                        "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms,"
                        " valor, codigo_ajuste, automatico, tipo_ajuste)"
                        " VALUES (900, 900, 5, 8539.94, 'BA020720', 1, 'CP'), (901, 900, 1, 12.5, 'BA000001', 1, 'CP'),"
                        " (902, 900, 4, 100, 'BA020001', 0, NULL)"));
    const QByteArray arquivo = geraVazia(GetParam());
    const QStringList e110 = linhas(arquivo, QStringLiteral("E110")).value(0).split('|');
    ASSERT_EQ(e110.size(), 17);
    const auto centavos = [](const QString& valor) { return QString(valor).remove(QLatin1Char(',')).toLongLong(); };
    qint64 debitos = 0;
    qint64 creditos = 0;
    for (const QString& linha : linhas(arquivo, QStringLiteral("E111"))) {
        const QStringList f = linha.split('|');
        (f[2].mid(3, 1) == QLatin1String("2") ? creditos : debitos) += centavos(f[4]);
    }
    EXPECT_EQ(e110[4], QStringLiteral("12,50"));
    EXPECT_EQ(e110[8], QStringLiteral("8639,94"));
    EXPECT_EQ(debitos, centavos(e110[4]));
    EXPECT_EQ(creditos, centavos(e110[8]));
}

INSTANTIATE_TEST_SUITE_P(Leiautes, AjustesAutomaticos, ::testing::Values("015", "016", "017"));

// 011 to 013 count only the entries whose history is of the EFD and GIA (EFD_GIA 1), in E110, E111
// and E116 alike: an entry of a history outside them is none of their figures.
class ForaDaEfd : public BlocoE, public ::testing::WithParamInterface<const char*> {};

TEST_P(ForaDaEfd, AnEntryOfAHistoryOutsideTheFileIsNoFigure)
{
    apuracaoVazia();
    exec(QStringLiteral("INSERT INTO kardo_fis.historico_icms (id_historico_icms, descricao, tipo, estorno, extra_apuracao, efd_gia)"
                        " VALUES (90, 'Outros débitos - Controle interno', 'D', 0, 0, 0);"
                        "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms,"
                        " valor, codigo_ajuste, origem, automatico)"
                        " VALUES (900, 900, 90, 15, 'BA000001', 'M', 0), (901, 900, 90, 10, 'BA000002', 'F', 0)"));
    const QByteArray arquivo = geraVazia(GetParam());
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E110")),
              QStringList{"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"});
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("E111")).isEmpty());
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("E116")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ForaDaEfd, ::testing::Values("011", "012", "013"));

// A negative figure of the assessment is never written as an amount: a FUNDERSUL due date whose
// entries sum below zero is no obligation, a DIFAL balance below zero is written as zero, and the
// report lists both.
TEST_F(BlocoE, NegativeFiguresAreNotWrittenButReported)
{
    apuracaoVazia();
    exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms,"
                        " valor, codigo_ajuste, observacao, origem, automatico, data_vencimento)"
                        " VALUES (900, 900, 11, 50, 'BA090001', NULL, 'U', 0, '2026-11-10'),"
                        " (901, 900, 11, -80, 'BA090001', NULL, 'U', 0, '2026-11-10'),"
                        " (902, 900, 11, 30, 'BA090001', NULL, 'U', 0, '2026-11-20');"
                        "INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem,"
                        " valor_saida_difal, valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp,"
                        " saldo_credor_periodo_anterior, imposto_recolher, saldo_credor_transportar, saldo_devedor)"
                        " VALUES (900, 900, 'RJ', 'D', 0, 0, 0, 0, 0, 0, -7.5, 0)"));
    const QByteArray arquivo = geraVazia("013");
    EXPECT_EQ(linhas(arquivo, QStringLiteral("E116")),
              QStringList{QString::fromUtf8("|E116|090|30,00|20112026|910||||Recolhimento da contribuição destinada ao FUNDERSUL|102026|")});
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("E310")).contains(
        "|E310|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|"));
    EXPECT_FALSE(arquivo.contains("|-"));
    EXPECT_EQ(relatorio("013", QString::fromUtf8("Valores Negativos da Apuração não Escritos no Arquivo (Registros E116 e E310)"), 5, 900),
              (QStringList{"E116|VL_OR (FUNDERSUL 10/11/2026)|-30,00|", "E310|VL_SLD_CRED_TRANSPORTAR_DIFAL|-7,50|RJ"}));
}

// Each E111's documents and additional data follow that E111 alone.
TEST_F(BlocoE, AttachmentsFollowTheirOwnEntry)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_fis.historico_icms_inf_adicionais (id_hist_icms_adicionais, id_apuracao_icms_item,"
        " documento_arrecadacao, numero_processo, origem_processo, descricao, descricao_complementar)"
        " VALUES (900, 2, 'GARE 123', '4711', '1', 'Processo do CIAP', 'Parcela 7');"
        "INSERT INTO kardo_fis.historico_icms_doc (id_historico_icms_doc, id_apuracao_icms_item, id_entidade_emitente,"
        " numero_documento, tipo, serie, subserie, emissao, chave_acesso, modelo)"
        " SELECT 900 + i, i + 1, 8, 3318 + i, 'E', '1', '2', CAST('2026-10-0' || i AS timestamp), NULL,"
        "        (SELECT id_modelo_documento_efd FROM kardo_fis.modelo_documento_efd WHERE codigo = CASE i WHEN 1 THEN '55' ELSE '01' END)"
        "   FROM generate_series(1, 2) i;"
        "INSERT INTO kardo_fis.historico_icms_doc_itens (id_doc_item, id_historico_icms_doc, codigo_material, valor_ajuste)"
        " VALUES (901, 901, 112, 736.50), (902, 902, 104, 400.5), (903, 902, 105, 282.95);"));
    const QByteArray arquivo = gera();
    // Block 0 declares the documents' issuer and the items as E113 names them.
    EXPECT_EQ(linhas(arquivo, QStringLiteral("0150|8|")).size(), 1);
    for (const char* item : {"0200|112|", "0200|104|", "0200|105|"})
        EXPECT_EQ(linhas(arquivo, QLatin1String(item)).size(), 1) << item;
    // Each entry's own attachments of the demo come first.
    const QStringList e = linhas(arquivo, QStringLiteral("E11"));
    EXPECT_EQ(e, (QStringList{
                     "|E110|74117,76|0,00|0,00|683,45|60420,08|0,00|736,50|0,00|319,23|13325,40|0,00|13325,40|0,00|0,00|",
                     QString::fromUtf8("|E111|SP020799|Outros créditos - Crédito do ativo imobilizado (CIAP)|736,50|"),
                     QString::fromUtf8("|E112|||9|Controle de Crédito de ICMS do Ativo Permanente (CIAP)|"
                                       "Bem 0012: serra de fita para carcaças, NF-e 3318 de 14/03/2026|"),
                     "|E112|GARE 123|4711|1|Processo do CIAP|Parcela 7|",
                     "|E113|8|55|1||3319|01102026|112|736,50||",
                     QString::fromUtf8("|E111|SP010399|Estorno de créditos - Perecimento, deterioração ou extravio de mercadorias|683,45|"),
                     QString::fromUtf8("|E112||118/2026|9|Termo de inutilização de mercadorias|"
                                       "Inutilização de 189,10 kg de linguiça toscana vencida em 28/10/2026|"),
                     "|E113|5|55|1||8850|05102026|102|683,45|50261031845207000190550010000088501667765069|",
                     "|E113|8|01|1|2|3320|02102026|104|400,50||",
                     "|E113|8|01|1|2|3320|02102026|105|282,95||",
                     "|E116|000|13325,40|20112026|046-2|||||102026|",
                 }));
    EXPECT_EQ(linhas(gera("014"), QStringLiteral("E11")), e);
}

// A state of the 0015 work table (filled by block 0) without DIFAL gets its E300 and a zero E310; a DIFAL credit is
// carried, never written as a negative amount to pay.
TEST_F(BlocoE, DifalStatesOfTheWorkTableAndCreditsCarried)
{
    exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem,"
                        " valor_saida_difal, valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp,"
                        " saldo_credor_periodo_anterior, imposto_recolher, saldo_credor_transportar, saldo_devedor)"
                        " VALUES (900, 2, 'RJ', 'F', 0, 0, 0, 12.5, 0, -12.5, 12.5, 0)"));
    // The demo's sale to PR with ST under company 1's substitute registration there puts PR in 0015.
    const QStringList e3 = linhas(gera(), QStringLiteral("E3"));
    EXPECT_EQ(e3.filter(QRegularExpression("^\\|E300\\|")),
              (QStringList{"|E300|MG|01102026|31102026|", "|E300|PR|01102026|31102026|", "|E300|RJ|01102026|31102026|"}));
    EXPECT_TRUE(e3.contains(
        "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|"));
    EXPECT_TRUE(e3.contains(
        "|E310|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|12,50|0,00|0,00|0,00|0,00|12,50|0|"));
    EXPECT_EQ(e3.filter(QRegularExpression("^\\|E316\\|")).size(), 1);  // MG's only
}

// The DIFAL entries of a state are its E311 lines after its E310, one per adjustment code and
// description with their sum; another state's entries stay under that state.
TEST_F(BlocoE, DifalEntriesOfAStateUnderItsTotals)
{
    exec(QStringLiteral("INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem,"
                        " valor_saida_difal, valor_entrada_difal, valor_saida_fcp, valor_entrada_fcp,"
                        " saldo_credor_periodo_anterior, imposto_recolher, saldo_credor_transportar, saldo_devedor)"
                        " VALUES (900, 2, 'RJ', 'F', 0, 0, 0, 12.5, 0, -12.5, 12.5, 0);"
                        "INSERT INTO kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms,"
                        " valor, codigo_ajuste) VALUES (900, 900, 4, 7.25, 'RJ020001'), (901, 900, 4, 2.75, 'RJ020001'),"
                        " (902, 900, 1, 1.5, 'RJ000001'), (903, 3, 2, 4.1, 'MG000002')"));
    // Their sums are the other debits and credits of the state's E310 (FCP for RJ, DIFAL for MG).
    EXPECT_EQ(linhas(gera(), QStringLiteral("E3")),
              (QStringList{
                  "|E300|MG|01102026|31102026|",
                  "|E310|1|0,00|26,08|4,10|0,00|0,00|26,08|0,00|26,08|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|",
                  QString::fromUtf8("|E311|MG000002|Outros débitos - Diferencial de alíquota de material de uso e consumo|4,10|"),
                  "|E316|003|26,08|09112026|100110|||||102026|",
                  "|E300|PR|01102026|31102026|",
                  "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|",
                  "|E300|RJ|01102026|31102026|",
                  "|E310|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|1,50|12,50|10,00|0,00|0,00|0,00|12,50|0|",
                  QString::fromUtf8("|E311|RJ000001|Outros débitos - Ajuste das devoluções de vendas|1,50|"),
                  QString::fromUtf8("|E311|RJ020001|Outros créditos - Crédito do ativo imobilizado (CIAP)|10,00|"),
              }));
}

// The ST of a state: E200, its E210 with the entries as other credits and debits and the
// reversals on the other side, each E220 under it, then the obligation of E250.
TEST_F(BlocoE, StPerStateWithItsEntriesAndObligation)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada,"
        " saldo_credor_periodo_anterior, valor_devolucao_icms_st, estorno_credito, estorno_debito, saldo_devedor,"
        " imposto_recolher, saldo_credor_transportar, deducao, codigo_receita_efd, data_vencimento_recolher,"
        " id_tabela_obrigacao_icms) VALUES (900, 2, 'RS', 1520.37, 0, 10, 20.5, 0, 3, 1500.12, 1500.12, 0, 0, '100099',"
        " '2026-11-09', 999);"
        "INSERT INTO kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,"
        " id_historico_icms, valor, codigo_ajuste) VALUES (900, 900, 2, 4, 7.25, 'RS020001'), (901, 900, 2, 1, 1.5, 'RS000001'),"
        " (902, 900, 2, 6, 2, 'RS010001');"));
    // After the demo's PR, which has no entries.
    EXPECT_EQ(linhas(gera(), QStringLiteral("E2")),
              (QStringList{"|E200|PR|01102026|31102026|",
                           "|E210|1|0,00|0,00|0,00|0,00|0,00|1446,48|0,00|0,00|1446,48|0,00|1446,48|0,00|0,00|",
                           "|E250|999|1446,48|09112026|100048|||||102026|",
                           "|E200|RS|01102026|31102026|",
                           "|E210|1|10,00|20,50|0,00|10,25|0,00|1520,37|1,50|0,00|1500,12|0,00|1500,12|0,00|0,00|",
                           "|E220|RS000001|Outros débitos - Ajuste das devoluções de vendas|1,50|",
                           QString::fromUtf8("|E220|RS020001|Outros créditos - Crédito do ativo imobilizado (CIAP)|7,25|"),
                           QString::fromUtf8("|E220|RS010001|Estorno de créditos - Perecimento, deterioração ou extravio de mercadorias|2,00|"),
                           "|E250|999|1500,12|09112026|100099|||||102026|"}));
}

// The IPI part: only for an industrial activity; the credit entries of E530 from 016 on, their
// remark without tabs and line breaks, cut to 250 characters.
// Every other debit and credit of E520 has its E530 lines in every layout, the entries of a partial
// assessment included: a debit is an other debit or a credit reversal, a credit an other credit or
// a debit reversal; deductions are none. An entry without remark is described by its history's
// name; an entry whose history has no code goes to the report.
TEST_F(BlocoE, TheIpiAdjustmentsAreTheLinesOfTheirSide)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_fis.historico_ipi (id_historico_ipi, descricao, tipo, estorno, codigo_ajuste)"
        " VALUES (90, 'Outros débitos de IPI - Ajuste', 'D', 0, '199');"
        "INSERT INTO kardo_fis.apuracao_icms (id_apuracao_icms, codigo_empresa, tipo, data_inicial, data_final)"
        " VALUES (901, 1, 'P', '2026-10-01', '2026-10-15');"
        "INSERT INTO kardo_fis.relacionamento_apuracao_icms (id_relacionamento_apuracao, id_apuracao_icms_principal,"
        " id_apuracao_icms_parcial) VALUES (901, 2, 901);"
        "INSERT INTO kardo_fis.apuracao_ipi_item (id_apuracao_ipi_item, id_apuracao_ipi, id_historico_ipi, valor, observacao) VALUES"
        " (900, 2, 1, 20.10, 'Outro débito'), (901, 2, 2, 5.25, 'Estorno\tde débito'), (902, 901, 3, 10.999, NULL),"
        " (903, 2, 5, 99, 'Dedução'), (904, 2, 90, 1.50, repeat('x', 120) || E'\\r\\n' || repeat('y', 178))"));
    const QString longa = QString(120, 'x') + QString(130, 'y');
    const QStringList e530 = {
        "|E530|0|1175,30|101|9||Estorno de 70% do credito das embalagens aplicadas em carnes (NT)|",
        "|E530|1|143,28|099|9||Credito extemporaneo: IPI da NF-e 55098 de 24/08/2026 (sacos para vacuo), "
        "escriturada sem o credito|",
        "|E530|0|20,10|199|9||Outro debito|",
        "|E530|1|5,25|001|9||Estornode debito|",
        "|E530|1|11,00|099|9||Outros creditos de IPI - Devolucao de produtos|",
        QStringLiteral("|E530|0|1,50|199|9||%1|").arg(longa),
    };
    for (const char* versao : {"015", "016", "017"}) {
        const QByteArray a = gera(versao);
        EXPECT_EQ(linhas(a, QStringLiteral("E530")), e530) << versao;
        // 1175,30 + 20,10 + 1,50 and 143,28 + 5,25 + 11,00.
        EXPECT_EQ(linhas(a, QStringLiteral("E520")), QStringList{"|E520|498,71|0,00|1679,00|1196,90|159,53|1145,69|0,00|"}) << versao;
    }
    exec(QStringLiteral("UPDATE kardo_fis.historico_ipi SET codigo_ajuste = NULL WHERE id_historico_ipi = 90"));
    kardo::db::Query q(QStringLiteral("Data_Base"));
    q.setSql(kardo::efd::ExpandeFonte(QStringLiteral("Q_Inscricao"), *kardo::efd::PerfilEFD(QStringLiteral("017"))));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(1);
    q.paramByName(QStringLiteral("id_apuracao_icms")).setAsInteger(2);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 10, 1));
    q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 10, 31));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("RELATORIO")).asString(), "Lançamentos de IPI sem Código de Ajuste (Registro E530)");
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO")).asString(), "904");
    EXPECT_EQ(q.fieldByName(QStringLiteral("RG_INSCRICAO")).asString(), "1,50");
}

TEST_F(BlocoE, TheIpiPartOnlyForAnIndustrialActivity)
{
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET atividade_preponderante = 1 WHERE id_apuracao_icms = 2"));
    const QByteArray arquivo = gera();
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("E5")).isEmpty());
    EXPECT_FALSE(arquivo.contains("|9900|E5"));
    EXPECT_TRUE(linhas(arquivo, QStringLiteral("E990"))[0].startsWith("|E990|"));
}

}  // namespace
