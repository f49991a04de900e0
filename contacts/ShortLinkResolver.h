#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace vorlane {

// Looks up the redirect target of short links, for the service's own hosts only: any other link
// (another host, a scheme other than https, credentials in the URL) gets no request at all, so a
// click on a link in a message tells no stranger's server about it. The lookup blocks in a
// nested event loop (resolve) or answers later (resolveLater); a blocking lookup started while
// another waits is refused rather than nested.
class ShortLinkResolver
{
public:
    using Lookup = std::function<QString(const QString &url, int timeoutMs)>;
    using Done = std::function<void(const QString &target)>;
    // Asks for the target and hands it to done later, unless context is gone by then.
    using LaterLookup
        = std::function<void(const QString &url, int timeoutMs, QObject *context, Done done)>;
    static constexpr int kTimeoutMs = 2000;

    // hosts: the host names whose https links may be looked up.
    ShortLinkResolver(QStringList hosts, Lookup lookup, LaterLookup laterLookup = {});
    // The service web host and the short-link hosts of the build.
    static QStringList builtInHosts();

    bool isAllowed(const QString &link) const;
    QString resolve(const QString &link);
    // done gets the target, at once the empty text for a link that is not looked up; it never
    // runs once context is gone.
    void resolveLater(const QString &link, QObject *context, const Done &done);

private:
    QStringList m_hosts;
    Lookup m_lookup;
    LaterLookup m_laterLookup;
    bool m_busy = false;
};

} // namespace vorlane
