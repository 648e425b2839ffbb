#include "returns/gia/GiaSaoPaulo.h"

#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"
#include "support/db_fixture.h"
#include "support/deixados.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <array>

using kardo::gia::DadosGiaSaoPaulo;

namespace {

const QString Esperados = QStringLiteral(KARDO_TESTS_DIR "/returns/gia/esperados/");
const QString EfdEsperados = QStringLiteral(KARDO_TESTS_DIR "/efd/esperados/");

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The width each record type's lines must have (the record 28 apart: its code's width).
const QMap<QString, int> Larguras = {{"01", 30}, {"05", 165}, {"10", 147}, {"14", 144}, {"18", 53},
                                     {"20", 439}, {"25", 35},  {"26", 35},  {"27", 35},  {"30", 24}, {"31", 17}};

class GiaSaoPaulo : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    static DadosGiaSaoPaulo outubro(bool v0210 = true)
    {
        DadosGiaSaoPaulo d;
        d.empresa = 1;
        d.dataInicial = QDate(2026, 10, 1);
        d.dataFinal = QDate(2026, 10, 31);
        d.leiaute0210 = v0210;
        d.idApuracao = 2;
        d.geracao = QDateTime(QDate(2026, 11, 5), QTime(10, 30, 15));
        return d;
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("gia.txt")); }

    // The file of the run, or the error that stopped it (and then no file may exist).
    QString gera(const DadosGiaSaoPaulo& d)
    {
        QFile::remove(caminho());
        try {
            kardo::ReturnFile arquivo(caminho());
            kardo::gia::EscreveGiaSaoPaulo(arquivo, d);
            arquivo.commit();
        } catch (const kardo::Error& e) {
            EXPECT_FALSE(QFile::exists(caminho()));
            return QStringLiteral("ERRO: ") + e.message();
        }
        return QString::fromLatin1(leArquivo(caminho()));
    }

    static QStringList linhas(const QString& arquivo)
    {
        QStringList l = arquivo.split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }

    QTemporaryDir pasta;
};

TEST_F(GiaSaoPaulo, TheMonthOfTheDemoIsItsReviewedFile)
{
    const QString gerado = gera(outubro());
    EXPECT_EQ(gerado.toLatin1(), leArquivo(Esperados + QStringLiteral("gia_0210_empresa1_2026_10.txt")));

    // Every line has its record's width, and record 05 counts what follows it.
    const QStringList l = linhas(gerado);
    ASSERT_GE(l.size(), 2);
    QMap<QString, int> porRegistro;
    for (const QString& linha : l) {
        const QString r = linha.left(2);
        ++porRegistro[r];
        EXPECT_EQ(linha.size(), Larguras.value(r, -1)) << linha.toStdString();
    }
    const QString r05 = l.at(1);
    EXPECT_EQ(r05.mid(149, 4).toInt(), porRegistro.value("10"));
    EXPECT_EQ(r05.mid(153, 4).toInt(), porRegistro.value("20"));
    EXPECT_EQ(r05.mid(157, 4).toInt(), porRegistro.value("30"));
    EXPECT_EQ(r05.mid(161, 4).toInt(), porRegistro.value("31"));
    EXPECT_EQ(l.at(0).mid(26, 4).toInt(), porRegistro.value("05"));
    // Each record 10 counts its records 14.
    for (int i = 0; i < l.size(); ++i) {
        if (!l.at(i).startsWith(QLatin1String("10"))) continue;
        int n = 0;
        for (int j = i + 1; j < l.size() && (l.at(j).startsWith(QLatin1String("14")) || l.at(j).startsWith(QLatin1String("18"))); ++j)
            n += l.at(j).startsWith(QLatin1String("14"));
        EXPECT_EQ(l.at(i).mid(143, 4).toInt(), n) << l.at(i).toStdString();
    }
}

// The operations by CFOP are the EFD's analytic records of the same month: accounting value,
// base, ICMS and ST of C190, C590, C850, D190 and D590 summed per CFOP.
TEST_F(GiaSaoPaulo, TheOperationsByCfopAreTheEfdsOfTheSameMonth)
{
    QMap<QString, std::array<qint64, 4>> efd;
    const QString texto = QString::fromLatin1(leArquivo(EfdEsperados + QStringLiteral("efd_017_empresa1_2026_10.txt")));
    auto centavos = [](const QString& v) { return v.isEmpty() ? 0 : qRound64(v.toDouble() * 100); };
    for (const QString& linha : linhas(texto)) {
        const QStringList f = linha.split(QLatin1Char('|'));
        if (f.size() < 8) continue;
        const QString r = f.at(1);
        if (r != "C190" && r != "C590" && r != "C850" && r != "D190" && r != "D590") continue;
        QStringList v = f;
        for (QString& c : v) c.replace(QLatin1Char(','), QLatin1Char('.'));
        auto& soma = efd[f.at(3)];
        soma[0] += centavos(v.at(5));
        soma[1] += centavos(v.at(6));
        soma[2] += centavos(v.at(7));
        // ST of the exits: an entry's ST is the supplier's, which C190 leaves out.
        if (r == "C190" && QStringLiteral("567").contains(f.at(3).left(1))) soma[3] += centavos(v.at(9));
    }
    ASSERT_FALSE(efd.isEmpty());

    QMap<QString, std::array<qint64, 4>> gia;
    for (const QString& linha : linhas(gera(outubro()))) {
        if (!linha.startsWith(QLatin1String("10"))) continue;
        const bool saida = QStringLiteral("567").contains(linha.mid(2, 1));
        gia[linha.mid(2, 4)] = {linha.mid(8, 15).toLongLong(), linha.mid(23, 15).toLongLong(),
                                linha.mid(38, 15).toLongLong(), saida ? linha.mid(98, 15).toLongLong() : 0};
    }
    EXPECT_EQ(gia, efd);
    EXPECT_EQ(gia.value(QStringLiteral("1403"))[0], 460606) << "an entry's ST stays in its record 10";
}

// The first layout: the company alone and the DIPAM-B by document (three freights of one
// municipality), zeros where 0210 reads the assessment.
TEST_F(GiaSaoPaulo, TheFirstLayoutSplitsTheDipamByDocument)
{
    const QStringList l = linhas(gera(outubro(false)));
    QStringList dipam;
    for (const QString& linha : l)
        if (linha.startsWith(QLatin1String("30"))) dipam << linha;
    EXPECT_EQ(dipam.join(QLatin1Char(' ')).toStdString(),
              "302307107000000000385000 302307107000000000026000 302307107000000000038000");
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l.at(1).mid(53, 15), QStringLiteral("000000000000000")) << "no previous balance in the first layout";
}

// Numbers never change width or carry a sign: what a field cannot take refuses the run,
// naming the record and its CFOP or code, before any line is written.
TEST_F(GiaSaoPaulo, WhatAFieldCannotTakeRefusesTheRunNamingItsLine)
{
    // In this order on one database: a case's change stays unless it is undone.
    const char* const item5102 =
        "(SELECT min(i.id_item_nota) FROM kardo_ven.item_saida_produto i JOIN kardo_mat.nota_saida n USING "
        "(sequencial_nota_saida) WHERE i.cfop = '5102' AND n.codigo_empresa = 1 AND n.data_emissao >= '2026-10-01')";
    const struct {
        const char* nome;
        QString sql;
        QString desfaz;
        bool v0210;
        QString erro;
    } casos[] = {
        {"more than 9999 occurrences",
         "INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, "
         "origem) SELECT 100000 + g, 2, 4, 1, 'M' FROM generate_series(1, 10000) g",
         {}, false, "Arquivo GIA, registro 05: campo Q20, valor \"10002\": não cabe em 4 posições."},
        {"a negative sum",
         QStringLiteral("UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = -50 WHERE id_item_nota = %1").arg(item5102),
         QStringLiteral("UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = 0 WHERE id_item_nota = %1").arg(item5102),
         true, "Arquivo GIA, registro 10: campo Outras, valor \"-50.00\": valor negativo num campo sem sinal. (CFOP 5102)"},
        {"an amount too wide",
         "UPDATE kardo_ven.item_saida_produto SET valor_contabil = 5000000000000 WHERE cfop = '6101'", {}, true,
         "Arquivo GIA, registro 10: campo ValorContabil, valor \"40000000000000.00\": não cabe em 15 posições. (CFOP 6101)"},
        {"DIPAM-B cities without their GIA number",
         "UPDATE kardo_fin.cidade SET codigo_gia = NULL WHERE id_cidade IN (1, 2); "
         "UPDATE kardo_fis.cte SET id_cidade_inicio = 2 WHERE id_cte = 3",
         {}, true, "Código GIA não cadastrado para a cidade (GUARULHOS, SAO PAULO)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica; %1; COMMIT").arg(c.sql));
        EXPECT_EQ(gera(outubro(c.v0210)), QStringLiteral("ERRO: ") + c.erro);
        EXPECT_EQ(kardo::test::deixadosAoLado(caminho()), QStringList());
        if (!c.desfaz.isEmpty()) exec(QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica; %1; COMMIT").arg(c.desfaz));
    }
}

// A CPF company keeps the record 05's width; an empty version is "0000".
TEST_F(GiaSaoPaulo, TheCompanysNumbersAreZeroFilled)
{
    exec(QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica; UPDATE kardo_fis.empresa SET cgc = "
                        "'31827465964', versao_pref = NULL, versao_front_end = '1.0' WHERE codigo_empresa = 1; COMMIT"));
    const QStringList l = linhas(gera(outubro(false)));
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l.at(0), QStringLiteral("010120261001103015001000000001"));
    EXPECT_EQ(l.at(1).size(), 165);
    EXPECT_EQ(l.at(1).mid(14, 14), QStringLiteral("00031827465964"));
    EXPECT_EQ(l.at(1).mid(83, 14), QStringLiteral("00031827465964"));
}

// Occurrences: the sub-items in code order, texts only for a code ending in 99, and the
// reimbursement records of the listed sub-items right after theirs, counted by type.
TEST_F(GiaSaoPaulo, AnOccurrenceIsFollowedByItsReimbursementRecords)
{
    exec(QStringLiteral(
        "BEGIN; SET LOCAL session_replication_role = replica;"
        " INSERT INTO kardo_fis.historico_icms (id_historico_icms, descricao, tipo, codigo_subitem, efd_gia, dief)"
        "   VALUES (900, 'Ressarcimento ST', 'C', 2.18, 1, 0), (901, 'Outro', 'C', 3.10, 1, 0);"
        " INSERT INTO kardo_fis.apuracao_icms_item (id_apuracao_icms_item, id_apuracao_icms, id_historico_icms, valor, origem)"
        "   VALUES (900, 2, 900, 100.50, 'M'), (901, 2, 900, 20, 'M'), (902, 2, 901, 7, 'M');"
        " INSERT INTO kardo_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, nota_fiscal, valor,"
        "   codigo_autorizacao) VALUES (900, 900, 'Q25', '112.486.303.576', '4521', 60, NULL),"
        "   (901, 901, 'Q25', '0624175830', '17', 40.5, NULL), (902, 900, 'Q28', NULL, NULL, 20, 'AB12345');"
        " INSERT INTO kardo_fis.ressarcimento (id_ressarcimento, id_apuracao_icms_item, tipo_tabela, ie, nota_fiscal, valor)"
        "   VALUES (903, 902, 'Q26', '1', '1', 5);"
        " COMMIT"));
    QStringList ocorrencias;
    for (const QString& linha : linhas(gera(outubro())))
        if (QStringList{"20", "25", "26", "27", "28"}.contains(linha.left(2)))
            ocorrencias << (linha.left(2) == "20" ? linha.left(23) + QLatin1Char('|') + linha.mid(423) : linha);
    EXPECT_EQ(ocorrencias, (QStringList{
                               "20002180000000000120500|0002000000000001",
                               "25000624175830000017000000000004050",
                               "25112486303576004521000000000006000",
                               "28AB12345000000000002000",
                               "20003100000000000007000|0000000000000000",
                               "20003990000000000683450|0000000000000000",
                               "20007990000000000736500|0000000000000000",
                           }));
}

// An exempt exit to a free-trade-zone state and listed domicile: its interstate line says so
// and the invoices follow it (the 0210 number of nine digits).
TEST_F(GiaSaoPaulo, AnExemptExitToTheFreeTradeZoneFollowsItsInterstateLine)
{
    exec(QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica;"
                        " UPDATE kardo_ven.entidade SET uf = 'AM', codigo_domicilio_tributario = 255 WHERE id_entidade = 21;"
                        " UPDATE kardo_ven.item_saida_produto SET base_calculo_icms = 0, valor_icms = 0,"
                        "   valor_isentas_icms = valor_contabil WHERE id_item_nota = 96;"
                        " COMMIT"));
    const QStringList l = linhas(gera(outubro()));
    const auto i = l.indexOf(QRegularExpression(QStringLiteral("^10610200.*")));
    ASSERT_GE(i, 0);
    ASSERT_LT(i + 2, l.size());
    EXPECT_EQ(l.at(i).right(4), QStringLiteral("0001"));
    EXPECT_EQ(l.at(i + 1), QStringLiteral("1404000000000286800") + QString(120, QLatin1Char('0')) + QStringLiteral("10001"));
    EXPECT_EQ(l.at(i + 2), QStringLiteral("18" "000020472" "20261016" "000000000286800" "24159738000164" "00255"));
}

// Exempt exits to two free-trade-zone states under one CFOP and to one of them under another:
// each interstate line is followed by its own invoices and no other's.
TEST_F(GiaSaoPaulo, EachFreeTradeZoneLineHasItsOwnInvoices)
{
    exec(QStringLiteral("BEGIN; SET LOCAL session_replication_role = replica;"
                        " UPDATE kardo_ven.entidade SET uf = 'AM', codigo_domicilio_tributario = 255 WHERE id_entidade = 21;"
                        " UPDATE kardo_ven.entidade SET uf = 'RR', codigo_domicilio_tributario = 9841 WHERE id_entidade = 19;"
                        " UPDATE kardo_ven.item_saida_produto SET base_calculo_icms = 0, valor_icms = 0,"
                        "   valor_isentas_icms = valor_contabil WHERE id_item_nota IN (65, 96, 99);"
                        " COMMIT"));
    QStringList notas;  // "CFOP state invoice" of each record 18, from the lines 10 and 14 before it
    QString cfop, uf;
    for (const QString& l : linhas(gera(outubro()))) {
        if (l.startsWith(QLatin1String("10"))) cfop = l.mid(2, 4);
        else if (l.startsWith(QLatin1String("14"))) uf = l.mid(2, 2);
        else if (l.startsWith(QLatin1String("18"))) notas << cfop + QLatin1Char(' ') + uf + QLatin1Char(' ') + l.mid(2, 9);
    }
    EXPECT_EQ(notas, (QStringList{"6101 04 000020474", "6101 24 000020465", "6102 04 000020472"}));
}

}  // namespace
