// The chats' last messages, found in the message loop, and their unread counts.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"
#include "sync/SyncLogging.h"

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

QString MainDeviceImport::senderName(const QString &pkHash) const
{
    const auto name = m_pkHashToName.constFind(pkHash);
    return name != m_pkHashToName.cend() ? name.value() : m_context.unknownContactName;
}

bool MainDeviceImport::noteLastMessageCandidate(qint64 chatId, const Proto::Message &message,
                                                qint64 sendTime, const QString &body)
{
    // Messages come oldest first: each one of a chat is its newest so far, unless the chat named
    // its last message and that one came already.
    if (m_chatsWithLastMessage.contains(chatId))
        return false;
    m_lastMessageInfo[chatId] = {message.incoming() ? message.senderPkHash() : m_ownHash,
                                 message.incoming(), message.messageId(), sendTime, body};
    return true;
}

void MainDeviceImport::countUnread(qint64 chatId, bool chatKnown, bool incoming, bool unread)
{
    if (incoming && chatKnown && unread)
        ++m_unreadCounts[chatId];
}

void MainDeviceImport::takeNamedLastMessage(qint64 remoteId, const Proto::Message &message,
                                            const QString &body)
{
    const auto named = m_lastMessageIdToChatId.constFind(remoteId);
    if (named == m_lastMessageIdToChatId.cend())
        return;
    const qint64 chatId = named.value();
    const ObjectPtr object = held([&] { return m_context.db->wchats()->loadById(chatId); });
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
    // A chat left out takes no last message; the message itself is stored all the same.
    if (!chat) {
        qCWarning(lcSync) << "importDatabase"
                          << "no lm chat object";
        return;
    }
    const QString sender = message.incoming() ? message.senderPkHash() : m_ownHash;
    chat->setLmMessageId(message.messageId());
    chat->setLmSenderPkHash(sender);
    chat->setLmSenderName(senderName(sender));
    chat->setLmTime(message.time());
    chat->setLmText(body);
    chat->setLmIncoming(message.incoming());
    chat->setLmStatus(QString());
    m_changedChats.append(object);
    m_lastMessageInfo.remove(chatId);
    m_chatsWithLastMessage.insert(chatId);
}

void MainDeviceImport::applyFoundLastMessages()
{
    for (auto it = m_lastMessageInfo.cbegin(); it != m_lastMessageInfo.cend(); ++it) {
        const ObjectPtr object = held([&] { return m_context.db->wchats()->loadById(it.key()); });
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        if (!chat) {
            qCWarning(lcSync) << "importDatabase"
                              << "no chat object by id:" << it.key();
            continue;
        }
        const LastMessage &last = it.value();
        chat->setLmMessageId(last.messageId);
        chat->setLmSenderPkHash(last.contactPkHash);
        chat->setLmSenderName(senderName(last.contactPkHash));
        chat->setLmTime(last.time);
        chat->setLmText(last.text);
        chat->setLmIncoming(last.incoming);
        chat->setLmStatus(QString());
        m_changedChats.append(object);
    }
}

bool MainDeviceImport::importUnreadCounts()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing unread count";
    ObjectPtrVector chats;
    for (auto it = m_unreadCounts.cbegin(); it != m_unreadCounts.cend(); ++it) {
        if (it.value() == 0)
            continue;
        const ObjectPtr object = held([&] { return m_context.db->wchats()->loadById(it.key()); });
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        if (!chat) {
            qCWarning(lcSync) << "importDatabase"
                              << "no chat object:" << chat;
            continue;
        }
        chat->setUnreadCount(it.value());
        chats.append(object);
    }
    if (chats.isEmpty()) {
        qCDebug(lcSync) << "importDatabase"
                        << "No unread messages";
        return true;
    }
    qCDebug(lcSync) << "importDatabase"
                    << "persisting chats" << chats.size();
    if (!persist(m_context.db->wchats(), chats))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "finishing transaction";
    return true;
}

} // namespace vorlane
