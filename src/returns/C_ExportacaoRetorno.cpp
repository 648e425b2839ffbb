#include "returns/C_ExportacaoRetorno.h"

#include "frame/U_KARDO.h"
#include "platform/core/errors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

using kardo::arquivos::ResultadoGeracao;
namespace ui = kardo::ui;

TF_ExportacaoRetorno::TF_ExportacaoRetorno(const kardo::arquivos::ParametrosExportacao& parametros)
    : TF_Print_Form5(parametros.owner), parametros_(parametros)
{
}

TF_ExportacaoRetorno::~TF_ExportacaoRetorno() = default;

void TF_ExportacaoRetorno::GeraSemMostrar() { ExecutaEventoVisualizaFilho(B_Visualiza); }

void TF_ExportacaoRetorno::B_VisualizaClick()
{
    TF_Print_Form5::B_VisualizaClick();
    GeraArquivo();
}

void TF_ExportacaoRetorno::B_ImprimeClick()
{
    TF_Print_Form5::B_ImprimeClick();
    GeraArquivo();
}

void TF_ExportacaoRetorno::GeraArquivo()
{
    resultado_ = ResultadoGeracao::NaoGerado;
    VerificaAntesDeGerar();
    if (!kardo::ConfirmaSubstituicao(parametros_.caminhoArquivo)) kardo::abortSilently();
    QString aviso;
    try {
        kardo::ReturnFile arquivo(parametros_.caminhoArquivo, UltimaLinha());
        EscreveArquivo(arquivo);
        ConcluiArquivo(arquivo);
        aviso = arquivo.notice();
        resultado_ = AposGravar();
    } catch (...) {
        resultado_ = ResultadoGeracao::Falhou;
        throw;
    }
    if (!aviso.isEmpty()) ui::MessageDlg(aviso, ui::MsgType::Warning, ui::Ok);
    InformaConclusao();
}

void TF_ExportacaoRetorno::InformaConclusao()
{
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::MsgType::Information, ui::Ok);
}
