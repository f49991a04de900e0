/*
 * Decides which short links may be looked up and passes those to one of two injected lookups. Both
 * the blocking and the deferred path go through isAllowed() first, so the host list guards each of
 * them.
 */
#include "contacts/ShortLinkResolver.h"

#include "contacts/ContactLinkHosts.h"

#include <QPointer>
#include <QUrl>

#include <utility>

namespace vorlane {

ShortLinkResolver::ShortLinkResolver(QStringList hosts, Lookup lookup, LaterLookup laterLookup)
    : m_hosts(std::move(hosts)), m_lookup(std::move(lookup)), m_laterLookup(std::move(laterLookup))
{
    // QUrl returns host names in lower case, so the list must match that form.
    for (QString &host : m_hosts)
        host = host.trimmed().toLower();
    // An empty entry would match a URL that has no host.
    m_hosts.removeAll(QString());
}

QStringList ShortLinkResolver::builtInHosts()
{
    QStringList hosts = QString::fromLatin1(linkhosts::shortLinkHosts).split(QLatin1Char(';'));
    hosts.prepend(QString::fromLatin1(linkhosts::serviceHost).toLower());
    return hosts;
}

bool ShortLinkResolver::isAllowed(const QString &link) const
{
    const QUrl url(link, QUrl::StrictMode);
    // Port -1 means none was given; 443 written out is accepted, 8443 is not.
    return url.isValid() && url.scheme() == QLatin1String("https") && url.userInfo().isEmpty()
        && (url.port() == -1 || url.port() == 443) && m_hosts.contains(url.host());
}

QString ShortLinkResolver::resolve(const QString &link)
{
    if (m_busy || !m_lookup || !isAllowed(link))
        return QString();
    // The lookup may run an event loop that calls resolve() again; the flag makes that inner call
    // return empty text.
    m_busy = true;
    const QString target = m_lookup(link, kTimeoutMs);
    m_busy = false;
    return target;
}

void ShortLinkResolver::resolveLater(const QString &link, QObject *context, const Done &done)
{
    if (!m_laterLookup || !isAllowed(link)) {
        done(QString());
        return;
    }
    const QPointer<QObject> guard(context);
    m_laterLookup(link, kTimeoutMs, context, [guard, done](const QString &target) {
        if (guard)
            done(target);
    });
}

} // namespace vorlane
