#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

struct pg_conn;
using PGconn = pg_conn;
class QWidget;

namespace kardo {

namespace db {
class Database;
}

// What the module's entry points do; the exported functions only hand over to these.
// The first module's start-up, with the report search dialog (defined beside that dialog, so a
// module that never calls it links no report search at all).
void InicializaBiblioteca();
// The shared start-up; criaDialogosModulo creates the module's own dialogs after the search
// dialogs.
void InicializaBiblioteca(const std::function<void()>& criaDialogosModulo);
void DBSync(PGconn* handle);
QString LeParametrosSessao(db::Database& database);
void LibExit();

// Shows the module's main window: modal after the clock check, freed when it closes (and the
// global that designates it cleared); otherwise shown and left to the application object.
void ExibeFormularioPrincipal(QWidget* formulario, bool modal, const std::function<void()>& limpaGlobal);
bool RelogiosDivergem(const QDateTime& servidor, const QDateTime& local);

}  // namespace kardo
