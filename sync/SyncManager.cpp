#include "sync/SyncManager.h"

#include "app/account/Account.h"

namespace vorlane {

SyncManager::SyncManager(AppSettings *settings, Account *account, DatabaseManager *db,
                         NetworkManager *net, AvatarStorage *avatarStorage, bool needClear,
                         QObject *parent)
    : QObject(parent), m_account(account)
{
    Q_UNUSED(settings)
    Q_UNUSED(db)
    Q_UNUSED(net)
    Q_UNUSED(avatarStorage)
    Q_UNUSED(needClear)
}

bool SyncManager::isMaster() const
{
    return m_account->syncPkHash().isEmpty();
}

} // namespace vorlane
