#pragma once

#include "platform/soap/inv_registry.h"
#include "platform/soap/rem_class_registry.h"
#include "service_definitions/unit_catalog.h"

#include <functional>
#include <span>

namespace kardo::service_definitions {

// The service units in their initialisation order.
std::span<const UnitDef* const> UnidadesServico();
// The resolved tables of a unit, built once and kept while the module is loaded.
const UnitCatalog& Catalogo(const UnitDef& unit);

// The settings under "ServicosExternos/" read through `valor` (key, default), defaults kept.
using LeitorConfiguracao = std::function<QString(const QString& chave, const QString& padrao)>;
ConfiguracaoServicos LeConfiguracaoServicos(const LeitorConfiguracao& valor);

// Every unit's initialisation, in order, into the given registries.
void RegistraDefinicoesServicos(const ConfiguracaoServicos& configuracao, soap::InvokableRegistry& invokables,
                                soap::RemotableTypeRegistry& tipos);

// At load: the units into the module's registries, then the bank-slip field map.
void InicializaDefinicoesServicos(const LeitorConfiguracao& valor);
// At unload: the field map; the registrations stay until the registries go.
void FinalizaDefinicoesServicos();

// The registries' entries as text lines: interfaces and entries, then the types.
QString DumpRegistros(const soap::InvokableRegistry& invokables, const soap::RemotableTypeRegistry& tipos);

}  // namespace kardo::service_definitions
