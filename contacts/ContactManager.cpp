/*
 * Wires the contact manager to its collaborators and answers whose key hash a given text is. The
 * constructor turns server events, database changes, sync completion and the activity poll into
 * calls of this object's own slots, and loops some of its own signals back to requests when a
 * network is present. Account, network, database and sync are each tested before their signals are
 * connected. The hash helpers build on one another: the device's own hash, then the account's sync
 * hash beside it, then the public check that also takes an empty text.
 */
#include "contacts/ContactManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "contacts/ContactActivityPoll.h"
#include "contacts/ContactManagerLogging.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "sync/SyncManager.h"

#include <QTimer>

namespace vorlane {

ContactManager::ContactManager(Account *account, DatabaseManager *db, NetworkManager *net,
                               CryptoEngine *crypto, AvatarStorage *avatarStorage,
                               SyncManager *sync, QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net), m_crypto(crypto),
      m_avatarStorage(avatarStorage), m_sync(sync),
      m_shortLinks(
          ShortLinkResolver::builtInHosts(),
          [this](const QString &url, int timeoutMs) {
              // The pointers are tested when a lookup runs, not when it is built; without an API
              // the answer is an empty string.
              return m_net && m_net->api() ? m_net->api()->getRedirectLocation(url, timeoutMs)
                                           : QString();
          },
          [this](const QString &url, int timeoutMs, QObject *context,
                 ShortLinkResolver::Done done) {
              // Without an API, done is still called, with an empty string, so that a caller
              // waiting for the answer gets one.
              if (m_net && m_net->api())
                  m_net->api()->requestRedirectLocation(url, timeoutMs, context, std::move(done));
              else
                  done(QString());
          }),
      m_activityPoll(new ContactActivityPoll([this] { return syncDone(); },
                                             [this] { return m_net->isOnline(); }, this)),
      m_blockList(makeBlockList())
{
    if (m_account) {
        // The four signals can share one loop because they have the same signature; one with other
        // parameters would not fit this list and needs its own connect.
        for (auto signal : {&Account::userNameChanged, &Account::userOrganizationChanged,
                            &Account::userPositionChanged, &Account::syncPkHashChanged})
            connect(m_account, signal, this, &ContactManager::selfContactLinkChanged);
    }
    if (m_net && m_net->api()) {
        ApiClient *api = m_net->api();
        connect(api, &ApiClient::loggedIn, this, &ContactManager::onLoggedIn);
        connect(api, &ApiClient::wsReconnected, this, &ContactManager::onReconnected);
        connect(api, &ApiClient::longPollMessageReceived, this,
                &ContactManager::onLongPollMessageReceived);
        connect(api, &ApiClient::profileInfoReceived, this, &ContactManager::onProfileInfoReceived);
    }
    if (m_db) {
        connect(m_db->contacts().get(), &dwel::persistor::Persistor::inserted, this,
                &ContactManager::onContactsInserted);
        connect(m_db->contacts().get(), &dwel::persistor::Persistor::removed, this,
                &ContactManager::onContactsRemoved);
    }
    if (m_sync)
        connect(m_sync, &SyncManager::syncLoginCompleted, this, &ContactManager::onSyncCompleted);
    // The local side's requests go to the server side; a contact manager without a network
    // (the local side on its own) leaves them as signals.
    if (m_net) {
        connect(this, &ContactManager::profileWanted, this, &ContactManager::loadProfile);
        // Ending a relation goes the same way as answering a request, with "remove" as the action,
        // so it counts as a reply in flight too.
        connect(this, &ContactManager::friendRelationEndWanted, this,
                [this](const QString &pkHash) {
                    replyToFriendRequest(pkHash, QStringLiteral("remove"));
                });
        // The false asks for changes since the stored friendsLastUpdate instead of the whole list.
        connect(this, &ContactManager::friendListReloadWanted, this,
                [this] { loadFriendsRequest(false, kPageSize); });
    }
    connect(m_activityPoll, &ContactActivityPoll::due, this, &ContactManager::updateContacts);
    if (m_db) {
        // Runs before the table's signals are connected below; the count scheduled next already
        // sees the marks taken back.
        clearRejectionMarks();
        // The first count waits for the event loop, so it runs after the constructor has finished.
        QTimer::singleShot(0, this, &ContactManager::recountNewRequests);
        auto *requests = m_db->friendRequests().get();
        // Queued, so the recount runs from the event loop and not inside the database write that
        // emitted the signal.
        connect(requests, &dwel::persistor::Persistor::inserted, this,
                &ContactManager::recountNewRequests, Qt::QueuedConnection);
        connect(requests, &dwel::persistor::Persistor::updated, this,
                &ContactManager::recountNewRequests, Qt::QueuedConnection);
        connect(requests, &dwel::persistor::Persistor::removed, this,
                &ContactManager::recountNewRequests, Qt::QueuedConnection);
    }
}

bool ContactManager::syncDone() const
{
    return m_sync && m_sync->isSyncSettled();
}

// Wider than syncDone(): a sync status of Finished or beyond is enough, even if the sync is not
// settled yet.
bool ContactManager::syncFinished() const
{
    return syncDone() || (m_sync && m_sync->status() >= SyncManager::Finished);
}

// Compares decoded bytes, so "+/8=" and "-_8=" count as the same hash though their alphabets
// differ.
bool ContactManager::isSelfPkHash(const QString &pkHash) const
{
    return Utils::isSameBase64(pkHash, QString::fromLatin1(m_crypto->pkHash()));
}

bool ContactManager::isMyPkHashText(const QString &pkHash) const
{
    return isSelfPkHash(pkHash)
        || (m_account && Utils::isSameBase64(pkHash, m_account->syncPkHash()));
}

// Prefers the account's sync hash and falls back to the device's own hash while there is none;
// urlSafe picks the alphabet of the result.
QString ContactManager::myPkHash(bool urlSafe) const
{
    const QString sync = m_account ? m_account->syncPkHash() : QString();
    const QByteArray hash = sync.isEmpty() ? m_crypto->pkHash() : sync.toLatin1();
    return QString::fromLatin1(urlSafe ? Utils::normalizeBase64Url(hash)
                                       : Utils::normalizeBase64(hash));
}

bool ContactManager::isMyContact(const QString &pkHash) const
{
    // Answered before any comparison, because the account's sync hash can itself be empty.
    if (pkHash.isEmpty()) {
        qCDebug(lcContactManager) << "isMyContact"
                                  << "empty pkHash";
        return false;
    }
    return isMyPkHashText(pkHash);
}

} // namespace vorlane
