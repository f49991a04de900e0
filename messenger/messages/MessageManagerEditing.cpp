#include "messenger/messages/MessageManager.h"

#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/parsing/LinkUtils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <QDateTime>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kEditSystemType = 6;

} // namespace

void MessageManager::editMessage(const QString &messageId, const QString &text)
{
    qCDebug(lcMessageManager) << "editMessage" << messageId;
    const auto message = QProtobufPersistObject::cast<Proto::Message>(
        m_db->wmessages()->loadById(messageId.toLongLong()));
    if (!message) {
        qCWarning(lcMessageManager) << "editMessage"
                                    << "No message with id" << messageId;
        return;
    }
    if (message->incoming()) {
        qCWarning(lcMessageManager) << "editMessage"
                                    << "Try to edit incoming message" << messageId;
        return;
    }
    Proto::Message edited = *message;
    edited.setText(text);
    edited.setEditTime(getCurrentMSecs());
    edited.setLinks(Utils::getUrlsFromText(text).join(QLatin1Char(' ')));

    Proto::SignalMessage edit;
    const qint64 now = m_ids.next(LocalIds::SignalMessages, QDateTime::currentMSecsSinceEpoch());
    edit.setMessageId(now);
    edit.setTime(now);
    edit.setRemoteMessageId(message->remoteMessageId());
    edit.setSenderPkHash(QString::fromLatin1(m_keyHashes->selfPkHash(false)));
    if (message->groupUuid().isEmpty())
        edit.setReceiverPkHash(message->receiverPkHash());
    edit.setGroupUuid(message->groupUuid());
    edit.setStatus(QStringLiteral("sending"));
    edit.setIncoming(false);
    edit.setEditMessageId(message->remoteMessageId());
    edit.setSystemType(kEditSystemType);
    edit.setEditText(text);

    const auto transaction = m_db->beginWritableTransaction();
    m_db->wmessages()->persist({QProtobufPersistObject::create(edited)}, -1);
    m_db->wsignalMessages()->persist({QProtobufPersistObject::create(edit)}, -1);
    m_db->endWritableTransaction(transaction, true);
    syncSignalMessages();
}

} // namespace vorlane
