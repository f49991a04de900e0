// The device-linking support request: the support message with the log archive, sent to the
// support group or to a one-shot one made for it, and the clean-up once its file part is out.
#include "messenger/messages/MessageManager.h"

#include "app/account/Account.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "groups/NewGroupStructure.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/MessageStatusWatcher.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/messages/SupportChatSource.h"
#include "messenger/messages/SupportMessageText.h"
#include "sync/SyncManager.h"

#include <memory>

namespace vorlane {

bool MessageManager::mayClearForSupport() const
{
    if (!m_sync || m_sync->isMaster() || !m_account->syncPkHash().isEmpty())
        return false;
    // Only while the link is shown: from the upload on the tables are about to be filled.
    return m_sync->status() < SyncManager::Uploading;
}

void MessageManager::clearMessageTables()
{
    const auto transaction = m_db->beginWritableTransaction();
    const bool cleared = m_db->wsignalMessages()->removeAll() && m_db->wmessages()->removeAll();
    m_db->endWritableTransaction(transaction, cleared);
}

void MessageManager::sendSyncLogs(const QString &message)
{
    qCDebug(lcMessageManager) << "sendSyncLogs";
    if (!mayClearForSupport()) {
        qCWarning(lcMessageManager) << "sendSyncLogs"
                                    << "Refused: this device holds the account's messages";
        return;
    }
    if (!m_supportChat || !m_groups) {
        qCWarning(lcMessageManager) << "sendSyncLogs"
                                    << "No support chat to send to";
        return;
    }
    clearMessageTables();
    const QString supportGroup = m_supportChat->supportGroupUuid();
    if (!supportGroup.isEmpty()) {
        doSendSyncLogs(supportGroup, message);
        return;
    }
    NewGroupStructure structure;
    structure.setParticipants({m_supportChat->supportAccountPkHash()});
    structure.setIsSupport(true);
    structure.setName(QStringLiteral("Support desktop"));
    structure.setIsOneshot(true);
    // Both listeners go at the first outcome, so that neither a later creation nor a later
    // failure acts for this request.
    auto created = std::make_shared<QMetaObject::Connection>();
    auto failed = std::make_shared<QMetaObject::Connection>();
    *created = connect(m_groups, &GroupManager::groupCreatedOneshot, this,
                       [this, message, created, failed](const QString &groupUuid) {
                           disconnect(*created);
                           disconnect(*failed);
                           doSendSyncLogs(groupUuid, message);
                       });
    *failed = connect(m_groups, &GroupManager::groupFailedOneshot, this,
                      [created, failed](const QString &) {
                          qCDebug(lcMessageManager)
                              << "operator()"
                              << "Disconnect from groupCreatedOneshot due to groupFailedOneshot";
                          disconnect(*created);
                          disconnect(*failed);
                      });
    m_groups->createGroup(&structure);
}

void MessageManager::doSendSyncLogs(const QString &groupUuid, const QString &message)
{
    qCDebug(lcMessageManager) << "doSendSyncLogs";
    const QString archive = logPath();
    SendMessageData data;
    auto *content = new MessageContent(&data);
    content->setText(SupportMessageText::compose(message));
    // The archive is the message's file part.
    if (archive.isEmpty())
        qCWarning(lcMessageManager) << "doSendSyncLogs"
                                    << "No log archive could be written; the text goes alone";
    else
        content->setAttachments({AttachmentPreview(archive)});
    data.setContent(content);
    data.setReceivers({PeerData {PeerData::PeerTypeGroup, groupUuid}});
    const QList<quint64> ids = sendMessage(&data);
    emit sendingSyncLogs(ids);
    if (ids.isEmpty())
        return;
    auto *watcher = new MessageStatusWatcher(m_db, qint64(ids.last()), this);
    connect(watcher, &MessageStatusWatcher::statusChanged, watcher,
            [this, watcher, groupUuid](MessageStatus status) {
                onSyncLogsStatus(watcher, groupUuid, status);
            });
}

void MessageManager::onSyncLogsStatus(MessageStatusWatcher *watcher, const QString &groupUuid,
                                      MessageStatus status)
{
    qCDebug(lcMessageManager) << "operator()"
                              << "Sync logs message:" << status;
    if (status != MessageStatusSent)
        return;
    disconnect(watcher, &MessageStatusWatcher::statusChanged, nullptr, nullptr);
    watcher->deleteLater();
    // Only the group made for this request is left: the support chat the program shows stays.
    if (m_groups && !m_groups->getOneshotKey(groupUuid).isEmpty())
        m_groups->removeGroupMember(groupUuid, QString::fromLatin1(m_keyHashes->selfPkHash(true)));
    if (m_groups)
        m_groups->clearOneshotKeys();
    emit syncLogsSent();
    clearMessageTables();
}

} // namespace vorlane
