#include "messenger/messages/MessageManager.h"

#include "app/account/Account.h"
#include "messenger/messages/LogArchive.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/parsing/Peer.h"

#include <QDir>

namespace vorlane {

QString MessageManager::logsFolder() const
{
    if (!m_logsFolder.isEmpty())
        return m_logsFolder;
    // The account folders and "logs" share the data root.
    QDir root(m_account->path(QString()));
    root.cdUp();
    return root.absoluteFilePath(QStringLiteral("logs"));
}

QString MessageManager::logPath() const
{
    return LogArchive::write(logsFolder(), m_account->path(QStringLiteral("log.zip")));
}

qulonglong MessageManager::sendLogArchive(const QString &groupUuid)
{
    qCDebug(lcMessageManager) << "sendLogArchive" << groupUuid;
    if (groupUuid.isEmpty())
        return 0;
    const QString path = logPath();
    if (path.isEmpty()) {
        qCWarning(lcMessageManager) << "sendLogArchive"
                                    << "No log archive could be written";
        return 0;
    }
    auto peer = QSharedPointer<Peer>::create();
    peer->setType(PeerData::PeerTypeGroup);
    peer->setPeerId(groupUuid);
    return sendFileMessage(path, peer, QString(), false, 0);
}

} // namespace vorlane
