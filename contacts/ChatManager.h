#pragma once

#include "contacts/ChatRefresh.h"
#include "messenger/parsing/PeerData.h"
#include "persistor/Persistor.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class BadgeSink;
class ChatEnvironment;
class NetworkManager;
class Peer;
class SyncManager;

// The chat list's derived state, kept in the chat rows: the newest message of every chat, the
// unread counts with their total and the launcher badge, and the favourites chat. Everything is
// recomputed from the messages table after its change signals, which arrive queued after the
// writer's commit: the chats that the inserted and updated messages of a run of signals name are
// recomputed once each when the run is over (a commit of a fetched batch announces each message
// apart). Key hashes of one-to-one chats are in the stored form (URL-safe Base64 with padding).
// Creates no chat for a message and sends nothing itself. GUI thread.
class ChatManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalUnread READ totalUnread NOTIFY totalUnreadChanged)
    Q_PROPERTY(QString favoritesAvatar READ favoritesAvatar NOTIFY favoritesAvatarChanged)

public:
    // sync and avatarStorage may be null (their signals are then not followed).
    ChatManager(Account *account, DatabaseManager *db, NetworkManager *net, SyncManager *sync,
                AvatarStorage *avatarStorage, QObject *parent = nullptr);

    // Until set, own messages are not told apart and read-all marks nothing.
    void setEnvironment(ChatEnvironment *environment) { m_environment = environment; }
    // Not owned; may be null.
    void setBadgeSink(BadgeSink *sink) { m_badge = sink; }

    // Writes the chat's newest message into its row; without one, and with resetIfEmpty, empties
    // the cached fields and the unread count.
    void updateLastMessage(Peer *peer, bool resetIfEmpty);
    // The handlers of the messages' change signals; inserted and updated messages are recomputed
    // after the run of signals they arrive in.
    void updateLastMessageOnInsert(const dwel::persistor::Persistor::ObjectPtrVector &objects);
    void updateLastMessageOnEdit(const dwel::persistor::Persistor::ObjectPtrVector &objects);
    void updateLastMessageOnRemove(const dwel::persistor::Persistor::ObjectIdVector &ids);

    // Counts the chat's incoming messages that are not "read" into its row; with updateTotal,
    // recounts the total too. Nothing happens for a peer without a chat row.
    void updateUnreadCount(Peer *peer, bool updateTotal);
    void updateTotalUnreadCount();
    qint64 totalUnread() const { return m_totalUnread; }
    void setTotalUnread(qint64 value);
    Q_INVOKABLE void checkUnreadForChats();
    Q_INVOKABLE void readAllMessagesInChat(const QString &peerId, vorlane::PeerData::PeerType type);

    Q_INVOKABLE void createFavorites();
    // The favourites chat's newest message and unread count taken anew from the notes to self,
    // so that a row once derived from other chats' messages is put right.
    void refreshFavorites();
    Q_INVOKABLE void updateFavoritesName(const QString &name, bool notify = true);
    QString favoritesAvatar() const;
    // The favourites chat's default name in each language of the interface: a stored name among
    // them was never chosen by the user, and follows the language.
    void setFavoritesDefaultNames(const QStringList &names) { m_favoritesDefaults = names; }

public slots:
    void onSyncCompleted();
    // Gives a favourites chat with a default name (empty, the untranslated id or the default of
    // another language) the default in the current language; the messenger calls it on every
    // language switch. A name the user chose stays.
    void translateFavoritesName();
    void onAvatarChanged(const QString &id);

signals:
    void totalUnreadChanged(qint64 totalUnread);
    void favoritesAvatarChanged();
    // A sender without a stored profile was cached; the contact manager fetches it.
    void profileWanted(const QString &pkHash);
    // The favourites chat was renamed here; the message manager tells the own devices.
    void favoritesUpdateWanted(const QJsonObject &update);

private:
    // The chats whose messages are in the list, each once, in list order.
    QList<PeerData> peersOfMessages(const dwel::persistor::Persistor::ObjectPtrVector &objects,
                                    bool byReceiver) const;
    QList<PeerData> peersOfCachedMessages(const dwel::persistor::Persistor::ObjectIdVector &ids);
    void countUnreadOfMessages(const dwel::persistor::Persistor::ObjectPtrVector &objects);
    // Queues refreshChats once for the run of signals being handled.
    void queueRefresh();
    void refreshChats();
    // The edited messages' text into the chats that show them as their newest.
    void applyEdits(const dwel::persistor::Persistor::ObjectPtrVector &objects);
    void countUnreadOfChats(const QList<PeerData> &chats);
    void countUnreadAfterRemove(const dwel::persistor::Persistor::ObjectIdVector &ids);
    QString senderName(const QString &senderPkHash);
    QString favoritesKey() const;
    bool isMine(const QString &pkHash) const;
    // The user's key hashes (the own and, when linked, the main device's), by which the
    // favourites chat is told from the others; none without an environment.
    QList<QString> ownHashes() const;

    Account *m_account;
    DatabaseManager *m_db;
    ChatEnvironment *m_environment = nullptr;
    BadgeSink *m_badge = nullptr;
    qint64 m_totalUnread = 0;
    ChatRefresh m_refresh;
    bool m_refreshQueued = false;
    QStringList m_favoritesDefaults;
};

} // namespace vorlane
