/*
 * Compares schemes first, then asks for an empty host on qrc and file pages and for equal host and
 * port elsewhere; an invalid URL matches nothing.
 */
#include "calls/CallPageOrigin.h"

namespace vorlane::calls {

bool isCallPageOrigin(const QUrl &origin, const QUrl &callPageUrl)
{
    if (!origin.isValid() || !callPageUrl.isValid())
        return false;
    const QString scheme = callPageUrl.scheme();
    if (origin.scheme() != scheme)
        return false;
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("file"))
        return origin.host().isEmpty();
    return origin.host() == callPageUrl.host() && origin.port(-1) == callPageUrl.port(-1);
}

} // namespace vorlane::calls
