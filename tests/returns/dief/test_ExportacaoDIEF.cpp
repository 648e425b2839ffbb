// The DIEF window as the clerk uses it from the file launch of the demo's PA company's closed
// 10/2026: what it is given and shows, the run that stores the file with both stamps, the runs
// that are refused or fail and store nothing, the previous year's tab of a February, and the
// annex III editor with its revenue search.

#include "returns/dief/U_ExportacaoDIEF.h"

#include "assessment/U_GeracaoArquivos.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "frame/U_PesquisaGlobal5.h"
#include "assessment/janela_modal.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "returns/dief/U_ExportarDIEFDetImpostosDevidos.h"
#include "returns/dief/fixture_dief.h"
#include "returns/janela_arquivos_teste.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kardo::db::Query;
using kardo::test::enquantoModal;
namespace ui = kardo::ui;

namespace {

template <class T>
T* aberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<T*>(w); j && j->isVisible()) return j;
    return nullptr;
}

class ExportacaoDIEF : public kardo::test::DIEFTest {
protected:
    void SetUp() override
    {
        DIEFTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        kardo::dief::RegistraJanelaDIEF();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << (r.title.isEmpty() ? r.text : r.title + QStringLiteral(": ") + r.text);
            return unsigned(ui::Yes);
        });
        janela = std::make_unique<kardo::test::JanelaArquivosTeste>(49, 7);
        janela->caminho.setText(QStringLiteral("  %1  ").arg(caminho()));
    }
    void TearDown() override
    {
        janela.reset();
        kardo::arquivos::RegistraJanelaExportacao(QStringLiteral("TF_ExportacaoDIEF"), {});
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        DIEFTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("DIEF.txt")); }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files); }
    // Who generated the DIEF, whether its time is set, the stored file's size, the responsible
    // stored and the previous-year switch.
    QString registro()
    {
        return scalar(QStringLiteral(
            "SELECT concat_ws('|', usuario_geracao_dief, data_geracao_dief IS NOT NULL, length(arquivo_dief),"
            " nome_contador_dief, gera_dados_ano_anterior) FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 49"));
    }
    // Opens the window from the launch, runs the steps in it and closes it.
    void naJanela(const std::function<void(TF_ExportacaoDIEF&)>& passos)
    {
        enquantoModal([passos] {
            TF_ExportacaoDIEF* j = aberta<TF_ExportacaoDIEF>();
            ASSERT_NE(j, nullptr);
            passos(*j);
            j->B_Sair->click();
        });
        TGeracaoArquivos(*janela).GeraDIEF();
    }

    // In the annex editor: a used and an unknown code refused, then a row saved.
    void editaAnexo();

    QTemporaryDir pasta;
    std::unique_ptr<kardo::test::JanelaArquivosTeste> janela;
    QStringList mensagens, erros;
};

TEST_F(ExportacaoDIEF, TheWindowHasTheLaunchsAssessmentAndAGoodRunStoresTheFileWithTheClerksStamps)
{
    naJanela([](TF_ExportacaoDIEF& j) {
        const kardo::dief::ContextoDIEF c = j.contexto();
        EXPECT_EQ(c.codigoEmpresa, 7);
        EXPECT_EQ(c.idApuracao, 49);
        EXPECT_EQ(c.dataInicial, QDate(2026, 10, 1));
        EXPECT_EQ(j.windowTitle(), QStringLiteral("DIEF - Declaração de Informações Econômico Fiscais"));
        EXPECT_EQ(j.dbtVersao->text(), QStringLiteral("DIEF2026"));
        EXPECT_EQ(j.pgcImpostos->currentWidget(), j.tbsApuracaoICMS);
        // Outside February the previous year is not declared: what its hidden tab holds does not count.
        EXPECT_FALSE(j.pgcImpostos->isTabVisible(j.pgcImpostos->indexOf(j.tbsAnoAnterior)));
        j.cbxGeraDados->setChecked(true);
        EXPECT_FALSE(j.contexto().geraDadosAnoAnterior);
        // No settings anywhere yet: the defaults, and the accountant of the fiscal year.
        EXPECT_EQ(j.Q_Dief->fieldByName(QStringLiteral("TIPO_DECLARACAO_DIEF")).asString(), QStringLiteral("01"));
        EXPECT_EQ(j.Q_Dief->fieldByName(QStringLiteral("FORMA_TRIBUTACAO_IMPOSTO_DIEF")).asInteger(), 1);
        EXPECT_EQ(j.dbeContador->text(), QStringLiteral("Otávio Nascimento Lobato"));
        EXPECT_EQ(j.Q_AnexoIII->recordCount(), 2);
        j.B_Visualiza->click();
    });
    EXPECT_EQ(erros, QStringList());
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Exportação DIEF: Arquivo DIEF gerado com sucesso!")));
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("DIEF.txt")});
    EXPECT_EQ(registro(), sessionUser() + QStringLiteral("|t|%1|Otávio Nascimento Lobato|0").arg(QFileInfo(caminho()).size()));
    // The launch shows the row as stored.
    EXPECT_EQ(janela->linha().fieldByName(QStringLiteral("USUARIO_GERACAO_DIEF")).asString(), sessionUser());
    // The file carries the layout's zero lines of the previous year.
    QFile f(caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int zeradas = 0;
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (!l.startsWith("8813") && !l.startsWith("8814") && !l.startsWith("8815")) continue;
        EXPECT_EQ(l.mid(4).trimmed(), QByteArray(l.trimmed().size() - 4, '0'));
        ++zeradas;
    }
    EXPECT_EQ(zeradas, 3);

    // The next opening takes the settings of the group's last generated DIEF.
    naJanela([](TF_ExportacaoDIEF& j) {
        EXPECT_EQ(j.Q_Dief->fieldByName(QStringLiteral("ID_APURACAO_ICMS")).asInteger(), 49);
        EXPECT_FALSE(j.cbxGeraDados->isChecked());
    });
}

// The DIEF of a February declares the previous year, read from the ledger of the book
// parameters' accounts.
TEST_F(ExportacaoDIEF, InFebruaryThePreviousYearIsShownAndRead)
{
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET data_inicial = '2026-02-01', data_final = '2026-02-28', mes = 2"
                        " WHERE id_apuracao_icms = 49"));
    janela = std::make_unique<kardo::test::JanelaArquivosTeste>(49, 7);
    janela->caminho.setText(caminho());
    naJanela([](TF_ExportacaoDIEF& j) {
        EXPECT_TRUE(j.pgcImpostos->isTabVisible(j.pgcImpostos->indexOf(j.tbsAnoAnterior)));
        j.cbxGeraDados->click();
        EXPECT_TRUE(j.contexto().geraDadosAnoAnterior);
        ASSERT_EQ(j.Q_Despesas->recordCount(), 10);
        EXPECT_EQ(j.Q_Despesas->fieldByName(QStringLiteral("V_FINAL")).asFloat(), 1350.25);
        j.B_Visualiza->click();
    });
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT gera_dados_ano_anterior FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 49")),
              QStringLiteral("1"));
}

TEST_F(ExportacaoDIEF, ARefusedOrFailedRunStampsNothingAndStoresNoFile)
{
    const struct {
        const char* nome;
        const char* preparo;
        const char* desfaz;
        const char* mensagem;  // shown by the window, or raised by the run
        bool configuracaoGravada;
    } casos[] = {
        {"annex II without an operation code",
         "UPDATE kardo_mat.natureza_operacao SET operacao_st_dief = NULL WHERE cfop = '5405'",
         "UPDATE kardo_mat.natureza_operacao SET operacao_st_dief = '1' WHERE cfop = '5405'",
         "Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o campo \"Operação ST DIEF\" "
         "sem preenchimento! Por favor, verifique os códigos (5405)",
         true},
        {"a record that fails", "UPDATE kardo_fis.apuracao_icms SET estorno_credito = 5000 WHERE id_apuracao_icms = 49",
         "UPDATE kardo_fis.apuracao_icms SET estorno_credito = 0 WHERE id_apuracao_icms = 49",
         "Houve uma falha na geração do Arquivo DIEF: Arquivo DIEF, registro 8818: campo V_TOTAL, valor \"-5000\": "
         "valor negativo num campo sem sinal.",
         true},
        {"no responsible", "DELETE FROM kardo_fis.configuracao_exercicio WHERE codigo_empresa = 7", "SELECT 1",
         "É necessário informar o responsável. Por favor, verifique!", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromUtf8(c.preparo));
        mensagens.clear();
        erros.clear();
        QFile antigo(caminho());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo\r\n");
        antigo.close();
        naJanela([](TF_ExportacaoDIEF& j) { j.B_Visualiza->click(); });
        EXPECT_TRUE((mensagens + erros).contains(QString::fromUtf8(c.mensagem))) << (mensagens + erros).join('\n').toStdString();
        EXPECT_FALSE(mensagens.contains(QStringLiteral("Exportação DIEF: Arquivo DIEF gerado com sucesso!")));
        EXPECT_EQ(arquivos(), QStringList{QStringLiteral("DIEF.txt")});
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "antigo\r\n");
        EXPECT_EQ(registro(), c.configuracaoGravada ? QStringLiteral("f|Otávio Nascimento Lobato|0")
                                                    : QStringLiteral("f"));
        exec(QString::fromUtf8(c.desfaz));
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET nome_contador_dief = NULL, gera_dados_ano_anterior = NULL"
                            " WHERE id_apuracao_icms = 49"));
    }
}

TEST_F(ExportacaoDIEF, TheAnnexEditorRefusesAUsedOrUnknownRevenueCodeAndSavesARow)
{
    naJanela([this](TF_ExportacaoDIEF& j) {
        // The editor's loop runs inside the window's: its steps are the next event there.
        QTimer::singleShot(0, [this] { ui::guard([this] { editaAnexo(); }); });
        j.btnIncluirAnexoIII->click();
        EXPECT_EQ(j.Q_AnexoIII->recordCount(), 3);
    });
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws(' ', o.codigo, x.valor, x.ressarcimento, x.valor_total), ', '"
                                    " ORDER BY x.id_dief_anexo_iii) FROM kardo_fis.dief_anexo_iii x"
                                    " JOIN kardo_fis.dief_outras_obrigacoes o USING (id_dief_outras_obrigacoes)"
                                    " WHERE x.id_apuracao_icms = 49")),
              QStringLiteral("9001 2000.00 0.00 2000.00, 9002 1234.50 34.50 1200.00, 9003 100.00 30.00 70.00"));
}

// With the module's search dialogs, as the module builds them at load.
class BuscaReceitaDIEF : public ExportacaoDIEF {
protected:
    void SetUp() override
    {
        ExportacaoDIEF::SetUp();
        kardo::InicializaBiblioteca();
    }
    void TearDown() override
    {
        janela.reset();
        if (kardo::DataModule_Library) kardo::LibExit();
        ExportacaoDIEF::TearDown();
    }
};

// The clerk's search of the "Receita" field in the taxes-due dialog lists the state's codes the
// demo holds; the one found is taken with its description.
TEST_F(BuscaReceitaDIEF, TheRevenueSearchFindsTheDemosCodes)
{
    QVariant codigo, descricao;
    naJanela([&](TF_ExportacaoDIEF& j) {
        QTimer::singleShot(0, [&] {
            ui::guard([&] {
                auto* d = aberta<TF_ExportarDIEFDetImpostosDevidos>();
                ASSERT_NE(d, nullptr);
                // The search, once it shows: the words typed and "Localizar"; one row found is taken.
                QTimer espera;
                QObject::connect(&espera, &QTimer::timeout, [&espera] {
                    auto* p = kardo::F_PesquisaGlobal5;
                    if (!p->isVisible()) return;
                    espera.stop();
                    QTest::keyClicks(p->Word_Search, QStringLiteral("Compras Governamentais"));
                    p->B_Localiza->click();
                    if (p->isVisible()) p->close();  // nothing found: nothing to take
                });
                espera.start(20);
                d->btnBuscaReceita->click();
                codigo = d->MainTable->fieldByName(QStringLiteral("CODIGO")).value();
                descricao = d->MainTable->fieldByName(QStringLiteral("DESCRICAO")).value();
                d->MainTable->cancel();  // the row is not wanted
                d->B_Sair->click();
            });
        });
        j.btnIncluirAnexoIII->click();
    });
    EXPECT_EQ(erros, QStringList());
    EXPECT_EQ(codigo.toInt(), 1155);
    EXPECT_EQ(descricao.toString(), QStringLiteral("ICMS Compras Governamentais"));
}

// Where it is stored annex III refuses a negative total too, whoever writes the row.
TEST_F(ExportacaoDIEF, AnnexThreeStoresNoNegativeTotal)
{
    const struct {
        const char* valores;  // value, refund, total
        bool aceito;
    } casos[] = {{"10, 20, -10", false}, {"20, 10, 10", true}, {"10, 10, 0", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valores);
        Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("INSERT INTO kardo_fis.dief_anexo_iii (id_apuracao_icms, id_dief_outras_obrigacoes, valor, "
                                "ressarcimento, valor_total) SELECT 49, o.id_dief_outras_obrigacoes, %1 "
                                "FROM kardo_fis.dief_outras_obrigacoes o WHERE o.codigo = 9003")
                     .arg(QLatin1String(c.valores)));
        if (c.aceito) {
            EXPECT_NO_THROW(q.execSql());
            exec(QStringLiteral("DELETE FROM kardo_fis.dief_anexo_iii WHERE id_apuracao_icms = 49 AND id_dief_outras_obrigacoes = "
                                "(SELECT id_dief_outras_obrigacoes FROM kardo_fis.dief_outras_obrigacoes WHERE codigo = 9003)"));
        } else {
            EXPECT_THROW(q.execSql(), kardo::Error);
        }
    }
}

void ExportacaoDIEF::editaAnexo()
{
    auto* d = aberta<TF_ExportarDIEFDetImpostosDevidos>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalhes Impostos Devidos no Mês Referência"));
    EXPECT_EQ(d->cxdbReferencia->text(), QStringLiteral("10/2026"));
    Query& linha = *d->MainTable;
    const struct {
        QVariant codigo;
        const char* mensagem;
    } codigos[] = {
        {9001, "Código da Receita, já informado no Anexo III !"},
        {9999, "Código da Receita não encontrado. Por favor, verifique!"},
        {9003, nullptr},
    };
    for (const auto& c : codigos) {
        mensagens.clear();
        linha.fieldByName(QStringLiteral("CODIGO")).setValue(c.codigo);
        ui::guard([&] { d->dbeReceitaExit(); });
        EXPECT_EQ(mensagens, c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
    EXPECT_EQ(linha.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Receita da fixture C"));
    // Letters or a number beyond the column are refused as they are typed; the row keeps no value.
    for (const char* texto : {"abc", "99999999999999999"}) {
        SCOPED_TRACE(texto);
        mensagens.clear();
        d->dbeValor->selectAll();
        QTest::keyClicks(d->dbeValor, QString::fromLatin1(texto));
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d->dbeValor, &saida);
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(linha.fieldByName(QStringLiteral("VALOR")).isNull());
    }
    // A refund above the value would make the total negative: refused as it is typed, the total
    // as it was.
    const QVariant totalAntes = linha.fieldByName(QStringLiteral("VALOR_TOTAL")).value();
    mensagens.clear();
    linha.fieldByName(QStringLiteral("VALOR")).setValue(1234.0);
    linha.fieldByName(QStringLiteral("RESSARCIMENTO")).setValue(1234.56);
    ui::guard([&] { d->CalculaTotal(); });
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O Ressarcimento/Compensação não pode ser maior que o Valor ICMS no Anexo III !")});
    EXPECT_EQ(linha.fieldByName(QStringLiteral("VALOR_TOTAL")).value(), totalAntes);
    linha.fieldByName(QStringLiteral("VALOR")).setValue(100.0);
    linha.fieldByName(QStringLiteral("RESSARCIMENTO")).setValue(30.0);
    d->CalculaTotal();
    EXPECT_EQ(linha.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat(), 70.0);
    d->B_Grava->click();
}

}  // namespace
