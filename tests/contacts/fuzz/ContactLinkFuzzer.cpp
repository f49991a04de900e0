// Fuzzes the reading of contact links as a person types or pastes them: the redirect address, the
// bare scheme link, short links (whose redirect target the input gives after its first NUL byte)
// and anything else, then the card the link carries. Whatever the text, nothing crashes, and:
// - a card that reads carries its key hash in the one form links write (URL-safe Base64 with
//   "="), and the link written from it reads back as the same card, without any lookup;
// - the answer of the non-blocking check comes once, and is the contact URL that unwrapping finds
//   or nothing;
// - only https links of the service's hosts are ever looked up.

#include "contacts/ContactLink.h"

#include "messenger/parsing/Base64Utils.h"

#include <QObject>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

using namespace vorlane;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Texts as they travel in a card: UTF-8.
bool sameText(const QString &a, const QString &b)
{
    return a.toUtf8() == b.toUtf8();
}

void checkCard(const ContactImportCard &card)
{
    require(card.pkHash.isEmpty() || Utils::normalizeBase64Url(card.pkHash) == card.pkHash);
    const QString link = ContactLink::generate(QString::fromLatin1(card.pkHash), card.name,
                                               card.organization, card.position);
    QUrl url;
    require(ContactLink::unwrap(link, {}, &url) && ContactLink::isContactUrl(url));
    ContactImportCard again;
    require(ContactLink::readCard(url, &again) == ContactLink::CardResult::Read);
    require(again.pkHash == card.pkHash && sameText(again.name, card.name)
            && sameText(again.organization, card.organization)
            && sameText(again.position, card.position) && again.lastSeen == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString link = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString target = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));

    int lookups = 0;
    const auto resolve = [&](const QString &) {
        ++lookups;
        return target;
    };
    QUrl url;
    const bool unwrapped = ContactLink::unwrap(link, resolve, &url);
    require(lookups <= 1);
    const QUrl contactUrl = unwrapped && ContactLink::isContactUrl(url) ? url : QUrl();
    if (!contactUrl.isEmpty()) {
        ContactImportCard card;
        QString contactText;
        if (ContactLink::readCard(contactUrl, &card, &contactText) == ContactLink::CardResult::Read)
            checkCard(card);
        else
            require(card.pkHash.isEmpty() && card.name.isEmpty());
    }

    const QStringList hosts = ShortLinkResolver::builtInHosts();
    ShortLinkResolver resolver(
        hosts, [&](const QString &, int) { return target; },
        [&](const QString &asked, int, QObject *, const ShortLinkResolver::Done &done) {
            const QUrl strict(asked, QUrl::StrictMode);
            require(strict.scheme() == QLatin1String("https") && hosts.contains(strict.host()));
            done(target);
        });
    QObject context;
    int answers = 0;
    QUrl answered;
    ContactLink::check(link, resolver, &context, [&](const QUrl &answer) {
        ++answers;
        answered = answer;
    });
    require(answers == 1);
    require(answered.isEmpty() || ContactLink::isContactUrl(answered));
    // A link that needed no lookup, or one of the service's own, answers as unwrapping did.
    if (lookups == 0 || resolver.isAllowed(link))
        require(answered == contactUrl);
    return 0;
}
