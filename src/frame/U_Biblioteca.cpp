/*
 * Starts, connects and shuts down the module's shared objects and shows its main window.
 * InicializaBiblioteca creates the search dialogs, the error window and the data module behind
 * global pointers; DBSync uses the data module and so must come after it, and LibExit deletes
 * these objects except the report search. DBSync binds the module's database to the connection it
 * is given and sets up the session from parameters left in a table. ExibeFormularioPrincipal
 * compares the server and local clocks before it opens a modal window.
 */
#include "frame/U_Biblioteca.h"

#include "frame/U_DataModule_Library.h"
#include "frame/U_Erro.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal.h"
#include "frame/U_PesquisaGlobal2.h"
#include "frame/U_PesquisaGlobal5.h"
#include "frame/U_PesquisaGlobal5Report.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/grid_pack.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QWidget>

namespace kardo {

namespace {

constexpr qint64 toleranciaRelogioMs = 3 * 60 * 60 * 1000;  // 0.125 day

template <typename T>
void libera(T*& global)
{
    // The global is cleared before the delete, so code run by the destructor finds null rather
    // than a half-destroyed object.
    T* objeto = global;
    global = nullptr;
    delete objeto;
}

}  // namespace

void InicializaBiblioteca()
{
    ui::dxInitialize();
    auto& app = ui::ModuleApplication::instance();
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    app.ownWindow(F_PesquisaGlobal);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    app.ownWindow(F_PesquisaGlobal2);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    app.ownWindow(F_PesquisaGlobal5);
    // Not freed by LibExit: it goes with the application object when the module unloads.
    auto* relatorio = new TF_PesquisaGlobal5Report;
    F_PesquisaGlobal5Report = relatorio;
    app.ownWindow(relatorio);
    QObject::connect(relatorio, &QObject::destroyed, [relatorio] {
        // The check leaves the global alone if it already points to a newer dialog.
        if (F_PesquisaGlobal5Report == relatorio) F_PesquisaGlobal5Report = nullptr;
    });
    F_Erro = new TF_Erro;
    app.ownWindow(F_Erro);
    DataModule_Library = new TDataModule_Library(app.root());
    formatSettings().shortDateFormat = QStringLiteral("dd/MM/yyyy");
}

// Each marked row becomes one line: name "*BDE*LANGUAGE" with c_value "2" gives "LANGUAGE=2". The
// rows are deleted once read, so a second call finds only what was written since.
QString LeParametrosSessao(db::Database& database)
{
    db::Query q(database);
    q.setSql(QStringLiteral("SELECT * FROM kardo.kardo_session WHERE name LIKE '*BDE*%' ORDER BY n_value"));
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next()) {
        QString nome = q.fieldByName(QStringLiteral("name")).asString();
        nome.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        linhas << nome + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString();
    }
    q.close();
    q.setSql(QStringLiteral("DELETE FROM kardo.kardo_session WHERE name LIKE '*BDE*%'"));
    q.execSql();
    QString texto;
    for (const QString& linha : linhas) texto += linha + QLatin1String("\r\n");
    return texto;
}

void DBSync(PGconn* handle)
{
    auto& app = ui::ModuleApplication::instance();
    app.createHandle();
    app.setExceptionHandler([](const std::exception& e) {
        if (!F_Erro) throw;  // unloading: the plain box shows it
        F_Erro->Translate(nullptr, e);
    });
    db::Database& database = DataModule_Library->Database1;
    database.closeDatasets();
    database.close();
    database.adoptHandle(handle);
    const QString parametros = LeParametrosSessao(database);
    // The first adoption serves just to read the parameters; the handle is detached and adopted
    // again so that the second adoption happens with them set.
    database.detachHandle();
    QStringList linhas = parametros.split(QStringLiteral("\r\n"));
    // The text ends in a line break, so the split yields an empty last element that is no
    // parameter.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    database.setParams(linhas);
    database.adoptHandle(handle);
    DataModule_Library->ConfiguraSessao(database);
    DataModule_Library->LembraSessao();
    bool inteiro = false;
    const int idioma = database.paramValue(QStringLiteral("LANGUAGE")).toInt(&inteiro);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(inteiro ? idioma : 1);
}

bool RelogiosDivergem(const QDateTime& servidor, const QDateTime& local)
{
    // With the server at 12:00 and the local clock at 09:00 the difference is 10,800,000 ms,
    // exactly the tolerance, and still passes; at 08:59 it does not.
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca > toleranciaRelogioMs || diferenca < -toleranciaRelogioMs;
}

void ExibeFormularioPrincipal(QWidget* formulario, bool modal, const std::function<void()>& limpaGlobal)
{
    // The host named the function's screen just before the call.
    if (DataModule_Library && DataModule_Library->Database1.connected()) DataModule_Library->LembraSessao();
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = agoraLocal();
    if (!modal) {
        ui::ModuleApplication::instance().ownWindow(formulario);
        formulario->show();
        return;
    }
    if (RelogiosDivergem(servidor, local))
        ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       ui::MsgType::Warning, ui::Ok);
    else
        ui::showModal(formulario);
    // Reached also when the clocks differ and the window was not shown; the global is cleared
    // before the object it points to is deleted.
    if (limpaGlobal) limpaGlobal();
    delete formulario;
}

void LibExit()
{
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_Erro);
    libera(DataModule_Library);
    ui::dxFinalize();
}

}  // namespace kardo
