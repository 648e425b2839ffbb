#include "assessment/U_Apuracao_icms_ipi.h"

#include "../platform/report/pdf_text.h"
#include "frame/U_NumEdit.h"
#include "platform/core/display_format.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>

using kardo::apuracao::NumeracaoLivro;
namespace ui = kardo::ui;

TEST(NumeracaoLivro, SheetsRollOverIntoTheNextBookAtTheConfiguredCount)
{
    struct Caso {
        const char* nome;
        int livro, folha, porLivro, primeira, paginas;
        std::vector<std::pair<int, int>> esperado;  // book and sheet of each page
    } casos[] = {
        {"100 por livro a partir da 99", 5, 99, 100, 2, 4, {{5, 99}, {5, 100}, {6, 2}, {6, 3}}},
        {"sem limite", 1, 2, 0, 2, 3, {{1, 2}, {1, 3}, {1, 4}}},
        // A new book's first sheet other than 2 only acts below it.
        {"primeira folha 5", 3, 9, 10, 5, 3, {{3, 9}, {3, 10}, {3, 11}}},
    };
    for (const Caso& c : casos) {
        NumeracaoLivro n;
        n.livroRel = c.livro;
        n.folhaInicioRel = c.folha;
        n.numeroPaginas = c.porLivro;
        n.paginaInicial = c.primeira;
        for (int p = 1; p <= c.paginas; ++p) {
            n.numera(p);
            n.numera(p);  // the page header and a section header on one page
            EXPECT_EQ(std::make_pair(n.livro, n.folha), c.esperado[std::size_t(p - 1)]) << c.nome << " page " << p;
        }
    }
    EXPECT_EQ(NumeracaoLivro::formata(5), QStringLiteral("005"));
    EXPECT_EQ(NumeracaoLivro::formata(1234), QStringLiteral("1.234"));
}

namespace {

// The demo company's closed 10/2026 (id 2).
class LivroApuracao : public kardo::test::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        anterior_ = ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens_ << r.text;
            return unsigned(ui::Ok);
        });
        janela_ = std::make_unique<TF_Apuracao_icms_ipi>();
        janela_->DataInicial = QDate(2026, 10, 1);
        janela_->DataFinal = QDate(2026, 10, 31);
        janela_->CodigoEmpresa = 1;
        janela_->CodigoApuracao = 2;
    }
    void TearDown() override
    {
        janela_.reset();
        ui::setMessageResponder(anterior_);
        DemoDatabaseTest::TearDown();
    }
    void preenche(const QString& livro, const QString& folha, QCheckBox* marca)
    {
        janela_->NumLivro->setText(livro);
        janela_->NumFolha->setText(folha);
        if (marca) marca->setChecked(true);
    }
    // Prints the ticked registers; the PDF holds the last one.
    QStringList imprime()
    {
        const QString pdf = dir_.filePath(QStringLiteral("livro.pdf"));
        janela_->printer()->setOutputFileName(pdf);
        for (auto* r : {janela_->ppReportIcms, janela_->ppReportIPI, janela_->ppReportST, janela_->ppReportDifal})
            r->showPrintDialog = false;
        QFile::remove(pdf);
        ui::guard([this] { janela_->Imprimir_Relatorio(janela_->B_Imprime); });
        return QFile::exists(pdf) ? kardo::test::pdfPages(pdf) : QStringList();
    }
    QString valorFechado(const char* coluna)
    {
        return kardo::formatFloat(
            scalar(QStringLiteral("SELECT CAST(%1 AS text) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2").arg(QLatin1String(coluna)))
                .toDouble(),
            QStringLiteral(",0.00"));
    }

    std::unique_ptr<TF_Apuracao_icms_ipi> janela_;
    QStringList mensagens_;
    ui::MessageResponder anterior_;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(LivroApuracao, InputsAreCheckedInOrderBeforeAnythingPrints)
{
    struct Caso {
        const char *livro, *folha;
        bool marca;
        const char* mensagem;
    } casos[] = {
        {"", "2", true, "Número do Livro deve ser informado."},
        {"0", "2", true, "Número do Livro deve ser maior que 0 (zero)."},
        {"1", "", true, "Número da Folha deve ser informada."},
        {"1", "1", true, "Número da Folha deve ser maior que 1 (um)."},
        {"1", "2", false, "Informe um relatório para imprimir."},
    };
    for (const Caso& c : casos) {
        mensagens_.clear();
        janela_->chkICMS->setChecked(false);
        preenche(QString::fromUtf8(c.livro), QString::fromUtf8(c.folha), c.marca ? janela_->chkICMS : nullptr);
        const QStringList paginas = imprime();
        EXPECT_EQ(mensagens_, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(paginas.isEmpty()) << c.mensagem;
    }
    mensagens_.clear();
    preenche(QStringLiteral("1"), QStringLiteral("2"), janela_->chkICMS);
    janela_->dtedtImpressao->clear();
    imprime();
    EXPECT_EQ(mensagens_, QStringList{QStringLiteral("Data da Impressão deve ser informada.")});
}

TEST_F(LivroApuracao, TheIcmsRegisterOfTheClosedMonthPrintsItsClosedTotalsNumberedFromBookAndSheet)
{
    preenche(QStringLiteral("5"), QStringLiteral("7"), janela_->chkICMS);
    const QStringList paginas = imprime();
    ASSERT_TRUE(mensagens_.isEmpty()) << mensagens_.join('\n').toStdString();
    ASSERT_GE(paginas.size(), 3);
    const QString primeira = paginas[0].simplified();
    EXPECT_TRUE(primeira.contains(QStringLiteral("Registro de Apuração do ICMS")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Livro: 005"))) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(QStringLiteral("Folha: 007")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Período: 01/10/2026 a 31/10/2026")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("ENTRADAS")));
    EXPECT_TRUE(paginas[1].simplified().contains(QStringLiteral("Folha: 008")));
    EXPECT_TRUE(paginas[1].simplified().contains(QStringLiteral("SAÍDAS")));
    EXPECT_TRUE(paginas[1].simplified().contains(QStringLiteral("Página 2")));
    EXPECT_FALSE(paginas.join(' ').contains(QStringLiteral("KORBILEN")));

    const QString texto = paginas.join(QLatin1Char('\n')).simplified();
    for (const auto& [rotulo, coluna] : std::vector<std::pair<QString, const char*>>{
             {QStringLiteral("Por Saídas com Débito do Imposto"), "valor_saida"},
             {QStringLiteral("Por entradas com Crédito do Imposto"), "valor_entrada"},
             {QStringLiteral("Saldo Credor do Período Anterior"), "saldo_credor_periodo_anterior"},
             {QStringLiteral("Estorno de Créditos"), "estorno_credito"},
             {QStringLiteral("Imposto a Recolher"), "imposto_recolher"},
             {QStringLiteral("Saldo Credor a Transportar para o Período Seguinte"), "saldo_credor_transportar"}})
        EXPECT_TRUE(texto.contains(rotulo + QLatin1Char(' ') + valorFechado(coluna)))
            << rotulo.toStdString() << " " << valorFechado(coluna).toStdString() << "\n" << texto.toStdString();
    // The adjustment entries of the month are listed and explained.
    EXPECT_TRUE(texto.contains(QStringLiteral("OBSERVAÇÕES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Outros Créditos")));
}

TEST_F(LivroApuracao, TheNextRegisterGoesOnFromTheLastSheetAndRollsOverIntoTheNextBook)
{
    exec(QStringLiteral("UPDATE kardo.config_kardo SET numero_pagina_livro_entrada = 8, pagina_inicial_livro_entrada = 2"));
    preenche(QStringLiteral("5"), QStringLiteral("7"), janela_->chkICMS);
    janela_->chkIPI->setChecked(true);
    const QStringList ipi = imprime();
    ASSERT_TRUE(mensagens_.isEmpty()) << mensagens_.join('\n').toStdString();
    ASSERT_FALSE(ipi.isEmpty());
    // ICMS took sheets 7 and 8 of book 5 and went on in book 6; the IPI register follows it.
    const QString primeira = ipi[0].simplified();
    EXPECT_TRUE(primeira.contains(QStringLiteral("Registro de Apuração do IPI")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Livro: 006"))) << primeira.toStdString();
    const int folhaIpi = primeira.section(QStringLiteral("Folha: "), 1).section(' ', 0, 0).toInt();
    EXPECT_GT(folhaIpi, 2);
    EXPECT_EQ(janela_->numeracao().livro, 6);
}

// 09/2026 has no ST: its empty register numbers no sheet, and DIFAL goes on from IPI's last.
TEST_F(LivroApuracao, AnEmptyStRegisterLeavesTheBookAndSheetToTheDifalRegister)
{
    janela_->DataInicial = QDate(2026, 9, 1);
    janela_->DataFinal = QDate(2026, 9, 30);
    janela_->CodigoApuracao = 1;
    const auto numeracaoDoDifal = [this](bool st) {
        preenche(QStringLiteral("4"), QStringLiteral("3"), janela_->chkICMS);
        janela_->chkIPI->setChecked(true);
        janela_->chkST->setChecked(st);
        janela_->chkDifal->setChecked(true);
        const QStringList difal = imprime();
        const QString primeira = difal.isEmpty() ? QString() : difal[0].simplified();
        EXPECT_TRUE(primeira.contains(QStringLiteral("Registro de Apuração do DIFAL"))) << primeira.toStdString();
        return QStringLiteral("Livro: ") + primeira.section(QStringLiteral("Livro: "), 1).section(' ', 0, 0) +
               QStringLiteral(" Folha: ") + primeira.section(QStringLiteral("Folha: "), 1).section(' ', 0, 0);
    };
    const QString semSt = numeracaoDoDifal(false);
    const QString comSt = numeracaoDoDifal(true);
    ASSERT_TRUE(mensagens_.isEmpty()) << mensagens_.join('\n').toStdString();
    EXPECT_TRUE(semSt.startsWith(QStringLiteral("Livro: 004 Folha: 0"))) << semSt.toStdString();
    EXPECT_NE(semSt, QStringLiteral("Livro: 004 Folha: 003")) << "ICMS and IPI took the first sheets";
    EXPECT_EQ(comSt, semSt);
}

TEST_F(LivroApuracao, TheStRegisterHasOneSectionPerStateWithThatStatesEntries)
{
    exec(QStringLiteral(
        "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada)"
        " VALUES (901, 3, 'PR', 1000, 200), (902, 3, 'SP', 500, 100);"
        "INSERT INTO kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms, id_historico_icms, valor)"
        " VALUES (901, 901, 3, 4, 50), (902, 902, 3, 6, 30)"));
    janela_->DataInicial = QDate(2026, 11, 1);
    janela_->DataFinal = QDate(2026, 11, 30);
    janela_->CodigoApuracao = 3;
    preenche(QStringLiteral("2"), QStringLiteral("10"), janela_->chkST);
    const QString texto = imprime().join(QLatin1Char('\n')).simplified();
    ASSERT_TRUE(mensagens_.isEmpty()) << mensagens_.join('\n').toStdString();
    const QString pr = texto.section(QStringLiteral("Registro de Apuração do ICMS ST (SP)"), 0, 0);
    const QString sp = texto.section(QStringLiteral("Registro de Apuração do ICMS ST (SP)"), 1);
    ASSERT_TRUE(pr.contains(QStringLiteral("Registro de Apuração do ICMS ST (PR)"))) << texto.toStdString();
    ASSERT_FALSE(sp.isEmpty()) << texto.toStdString();
    EXPECT_TRUE(pr.contains(QStringLiteral("7.99 OUTROS CRÉDITOS - CRÉDITO DO ATIVO IMOBILIZADO (CIAP) 50,00")));
    EXPECT_FALSE(pr.contains(QStringLiteral("3.99 ESTORNO DE CRÉDITOS")));
    EXPECT_TRUE(pr.contains(QStringLiteral("Imposto a Recolher 750,00")));
    EXPECT_TRUE(sp.contains(QStringLiteral("3.99 ESTORNO DE CRÉDITOS - PERECIMENTO")));
    EXPECT_FALSE(sp.contains(QStringLiteral("CRÉDITO DO ATIVO IMOBILIZADO (CIAP) 50,00")));
    EXPECT_TRUE(sp.contains(QStringLiteral("Imposto a Recolher 430,00")));
    EXPECT_TRUE(sp.contains(QStringLiteral("Livro: 002")));
}

// The open 11/2026 has its own ICMS entry (CIAP, 1.250,00): a state register's "OBSERVAÇÕES"
// list that state's entries only, and a state without entries has no such page.
TEST_F(LivroApuracao, AStateRegistersObservationsListItsOwnEntriesOrAreLeftOut)
{
    const struct {
        const char* registro;
        const char* dados;  // SQL: the first state without entries, the second with one of 30,00
        QCheckBox* TF_Apuracao_icms_ipi::*marca;
        const char* comEntradas;
        const char* classe;
    } casos[] = {
        {"Registro de Apuração do ICMS ST (",
         "INSERT INTO kardo_fis.apuracao_icms_st (id_apuracao_icms_st, id_apuracao_icms, uf, valor_saida, valor_entrada)"
         " VALUES (901, 3, 'PR', 1000, 200), (902, 3, 'SP', 500, 100);"
         "INSERT INTO kardo_fis.apuracao_icms_st_item (id_apuracao_icms_st_item, id_apuracao_icms_st, id_apuracao_icms,"
         " id_historico_icms, valor) VALUES (902, 902, 3, 6, 30)",
         &TF_Apuracao_icms_ipi::chkST, "SP", "Estorno de Créditos"},
        {"Registro de Apuração do DIFAL (",
         "INSERT INTO kardo_fis.apuracao_difal (id_apuracao_difal, id_apuracao_icms, uf, origem, valor_saida_difal)"
         " VALUES (901, 3, 'MG', 'D', 400), (902, 3, 'RJ', 'D', 300);"
         "INSERT INTO kardo_fis.apuracao_difal_item (id_apuracao_difal_item, id_apuracao_difal, id_historico_icms, valor)"
         " VALUES (902, 902, 1, 30)",
         &TF_Apuracao_icms_ipi::chkDifal, "RJ", "Outros Débitos"},
    };
    janela_->DataInicial = QDate(2026, 11, 1);
    janela_->DataFinal = QDate(2026, 11, 30);
    janela_->CodigoApuracao = 3;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        exec(QString::fromUtf8(c.dados));
        janela_->chkICMS->setChecked(false);
        janela_->chkST->setChecked(false);
        janela_->chkDifal->setChecked(false);
        preenche(QStringLiteral("1"), QStringLiteral("2"), (*janela_).*c.marca);
        const QStringList paginas = imprime();
        ASSERT_TRUE(mensagens_.isEmpty()) << mensagens_.join('\n').toStdString();
        const QString texto = paginas.join(QLatin1Char('\n')).simplified();
        EXPECT_FALSE(texto.contains(QStringLiteral("1.250,00"))) << "the own ICMS entry is not this register's";
        const QString inicio = QString::fromUtf8(c.registro) + QString::fromUtf8(c.comEntradas) + QLatin1Char(')');
        const QString semEntradas = texto.section(inicio, 0, 0);
        const QString comEntradas = texto.section(inicio, 1);
        ASSERT_FALSE(comEntradas.isEmpty()) << texto.toStdString();
        EXPECT_FALSE(semEntradas.contains(QStringLiteral("OBSERVAÇÕES"))) << semEntradas.toStdString();
        const QString observacoes = comEntradas.section(QStringLiteral("OBSERVAÇÕES"), 1);
        EXPECT_TRUE(observacoes.contains(QString::fromUtf8(c.classe))) << comEntradas.toStdString();
        EXPECT_TRUE(observacoes.contains(QStringLiteral("30,00"))) << observacoes.toStdString();
    }
}
