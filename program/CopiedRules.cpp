/*
 * Compares version texts by their whole number parts.
 */
#include "program/CopiedRules.h"

#include <QtGlobal>

namespace copiedrules {

bool inSeries(const QByteArray &version, const QByteArray &series)
{
    if (series.isEmpty())
        return false;
    // The added dot keeps "6.40.1" out of series "6.4", while "6.4.2" is in it.
    return version == series || version.startsWith(series + '.');
}

bool holdForRunningQt()
{
    return inSeries(QByteArray(qVersion()), QByteArray(kQtSeries));
}

} // namespace copiedrules
