#include "groups/support/SupportManager.h"

namespace vorlane {

SupportManager::SupportManager(AppSettings *settings, MessageManager *messages,
                               GroupManager *groups, DatabaseManager *db, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(settings)
    Q_UNUSED(messages)
    Q_UNUSED(groups)
    Q_UNUSED(db)
}

} // namespace vorlane
