#include "returns/C_ExportacaoRetorno.h"

#include "assessment/U_GeracaoArquivos.h"
#include "assessment/janela_modal.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/textfile/fixed_record.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "returns/janela_arquivos_teste.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

using kardo::db::Query;
using kardo::test::enquantoModal;
using namespace kardo::arquivos;
namespace ui = kardo::ui;

namespace {

const kardo::RecordLayout Registro10 = {
    QStringLiteral("Teste"), QStringLiteral("10"), 12,
    {{QStringLiteral("Tipo"), 1, 2, kardo::FieldKind::Number}, {QStringLiteral("Nome"), 3, 10, kardo::FieldKind::Text}},
};
const kardo::RecordLayout Registro90 = {
    QStringLiteral("Teste"), QStringLiteral("90"), 6,
    {{QStringLiteral("Tipo"), 1, 2, kardo::FieldKind::Number}, {QStringLiteral("Linhas"), 3, 4, kardo::FieldKind::Number}},
};
const char* const Completo = "10Alfa      \r\n10Beta      \r\n900002\r\n";

// What the test return does in each of its runs, in order.
struct Execucao {
    bool recusa = false;        // refused before writing
    bool falhaNaSegunda = false;  // the second record holds a value its field cannot take
};

// A return of two records 10 and its count record 90 on the base.
class RetornoTeste : public TF_ExportacaoRetorno {
public:
    RetornoTeste(const ParametrosExportacao& p, QList<Execucao>& execucoes) : TF_ExportacaoRetorno(p), execucoes_(execucoes)
    {
        setObjectName(QStringLiteral("F_RetornoTeste"));
    }

protected:
    void VerificaAntesDeGerar() override
    {
        atual_ = execucoes_.isEmpty() ? Execucao{} : execucoes_.takeFirst();
        if (atual_.recusa) {
            ui::MessageDlg(QStringLiteral("Recusado."), ui::MsgType::Warning, ui::Ok);
            kardo::abortSilently();
        }
    }
    void EscreveArquivo(kardo::ReturnFile& arquivo) override
    {
        const QVariantMap linhas[] = {
            {{QStringLiteral("Tipo"), 10}, {QStringLiteral("Nome"), QStringLiteral("Alfa")}},
            {{QStringLiteral("Tipo"), atual_.falhaNaSegunda ? 100 : 10}, {QStringLiteral("Nome"), QStringLiteral("Beta")}},
        };
        for (const QVariantMap& l : linhas) arquivo.writeLine(Registro10.record, kardo::composeRecord(Registro10, kardo::valuesOf(l)));
        const QVariantMap total = {{QStringLiteral("Tipo"), 90}, {QStringLiteral("Linhas"), arquivo.count(Registro10.record)}};
        arquivo.writeLine(Registro90.record, kardo::composeRecord(Registro90, kardo::valuesOf(total)));
    }

private:
    QList<Execucao>& execucoes_;
    Execucao atual_;
};

class ExportacaoRetorno : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET usuario_geracao_gia = 'ANTES', usuario_geracao_sintegra = "
                            "'ANTES', arquivo_gia = 'antigo', arquivo_sintegra = 'antigo' WHERE id_apuracao_icms = 2"));
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (r.text == QStringLiteral("Processamento Concluído!")) nomesNaConclusao = QDir(pasta.path()).entryList(QDir::Files);
            if (r.text == QStringLiteral("Arquivo já existe. Deseja substituí-lo?")) return substitui;
            return unsigned(ui::Ok);
        });
        for (const char* c : {"TF_ExportacaoNovaGIA0210", "TF_ExportacaoSintegra"})
            anteriores[c] = RegistraJanelaExportacao(QLatin1String(c), [this](const ParametrosExportacao& p) {
                return std::make_unique<RetornoTeste>(p, execucoes);
            });
        // The closed 10/2026 of company 1.
        janela = std::make_unique<kardo::test::JanelaArquivosTeste>(2, 1);
        janela->caminho.setText(caminho());
    }
    void TearDown() override
    {
        janela.reset();
        for (const auto& [c, criador] : anteriores) RegistraJanelaExportacao(QLatin1String(c), criador);
        ui::setMessageResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        ClerkDemoDatabaseTest::TearDown();
    }

    QString caminho() const { return pasta.filePath(QStringLiteral("retorno.txt")); }
    QStringList nomes() const { return QDir(pasta.path()).entryList(QDir::Files); }
    std::string conteudo() const
    {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<sem arquivo>";
    }
    void arquivoAntigo() const
    {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo\r\n");
    }
    QString registro(const QString& tipo)
    {
        return scalar(QStringLiteral("SELECT usuario_geracao_%1 || ' ' || convert_from(arquivo_%1, 'WIN1252') FROM "
                                     "kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2")
                          .arg(tipo));
    }

    QTemporaryDir pasta;
    std::unique_ptr<kardo::test::JanelaArquivosTeste> janela;
    std::map<const char*, CriadorJanelaExportacao> anteriores;
    QList<Execucao> execucoes;
    QStringList mensagens, erros, nomesNaConclusao;
    unsigned substitui = ui::Yes;
};

// A file at the typed path is replaced only when the clerk says so.
TEST_F(ExportacaoRetorno, AnExistingFileIsReplacedOnlyWhenTheClerkSaysSo)
{
    const struct {
        const char* nome;
        bool antigo;
        unsigned resposta;
        std::string arquivo;
        bool perguntado, registrado;
    } casos[] = {
        {"no file there", false, ui::No, Completo, false, true},
        {"answered No", true, ui::No, "antigo\r\n", true, false},
        {"answered Yes", true, ui::Yes, Completo, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        if (c.antigo) arquivoAntigo();
        mensagens.clear();
        substitui = c.resposta;
        TGeracaoArquivos geracao(*janela);
        try {
            geracao.GeraGIA();
        } catch (const kardo::Abort&) {
        }
        EXPECT_EQ(conteudo(), c.arquivo);
        EXPECT_EQ(mensagens.contains(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")), c.perguntado);
        EXPECT_EQ(mensagens.contains(QStringLiteral("Processamento Concluído!")), c.registrado);
        EXPECT_EQ(registro(QStringLiteral("gia")).startsWith(QStringLiteral("ANTES")), !c.registrado);
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET usuario_geracao_gia = 'ANTES', arquivo_gia = 'antigo' "
                            "WHERE id_apuracao_icms = 2"));
    }
}

TEST_F(ExportacaoRetorno, ARunWithoutTheWindowStampsOnlyAFileThatHasItsName)
{
    const struct {
        const char* nome;
        Execucao execucao;
        bool antigo;  // a file of an earlier generation at the path
        std::string arquivo;
        bool falha;  // the error reaches the launcher
    } casos[] = {
        {"complete", {}, true, Completo, false},
        {"fails at a record", {false, true}, false, "<sem arquivo>", true},
        {"fails at a record over an earlier file", {false, true}, true, "antigo\r\n", true},
        {"refused before writing", {true, false}, true, "antigo\r\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        if (c.antigo) arquivoAntigo();
        mensagens.clear();
        nomesNaConclusao.clear();
        execucoes = {c.execucao};
        TGeracaoArquivos geracao(*janela);
        QString erro;
        try {
            geracao.GeraGIA();
        } catch (const kardo::Abort&) {
        } catch (const kardo::Error& e) {
            erro = e.message();
        }
        EXPECT_EQ(conteudo(), c.arquivo);
        for (const QString& n : QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_EQ(n, QStringLiteral("retorno.txt")) << "left beside the target";
        if (c.arquivo == Completo) {
            EXPECT_EQ(nomesNaConclusao, QStringList{"retorno.txt"}) << "concluded before the rename";
            EXPECT_EQ(registro(QStringLiteral("gia")), sessionUser() + QLatin1Char(' ') + QLatin1String(Completo));
        } else {
            EXPECT_FALSE(mensagens.contains(QStringLiteral("Processamento Concluído!")));
            EXPECT_EQ(registro(QStringLiteral("gia")), "ANTES antigo");
        }
        EXPECT_EQ(erro, c.falha ? QStringLiteral("Arquivo Teste, registro 10: campo Tipo, valor \"100\": não cabe em 2 posições.")
                                : QString());
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET usuario_geracao_gia = 'ANTES', arquivo_gia = 'antigo' "
                            "WHERE id_apuracao_icms = 2"));
    }
}

TEST_F(ExportacaoRetorno, AWindowShownModallyReportsItsLastRun)
{
    const struct {
        const char* nome;
        QList<Execucao> execucoes;
        bool registrado;
        qsizetype erros;  // shown by the window's click
    } casos[] = {
        {"failed, then complete", {{false, true}, {}}, true, 1},
        {"complete, then failed", {{}, {false, true}}, false, 1},
        {"complete, then refused", {{}, {true, false}}, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho());
        erros.clear();
        execucoes = c.execucoes;
        enquantoModal([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<TF_ExportacaoRetorno*>(w); r && r->isVisible()) {
                    r->B_Imprime->click();
                    r->B_Imprime->click();
                    r->B_Sair->click();
                }
        });
        TGeracaoArquivos(*janela).GeraSintegra();
        EXPECT_TRUE(execucoes.isEmpty()) << "not every click ran";
        EXPECT_EQ(erros.size(), c.erros);
        // The complete run's file stays: a later failed run does not touch the target.
        EXPECT_EQ(conteudo(), Completo);
        EXPECT_EQ(nomes(), QStringList{"retorno.txt"});
        EXPECT_EQ(registro(QStringLiteral("sintegra")),
                  c.registrado ? sessionUser() + QLatin1Char(' ') + QLatin1String(Completo) : QStringLiteral("ANTES antigo"));
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET usuario_geracao_sintegra = 'ANTES', arquivo_sintegra = "
                            "'antigo' WHERE id_apuracao_icms = 2"));
    }
}

}  // namespace
