#include "platform/ui/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace kardo::ui {

namespace {

SaveDialogResponder& responder()
{
    static SaveDialogResponder r;
    return r;
}

}  // namespace

SaveDialogResponder setSaveDialogResponder(SaveDialogResponder r) { return std::exchange(responder(), std::move(r)); }

QString SaveDialog(const SaveDialogRequest& request)
{
    if (responder()) return responder()(request);
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.askBeforeReplacing) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The question about an existing file is asked for the name with its extension.
    dialog.setDefaultSuffix(request.defaultExtension);
    dialog.setNameFilters(request.filters);
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().constFirst();
    if (!request.defaultExtension.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + request.defaultExtension;
    return path;
}

}  // namespace kardo::ui
