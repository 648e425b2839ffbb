// The DIEF of the demo's PA company (7, the closed 10/2026, id 49) as the clerk writes it: the
// reviewed file byte for byte, each record's width, the records against the assessment and
// annex III, the refusals of the header and of the amounts, the check of annex II's operation
// codes, and what the server lets the clerk write on the closed assessment.

#include "returns/dief/U_ArquivoDIEF.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/return_file.h"
#include "returns/dief/fixture_dief.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kardo::db::Query;
using kardo::dief::ContextoDIEF;

namespace {

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

class ArquivoDIEF : public kardo::test::DIEFTest {
protected:
    void SetUp() override
    {
        DIEFTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        kardo::dief::AtualizaDIEF(49, configuracao(), true);
    }

    static ContextoDIEF contexto(bool anoAnterior = true)
    {
        ContextoDIEF c;
        c.codigoEmpresa = 7;
        c.idApuracao = 49;
        c.dataInicial = QDate(2026, 10, 1);
        c.dataFinal = QDate(2026, 10, 31);
        c.geraDadosAnoAnterior = anoAnterior;
        return c;
    }
    static QVariantMap configuracao()
    {
        return {{QStringLiteral("TIPO_DECLARACAO_DIEF"), QStringLiteral("01")},
                {QStringLiteral("TIPO_TRIBUTACAO_IMPOSTO_DIEF"), 3},
                {QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF"), 2},
                {QStringLiteral("TIPO_CONTRIBUINTE_DIEF"), 0},
                {QStringLiteral("TROCA_MUNICIPIO_DIEF"), 0},
                {QStringLiteral("NOME_CONTADOR_DIEF"), QStringLiteral("Otávio Nascimento Lobato")},
                {QStringLiteral("CPF_CONTADOR_DIEF"), QStringLiteral("274.635.918-91")},
                {QStringLiteral("CRC_CONTADOR_DIEF"), QStringLiteral("PA04567")},
                {QStringLiteral("EMAIL_CONTADOR_DIEF"), QStringLiteral("otavio@lobatocontabil.com.br")},
                {QStringLiteral("TELEFONE_CONTADOR_DIEF"), QStringLiteral("(91) 98123-4567")},
                {QStringLiteral("UF_CONTADOR_DIEF"), QStringLiteral("PA")}};
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("DIEF.txt")); }

    // A whole run: the file, then its storing with the stamps.
    void gera(const ContextoDIEF& c)
    {
        kardo::ReturnFile arquivo(caminho());
        kardo::dief::EscreveArquivoDIEF(arquivo, c);
        kardo::dief::GravaArquivoDIEF(arquivo, c.idApuracao);
    }
    QString falha(const ContextoDIEF& c)
    {
        try {
            gera(c);
        } catch (const kardo::Error& e) {
            return e.message();
        }
        return QStringLiteral("<sem falha>");
    }
    QList<QByteArray> linhas(const char* registro = nullptr) const
    {
        QList<QByteArray> todas = leArquivo(caminho()).split('\n');
        todas.removeLast();
        QList<QByteArray> r;
        for (QByteArray l : todas) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
            if (!registro || l.startsWith(registro)) r << l;
        }
        return r;
    }
    // The amount of 14 digits at the position (from 1), in cents.
    static qint64 valor(const QByteArray& linha, int posicao) { return linha.mid(posicao - 1, 14).toLongLong(); }
    qint64 centavos(const QString& sql) { return qRound64(scalar(sql).toDouble() * 100); }
    QString registroGeracao()
    {
        return scalar(QStringLiteral("SELECT concat_ws(' ', usuario_geracao_dief, data_geracao_dief IS NOT NULL,"
                                     " length(arquivo_dief)) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 49"));
    }

    QTemporaryDir pasta;
};

TEST_F(ArquivoDIEF, TheDemoCompanysFileIsTheReviewedOneAndIsStoredWithBothStampsOfTheClerk)
{
    gera(contexto());
    const QByteArray esperado = leArquivo(QStringLiteral(KARDO_DIEF_ESPERADO "/DIEF-PA-102026.txt"));
    const QByteArray gerado = leArquivo(caminho());
    EXPECT_EQ(gerado.toStdString(), esperado.toStdString());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DIEF.txt")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT encode(arquivo_dief, 'hex') FROM kardo_fis.apuracao_icms"
                                    " WHERE id_apuracao_icms = 49")).toStdString(),
              gerado.toHex().toStdString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws(' ', usuario_geracao_dief, data_geracao_dief BETWEEN"
                                    " localtimestamp(0) - interval '1 minute' AND localtimestamp(0))"
                                    " FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 49")).toStdString(),
              (sessionUser() + QStringLiteral(" t")).toStdString());
}

// With "Gera Dados do Ano Anterior" 8813 to 8815 hold an amount per code of the code views and
// their total; without it they are the layout's zero lines of ten expense and three stock codes.
TEST_F(ArquivoDIEF, EveryRecordHasItsWidthForBothStatesOfThePreviousYearSwitch)
{
    const int despesas = scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.v_despesas_dief")).toInt();
    const int estoques = scalar(QStringLiteral("SELECT count(*) FROM kardo_fis.v_estoque_dief")).toInt();
    ASSERT_GT(estoques, 3);
    for (const bool anoAnterior : {true, false}) {
        SCOPED_TRACE(anoAnterior);
        const int l8813 = anoAnterior ? 4 + 14 * despesas + 14 : 158;
        const int l8814 = anoAnterior ? 4 + 14 * estoques + 14 : 60;
        const std::pair<const char*, int> larguras[] = {
            {"8810", 687}, {"8811", 2 + 2 + 4 + 5 * 14}, {"8812", 46}, {"8813", l8813}, {"8814", l8814}, {"8815", l8814},
            {"8818", 144}, {"8819", 242}, {"8820", 130}, {"8821", 56}, {"8823", 57},
        };
        gera(contexto(anoAnterior));
        for (const QByteArray& l : linhas()) {
            bool conhecido = false;
            for (const auto& [registro, largura] : larguras)
                if (l.startsWith(registro)) {
                    conhecido = true;
                    EXPECT_EQ(l.size(), largura) << l.constData();
                }
            EXPECT_TRUE(conhecido) << l.constData();
        }
        if (!anoAnterior) {
            for (const char* r : {"8813", "8814", "8815"})
                EXPECT_EQ(linhas(r).value(0).mid(4), QByteArray(linhas(r).value(0).size() - 4, '0'));
        }
    }
}

TEST_F(ArquivoDIEF, TheAssessmentRecordsCarryItsTotalsAndTheAnnexRecordsItsRows)
{
    gera(contexto());
    const QString apuracao = QStringLiteral("SELECT %1 FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 49");
    const struct {
        const char* registro;
        int posicao;
        const char* expressao;
    } casos[] = {
        {"8818", 5, "valor_saida"},
        {"8818", 145 - 14, "total_debito"},
        {"8818", 5 + 14 * 5, "estorno_credito"},
        {"8819", 5, "valor_entrada"},
        {"8819", 229 - 14, "saldo_credor_periodo_anterior"},
        {"8819", 229, "total_credito"},
        {"8820", 5, "saldo_devedor"},
        {"8820", 19, "deducao"},
        {"8820", 5 + 14 * 5, "saldo_devedor - deducao"},
        {"8820", 5 + 14 * 7, "imposto_recolher"},
        {"8820", 5 + 14 * 8, "saldo_credor_transportar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expressao);
        ASSERT_EQ(linhas(c.registro).size(), 1);
        EXPECT_EQ(valor(linhas(c.registro).first(), c.posicao), centavos(apuracao.arg(QLatin1String(c.expressao))));
    }
    // The debits add up to their total, the credits to theirs.
    const QByteArray d = linhas("8818").first(), cr = linhas("8819").first();
    EXPECT_EQ(valor(d, 5) + valor(d, 19) + valor(d, 5 + 14 * 5), valor(d, 131));
    EXPECT_EQ(valor(cr, 5) + valor(cr, 19) + valor(cr, 33) + valor(cr, 215), valor(cr, 229));

    // 8821: one line per annex row, in its order, with the row's amounts.
    Query anexo;
    anexo.setSql(QStringLiteral("SELECT O.CODIGO, X.VALOR, X.RESSARCIMENTO, X.VALOR_TOTAL FROM KARDO_FIS.DIEF_ANEXO_III X"
                                " JOIN KARDO_FIS.DIEF_OUTRAS_OBRIGACOES O USING (ID_DIEF_OUTRAS_OBRIGACOES)"
                                " WHERE X.ID_APURACAO_ICMS = 49 ORDER BY X.ID_DIEF_ANEXO_III"));
    anexo.open();
    const QList<QByteArray> l21 = linhas("8821");
    ASSERT_EQ(l21.size(), anexo.recordCount());
    for (int i = 0; i < l21.size(); ++i, anexo.next()) {
        EXPECT_EQ(l21[i].mid(4, 6), "102026");
        EXPECT_EQ(l21[i].mid(10, 4).toInt(), anexo.fieldByName(QStringLiteral("CODIGO")).asInteger());
        EXPECT_EQ(valor(l21[i], 15), qRound64(anexo.fieldByName(QStringLiteral("VALOR")).asFloat() * 100));
        EXPECT_EQ(valor(l21[i], 29), qRound64(anexo.fieldByName(QStringLiteral("RESSARCIMENTO")).asFloat() * 100));
        EXPECT_EQ(valor(l21[i], 43), qRound64(anexo.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat() * 100));
    }
    // 8810's annex III flag: "0" with annex lines, "1" without.
    EXPECT_EQ(linhas("8810").first().at(524), '0');
    exec(QStringLiteral("DELETE FROM kardo_fis.dief_anexo_iii WHERE id_apuracao_icms = 49"));
    gera(contexto());
    EXPECT_TRUE(linhas("8821").isEmpty());
    EXPECT_EQ(linhas("8810").first().at(524), '1');
}

TEST_F(ArquivoDIEF, ThePreviousYearIsReadOnlyWhenAsked)
{
    // A branch list left by another run stays when the box is off: nothing of the previous year ran.
    Query q;
    q.setSql(QStringLiteral("INSERT INTO KARDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (55, 99)"));
    q.execSql();
    gera(contexto(false));
    Query chave;
    chave.setSql(QStringLiteral("SELECT string_agg(NUMERO::text, ',' ORDER BY NUMERO) AS V FROM KARDO.CLAUSULA_IN WHERE CHAVE = 55"));
    chave.open();
    EXPECT_EQ(chave.fieldByName(QStringLiteral("V")).asString(), QStringLiteral("99"));
    gera(contexto(true));
    chave.close();
    chave.open();
    // The active branch and the head office; the inactive branch stays out.
    EXPECT_EQ(chave.fieldByName(QStringLiteral("V")).asString(), QStringLiteral("0,5"));
}

TEST(ContextoDIEF, ThePreviousYearIsTheWholeYearBeforeThePeriod)
{
    const struct {
        QDate inicio, fim;
        const char* esperado;
    } casos[] = {
        {{2024, 3, 1}, {2024, 3, 31}, "01/01/2023 31/12/2023"},
        {{2024, 1, 1}, {2024, 1, 31}, "01/01/2023 31/12/2023"},
        {{2026, 2, 1}, {2026, 2, 28}, "01/01/2025 31/12/2025"},
    };
    for (const auto& c : casos) {
        ContextoDIEF contexto;
        contexto.dataInicial = c.inicio;
        contexto.dataFinal = c.fim;
        EXPECT_EQ(contexto.inicioAnoAnterior().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                      + contexto.fimAnoAnterior().toString(QStringLiteral("dd/MM/yyyy")),
                  QLatin1String(c.esperado));
    }
}

TEST_F(ArquivoDIEF, AFaultyValueFailsTheRunAndNothingIsStoredOrStamped)
{
    const struct {
        const char* nome;
        const char* preparo;
        const char* desfaz;
        const char* mensagem;
    } casos[] = {
        {"state registration of ten digits", "UPDATE kardo_fis.empresa SET inscricao_estadual = '1526348712' WHERE codigo_empresa = 7",
         "UPDATE kardo_fis.empresa SET inscricao_estadual = '152634878' WHERE codigo_empresa = 7",
         "Arquivo DIEF, registro 8810: campo Inscricao_Estadual, valor \"1526348712\": não cabe em 9 posições."},
        {"CNPJ of thirteen digits", "UPDATE kardo_fis.empresa SET cgc = '1439205800013' WHERE codigo_empresa = 7",
         "UPDATE kardo_fis.empresa SET cgc = '14392058000132' WHERE codigo_empresa = 7",
         "Arquivo DIEF, registro 8810: campo CNPJ, valor \"1439205800013\": o CNPJ da empresa deve ter 14 dígitos."},
        {"no municipality", "UPDATE kardo_fin.cidade SET codigo_gia = NULL WHERE id_cidade = 23",
         "UPDATE kardo_fin.cidade SET codigo_gia = '427' WHERE id_cidade = 23",
         "Arquivo DIEF, registro 8810: campo Cod_Municipio: o município da empresa não tem código (CEP, cidade ou "
         "código GIA da cidade não cadastrados)."},
        {"negative amount", "UPDATE kardo_fis.apuracao_icms SET estorno_credito = 5000 WHERE id_apuracao_icms = 49",
         "UPDATE kardo_fis.apuracao_icms SET estorno_credito = 0 WHERE id_apuracao_icms = 49",
         "Arquivo DIEF, registro 8818: campo V_TOTAL, valor \"-5000\": valor negativo num campo sem sinal."},
        {"amount beyond 14 digits",
         "UPDATE kardo_fis.apuracao_icms SET valor_saida = 1234567890123.45 WHERE id_apuracao_icms = 49",
         "UPDATE kardo_fis.apuracao_icms SET valor_saida = 720 WHERE id_apuracao_icms = 49",
         "Arquivo DIEF, registro 8818: campo V_SAIDAS, valor \"1234567890123.45\": não cabe em 14 posições."},
        // The store refused once the file is complete: it keeps neither the file nor its name.
        {"assessment reopened meanwhile",
         "UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL WHERE id_apuracao_icms = 49",
         "UPDATE kardo_fis.apuracao_icms SET data_fechamento = '2026-11-11 16:20', usuario_fechamento = 'MCOSTA' "
         "WHERE id_apuracao_icms = 49",
         "Atenção! Para gerar o Arquivo DIEF é necessário que a Apuração ICMS para este período esteja Fechada! Por "
         "favor, verifique! "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromUtf8(c.preparo));
        EXPECT_EQ(falha(contexto()), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(registroGeracao(), QStringLiteral("f"));
        exec(QString::fromUtf8(c.desfaz));
    }
    gera(contexto());
    EXPECT_EQ(registroGeracao().section(QLatin1Char(' '), 0, 1), sessionUser() + QStringLiteral(" t"));
}

TEST_F(ArquivoDIEF, AnnexTwoRefusesCfopsOfSubstitutionParticipantsWithoutAnOperationCode)
{
    EXPECT_TRUE(kardo::dief::CfopsSemOperacaoST(contexto()).isEmpty());
    exec(QStringLiteral("UPDATE kardo_mat.natureza_operacao SET operacao_st_dief = NULL WHERE cfop IN ('5405', '1403')"));
    const QStringList cfops = kardo::dief::CfopsSemOperacaoST(contexto());
    EXPECT_EQ(cfops, (QStringList{QStringLiteral("1403"), QStringLiteral("5405")}));
    EXPECT_EQ(kardo::dief::MensagemOperacaoST(cfops),
              QStringLiteral("Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo "
                             "\"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos (1403,5405)"));
}

TEST_F(ArquivoDIEF, OnTheClosedAssessmentTheClerkWritesTheDiefSettingsAndAnnexThreeOnly)
{
    const struct {
        const char* nome;
        const char* comando;
        const char* resultado;
    } casos[] = {
        {"previous-year switch", "UPDATE KARDO_FIS.APURACAO_ICMS SET GERA_DADOS_ANO_ANTERIOR = 0 WHERE ID_APURACAO_ICMS = 49",
         "aceito"},
        {"a total", "UPDATE KARDO_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 1 WHERE ID_APURACAO_ICMS = 49",
         "Operação não permitida! A apuração está fechada."},
        {"the stamps", "UPDATE KARDO_FIS.APURACAO_ICMS SET USUARIO_GERACAO_DIEF = 'X' WHERE ID_APURACAO_ICMS = 49",
         "Operação não permitida! O registro da geração dos arquivos é gravado somente pelo servidor."},
        {"an annex row", "INSERT INTO KARDO_FIS.DIEF_ANEXO_III (ID_APURACAO_ICMS, ID_DIEF_OUTRAS_OBRIGACOES, VALOR,"
                         " RESSARCIMENTO, VALOR_TOTAL) VALUES (49, 903, 10, 0, 10)",
         "aceito"},
        {"a revenue code twice", "INSERT INTO KARDO_FIS.DIEF_ANEXO_III (ID_APURACAO_ICMS, ID_DIEF_OUTRAS_OBRIGACOES,"
                                 " VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (49, 901, 10, 0, 10)",
         "duplicate key value violates unique constraint \"uq_dief_anexo_iii_receita\""},
        {"an unknown revenue code", "INSERT INTO KARDO_FIS.DIEF_ANEXO_III (ID_APURACAO_ICMS, ID_DIEF_OUTRAS_OBRIGACOES,"
                                    " VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (49, 99, 10, 0, 10)",
         "insert or update on table \"dief_anexo_iii\" violates foreign key constraint"},
        {"a total that is not value minus refund",
         "UPDATE KARDO_FIS.DIEF_ANEXO_III SET VALOR_TOTAL = 1 WHERE ID_DIEF_ANEXO_III = 1",
         "new row for relation \"dief_anexo_iii\" violates check constraint \"ck_dief_anexo_iii_total\""},
        {"a revenue code", "UPDATE KARDO_FIS.DIEF_OUTRAS_OBRIGACOES SET DESCRICAO = 'X' WHERE CODIGO = 1155",
         "permission denied for table dief_outras_obrigacoes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QString resultado = QStringLiteral("aceito");
        db().startTransaction();
        try {
            Query q;
            q.setSql(QString::fromUtf8(c.comando));
            q.execSql();
        } catch (const kardo::Error& e) {
            resultado = e.message();
        }
        db().rollback();
        EXPECT_TRUE(resultado.startsWith(QString::fromUtf8(c.resultado))) << resultado.toStdString();
    }
}

TEST_F(ArquivoDIEF, AStreetAddressSplitsInTypeNameAndNumber)
{
    const struct {
        const char* endereco;
        const char* esperado;
    } casos[] = {
        {"Avenida Presidente Vargas", "AV|Presidente Vargas|"},
        {"Rua dos Mundurucus, 1520", "R|dos Mundurucus|1520"},
        {"Travessa Quintino Bocaiúva, 12, sala 3", "TV|Quintino Bocaiúva, 12|sala 3"},
        {"Estrada Nova", "EST|Nova|"},
        {"Boulevard Castilhos França", "|Boulevard Castilhos França|"},
        {"", "||"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.endereco);
        EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', kardo_fis.formata_logradouro(%1, 'T'),"
                                        " kardo_fis.formata_logradouro(%1, 'L'), kardo_fis.formata_logradouro(%1, 'N'))")
                             .arg(QStringLiteral("'%1'").arg(QString::fromUtf8(c.endereco)))),
                  QString::fromUtf8(c.esperado));
    }
}

}  // namespace
