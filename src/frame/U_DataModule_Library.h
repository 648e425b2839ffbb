#pragma once

#include "platform/db/database.h"
#include "platform/i18n/lang_dispatcher.h"
#include "platform/ui/grid_pack.h"

#include <QObject>
#include <QVariant>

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

    // The module's settings of the session: how long a statement waits for another session's
    // lock (setting "Conexao/TempoEsperaBloqueio", seconds, default 10).
    void ConfiguraSessao(db::Database& database);
    // Remembers the session's role, company and screen, which a lost connection takes with it;
    // after a reconnect RestauraSessao sets them again with the NLS formats and ConfiguraSessao.
    void LembraSessao();
    void RestauraSessao(db::Database& database);

    // Parameters used only if the module ever connects by itself.
    static QStringList parametrosPadrao();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& database);
    // SET ROLE kardo_user, by the login's membership; a login outside the role is refused.
    static void HabilitaPapel(db::Database& database);

    struct EstadoSessao {
        QString papel;  // empty: the login's own
        QVariant empresa;
        QString tela;
    } sessao_;
};

extern TDataModule_Library* DataModule_Library;

}  // namespace kardo
