#pragma once

#include <QString>
#include <QWidget>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kardo {

// The error window: shows the server's wording of an error and keeps the raw text for support.
// Its Translate is the module's exception handler.
class TF_Erro : public QWidget {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Icone;  // the error icon of the message boxes
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    QString sMensagemTecnica;  // the raw message of the last translated error

    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click();
    void Fechar1Click();
    void Copiarinformaestcnicas1Click();

    // What "Copiar informações técnicas" puts on the clipboard.
    QString InformacoesTecnicas() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Borderless, the window draws its own frame, so it stands out from what lies under it.
    void paintEvent(QPaintEvent* event) override;

private:
    QString MensagemServidor(const QString& mensagem);
};

extern TF_Erro* F_Erro;

// The text of an error, in the system's own words when it is one of ours.
QString MensagemDoErro(const std::exception& e);

// A file run that failed: one error box, "Erro ao tentar gerar o arquivo!" with its reason, then
// the silent stop.
[[noreturn]] void FalhaGeracaoArquivo(const std::exception& e);

}  // namespace kardo
