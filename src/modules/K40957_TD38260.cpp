// Entry points of the first module. Everything they do lives in the frame.
#include "assessment/U_ApuracaoIcmsIPI.h"
#include "bank_slips/blBancos.h"
#include "efd/U_ExportacaoEFD.h"
#include "efd/U_ExportacaoEFDPrimeiraGeracao.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_ConfiguracaoModulo.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/grid_pack.h"
#include "returns/gia/U_ExportacaoNovaGIA.h"
#include "returns/dief/U_ExportacaoDIEF.h"
#include "returns/dime/U_ExportacaoDIME.h"
#include "returns/dma/U_ExportacaoDMA.h"
#include "returns/pgvat/U_ExportacaoPGVAT.h"
#include "returns/sintegra/U_ExportacaoSintegra.h"
#include "service_definitions/DefinicoesServicos.h"

#define KARDO_EXPORT extern "C" __attribute__((visibility("default")))

KARDO_EXPORT void DBSync(void* /*aplicacao*/, PGconn* handle, void* /*reservado*/) { kardo::DBSync(handle); }

KARDO_EXPORT void Ex_F_ApuracaoIcmsIPI(void* /*aplicacao*/, unsigned char modal)
{
    // Owned by the application object from the start, so a failure before showing leaks nothing.
    F_ApuracaoIcmsIPI = new TF_ApuracaoIcmsIPI();
    kardo::ui::ModuleApplication::instance().ownWindow(F_ApuracaoIcmsIPI);
    kardo::ExibeFormularioPrincipal(F_ApuracaoIcmsIPI, modal != 0, [] { F_ApuracaoIcmsIPI = nullptr; });
}

KARDO_EXPORT void LibExit() { kardo::LibExit(); }

namespace {

__attribute__((constructor)) void carregaModulo()
{
    kardo::bank_slips::RegistraClassesBancos();
    kardo::InicializaBiblioteca();
    kardo::service_definitions::InicializaDefinicoesServicos(kardo::ValorConfiguracaoModulo);
    kardo::efd::RegistraJanelasEFD();
    kardo::efd::RegistraJanelasEFDPrimeiraGeracao();
    kardo::gia::RegistraJanelasGIA();
    kardo::dief::RegistraJanelaDIEF();
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoDIME>(QStringLiteral("TF_ExportacaoDIME"));
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoDMA>(QStringLiteral("TF_ExportacaoDMA"));
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoSintegra>(QStringLiteral("TF_ExportacaoSintegra"));
    kardo::retornos::RegistraJanelaRetorno<TF_ExportacaoPGVAT>(QStringLiteral("TF_ExportacaoPGVAT"));
}

// Nothing of the module may outlive the unload; the grid layer refuses it without LibExit.
__attribute__((destructor)) void descarregaModulo()
{
    kardo::ui::checkGridPackShutdown();
    kardo::service_definitions::FinalizaDefinicoesServicos();
    kardo::ui::ModuleApplication::instance().destroy();
}

}  // namespace
