/*
 * Runs the GIA writers' queries into plain maps and composes their fixed records, adding the place
 * of an error to its message.
 */
#include "returns/gia/GiaConsultas.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"

#include <QRegularExpression>

namespace kardo::gia {

std::vector<Linha> Consulta(const QString& sql, const QVariantMap& parametros)
{
    db::Query q;
    q.setSql(sql);
    // Offering the whole map lets statements with fewer parameters share it, as gia_mt_geral does
    // with two of four.
    for (auto it = parametros.begin(); it != parametros.end(); ++it) q.setParamIfPresent(it.key(), it.value());
    q.open();
    std::vector<Linha> linhas;
    const QStringList nomes = q.fieldNames();
    for (q.first(); !q.eof(); q.next()) {
        Linha l;
        for (int i = 0; i < nomes.size(); ++i) {
            const QVariant v = q.field(i).value();
            // Lower-case keys let callers look columns up by fixed names; a double 1234.5 becomes
            // the text "1234.50".
            l.insert(nomes.at(i).toLower(),
                     v.typeId() == QMetaType::Double ? QVariant(QString::number(v.toDouble(), 'f', 2)) : v);
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

QString Compoe(const RecordLayout& layout, const QVariantMap& valores, const QString& onde)
{
    try {
        return composeRecord(layout, valuesOf(valores));
    } catch (const Error& e) {
        // Without a place to name, the original error goes on unchanged.
        if (onde.isEmpty()) throw;
        throw Error(e.message() + QStringLiteral(" (") + onde + QLatin1Char(')'));
    }
}

QString SoDigitos(QString texto) { return texto.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

}  // namespace kardo::gia
