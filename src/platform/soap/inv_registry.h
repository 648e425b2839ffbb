#pragma once

#include "platform/soap/type_info.h"

#include <QString>
#include <mutex>
#include <vector>

namespace kardo::soap {

enum class ParamMode { In, InOut, Out };

struct OperationParam {
    QString name;
    const TypeInfo* type = nullptr;
    ParamMode mode = ParamMode::In;
};

// One operation of an invokable interface; a procedure has no result type.
struct Operation {
    QString name;
    std::vector<OperationParam> params;
    const TypeInfo* result = nullptr;
};

// An invokable interface: its operations in interface order.
struct InterfaceInfo {
    QString unit;
    QString name;
    QString guid;
    std::vector<Operation> operations;
    const Operation* operation(QStringView operationName) const;
};

enum class InvokeOption { Document };
enum class HeaderMethodType { All };

struct MethodEntry {
    const InterfaceInfo* interface = nullptr;
    QString operation;
    QString externalName;
    QString returnOptions;
    unsigned flags = 0;
};

struct ParamEntry {
    const InterfaceInfo* interface = nullptr;
    QString operation;
    QString param;
    QString externalName;
    QString options;
    unsigned flags = 0;
};

struct HeaderEntry {
    const InterfaceInfo* interface = nullptr;
    const TypeInfo* headerClass = nullptr;
    QString element;
    QString ns;
    bool required = false;
    HeaderMethodType methods = HeaderMethodType::All;
};

struct InterfaceEntry {
    const InterfaceInfo* interface = nullptr;
    QString ns;
    QString encoding;
    QString documentation;
    QString externalName;
    bool hasDefaultAction = false;
    QString actionPattern;
    bool document = false;  // RPC style unless document style was registered
};

// The invokable registry: what a SOAP client reads of each interface. Access is serialised.
class InvokableRegistry {
public:
    void registerInterface(const InterfaceInfo& interface, const QString& ns, const QString& encoding);
    void registerDefaultSoapAction(const InterfaceInfo& interface, const QString& pattern);
    void registerInvokeOptions(const InterfaceInfo& interface, InvokeOption option);
    void registerMethodInfo(const InterfaceInfo& interface, const QString& operation, const QString& externalName,
                            const QString& returnOptions, unsigned flags);
    void registerParamInfo(const InterfaceInfo& interface, const QString& operation, const QString& param,
                           const QString& externalName, const QString& options, unsigned flags);
    void registerHeaderClass(const InterfaceInfo& interface, const TypeInfo& headerClass, const QString& element,
                             const QString& ns, bool required, HeaderMethodType methods);

    // Copies of the entries in registration order.
    std::vector<InterfaceEntry> interfaces() const;
    std::vector<MethodEntry> methods() const;
    std::vector<ParamEntry> params() const;
    std::vector<HeaderEntry> headers() const;

    // The SOAP action of an operation: the default pattern with every "%operationName%"
    // replaced; the empty text without a pattern. Raises for an unknown interface or operation.
    QString soapAction(QStringView interface, QStringView operation) const;
    bool isDocumentStyle(QStringView interface) const;

    // Every entry as text lines, in registration order.
    QString dump() const;

private:
    InterfaceEntry& entryOf(const InterfaceInfo& interface);
    const InterfaceEntry& find(QStringView interface) const;

    mutable std::mutex mutex_;
    std::vector<InterfaceEntry> interfaces_;
    std::vector<MethodEntry> methods_;
    std::vector<ParamEntry> params_;
    std::vector<HeaderEntry> headers_;
};

// The module's registry, created on first use.
InvokableRegistry& InvRegistry();

}  // namespace kardo::soap
