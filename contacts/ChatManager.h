#pragma once

#include <QObject>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class NetworkManager;
class Peer;
class SyncManager;

// The chat list's bookkeeping. Built so far: the unread count of a chat. GUI thread.
class ChatManager : public QObject
{
    Q_OBJECT

public:
    ChatManager(Account *account, DatabaseManager *db, NetworkManager *net, SyncManager *sync,
                AvatarStorage *avatarStorage, QObject *parent = nullptr);

    // Counts the chat's incoming messages that are not "read" and stores the count in its chat
    // record, when there is one.
    void updateUnreadCount(Peer *peer, bool notify);

private:
    DatabaseManager *m_db;
};

} // namespace vorlane
