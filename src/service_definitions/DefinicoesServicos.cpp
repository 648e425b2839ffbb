/*
 * Lists the service units and feeds their definitions into the SOAP registries.
 * InicializaDefinicoesServicos reads the settings, then registers each unit through its cached
 * catalog and finally creates the field lists, which FinalizaDefinicoesServicos releases. The
 * catalogs sit in a static map that all callers share.
 */
#include "service_definitions/DefinicoesServicos.h"

#include "service_definitions/UDeDadosParaJSON.h"
#include "service_definitions/service_units.h"

#include <map>
#include <memory>

namespace kardo::service_definitions {

std::span<const UnitDef* const> UnidadesServico()
{
    // The freight platform's four units first, in this order: the names they share resolve to
    // the classes of the first.
    static const UnitDef* const units[] = {
        &WSCargas,
        &WSNFe,
        &WSCTe,
        &WSMDFe,
        &WSIntegracaoRavex,
        &WSIntegracaoSafeTrace,
        &WS_CEP,
        &WS_MDE,
        &InvoiceCareServices1,
        &U_RoterizacaoVisilogWS,
        &WS_PamCard,
        &U_AverbacaoSeguroATM,
        &U_WSIntegracaoCTF,
    };
    return units;
}

const UnitCatalog& Catalogo(const UnitDef& unit)
{
    static std::map<const UnitDef*, std::unique_ptr<UnitCatalog>> catalogs;
    // The key is the unit's address, so a copy of a unit would get a catalog of its own. The
    // lookup inserts a null pointer for a new unit; if building the catalog throws, that null
    // stays and the next call tries again.
    auto& catalog = catalogs[&unit];
    if (!catalog)
        catalog = std::make_unique<UnitCatalog>(unit);
    return *catalog;
}

ConfiguracaoServicos LeConfiguracaoServicos(const LeitorConfiguracao& valor)
{
    ConfiguracaoServicos c;
    // The field's present value is passed as the default, so its preset has to be in place before
    // the read. "NamespacePadrao" is asked for as "ServicosExternos/NamespacePadrao".
    const auto read = [&](const char* key, QString& field) { field = valor(QStringLiteral("ServicosExternos/") + QLatin1String(key), field); };
    read("NamespacePadrao", c.namespacePadrao);
    read("EnderecoMonitoramentoRotas", c.enderecoMonitoramentoRotas);
    read("NamespaceRastreabilidade", c.namespaceRastreabilidade);
    read("NamespacePagamentoFrete", c.namespacePagamentoFrete);
    read("RaizContratosDados", c.raizContratosDados);
    read("RaizSerializacao", c.raizSerializacao);
    return c;
}

void RegistraDefinicoesServicos(const ConfiguracaoServicos& configuracao, soap::InvokableRegistry& invokables,
                                soap::RemotableTypeRegistry& tipos)
{
    // The order of the list is the order of registration, on which shared names depend.
    for (const UnitDef* unit : UnidadesServico())
        Catalogo(*unit).registerWith(configuracao, invokables, tipos);
}

void InicializaDefinicoesServicos(const LeitorConfiguracao& valor)
{
    RegistraDefinicoesServicos(LeConfiguracaoServicos(valor), soap::InvRegistry(), soap::RemClassRegistry());
    CriaListasCampos();
}

void FinalizaDefinicoesServicos() { LiberaListasCampos(); }

QString DumpRegistros(const soap::InvokableRegistry& invokables, const soap::RemotableTypeRegistry& tipos)
{
    return invokables.dump() + tipos.dump();
}

}  // namespace kardo::service_definitions
