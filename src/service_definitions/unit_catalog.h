#pragma once

#include "platform/soap/inv_registry.h"
#include "platform/soap/rem_class_registry.h"
#include "service_definitions/unit_def.h"

#include <QHash>
#include <QStringList>
#include <deque>

namespace kardo::service_definitions {

// The values of the namespaces and addresses that name outside hosts (module settings).
struct ConfiguracaoServicos {
    QString namespacePadrao = QStringLiteral("http://tempuri.org/");
    QString enderecoMonitoramentoRotas = QStringLiteral("http://tempuri.org/SiviraFullWebService");
    QString namespaceRastreabilidade = QStringLiteral("http://tempuri.org/LeitorCarnesWS");
    QString namespacePagamentoFrete = QStringLiteral("http://tempuri.org/WSTransacional");
    QString raizContratosDados = QStringLiteral("http://schemas.datacontract.org/");
    QString raizSerializacao = QStringLiteral("http://schemas.microsoft.com/");

    QString resolve(Ns ns) const;
};

// A unit's tables resolved into type and interface descriptions, with every breach of the
// registration conventions found on the way.
class UnitCatalog {
public:
    explicit UnitCatalog(const UnitDef& unit);
    UnitCatalog(const UnitCatalog&) = delete;
    UnitCatalog& operator=(const UnitCatalog&) = delete;

    const UnitDef& unit() const { return unit_; }
    // A type of the unit or a built-in; nothing for an unknown name.
    const soap::TypeInfo* type(QStringView name) const;
    const soap::InterfaceInfo* interface(QStringView name) const;
    const std::deque<soap::InterfaceInfo>& interfaces() const { return interfaces_; }
    const QStringList& problems() const { return problems_; }

    // The unit's initialisation: interfaces, method and parameter entries, headers, then the
    // type registrations in the listed order.
    void registerWith(const ConfiguracaoServicos& settings, soap::InvokableRegistry& invokables,
                      soap::RemotableTypeRegistry& types) const;

private:
    void declareTypes();
    void resolveClass(soap::TypeInfo& cls, const ClassDef& def, int depth);
    const soap::TypeInfo* resolve(const char* name, const QString& where);
    void declareInterfaces();
    void checkFlags();
    void checkEntries();
    void checkRegistrations();
    void checkFamilies();
    void problem(const QString& text) { problems_ << QString::fromUtf8(unit_.name) + QStringLiteral(": ") + text; }

    const UnitDef& unit_;
    std::deque<soap::TypeInfo> types_;
    QHash<QString, soap::TypeInfo*> byName_;
    std::deque<soap::InterfaceInfo> interfaces_;
    QStringList problems_;
};

// The breaches of the conventions in a unit's tables; empty for a sound table.
QStringList validaUnidade(const UnitDef& unit);

}  // namespace kardo::service_definitions
