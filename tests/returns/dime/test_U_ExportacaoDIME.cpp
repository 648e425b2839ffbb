// The DIME window as the clerk uses it: its answers and quadros, the checks before the file, the
// progress bar, the outcome it reports to the launch.

#include "returns/dime/U_ExportacaoDIME.h"

#include "assessment/U_GeracaoArquivos.h"
#include "assessment/janela_modal.h"
#include "platform/core/errors.h"
#include "platform/db/memory_table.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid_data_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "returns/janela_arquivos_teste.h"
#include "support/db_fixture.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

using kardo::arquivos::ParametrosExportacao;
using kardo::arquivos::ResultadoGeracao;
using kardo::db::MemoryTable;
using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

class ExportacaoDIME : public kardo::test::ClerkDemoDatabaseTest {
public:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return unsigned(ui::Ok);
        });
        ParametrosExportacao p;
        p.codigoEmpresa = 4;
        p.idApuracao = 43;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = caminho();
        janela = std::make_unique<TF_ExportacaoDIME>(p);
    }
    void TearDown() override
    {
        janela.reset();
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        ClerkDemoDatabaseTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("DIME.txt")); }
    QStringList nomes() const { return QDir(pasta.path()).entryList(QDir::Files); }
    std::string conteudo() const
    {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<sem arquivo>";
    }

    // Types a row into a quadro's grid as the user does: its insert button, then the cells.
    void digita(ui::DataGrid* grade, const QStringList& celulas)
    {
        auto* inserir = janela->findChild<ui::SpeedButton*>(grade->objectName() + QStringLiteral("Inserir"));
        ASSERT_NE(inserir, nullptr);
        inserir->click();
        QAbstractItemModel* m = grade->dataModel();
        const int linha = grade->dataSource()->dataSet()->recordCount();
        for (int c = 0; c < celulas.size(); ++c)
            if (!celulas[c].isNull()) m->setData(m->index(linha, c), celulas[c], Qt::EditRole);
    }

    QTemporaryDir pasta;
    std::unique_ptr<TF_ExportacaoDIME> janela;
    QStringList mensagens, erros;
};

TEST_F(ExportacaoDIME, OpensWithTheDeclarationsDefaultAnswersAndEmptyQuadros)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Declaração de Informações do ICMS e Movimento Econômico"));
    EXPECT_EQ(janela->v_Mes, 10);
    EXPECT_EQ(janela->v_Ano, 2026);
    EXPECT_FALSE(janela->CheckBox2->isChecked());
    EXPECT_FALSE(janela->PageControl1->isTabVisible(1));
    EXPECT_TRUE(janela->Q_Tipo33->active() && janela->Q_Tipo33->isEmpty());
    EXPECT_EQ(janela->Query1->recordCount(), 3);  // the items of quadro 80
    const kardo::dime::RespostasDIME r = janela->respostas();
    EXPECT_EQ(QString::number(r.tipoDeclaracao) + QString::number(r.regimeApuracao) + QString::number(r.porteEmpresa) +
                  QString::number(r.apuracaoConsolidada) + QString::number(r.movimento) +
                  QString::number(r.creditosIncentivosFiscais) + QString::number(r.creditosPresumidos) +
                  QString::number(r.substitutoTributario) + QString::number(r.escritaContabil) +
                  QString::number(r.transferenciaCreditos) + QString::number(r.quantidadeTrabalhadores),
              QStringLiteral("12313321111"));
    // The workers' field of the file has five digits.
    EXPECT_EQ(janela->QuantidadeTrabalhadores->maximum(), 99999);
}

TEST_F(ExportacaoDIME, TheProgressBarStepsOncePerRecordTypeAndEndsAtItsMaximum)
{
    QList<int> posicoes;
    QObject::connect(janela->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { posicoes << v; });
    janela->GeraSemMostrar();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado);
    const int tipos = int(kardo::dime::TiposRegistro(janela->respostas(), false).size());
    EXPECT_EQ(janela->ProgressBar1->maximum(), tipos);
    EXPECT_EQ(janela->ProgressBar1->value(), tipos);
    QList<int> passos;
    for (int i = 1; i <= tipos; ++i) passos << i;
    EXPECT_EQ(posicoes.mid(posicoes.indexOf(1)), passos);
}

TEST_F(ExportacaoDIME, RefusesBeforeTheFileWhatCannotBeDeclared)
{
    const struct {
        const char* nome;
        std::function<void(ExportacaoDIME&)> prepara;
        QString mensagem;
    } casos[] = {
        {"a blank due date",
         [](ExportacaoDIME& t) { t.digita(t.janela->DBGrid1, {"1", "1012", "  /  /    ", "10,00", "", ""}); },
         QStringLiteral("Por favor verifique a data de vencimento informada nos registros do quadro 12!")},
        {"a payment without its origin",
         [](ExportacaoDIME& t) { t.digita(t.janela->DBGrid1, {QString(), "1012", "20/11/2026", "10,00", "", ""}); },
         QStringLiteral("Quadro 12: informe a origem do pagamento.")},
        {"the annual complement without rows",
         [](ExportacaoDIME& t) {
             t.janela->CheckBox2->setChecked(true);
             t.janela->CheckBox2Click();
         },
         QStringLiteral("Por favor Preencher a Declaração Complementar Anual")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        mensagens.clear();
        c.prepara(*this);
        try {
            janela->GeraSemMostrar();
        } catch (const kardo::Abort&) {
        }
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::NaoGerado);
        EXPECT_TRUE(nomes().isEmpty()) << nomes().join(QLatin1Char(' ')).toStdString();
        janela->Q_Tipo33->reopen();
    }
}

TEST_F(ExportacaoDIME, TypedValuesThatCannotFitAreRefusedInTheGrid)
{
    digita(janela->DBGrid1, {"12", "1012", "20/11/2026", "-1,00", "", ""});
    EXPECT_EQ(erros, (QStringList{QStringLiteral("Quadro 12, Origem: o valor 12 não cabe em 1 dígitos."),
                                  QStringLiteral("Quadro 12, Valor: o valor não pode ser negativo.")}));
    EXPECT_TRUE(janela->Q_Tipo33->fieldByName(QStringLiteral("ORIGEM")).isNull());
    EXPECT_TRUE(janela->Q_Tipo33->fieldByName(QStringLiteral("VALOR")).isNull());
}

TEST_F(ExportacaoDIME, AFailureShowsErroNoProcessoAndLeavesNoFile)
{
    // A credit the file cannot take: a negative sum of a CFOP of the month.
    exec(QStringLiteral("UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = -99999 WHERE sequencial_nota_saida = 34"));
    janela->GeraSemMostrar();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Erro no  Processo !\n\nArquivo DIME, registro 23:"))) << mensagens[0].toStdString();
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Falhou);
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(ExportacaoDIME, TheAnnualComplementWritesEveryRowOfItsQuadros)
{
    janela->CheckBox2->setChecked(true);
    janela->CheckBox2Click();
    EXPECT_TRUE(janela->PageControl1->isTabVisible(1));
    // Quadro 84 only; the row offered on quadro 80 and left blank is no row.
    janela->PageControl3->setCurrentIndex(4);
    digita(janela->DBGridAnual[4], {"411", QString(), "0"});
    digita(janela->DBGridAnual[4], {"499", QString(), "1234,5"});
    EXPECT_EQ(janela->Q_TipoAnual[4]->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("(=) Total"));
    janela->GeraSemMostrar();
    EXPECT_EQ(janela->resultadoGeracao(), ResultadoGeracao::Gerado) << mensagens.join(QLatin1Char('|')).toStdString();
    const std::string arquivo = conteudo();
    EXPECT_NE(arquivo.find("\r\n8484411" "00000000000000000\r\n8484499" "00000000000123450\r\n98  "), std::string::npos);
    EXPECT_EQ(arquivo.find("\r\n8080"), std::string::npos);

    // Unchecking loses the rows typed.
    janela->CheckBox2->setChecked(false);
    janela->CheckBox2Click();
    EXPECT_TRUE(janela->Q_TipoAnual[4]->isEmpty());
    EXPECT_FALSE(janela->PageControl1->isTabVisible(1));
}

TEST_F(ExportacaoDIME, TheLaunchStampsOnlyAGeneratedFile)
{
    const auto anterior = kardo::arquivos::RegistraJanelaExportacao(QStringLiteral("TF_ExportacaoDIME"), {});
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoDIME>(QStringLiteral("TF_ExportacaoDIME"));
    kardo::test::JanelaArquivosTeste assessment(43, 4);  // the closed 10/2026 of company 4
    assessment.caminho.setText(caminho());
    const auto gera = [&] {
        kardo::test::enquantoModal([] {
            ASSERT_NE(F_ExportacaoDIME, nullptr);
            F_ExportacaoDIME->B_Visualiza->click();
            F_ExportacaoDIME->close();
        });
        TGeracaoArquivos(assessment).GeraDIME();
    };
    const QString carimbo = QStringLiteral("SELECT coalesce(usuario_geracao_dime, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 43");
    // A failure: "Erro no  Processo !", no file and no stamp.
    exec(QStringLiteral("UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = -99999 WHERE sequencial_nota_saida = 34"));
    gera();
    EXPECT_EQ(scalar(carimbo), QStringLiteral("-"));
    EXPECT_TRUE(nomes().isEmpty());
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Erro no  Processo !")));
    // Generated: the stamp of the clerk.
    exec(QStringLiteral("UPDATE kardo_ven.item_saida_produto SET valor_outras_icms = 1679.00 WHERE sequencial_nota_saida = 34"));
    mensagens.clear();
    gera();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(scalar(carimbo), sessionUser());
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("DIME.txt")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    kardo::arquivos::RegistraJanelaExportacao(QStringLiteral("TF_ExportacaoDIME"), anterior);
}

}  // namespace
