/*
 * Defines the logging categories and reduces URLs to their paths, both for single log lines and
 * inside longer texts.
 */
#include "foundation/network/NetworkLogging.h"

#include <QUrl>

namespace dwel::network {

Q_LOGGING_CATEGORY(lcNetwork, "dwel.network", QtDebugMsg)
Q_LOGGING_CATEGORY(lcRequestManager, "dwel.network.RequestManager", QtDebugMsg)
Q_LOGGING_CATEGORY(lcHttpRequestManager, "dwel.network.HttpRequestManager", QtDebugMsg)

QString loggablePath(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString withLoggableUrls(QString text, const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        // Replacing an empty string would insert the path between all characters of the text.
        if (url.isEmpty())
            continue;
        const QString path = loggablePath(url);
        for (const QUrl::ComponentFormattingOptions format :
             {QUrl::PrettyDecoded, QUrl::FullyEncoded})
            text.replace(url.toString(format), path);
    }
    return text;
}

} // namespace dwel::network
