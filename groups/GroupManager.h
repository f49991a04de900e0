#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class ContactManager;
class NetworkManager;
class SyncManager;

// Groups and invitations of the account. Loading groups from the server is not built yet: a load
// ends at once, from the event loop, as a load with an empty answer does (groupsLoaded() for all
// groups; groupLoaded(uuid, false) for one), so that the connection sequence goes on, and no
// group is stored. GUI thread.
class GroupManager : public QObject
{
    Q_OBJECT

public:
    GroupManager(Account *account, DatabaseManager *db, NetworkManager *net,
                 AvatarStorage *avatarStorage, ContactManager *contacts, SyncManager *sync,
                 QObject *parent = nullptr);

    void loadGroups(bool urgent, const QString &groupUuid);
    // The public key of a one-shot group this run created; empty for every other group.
    QByteArray getOneshotKey(const QString &groupUuid) const;

signals:
    void groupsLoaded();
    void groupLoaded(const QString &groupUuid, bool success);
};

} // namespace vorlane
