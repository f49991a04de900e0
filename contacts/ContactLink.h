#pragma once

#include "contacts/ContactImportCard.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

namespace vorlane {

class ShortLinkResolver;

// The contact link a user hands out: the service's redirect address whose "to" is the bare
// scheme link "tavrel://importContact?contact=" + URL-safe Base64 (with "=") of the compact card
// JSON {"fing", "name", "org", "post"}. Other clients read the same bytes, so the form is fixed.
namespace ContactLink {

// "https://" + the service web host + ":443".
QString serviceAddress();
QString generate(const QString &fingerprint, const QString &name, const QString &organization,
                 const QString &position);

// Asks for the redirect target of a short link; the empty text when there is none.
using Resolver = std::function<QString(const QString &link)>;

// The URL a link stands for: the "to" of a redirect address, the redirect target of any other
// https link (through resolve), else the link itself. False when a short link gave no target.
bool unwrap(const QString &link, const Resolver &resolve, QUrl *url);
// Whether an unwrapped URL is a contact link ("tavrel" scheme, "importcontact" host).
bool isContactUrl(const QUrl &url);
// unwrap() and isContactUrl() without blocking: answer gets the contact URL the link stands
// for, or an empty URL. A redirect address, a bare link and any link that is no short link of
// the service answer at once; a short link answers once resolver's lookup did, unless context is
// gone by then.
void check(const QString &link, ShortLinkResolver &resolver, QObject *context,
           const std::function<void(const QUrl &contactUrl)> &answer);

enum class CardResult { Read, NotJson };
// The card of an unwrapped URL; contactText is what the "contact" item held.
CardResult readCard(const QUrl &url, ContactImportCard *card, QString *contactText = nullptr);

} // namespace ContactLink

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
