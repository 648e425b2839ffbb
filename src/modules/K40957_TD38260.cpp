// Entry points of the first module. Everything they do lives in the frame.
#include "bank_slips/blBancos.h"
#include "frame/U_Biblioteca.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/grid_pack.h"

#define KARDO_EXPORT extern "C" __attribute__((visibility("default")))

KARDO_EXPORT void DBSync(void* /*aplicacao*/, PGconn* handle, void* /*reservado*/) { kardo::DBSync(handle); }

KARDO_EXPORT void Ex_F_ApuracaoIcmsIPI(void* /*aplicacao*/, unsigned char /*modal*/)
{
    throw kardo::Error(QStringLiteral("A lista de apurações ainda não faz parte desta versão do módulo."));
}

KARDO_EXPORT void LibExit() { kardo::LibExit(); }

namespace {

__attribute__((constructor)) void carregaModulo()
{
    kardo::bank_slips::RegistraClassesBancos();
    kardo::InicializaBiblioteca();
}

// Nothing of the module may outlive the unload; the grid layer refuses it without LibExit.
__attribute__((destructor)) void descarregaModulo()
{
    kardo::ui::checkGridPackShutdown();
    kardo::ui::ModuleApplication::instance().destroy();
}

}  // namespace
