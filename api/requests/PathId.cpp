#include "api/requests/PathId.h"

#include <QRegularExpression>

namespace vorlane::PathId {

bool isFileUuid(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

bool isUserId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(id).hasMatch();
}

} // namespace vorlane::PathId
