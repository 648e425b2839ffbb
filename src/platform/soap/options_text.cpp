/*
 * Writes non-empty options as one bracketed text and reads a single value back by its key.
 */
#include "platform/soap/options_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace kardo::soap {

QString optionsText(const std::vector<std::pair<QString, QString>>& options)
{
    QStringList pairs;
    for (const auto& [key, value] : options)
        if (!value.isEmpty())
            pairs << QStringLiteral("%1=\"%2\"").arg(key, value);
    // A pair Name, "x" beside one with an empty value gives [Name="x"]; when no pair remains the
    // result is empty, without brackets.
    return pairs.isEmpty() ? QString() : u'[' + pairs.join(QStringLiteral(", ")) + u']';
}

QString optionValue(const QString& options, QStringView key)
{
    static const QRegularExpression pair(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto it = pair.globalMatch(options); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedView(1) == key)
            return match.captured(2);
    }
    return {};
}

}  // namespace kardo::soap
