#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What the file launch of the assessment window relies on of every export window: the
// parameters it is created with, how it is started and how it reports back. The windows of the
// EFD layouts and of the returns register their class name here; the launcher creates them by
// that name only.
namespace kardo::arquivos {

// The outcome of one export: "generated" means the window wrote its whole file at the path
// it was given in this run; "not run" that it was closed without generating (or refused before
// writing); "failed" that it stopped on an error it reported itself.
enum class ResultadoGeracao { NaoGerado, Gerado, Falhou };

// The parameters the launcher hands a window; each window is given only those its kind takes
// (the unset ones stay empty).
struct ParametrosExportacao {
    QWidget* owner = nullptr;
    int codigoEmpresa = 0;
    std::optional<int> idApuracao;
    std::optional<int> geraBloco1010;  // EFD from layout 007 on
    QDate dataInicial;
    QDate dataFinal;
    QString caminhoArquivo;  // trimmed
    std::optional<QVariant> contaContabil;  // EFD from layout 008 on; a null variant when none
    QString ufEmpresa;  // Sintegra
};

// One export window, created for one generation and freed right after it returns. Errors the
// window does not handle itself propagate from Mostra/GeraSemMostrar; the launcher then records
// nothing.
class JanelaExportacao {
public:
    virtual ~JanelaExportacao();
    virtual QWidget* janela() = 0;
    // The outcome of the window's last generation; NaoGerado while none ended.
    virtual ResultadoGeracao resultadoGeracao() const = 0;
    // Shows the window modally; the user generates from its own button.
    virtual void Mostra();
    // Generates without showing the window (the GIA outside MS and MT, the DMA).
    virtual void GeraSemMostrar();
    // The accounting account the window holds (layouts 008 and 009); null when none.
    virtual QVariant getContaContabil() const { return {}; }
};

using CriadorJanelaExportacao = std::function<std::unique_ptr<JanelaExportacao>(const ParametrosExportacao&)>;

// Registers the creator of a window class ("TF_ExportacaoEFD312", "TF_ExportacaoNovaGIA", ...);
// an empty creator removes it. Returns the creator it replaces.
CriadorJanelaExportacao RegistraJanelaExportacao(const QString& classe, CriadorJanelaExportacao criador);
bool JanelaExportacaoRegistrada(const QString& classe);
// The window of the class, or null when no window of that class is built.
std::unique_ptr<JanelaExportacao> CriaJanelaExportacao(const QString& classe, const ParametrosExportacao& parametros);

}  // namespace kardo::arquivos
