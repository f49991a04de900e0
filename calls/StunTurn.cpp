/*
 * Reads the ICE servers of a call from JSON into plain structs.
 */
#include "calls/StunTurn.h"

#include <QJsonObject>

namespace vorlane::calls {

QList<StunTurn> StunTurn::listFromJson(const QJsonArray &array)
{
    QList<StunTurn> list;
    list.reserve(array.size());
    for (const QJsonValue &value : array) {
        // Nothing is skipped: toObject() turns any other element into an empty object, so the list
        // is as long as the array.
        const QJsonObject entry = value.toObject();
        list.append({entry.value(QLatin1String("uri")).toString(),
                     entry.value(QLatin1String("username")).toString(),
                     entry.value(QLatin1String("password")).toString()});
    }
    return list;
}

} // namespace vorlane::calls
