#pragma once

#include "assessment/U_FabricaExportacao.h"
#include "frame/C_Print_Form5.h"

#include "platform/textfile/return_file.h"

#include <memory>

// The base of the state returns' windows: the print form with its click guard, and the launch
// contract. A run checks what it needs first (a refusal there is "not run" and writes nothing),
// then writes the return into a ReturnFile; "generated" and "Processamento Concluído!" come only
// once the file has its name, and a failure at any record leaves neither the file nor its
// temporary file ("failed", the error shown by the handler that started the run). The notice
// of a lock taken over shows as a warning before the message of a generated file.
class TF_ExportacaoRetorno : public TF_Print_Form5, public kardo::arquivos::JanelaExportacao {
    Q_OBJECT
public:
    explicit TF_ExportacaoRetorno(const kardo::arquivos::ParametrosExportacao& parametros);
    ~TF_ExportacaoRetorno() override;

    QWidget* janela() override { return this; }
    // The outcome of the last run, so a window shown modally reports its last one.
    kardo::arquivos::ResultadoGeracao resultadoGeracao() const override { return resultado_; }
    // The run under the click guard without showing the window; its error reaches the caller.
    void GeraSemMostrar() override;

    // Both buttons run the return, the base's click first.
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;

    const kardo::arquivos::ParametrosExportacao& parametros() const { return parametros_; }

protected:
    // The checks before the file; a refusal raises (silently after its own message).
    virtual void VerificaAntesDeGerar() {}
    // The lines of the return, into the file under its temporary name.
    virtual void EscreveArquivo(kardo::ReturnFile& arquivo) = 0;
    // Gives the complete file its name; a return that stores the file itself does it here, with
    // the rename, so that a failure of either leaves neither.
    virtual void ConcluiArquivo(kardo::ReturnFile& arquivo) { arquivo.commit(); }
    // The message of a generated file.
    virtual void InformaConclusao();
    // Once the file has its name: what else the run writes, and the outcome it reports (a file
    // that is not the period's whole return is written but reported as not run).
    virtual kardo::arquivos::ResultadoGeracao AposGravar() { return kardo::arquivos::ResultadoGeracao::Gerado; }
    // Whether the last line ends with CR LF.
    virtual kardo::ReturnFile::LastLine UltimaLinha() const { return kardo::ReturnFile::LastLine::Ended; }

private:
    void GeraArquivo();

    kardo::arquivos::ParametrosExportacao parametros_;
    kardo::arquivos::ResultadoGeracao resultado_ = kardo::arquivos::ResultadoGeracao::NaoGerado;
};

namespace kardo::retornos {

// Registers the window class with the file launch; the module calls it at load for each return.
template <class Janela>
void RegistraJanelaRetorno(const QString& classe)
{
    arquivos::RegistraJanelaExportacao(classe, [](const arquivos::ParametrosExportacao& p) {
        return std::unique_ptr<arquivos::JanelaExportacao>(new Janela(p));
    });
}

}  // namespace kardo::retornos
