#include "returns/gia/U_ExportacaoNovaGIA0210.h"

#include "assessment/janela_modal.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

using kardo::arquivos::ParametrosExportacao;
using kardo::arquivos::ResultadoGeracao;
using kardo::test::enquantoModal;
namespace ui = kardo::ui;

namespace {

const QString Esperado = QStringLiteral(KARDO_TESTS_DIR "/returns/gia/esperados/gia_0210_empresa1_2026_10.txt");

QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

QStringList itens(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

class ExportacaoNovaGIA : public kardo::test::ClerkDemoDatabaseTest {
protected:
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

    ParametrosExportacao parametros(int empresa, int apuracao) const
    {
        ParametrosExportacao p;
        p.codigoEmpresa = empresa;
        p.idApuracao = apuracao;
        p.dataInicial = QDate(2026, 10, 1);
        p.dataFinal = QDate(2026, 10, 31);
        p.caminhoArquivo = caminho();
        return p;
    }
    QString caminho() const { return pasta.filePath(QStringLiteral("gia.txt")); }

    QTemporaryDir pasta;
    QStringList mensagens, erros;
};

// Outside MS and MT the launch generates without showing the window: the São Paulo file,
// the reviewed one but for the server's time of day in record 01.
TEST_F(ExportacaoNovaGIA, ASaoPauloCompanyGetsItsFileWithoutTheWindow)
{
    TF_ExportacaoNovaGIA0210 janela(parametros(1, 2));
    janela.GeraSemMostrar();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.resultadoGeracao(), ResultadoGeracao::Gerado);
    EXPECT_EQ(mensagens, QStringList{"Processamento Concluído!"});
    QByteArray gerado = leArquivo(caminho());
    QByteArray esperado = leArquivo(Esperado);
    ASSERT_GT(gerado.size(), 30);
    EXPECT_TRUE(QByteArray("0123456789").contains(gerado.at(12)));
    gerado.replace(12, 6, "000000");
    esperado.replace(12, 6, "000000");
    EXPECT_EQ(gerado, esperado);
}

// A company the session may not use is reported as not run: no file, no error, nothing stamped.
TEST_F(ExportacaoNovaGIA, ACompanyTheSessionMayNotUseIsNotRun)
{
    exec(QStringLiteral("INSERT INTO kardo.permissao_empresa_usuario (usuario, codigo_empresa) VALUES ('%1', 3)")
             .arg(sessionUser()));
    TF_ExportacaoNovaGIA0210 janela(parametros(1, 2));
    EXPECT_THROW(janela.GeraSemMostrar(), kardo::Abort);
    EXPECT_EQ(janela.resultadoGeracao(), ResultadoGeracao::NaoGerado);
    EXPECT_EQ(mensagens, QStringList{"A empresa 1 não está entre as empresas permitidas ao usuário. O arquivo GIA não "
                                     "foi gerado."});
    EXPECT_FALSE(QFile::exists(caminho()));
}

// The MS company answers the substitution: "1 - Normal" and "3 - Retificadora", the group of
// the substituted return only for the latter, and an initial month after the final one refused.
TEST_F(ExportacaoNovaGIA, AnMsCompanyAnswersTheSubstitutionInTheWindow)
{
    TF_ExportacaoNovaGIA0210 janela(parametros(3, 41));
    enquantoModal([&] {
        EXPECT_EQ(itens(janela.ComboBox_tipo), (QStringList{"1 - Normal", "3 - Retificadora"}));
        EXPECT_TRUE(janela.Panel7->isVisible());
        EXPECT_FALSE(janela.Panel1->isVisible());
        EXPECT_FALSE(janela.Panel6->isVisible());
        EXPECT_FALSE(janela.Panel4->isVisible());
        const int normal = janela.height();
        janela.ComboBox_tipo->setCurrentIndex(1);
        EXPECT_TRUE(janela.Panel4->isVisible());
        EXPECT_EQ(janela.height(), normal + janela.Panel4->sizeHint().height());
        janela.ComboBox_tipo->setCurrentIndex(0);
        EXPECT_FALSE(janela.Panel4->isVisible());
        EXPECT_EQ(janela.height(), normal);

        janela.ComboBox_tipo->setCurrentIndex(1);
        janela.cxSEMesISubstituida->setValue(5);
        janela.cxSEMesFSubstituida->setValue(3);
        janela.B_Imprime->click();
        janela.B_Sair->click();
    });
    janela.Mostra();
    EXPECT_EQ(mensagens, QStringList{"Mês inicial Substituida deve ser maior que o final!"});
    EXPECT_EQ(janela.resultadoGeracao(), ResultadoGeracao::NaoGerado);
    EXPECT_FALSE(QFile::exists(caminho()));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// The MS company's file from the window's answers as it opens: a normal monthly declaration.
TEST_F(ExportacaoNovaGIA, AnMsCompanyGetsItsFileFromTheWindow)
{
    TF_ExportacaoNovaGIA0210 janela(parametros(3, 41));
    enquantoModal([&] {
        janela.B_Imprime->click();
        janela.B_Sair->click();
    });
    janela.Mostra();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(janela.resultadoGeracao(), ResultadoGeracao::Gerado);
    EXPECT_EQ(leArquivo(caminho()),
              leArquivo(QStringLiteral(KARDO_TESTS_DIR "/returns/gia/esperados/gia_ms_empresa3_2026_10.txt")));
}

// The São Paulo and Mato Grosso do Sul runs put "Erro na geração do arquivo!!!" before the error
// that stopped them; the Mato Grosso run passes its error on as the writer gave it.
TEST_F(ExportacaoNovaGIA, TheMatoGrossoErrorPassesOnUnchanged)
{
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET uf = 'MT', cnae = ' ' WHERE codigo_empresa = 4"));
    exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET saldo_devedor = -1 WHERE id_apuracao_icms = 41"));
    const struct {
        int empresa, apuracao;
        bool prefixo;
    } casos[] = {{4, 0, false}, {3, 41, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        TF_ExportacaoNovaGIA janela(parametros(c.empresa, c.apuracao));
        QString erro;
        try {
            janela.GeraSemMostrar();
        } catch (const kardo::Error& e) {
            erro = e.message();
        }
        EXPECT_EQ(janela.resultadoGeracao(), ResultadoGeracao::Falhou);
        EXPECT_FALSE(QFile::exists(caminho()));
        EXPECT_EQ(erro.startsWith(QStringLiteral("Erro na geração do arquivo!!!\r\r")), c.prefixo) << erro.toStdString();
        if (!c.prefixo) {
            EXPECT_EQ(erro, QStringLiteral("A empresa 4 não tem CNAE cadastrado. O arquivo GIA de MT não foi gerado."));
        }
    }
}

// MT keeps "1 - Normal" and "2 - Substitutiva" with its other information; a São Paulo
// company shown the window sees neither group.
TEST_F(ExportacaoNovaGIA, TheGroupsFollowTheCompanysState)
{
    exec(QStringLiteral("UPDATE kardo_fis.empresa SET uf = 'MT' WHERE codigo_empresa = 4"));
    const struct {
        int empresa;
        QStringList tipos;
        bool identificacao, outras, motivo;
    } casos[] = {
        {4, {"1 - Normal", "2 - Substitutiva"}, true, true, true},
        {1, {"1 - Normal", "2 - Substitutiva"}, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        TF_ExportacaoNovaGIA janela(parametros(c.empresa, 0));
        enquantoModal([&] {
            EXPECT_EQ(itens(janela.ComboBox_tipo), c.tipos);
            EXPECT_EQ(janela.Panel7->isVisible(), c.identificacao);
            EXPECT_EQ(janela.Panel1->isVisible(), c.outras);
            EXPECT_EQ(janela.Panel6->isVisibleTo(janela.Panel7), c.motivo);
            EXPECT_FALSE(janela.Panel4->isVisible());
            janela.B_Sair->click();
        });
        janela.Mostra();
    }
}

// Years of two or three digits take the current century; months outside 1 to 12 are refused.
TEST_F(ExportacaoNovaGIA, YearsAreCompletedAndMonthsChecked)
{
    TF_ExportacaoNovaGIA janela(parametros(1, 0));
    const int seculo = QDate::currentDate().year() / 100 * 100;
    const struct {
        int digitado, ano;
    } anos[] = {{24, seculo + 24}, {124, seculo / 1000 * 1000 + 124}, {2019, 2019}, {7, 7}};
    for (const auto& a : anos) {
        janela.edtAnoSubstituida->setValue(a.digitado);
        janela.CompletaAno(janela.edtAnoSubstituida);
        EXPECT_EQ(janela.edtAnoSubstituida->value(), a.ano) << a.digitado;
    }
    janela.cxSEMesMudanca->setValue(7);
    janela.cxSEMesFSubstituidaPropertiesValidate(janela.cxSEMesMudanca);
    janela.cxSEMesMudanca->setValue(13);
    janela.cxSEMesFSubstituidaPropertiesValidate(janela.cxSEMesMudanca);
    EXPECT_EQ(mensagens, QStringList{"Mês inválido!"});
    EXPECT_EQ(janela.cxSEMesMudanca->value(), 7);
}

}  // namespace
