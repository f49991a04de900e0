#include "calls/CallManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCallManager, "callmanager")

namespace vorlane {

CallManager::CallManager(Account *account, DatabaseManager *db, NetworkManager *net,
                         QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(account)
    Q_UNUSED(db)
    Q_UNUSED(net)
}

void CallManager::loadGroupCalls(const QString &groupUuid)
{
    qCDebug(lcCallManager) << "loadGroupCalls" << groupUuid << "Calls are not built yet";
}

void CallManager::checkUnsentCallReports()
{
    qCDebug(lcCallManager) << "checkUnsentCallReports"
                           << "Calls are not built yet";
}

} // namespace vorlane
