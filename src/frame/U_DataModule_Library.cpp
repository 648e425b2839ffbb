#include "frame/U_DataModule_Library.h"

#include "frame/U_ConfiguracaoModulo.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace kardo {

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setParams(parametrosPadrao());
    Database1.afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    Database1.afterReconnect = [this](db::Database& d) { RestauraSessao(d); };
    siLangDispatcher_Main.setTranslationFile(2, QStringLiteral(":/i18n/kardo_frame_es.qm"));
    siLangDispatcher_Main.setTranslationFile(3, QStringLiteral(":/i18n/kardo_frame_en.qm"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (ui::activeGridLocalizer() == &cxLocalizer) ui::setActiveGridLocalizer(nullptr);
    // The host's handle is the host's to close.
    if (!Database1.ownsHandle()) Database1.detachHandle();
}

QStringList TDataModule_Library::parametrosPadrao()
{
    return {QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("DEFAULT COMPANY=1")};
}

void TDataModule_Library::DataModuleCreate()
{
    const QString arquivo =
        QDir(ui::ModuleApplication::instance().exeDirectory()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(arquivo)) return;
    if (!cxLocalizer.loadFromFile(arquivo)) return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
    ui::setActiveGridLocalizer(&cxLocalizer);
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(Database1);
    q.setSql(QStringLiteral("SELECT pkg_kardo.set_empresa(:empresa)"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSql();
    sessao_.empresa = empresa;
}

void TDataModule_Library::ConfiguraSessao(db::Database& database)
{
    bool numero = false;
    const double segundos =
        ValorConfiguracaoModulo(QStringLiteral("Conexao/TempoEsperaBloqueio"), QStringLiteral("10")).toDouble(&numero);
    db::Query q(database);
    q.setSql(QStringLiteral("SELECT set_config('lock_timeout', :espera, false)"));
    q.paramByName(QStringLiteral("espera"))
        .setAsString(QString::number(std::llround((numero && segundos > 0 ? segundos : 10) * 1000)));
    q.execSql();
}

void TDataModule_Library::LembraSessao()
{
    db::Query q(Database1);
    q.setSql(QStringLiteral("SELECT CASE WHEN current_user <> session_user THEN current_user END AS papel, "
                            "pkg_kardo.get_empresa() AS empresa, pkg_kardo.get_tela() AS tela"));
    q.open();
    sessao_ = {q.field(0).asString(), q.field(1).value(), q.field(2).asString()};
}

void TDataModule_Library::RestauraSessao(db::Database& database)
{
    db::Query q(database);
    if (!sessao_.papel.isEmpty()) {
        q.setSql(QStringLiteral("SELECT set_config('role', :papel, false)"));
        q.paramByName(QStringLiteral("papel")).setAsString(sessao_.papel);
        q.execSql();
    }
    // The formats of a connection of the module's own (the host's come back with its handle).
    if (database.ownsHandle()) {
        q.setSql(QStringLiteral("SELECT kardo.set_nls_parameters()"));
        q.execSql();
    }
    if (!sessao_.empresa.isNull()) {
        q.setSql(QStringLiteral("SELECT pkg_kardo.set_empresa(:empresa)"));
        q.paramByName(QStringLiteral("empresa")).setValue(sessao_.empresa);
        q.execSql();
    }
    if (!sessao_.tela.isEmpty()) {
        q.setSql(QStringLiteral("SELECT pkg_kardo.set_tela(:tela)"));
        q.paramByName(QStringLiteral("tela")).setAsString(sessao_.tela);
        q.execSql();
    }
    ConfiguraSessao(database);
}

void TDataModule_Library::Database1AfterConnect(db::Database& database)
{
    HabilitaPapel(database);
    db::Query q(database);
    q.setSql(QStringLiteral("SELECT kardo.set_nls_parameters()"));
    q.execSql();
    q.setSql(QStringLiteral("SELECT pkg_kardo.set_empresa(:empresa)"));
    bool numero = false;
    double empresa = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&numero);
    q.paramByName(QStringLiteral("empresa")).setAsFloat(numero ? empresa : 1);
    q.execSql();
    ConfiguraSessao(database);
}

void TDataModule_Library::HabilitaPapel(db::Database& database)
{
    // The login is the identity: its membership enables the role, no secret goes to the server.
    try {
        database.execDirect(QStringLiteral("SET ROLE kardo_user"));
    } catch (const db::DatabaseError& e) {
        if (e.sqlState() != QLatin1String("42501")) throw;
        db::Query q(database);
        q.setSql(QStringLiteral("SELECT upper(session_user)"));
        q.open();
        throw db::DatabaseError(
            QStringLiteral("O usuário %1 não é membro do papel KARDO_USER.").arg(q.field(0).asString()), e.sqlState());
    }
}

}  // namespace kardo
