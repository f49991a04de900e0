#include "contacts/ChatManager.h"

#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ChatEnvironment.h"
#include "contacts/ChatManagerLogging.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "sync/SyncManager.h"

#include <utility>

Q_LOGGING_CATEGORY(lcChatManager, "chatmanager")

namespace vorlane {

ChatManager::ChatManager(Account *account, DatabaseManager *db, NetworkManager *net,
                         SyncManager *sync, AvatarStorage *avatarStorage, QObject *parent)
    : QObject(parent), m_account(account), m_db(db)
{
    Q_UNUSED(net)
    // The readable persistor re-emits the writes' signals after their commit, queued together.
    // Inserted and updated messages are gathered as they come and recomputed by one queued
    // refreshChats, which runs after the rest of the commit's signals, newest messages before
    // unread counts; a removal is handled in its own queued call, and recomputes from the database
    // like the rest.
    const auto messages = m_db->messages().data();
    using dwel::persistor::Persistor;
    connect(messages, &Persistor::inserted, this, &ChatManager::updateLastMessageOnInsert);
    connect(messages, &Persistor::updated, this, &ChatManager::updateLastMessageOnEdit);
    connect(messages, &Persistor::removed, this, &ChatManager::updateLastMessageOnRemove,
            Qt::QueuedConnection);
    if (avatarStorage)
        connect(avatarStorage, &AvatarStorage::imageChanged, this, &ChatManager::onAvatarChanged);
    connect(messages, &Persistor::inserted, this, &ChatManager::countUnreadOfMessages);
    connect(messages, &Persistor::updated, this, &ChatManager::countUnreadOfMessages);
    connect(messages, &Persistor::removed, this, &ChatManager::countUnreadAfterRemove,
            Qt::QueuedConnection);
    if (sync)
        connect(sync, &SyncManager::syncLoginCompleted, this, &ChatManager::onSyncCompleted);
    QMetaObject::invokeMethod(this, &ChatManager::updateTotalUnreadCount, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &ChatManager::translateFavoritesName, Qt::QueuedConnection);
}

bool ChatManager::isMine(const QString &pkHash) const
{
    return m_environment && m_environment->isMyPkHash(pkHash);
}

QList<QString> ChatManager::ownHashes() const
{
    if (!m_environment)
        return {};
    return {m_environment->selfPkHash(true), m_environment->myPkHash(true)};
}

void ChatManager::queueRefresh()
{
    // The signals of a commit were queued together: a call queued now runs after all of them.
    if (std::exchange(m_refreshQueued, true))
        return;
    QMetaObject::invokeMethod(this, &ChatManager::refreshChats, Qt::QueuedConnection);
}

void ChatManager::refreshChats()
{
    m_refreshQueued = false;
    const ChatRefresh::Run run = m_refresh.take();
    for (const PeerData &data : run.newest) {
        Peer peer(data);
        updateLastMessage(&peer, true);
    }
    applyEdits(run.edited);
    countUnreadOfChats(run.unread);
}

} // namespace vorlane
