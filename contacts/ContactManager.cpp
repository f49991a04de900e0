#include "contacts/ContactManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/KeyRequests.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcContactManager, "contactmanager")

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

ContactManager::ContactManager(Account *account, DatabaseManager *db, NetworkManager *net,
                               CryptoEngine *crypto, AvatarStorage *avatarStorage,
                               SyncManager *sync, QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net), m_crypto(crypto)
{
    Q_UNUSED(avatarStorage)
    Q_UNUSED(sync)
}

bool ContactManager::getPubkeys(const QList<QByteArray> &hashes)
{
    if (hashes.size() == 1) {
        const QByteArray hash = Utils::normalizePkHash(hashes.first()).toLatin1();
        if (hash.isEmpty() || hash == m_crypto->pkHash()) {
            qCWarning(lcContactManager) << "getPubkeys"
                                        << "Ignoring self hash";
            return false;
        }
        if (m_keyless.contains(hash)) {
            qCWarning(lcContactManager) << "getPubkeys"
                                        << "Ignoring hash" << hash;
            return false;
        }
    }
    auto *request = new GetPubkeyRequest(hashes);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, hashes] {
        if (!self)
            return;
        if (!request->errors().isEmpty()) {
            qCWarning(lcContactManager) << "operator()"
                                        << "getPubkeys" << request->errorString(false);
            emit self->pubkeyRequestError();
            return;
        }
        GetPubkeyResponse response;
        response.fromJson(self->m_net->api()->getJsonResponse(request, true));
        if (response.isError()) {
            qCWarning(lcContactManager)
                << "operator()"
                << "getPubkeys" << response.errorCode() << response.errorMessage();
            emit self->pubkeyRequestError();
            return;
        }
        self->onPubkeysAnswered(hashes, response.pubkeys());
    });
    m_net->send(request);
    return true;
}

void ContactManager::onPubkeysAnswered(const QList<QByteArray> &asked, const QVariantList &pubkeys)
{
    QSet<QByteArray> saved;
    for (const QVariant &entry : pubkeys) {
        const QVariantMap map = entry.toMap();
        const QByteArray hash
            = Utils::normalizePkHash(map.value(QStringLiteral("hash")).toString()).toLatin1();
        const QByteArray der = Utils::decodeBase64(map.value(QStringLiteral("pubkey")).toString());
        if (hash.isEmpty() || der.isEmpty())
            continue;
        // The store files a key only under its own hash; a key that does not match is refused.
        m_crypto->savePubkey(hash, der);
        if (m_crypto->isHavePubkey(hash))
            saved.insert(hash);
    }
    for (const QByteArray &hash : asked) {
        const QByteArray canonical = Utils::normalizePkHash(hash).toLatin1();
        if (!canonical.isEmpty() && !saved.contains(canonical))
            m_keyless.insert(canonical);
    }
    qCDebug(lcContactManager) << "onPubkeysAnswered" << saved.size() << "of" << asked.size();
    emit pubKeysSaved(saved);
}

void ContactManager::onAccessError(const QString &pkHash)
{
    if (!isNewContact(pkHash)) {
        qCDebug(lcContactManager) << "onAccessError"
                                  << "The friend list is not kept yet";
        return;
    }
    qCWarning(lcContactManager) << "onAccessError"
                                << "Contact not found by pkHash";
}

bool ContactManager::isNewContact(const QString &pkHash)
{
    return !m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), pkHash);
}

void ContactManager::addUnknownContact(const QString &pkHash, int unreadCount)
{
    // Both tables are keyed by a local id; ids of records made in one millisecond must differ.
    m_lastLocalId = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastLocalId + 1);
    Proto::Contact contact;
    contact.setContactId(m_lastLocalId);
    contact.setPkHash(pkHash);
    Proto::Chat chat;
    chat.setChatId(m_lastLocalId);
    chat.setContactPkHash(pkHash);
    chat.setUnreadCount(unreadCount);
    const auto transaction = m_db->beginWritableTransaction();
    const bool stored = m_db->wcontacts()->persist({QProtobufPersistObject::create(contact)})
        && m_db->wchats()->persist({QProtobufPersistObject::create(chat)});
    m_db->endWritableTransaction(transaction, stored);
    if (!stored)
        qCWarning(lcContactManager) << "addUnknownContact"
                                    << "Cannot store the contact";
}

void ContactManager::updateLastSeen(const QString &pkHash, qint64 time)
{
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), pkHash));
    if (!contact || contact->lastSeen() >= time)
        return;
    contact->setLastSeen(time);
    m_db->wcontacts()->persist({QProtobufPersistObject::create(*contact)});
}

} // namespace vorlane
