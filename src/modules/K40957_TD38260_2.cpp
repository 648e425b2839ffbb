// Entry points of the second module, the fiscal book parameters. Everything they do lives in
// the frame and the parameter windows.
#include "book_parameters/U_ParametroLivros.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/ui/application.h"
#include "platform/ui/grid_pack.h"

#define KARDO_EXPORT extern "C" __attribute__((visibility("default")))

KARDO_EXPORT void DBSync(void* /*aplicacao*/, PGconn* handle, void* /*reservado*/) { kardo::DBSync(handle); }

KARDO_EXPORT void Ex_F_ParametroLivros(void* /*aplicacao*/, unsigned char modal)
{
    // Owned by the application object from the start, so a failure before showing leaks nothing.
    F_ParametroLivros = new TF_ParametroLivros();
    kardo::ui::ModuleApplication::instance().ownWindow(F_ParametroLivros);
    kardo::ExibeFormularioPrincipal(F_ParametroLivros, modal != 0, [] { F_ParametroLivros = nullptr; });
}

KARDO_EXPORT void LibExit() { kardo::LibExit(); }

namespace {

__attribute__((constructor)) void carregaModulo()
{
    // No report search dialog in this module: LibExit frees everything made here.
    kardo::InicializaBiblioteca(std::function<void()>());
    auto& idiomas = kardo::DataModule_Library->siLangDispatcher_Main;
    idiomas.addTranslationFile(2, QStringLiteral(":/i18n/kardo_parametros_es.qm"));
    idiomas.addTranslationFile(3, QStringLiteral(":/i18n/kardo_parametros_en.qm"));
}

// Nothing of the module may outlive the unload; the grid layer refuses it without LibExit.
__attribute__((destructor)) void descarregaModulo()
{
    kardo::ui::checkGridPackShutdown();
    kardo::ui::ModuleApplication::instance().destroy();
}

}  // namespace
