/*
 * Names the support chat's group and sends the log archive to it. Both methods check the guarded
 * peer pointer first, so a deleted peer counts as no support chat, just like an empty id.
 */
#include "groups/support/SupportManager.h"

#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Peer.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSupportManager)

namespace vorlane {

QString SupportManager::supportGroupUuid() const
{
    return m_supportGroup ? m_supportGroup->peerId() : QString();
}

qulonglong SupportManager::sendLogsToSupport()
{
    const QString uuid = m_supportGroup ? m_supportGroup->peerId() : QString();
    if (uuid.isEmpty()) {
        qCWarning(lcSupportManager) << "sendLogsToSupport"
                                    << "There is no support chat yet";
        return 0;
    }
    return m_messages->sendLogArchive(uuid);
}

} // namespace vorlane
