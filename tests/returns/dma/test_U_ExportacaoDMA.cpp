// The DMA window as the file launch uses it: the values it keeps, the file it writes without
// showing itself, and the stamps only a generated file gets.

#include "returns/dma/U_ExportacaoDMA.h"

#include "assessment/U_GeracaoArquivos.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "returns/janela_arquivos_teste.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QTemporaryDir>

using kardo::arquivos::ParametrosExportacao;
namespace ui = kardo::ui;

namespace {

class ExportacaoDMA : public kardo::test::ClerkDemoDatabaseTest {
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
    }
    void TearDown() override
    {
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        ClerkDemoDatabaseTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("ADMA.txt")); }
    QStringList nomes() const { return QDir(pasta.path()).entryList(QDir::Files); }

    QTemporaryDir pasta;
    QStringList mensagens;
    QStringList erros;
};

TEST_F(ExportacaoDMA, KeepsTheMonthOfThePeriodStartAndWritesWithoutShowing)
{
    ParametrosExportacao p;
    p.codigoEmpresa = 5;
    p.idApuracao = 45;
    p.dataInicial = QDate(2026, 10, 1);
    p.dataFinal = QDate(2026, 11, 30);
    p.caminhoArquivo = caminho();
    TF_ExportacaoDMA janela(p);
    EXPECT_EQ(F_ExportacaoDMA, &janela);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("DMA"));
    EXPECT_EQ((std::vector<int>{janela.v_CodigoEmpresa, janela.v_idApuracaoIcms, janela.v_Ano, janela.v_Mes}),
              (std::vector<int>{5, 45, 2026, 10}));
    EXPECT_EQ(janela.v_caminhoArquivo, caminho());
    janela.GerarArquivo();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Processamento Concluído!")});
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("ADMA.txt")});
}

TEST_F(ExportacaoDMA, TheLaunchStampsOnlyAGeneratedFile)
{
    const auto anterior = kardo::arquivos::RegistraJanelaExportacao(QStringLiteral("TF_ExportacaoDMA"), {});
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoDMA>(QStringLiteral("TF_ExportacaoDMA"));
    kardo::test::JanelaArquivosTeste assessment(45, 5);  // the closed 10/2026 of company 5
    assessment.caminho.setText(caminho());
    const QString carimbo =
        QStringLiteral("SELECT coalesce(usuario_geracao_dma, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 45");
    // A refusal reaches the launch: no file and no stamp.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET codigo_inspetoria = null WHERE codigo_empresa = 5"));
    QString erro;
    try {
        TGeracaoArquivos(assessment).GeraDMA();
    } catch (const kardo::Error& e) {
        erro = e.message();
    }
    EXPECT_EQ(erro, QStringLiteral("A empresa 5 não tem a inspetoria fazendária informada no seu cadastro. A DMA não foi gerada."));
    EXPECT_EQ(scalar(carimbo), QStringLiteral("-"));
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Processamento Concluído!")));
    // Generated: the file and the clerk's stamp.
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET codigo_inspetoria = '51' WHERE codigo_empresa = 5"));
    mensagens.clear();
    erros.clear();
    TGeracaoArquivos(assessment).GeraDMA();
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Processamento Concluído!"))) << mensagens.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(carimbo), sessionUser());
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("ADMA.txt")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    kardo::arquivos::RegistraJanelaExportacao(QStringLiteral("TF_ExportacaoDMA"), anterior);
}

}  // namespace
