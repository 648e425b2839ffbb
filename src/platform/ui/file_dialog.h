#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kardo::ui {

struct SaveDialogRequest {
    QString title;
    QStringList filters;  // "Name (patterns)"
    QString defaultExtension;  // added when the typed name has none
    QString directory = {};  // where the dialog starts; empty: the platform's choice
    QString fileName = {};  // the name proposed in it
    bool askBeforeReplacing = true;  // false: the caller asks about an existing file itself
};

// The save dialog: the chosen path, or empty when cancelled. Choosing an existing file asks
// first, unless the caller asks itself. Tests answer through a responder.
QString SaveDialog(const SaveDialogRequest& request);

using SaveDialogResponder = std::function<QString(const SaveDialogRequest&)>;
SaveDialogResponder setSaveDialogResponder(SaveDialogResponder responder);

}  // namespace kardo::ui
