#include "api/ChannelAddress.h"

namespace vorlane::ChannelAddress {

namespace {

const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");

} // namespace

QString normalised(const QString &longPollUrl)
{
    QString address = longPollUrl;
    if (!address.contains(QLatin1Char(':')))
        address += QLatin1Char(':') + QString::number(kDefaultPort);
    if (!address.startsWith(QLatin1String("http")))
        address.prepend(kHttp);
    return address;
}

QString subscriberUrl(const QString &longPollUrl, const QString &session)
{
    QString address = normalised(longPollUrl);
    const bool secure = address.startsWith(QLatin1String("https"));
    const QString &from = secure ? kHttps : kHttp;
    const qsizetype at = address.indexOf(from);
    if (at >= 0)
        address.replace(at, from.size(),
                        secure ? QStringLiteral("wss://") : QStringLiteral("ws://"));
    return address + QStringLiteral("/sub?session=") + session;
}

QString publisherUrl(const QString &longPollUrl, const QString &session)
{
    return normalised(longPollUrl) + QStringLiteral("/pub?session=") + session;
}

} // namespace vorlane::ChannelAddress
