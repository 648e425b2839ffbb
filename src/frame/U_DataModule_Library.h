#pragma once

#include "platform/db/database.h"
#include "platform/i18n/lang_dispatcher.h"
#include "platform/ui/grid_pack.h"

#include <QObject>

namespace kardo {

// The module's shared data module: its one connection, the translation dispatcher and the
// grid layer's localiser.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner);
    ~TDataModule_Library() override;

    db::Database Database1{QStringLiteral("Data_Base")};
    i18n::LangDispatcher siLangDispatcher_Main;
    ui::GridLocalizer cxLocalizer;

    void SetEmpresa(double empresa);

    // Parameters used only if the module ever connects by itself.
    static QStringList parametrosPadrao();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& database);
};

extern TDataModule_Library* DataModule_Library;

}  // namespace kardo
