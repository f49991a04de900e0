/*
 * Turns contact links into contacts and contacts into links. An incoming link is unwrapped, with
 * short links resolved through m_shortLinks, checked to be a contact URL and read into a
 * ContactImportCard; importContact passes that card on to persistContactAndChat and asks for the
 * public key. In the other direction a link is built locally from the given fields, or requested
 * from the server and put on the clipboard when the reply arrives. A link that cannot be read
 * yields a default card, which importContact recognises by its empty pkHash.
 */
#include "contacts/ContactManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/UserRequests.h"
#include "app/account/Account.h"
#include "contacts/ContactManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPointer>

namespace vorlane {

QString ContactManager::generateContactLink(const QString &fingerprint, const QString &name,
                                            const QString &organization, const QString &position)
{
    return ContactLink::generate(fingerprint, name, organization, position);
}

QByteArray ContactManager::pkHashToUrlEncoded(const QByteArray &pkHash)
{
    return Utils::normalizeBase64Url(pkHash);
}

QString ContactManager::selfContactLink() const
{
    if (!m_account)
        return QString();
    return generateContactLink(myPkHash(true), m_account->userName(), m_account->userOrganization(),
                               m_account->userPosition());
}

QString ContactManager::resolveShortLink(const QString &link)
{
    return m_shortLinks.resolve(link);
}

bool ContactManager::validateLink(const QString &link)
{
    QUrl url;
    // The resolver goes in as a callback, so unwrap decides whether a short link has to be looked
    // up at all.
    if (!ContactLink::unwrap(
            link, [this](const QString &l) { return resolveShortLink(l); }, &url))
        return false;
    return ContactLink::isContactUrl(url);
}

void ContactManager::checkLink(const QString &link, QObject *context, Answer answer)
{
    ContactLink::check(link, m_shortLinks, context, answer);
}

ContactImportCard ContactManager::linkInfo(const QString &link)
{
    // Returns a default card for a bad link without logging an error here, unlike
    // parseContactLink.
    if (!validateLink(link))
        return ContactImportCard();
    QUrl url;
    // validateLink gives back only a bool, so the link is unwrapped again to get the URL. Should
    // this second pass fail, the raw text is parsed leniently instead.
    if (!ContactLink::unwrap(
            link, [this](const QString &l) { return resolveShortLink(l); }, &url))
        url = QUrl(link, QUrl::TolerantMode);
    ContactImportCard card;
    if (ContactLink::readCard(url, &card) != ContactLink::CardResult::Read)
        return ContactImportCard();
    return card;
}

ContactImportCard ContactManager::parseContactLink(const QString &link)
{
    QUrl url;
    if (!ContactLink::unwrap(
            link, [this](const QString &l) { return resolveShortLink(l); }, &url))
        return ContactImportCard();
    if (!ContactLink::isContactUrl(url)) {
        qCCritical(lcContactManager) << "parseContactLink"
                                     << "Invalid link";
        return ContactImportCard();
    }
    ContactImportCard card;
    if (ContactLink::readCard(url, &card) != ContactLink::CardResult::Read) {
        qCCritical(lcContactManager) << "parseContactLink"
                                     << "Invalid contact";
        return ContactImportCard();
    }
    return card;
}

bool ContactManager::importContact(const QString &link)
{
    qCDebug(lcContactManager) << "importContact";
    const ContactImportCard card = parseContactLink(link);
    if (card.pkHash.isEmpty())
        return false;
    const QString pkHash = QString::fromLatin1(card.pkHash);
    // Reading the card does not prove the hash has the right length, so it is checked before
    // anything is stored or requested.
    if (!validatePkHash(pkHash)) {
        qCWarning(lcContactManager) << "importContact"
                                    << "Invalid pkHash" << pkHash;
        return false;
    }
    if (isMyPkHashText(pkHash))
        return false;
    // An existing contact is updated rather than kept, and the account's own devices are told. The
    // true returned below means the link was accepted; persistContactAndChat reports no result.
    persistContactAndChat(card, 0, true, false);
    getPubkeys({card.pkHash});
    return true;
}

bool ContactManager::validatePkHash(const QString &pkHash)
{
    // Counts decoded bytes, not characters: 43 unpadded Base64 characters carry 258 bits, which
    // gives the 32 whole bytes wanted.
    return Utils::decodeBase64(pkHash).size() == 32;
}

void ContactManager::copyContactLinkAsync(const QString &fingerprint)
{
    qCDebug(lcContactManager) << "copyContactLinkAsync" << fingerprint;
    auto *request = new ContactLinkRequest(m_net->api()->uuidV5(fingerprint));
    // The reply can arrive after the manager is destroyed; the guarded pointer is then null and
    // the handler stops.
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, fingerprint] {
        if (!self)
            return;
        const QString cached = self->m_contactLinkCache.value(fingerprint);
        // The cache does not spare a request. It supplies the fallback when the server gives no
        // link, and failing that a link is built from the fingerprint alone.
        QString link = cached.isEmpty() ? generateContactLink(fingerprint, {}, {}, {}) : cached;
        if (!request->errors().isEmpty()) {
            qCCritical(lcContactManager)
                << "operator()"
                << "ContactLinkRequest error:" << request->errorString(false);
        } else {
            ContactLinkResponse response;
            response.fromJson(self->m_net->api()->getJsonResponse(request, true));
            qCDebug(lcContactManager) << "operator()"
                                      << "ContactLinkResponse:" << response.errorCode();
            if (!response.isError() && !response.contactLink().isEmpty()) {
                link = response.contactLink();
                self->m_contactLinkCache.insert(fingerprint, link);
            } else {
                qCCritical(lcContactManager) << "operator()"
                                             << "ContactLinkRequest error:" << response.errorCode()
                                             << ":" << response.errorMessage();
            }
        }
        // Reached on failure too, so the clipboard gets the fallback link and the signal is still
        // emitted.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(link, QClipboard::Clipboard);
        emit self->contactLinkCopied(fingerprint);
    });
    m_net->send(request);
}

} // namespace vorlane
