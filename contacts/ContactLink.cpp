/*
 * Builds contact links and reads them back. generate() packs the card into the service's redirect
 * address. On the way in, unwrap() or check() finds the inner URL, isContactUrl() tests it, and
 * readCard() decodes the card. check() calls unwrap() without a resolver first, to learn whether a
 * lookup is needed. readCard() does not test scheme or host, so isContactUrl() belongs before it.
 */
#include "contacts/ContactLink.h"

#include "contacts/ContactLinkHosts.h"
#include "messenger/parsing/Base64Utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace vorlane {

namespace {

const QString kSchemeWord = QStringLiteral("tavrel");
// Lower case because QUrl lowers the host when it parses; the "importContact" written by
// generate() still matches.
const QString kImportHost = QStringLiteral("importcontact");

QString serviceHost()
{
    return QString::fromLatin1(linkhosts::serviceHost).toLower();
}

} // namespace

namespace ContactLink {

QString serviceAddress()
{
    return QStringLiteral("https://") + serviceHost() + QStringLiteral(":443");
}

QString generate(const QString &fingerprint, const QString &name, const QString &organization,
                 const QString &position)
{
    const QString fing = QString::fromLatin1(Utils::normalizeBase64Url(fingerprint.toUtf8()));
    const QJsonObject card {{QStringLiteral("fing"), fing},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("org"), organization},
                            {QStringLiteral("post"), position}};
    const QByteArray encoded = QJsonDocument(card)
                                   .toJson(QJsonDocument::Compact)
                                   .toBase64(QByteArray::Base64UrlEncoding);
    // The inner link goes in unescaped. It holds no "&" or "#", and QUrlQuery splits an item at
    // its first "=", so all of it comes back as the value of "to".
    return QStringLiteral("%1%2%3%4%5")
        .arg(serviceAddress(), QStringLiteral("/redirect?to="), kSchemeWord,
             QStringLiteral("://importContact?contact="), QString::fromLatin1(encoded));
}

bool unwrap(const QString &link, const Resolver &resolve, QUrl *url)
{
    const QUrl parsed(link, QUrl::TolerantMode);
    const QString scheme = parsed.scheme();
    // host() leaves out the port, so an address with ":443" matches too. This test precedes the
    // general https case, which would hand the redirect address to the resolver.
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && parsed.host() == serviceHost() && parsed.path() == QLatin1String("/redirect")) {
        *url = QUrl(QUrlQuery(parsed).queryItemValue(QStringLiteral("to"), QUrl::PrettyDecoded),
                    QUrl::TolerantMode);
        return true;
    }
    if (scheme == QLatin1String("https")) {
        // Having no resolver counts as having no target, and check() relies on the false this
        // gives.
        const QString target = resolve ? resolve(link) : QString();
        if (target.isEmpty())
            return false;
        *url = QUrl(target, QUrl::TolerantMode);
        return true;
    }
    *url = parsed;
    return true;
}

bool isContactUrl(const QUrl &url)
{
    return url.scheme() == kSchemeWord && url.host() == kImportHost;
}

void check(const QString &link, ShortLinkResolver &resolver, QObject *context,
           const std::function<void(const QUrl &)> &answer)
{
    const auto contactUrl = [](const QString &link, const QString &target) {
        QUrl url;
        const bool unwrapped = unwrap(
            link, [&target](const QString &) { return target; }, &url);
        return unwrapped && isContactUrl(url) ? url : QUrl();
    };
    QUrl url;
    // Only an https link that is no redirect address stays wrapped without a lookup.
    if (unwrap(link, {}, &url) || !resolver.isAllowed(link)) {
        // With an empty target, an https link that needs a lookup but is not allowed one ends as
        // an empty URL.
        answer(contactUrl(link, QString()));
        return;
    }
    // Everything is captured by value, because the lookup may answer after check() has returned.
    resolver.resolveLater(link, context, [link, answer, contactUrl](const QString &target) {
        answer(contactUrl(link, target));
    });
}

CardResult readCard(const QUrl &url, ContactImportCard *card, QString *contactText)
{
    *card = ContactImportCard();
    const QString contact
        = QUrlQuery(url).queryItemValue(QStringLiteral("contact"), QUrl::PrettyDecoded);
    // Filled before parsing, so the caller has the raw text even when the result is NotJson. The
    // card is then still in its cleared state.
    if (contactText)
        *contactText = contact;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(Utils::decodeBase64(contact), &error);
    if (error.error != QJsonParseError::NoError)
        return CardResult::NotJson;
    // JSON that is not an object gives an empty one here, and a missing key gives an empty string.
    // Both still end as Read, so Read alone does not mean that a key hash was present.
    const QJsonObject object = document.object();
    card->pkHash
        = Utils::normalizeBase64Url(object.value(QStringLiteral("fing")).toString().toLatin1());
    card->name = object.value(QStringLiteral("name")).toString();
    card->organization = object.value(QStringLiteral("org")).toString();
    card->position = object.value(QStringLiteral("post")).toString();
    return CardResult::Read;
}

} // namespace ContactLink

} // namespace vorlane
