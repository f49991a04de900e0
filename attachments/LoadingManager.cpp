#include "attachments/LoadingManager.h"

namespace vorlane {

LoadingManager::LoadingManager(NetworkManager *net, DatabaseManager *db, AppSettings *settings,
                               const QString &accountPath, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(net)
    Q_UNUSED(db)
    Q_UNUSED(settings)
    Q_UNUSED(accountPath)
}

} // namespace vorlane
