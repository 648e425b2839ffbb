#pragma once

#include "service_definitions/unit_def.h"

#include <array>

namespace kardo::service_definitions {

// The service units, each with its tables.
extern const UnitDef WSCargas;
extern const UnitDef WSNFe;
extern const UnitDef WSCTe;
extern const UnitDef WSMDFe;
extern const UnitDef WSIntegracaoRavex;
extern const UnitDef WSIntegracaoSafeTrace;
extern const UnitDef WS_CEP;
extern const UnitDef WS_MDE;
extern const UnitDef InvoiceCareServices1;
extern const UnitDef U_RoterizacaoVisilogWS;
extern const UnitDef WS_PamCard;
extern const UnitDef U_AverbacaoSeguroATM;
extern const UnitDef U_WSIntegracaoCTF;

// Two operation lists as one, for interfaces that share a leading run of operations.
template <std::size_t A, std::size_t B>
constexpr std::array<OperationDef, A + B> joined(const OperationDef (&first)[A], const OperationDef (&second)[B])
{
    std::array<OperationDef, A + B> all{};
    for (std::size_t i = 0; i < A; ++i)
        all[i] = first[i];
    for (std::size_t i = 0; i < B; ++i)
        all[A + i] = second[i];
    return all;
}

}  // namespace kardo::service_definitions
