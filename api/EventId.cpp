#include "api/EventId.h"

#include <QStringList>

#include <limits>

namespace vorlane {

namespace {

constexpr int kSecondsDigits = 10;

} // namespace

bool EventId::parse(const QString &text, bool cutTime, EventId *id)
{
    if (!text.contains(QLatin1Char(':')))
        return false;
    const QStringList pieces = text.split(QLatin1Char(':'));
    QString time = pieces.first();
    if (cutTime && time.size() > kSecondsDigits)
        time.truncate(kSecondsDigits);
    id->time = time.toLongLong();
    const qint64 tag = pieces.last().toLongLong();
    const bool fits
        = tag >= std::numeric_limits<qint32>::min() && tag <= std::numeric_limits<qint32>::max();
    id->tag = fits ? static_cast<qint32>(tag) : 0;
    return true;
}

QString EventId::toString() const
{
    return QStringLiteral("%1:%2").arg(time).arg(tag);
}

} // namespace vorlane
