#include "calls/GatewayAddress.h"

namespace vorlane::calls {

QUrl gatewayAddress(const QString &mediaServer, const QString &serverAddress)
{
    QUrl url(mediaServer, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
        return {};
    // Any server address but a plain http one (also an empty or unparsable one) keeps TLS.
    if (!serverAddress.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        url.setScheme(QStringLiteral("wss"));
    return url;
}

} // namespace vorlane::calls
