#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace kardo::soap {

// The options text of a registration: [Key="value", Key2="value2"]; empty without options.
QString optionsText(const std::vector<std::pair<QString, QString>>& options);
// The value of one key of an options text, empty when the key is absent.
QString optionValue(const QString& options, QStringView key);

}  // namespace kardo::soap
