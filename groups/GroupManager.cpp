#include "groups/GroupManager.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_LOGGING_CATEGORY(lcGroupManager, "groupmanager")

namespace vorlane {

GroupManager::GroupManager(Account *account, DatabaseManager *db, NetworkManager *net,
                           AvatarStorage *avatarStorage, ContactManager *contacts,
                           SyncManager *sync, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(account)
    Q_UNUSED(db)
    Q_UNUSED(net)
    Q_UNUSED(avatarStorage)
    Q_UNUSED(contacts)
    Q_UNUSED(sync)
}

void GroupManager::loadGroups(bool urgent, const QString &groupUuid)
{
    qCDebug(lcGroupManager) << "loadGroups" << urgent << "Groups are not loaded yet";
    QMetaObject::invokeMethod(
        this,
        [this, groupUuid] {
            if (groupUuid.isEmpty())
                emit groupsLoaded();
            else
                emit groupLoaded(groupUuid, false);
        },
        Qt::QueuedConnection);
}

QByteArray GroupManager::getOneshotKey(const QString &groupUuid) const
{
    Q_UNUSED(groupUuid)
    return QByteArray();
}

} // namespace vorlane
