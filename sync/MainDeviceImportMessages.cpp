// Import stage of the messages: the forwarding facts of Forward_messages, then every accepted row
// of Messages with its kind, direction, status, links, attachment and forwarding fields.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/HistoryEntries.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/SignalRequestJson.h"
#include "messenger/parsing/TextLimit.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/message.qpb.h"
#include "sync/ImportRowWriter.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>

#include <utility>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// A screenshot notice's system type; the other kinds are named where the messenger makes them.
constexpr int kScreenshotType = 1;

// SQLite sorts in memory as much as the connection's page cache may hold: with its default of
// 2 MiB the messages sorted by time, bodies and all, spill into temporary files and are merged
// back. In KiB (the pragma takes it negated).
constexpr int kSortCacheKiB = 64 * 1024;

// A main device's message_system_type value that is imported, with the system type and kind it
// gives.
struct SystemKind
{
    const char *name;
    int systemType;
    QString messageType;
};

const SystemKind kSystemKinds[] = {
    {"usual", 0, QStringLiteral("text")},
    {"screenShot", kScreenshotType, QStringLiteral("screenshot")},
    {"friendRequestAccepted", HistoryEntries::kFriendRequestAcceptedType,
     QStringLiteral("friend_request_accepted")},
    {"groupMemberChange", SignalRequestJson::GroupChange, QStringLiteral("group_member_change")},
    {"groupManagementSystemMessage", SignalRequestJson::GroupChange,
     QStringLiteral("group_member_change")},
};

// The kind of a message_system_type value; null for one that is not imported.
const SystemKind *systemKindOf(QByteArrayView name)
{
    for (const SystemKind &kind : kSystemKinds) {
        if (name == QByteArrayView(kind.name))
            return &kind;
    }
    return nullptr;
}

// A message and the body its links are found in.
struct LinkedBody
{
    dwel::persistor::PersistableObjectPtr object;
    QString body;
};

// The keys of the messages stored and of those the loop gave out. A key taken already gives the
// next free one above it: messages received in one millisecond are all kept, in the order they
// come, each within a few milliseconds of its time. A key ahead of the clock (a main device's
// clock or row gone wrong) would draw the ids of every message made after the import with it:
// such messages take the free keys just below the import's time instead, which no later id
// reaches (their time stays as the main device gave it).
class MessageKeys
{
public:
    explicit MessageKeys(const QList<QVariant> &stored)
        : m_belowNow(QDateTime::currentMSecsSinceEpoch()), m_now(m_belowNow)
    {
        m_taken.reserve(stored.size());
        for (const QVariant &key : stored)
            m_taken.insert(key.toLongLong());
    }

    qint64 take(qint64 key)
    {
        if (!LocalIds::nearClock(key, m_now))
            return takeBelowNow();
        const qsizetype known = m_taken.size();
        m_taken.insert(key);
        if (m_taken.size() != known)
            return key;
        // Every key from key up to the last one given out for it is taken.
        qint64 next = m_givenAbove.value(key, key);
        do
            ++next;
        while (m_taken.contains(next));
        m_givenAbove.insert(key, next);
        m_taken.insert(next);
        ++m_moved;
        return next;
    }

    // Messages that took another key than their own.
    qsizetype moved() const { return m_moved; }
    // Messages whose own key was ahead of the clock.
    qsizetype ahead() const { return m_ahead; }

private:
    qint64 takeBelowNow()
    {
        while (m_taken.contains(m_belowNow))
            --m_belowNow;
        m_taken.insert(m_belowNow);
        ++m_ahead;
        return m_belowNow--;
    }

    // Every key from m_belowNow + 1 up to m_now is taken.
    qint64 m_belowNow;
    const qint64 m_now;
    QSet<qint64> m_taken;
    QHash<qint64, qint64> m_givenAbove;
    qsizetype m_moved = 0;
    qsizetype m_ahead = 0;
};

// A key hash from the main device in the stored form; other texts stay as they are.
QString storedHash(const QString &text)
{
    const QString normalized = Utils::normalizePkHash(text);
    return normalized.isEmpty() ? text : normalized;
}

// The numbers of a message row, each read once.
struct MessageNumbers
{
    qint64 id = 0;
    qint64 sendTime = 0;
    qint64 timeReceived = 0;
    qint64 editTime = 0;
    qint64 replyId = 0;
    bool incoming = false;
};

// Reads the numbers of a message row: its id and send time, the time an incoming one was
// received, and the edit time and reply id where there are any. False when one does not read.
bool readNumbers(const SourceRows &rows, MessageNumbers *numbers)
{
    numbers->incoming = rows.boolean(QStringLiteral("is_income"));
    return rows.readInteger(QStringLiteral("id"), &numbers->id, false)
        && rows.readInteger(QStringLiteral("send_time"), &numbers->sendTime, false)
        && (!numbers->incoming
            || rows.readInteger(QStringLiteral("time_received"), &numbers->timeReceived, false))
        && rows.readInteger(QStringLiteral("edit_time"), &numbers->editTime)
        && rows.readInteger(QStringLiteral("reply_message_id"), &numbers->replyId);
}

} // namespace

bool MainDeviceImport::readForwards()
{
    SourceRows rows(
        m_source,
        QStringLiteral("SELECT fm.original_date, fm.original_message_id, fm.original_fingerprint, "
                       "fm.original_chat_uuid, fm.message_id, fm.finger_print, "
                       "fm.current_account_message_id, m.chat_id AS msg_chat_id, "
                       "ltc.contact_uuid AS contact_uuid_for_subst "
                       "FROM Forward_messages AS fm "
                       "LEFT JOIN Messages AS m ON m.id = CAST(fm.original_message_id AS INTEGER) "
                       "LEFT JOIN Linked_to_chat_contacts AS ltc ON ltc.chat_id = m.chat_id;"),
        {QStringLiteral("original_date"), QStringLiteral("original_message_id"),
         QStringLiteral("original_fingerprint"), QStringLiteral("original_chat_uuid"),
         QStringLiteral("message_id"), QStringLiteral("finger_print"),
         QStringLiteral("current_account_message_id"), QStringLiteral("msg_chat_id"),
         QStringLiteral("contact_uuid_for_subst")});
    while (rows.next()) {
        qint64 id = rows.integer(QStringLiteral("current_account_message_id"));
        if (id == 0)
            id = rows.integer(QStringLiteral("message_id"));
        QString chatUuid = rows.text(QStringLiteral("original_chat_uuid"));
        const QString originalFingerprint = rows.text(QStringLiteral("original_fingerprint"));
        const QString substitute = rows.text(QStringLiteral("contact_uuid_for_subst"));
        if (chatUuid.isEmpty() && Utils::isSameBase64(originalFingerprint, m_currentUserPkHash)
            && !substitute.isEmpty() && m_uuidToPkHash.contains(substitute))
            chatUuid = m_uuidToPkHash.value(substitute);
        ForwardFacts facts;
        facts.originalDate = rows.integer(QStringLiteral("original_date"));
        facts.originalMessageId = rows.integer(QStringLiteral("original_message_id"));
        facts.originalFingerprint = originalFingerprint;
        facts.fingerprint = rows.text(QStringLiteral("finger_print"));
        facts.messageId = id;
        facts.chatUuid = chatUuid;
        m_forwardInfo.insert(id, facts);
    }
    return rows.ok();
}

void MainDeviceImport::fillForwarding(Proto::Message &message, qint64 id, qint64 sendTime) const
{
    const ForwardFacts facts = m_forwardInfo.value(id);
    const auto own = [this](const QString &hash) {
        return Utils::isSameBase64(hash, m_currentUserPkHash) ? m_ownHash : storedHash(hash);
    };
    const QString fingerprint = own(facts.fingerprint);
    const QString original = own(facts.originalFingerprint);
    message.setForwardMessageId(facts.messageId);
    message.setForwardOriginalMessageId(facts.originalMessageId != 0 ? facts.originalMessageId
                                                                     : facts.messageId);
    message.setForwardFingerprint(fingerprint);
    message.setForwardOriginalFingerprint(original.isEmpty() ? fingerprint : original);
    message.setForwardOriginalChatUuid(facts.chatUuid.isEmpty() ? fingerprint : facts.chatUuid);
    message.setForwardOriginalDate(facts.originalDate != 0 ? facts.originalDate : sendTime);
}

struct MainDeviceImport::MessageChat
{
    // In the main device's Chats, and readable.
    bool accepted = false;
    bool support = false;
    bool favorites = false;
    // The account's chat it became, if any.
    bool known = false;
    qint64 localId = 0;
    QString groupUuid;
    // The receiver of the chat's outgoing messages, where it names one.
    bool namesReceiver = false;
    QString receiver;
    // The sender of its incoming messages from no known contact (support chats).
    QString supportSender;
};

MainDeviceImport::MessageChat MainDeviceImport::messageChat(const QString &chatId) const
{
    MessageChat chat;
    chat.accepted = m_sourceChatIds.contains(chatId) && !m_unreadableChatIds.contains(chatId);
    chat.support = m_supportChatIds.contains(chatId);
    chat.favorites = m_favoritesChatIds.contains(chatId);
    const auto local = m_chatIdToLocalId.constFind(chatId);
    chat.known = local != m_chatIdToLocalId.cend();
    chat.localId = chat.known ? local.value() : 0;
    chat.groupUuid = m_chatIdToGroupUuid.value(chatId);
    const auto linked = m_chatContactUuids.constFind(chatId);
    if (linked != m_chatContactUuids.cend()) {
        chat.namesReceiver = !linked->isEmpty();
        if (chat.namesReceiver)
            chat.receiver = m_uuidToPkHash.value(linked->first());
    } else if (chat.favorites) {
        chat.namesReceiver = true;
        chat.receiver = m_currentUserPkHash;
    }
    if (chat.support)
        chat.supportSender = storedHash(m_context.supportPkHash);
    return chat;
}

bool MainDeviceImport::importMessages()
{
    if (!readForwards())
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "processing messages";
    const int cacheSize = m_source->execAndGetInt("PRAGMA cache_size;");
    m_source->execStr(QStringLiteral("PRAGMA cache_size = %1;").arg(-kSortCacheKiB));
    const auto restoreCache = qScopeGuard(
        [&] { m_source->execStr(QStringLiteral("PRAGMA cache_size = %1;").arg(cacheSize)); });
    SourceRows rows(
        m_source, QStringLiteral("SELECT %1 FROM Messages ORDER BY send_time, id;"),
        {QStringLiteral("id"), QStringLiteral("send_time"), QStringLiteral("edit_time"),
         QStringLiteral("time_received"), QStringLiteral("is_income"), QStringLiteral("body"),
         QStringLiteral("silent"), QStringLiteral("chat_id"), QStringLiteral("contacts_uuid"),
         QStringLiteral("reply_message_id"), QStringLiteral("message_type"),
         QStringLiteral("message_status"), QStringLiteral("read_notification_status"),
         QStringLiteral("delivery_notification_status"), QStringLiteral("message_system_type")});
    const dwel::persistor::PersistorPtr persistor = m_context.db->wmessages();
    // Each message's links, found in its body alone, are worked out with its row. The source
    // comes oldest first, and each batch is written in key order: the writes append to the table.
    ImportRowWriter<LinkedBody> writer(
        m_context.pool, kChunk,
        [persistor = persistor.data()](const LinkedBody &item) {
            QProtobufPersistObject::cast<Proto::Message>(item.object)
                ->setLinks(Utils::getUrlsFromText(item.body).join(u' '));
            return persistor->prepareRow(item.object);
        },
        writesTo(persistor));
    MessageKeys keys(held([&] { return persistor->loadField(QStringLiteral("messageId")); }));
    // By the main device's chat id: one look-up per message instead of one per fact.
    QHash<QByteArray, MessageChat> chats;
    int unreadable = 0;
    while (!writer.failed() && rows.next()) {
        // The texts that are only compared are read in place, without a copy each.
        const SystemKind *systemKind
            = systemKindOf(rows.utf8(QStringLiteral("message_system_type")));
        if (!systemKind)
            continue;
        const bool call = rows.utf8(QStringLiteral("message_type")) == "voice_call";
        // Bounded as the intake bounds a received text: the body reaches the window's thread.
        QString body = rows.text(QStringLiteral("body"));
        TextLimit::cut(body);
        const QByteArray chatId = rows.utf8(QStringLiteral("chat_id"));
        auto chatIt = chats.constFind(chatId);
        if (chatIt == chats.cend()) {
            // A key of its own: chatId is SQLite's buffer, gone at the next row.
            chatIt = chats.insert(QByteArray(chatId.constData(), chatId.size()),
                                  messageChat(QString::fromUtf8(chatId)));
        }
        const MessageChat &chat = chatIt.value();
        if (chat.support && body.startsWith(QLatin1String("Vorlane v1.")))
            continue;
        // A message of no chat, or with an id or a time that does not read, has nowhere to go
        // and no place in its chat's order: left out, and told, rather than stored at time 0.
        MessageNumbers numbers;
        if (!chat.accepted || !readNumbers(rows, &numbers)) {
            ++unreadable;
            continue;
        }
        const qint64 id = numbers.id;
        if (m_unusedAttachments.contains(id))
            continue;
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Message>();
        const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
        const qint64 sendTime = numbers.sendTime;
        const qint64 editTime = numbers.editTime;
        const bool incoming = numbers.incoming;
        const QString contactUuid = rows.text(QStringLiteral("contacts_uuid"));
        if (m_messageIdToAttachmentId.contains(id)) {
            message->setAttachmentId(m_messageIdToAttachmentId.value(id));
            message->setAttachmentFileName(m_messageIdToFileName.value(id));
        }
        message->setMessageId(incoming ? numbers.timeReceived : sendTime);
        message->setRemoteMessageId(id);
        message->setReplyMessageId(numbers.replyId);
        if (incoming) {
            QString sender = m_uuidToPkHash.value(contactUuid);
            if (sender.isEmpty() && chat.support)
                sender = chat.supportSender;
            message->setSenderPkHash(sender);
            message->setReceiverPkHash(m_ownHash);
        } else {
            message->setSenderPkHash(m_ownHash);
            if (chat.namesReceiver)
                message->setReceiverPkHash(chat.receiver);
        }
        message->setGroupUuid(chat.groupUuid);
        message->setTime(sendTime);
        message->setEditTime(editTime > 0 && editTime != sendTime ? editTime : -1);
        const qint64 localChatId = chat.localId;
        const bool candidate = noteLastMessageCandidate(localChatId, *message, sendTime, body);
        const QByteArray readStatus = rows.utf8(QStringLiteral("read_notification_status"));
        countUnread(localChatId, chat.known, incoming, readStatus == "no");
        if (readStatus == "read" && !chat.favorites)
            message->setStatus(QStringLiteral("read"));
        else if (rows.utf8(QStringLiteral("delivery_notification_status")) == "delivered")
            message->setStatus(QStringLiteral("delivered"));
        else
            message->setStatus(rows.text(QStringLiteral("message_status")));
        message->setText(body);
        message->setIncoming(incoming);
        message->setExpiration(-1);

        QString kind = systemKind->messageType;
        int system = systemKind->systemType;
        if (system == HistoryEntries::kFriendRequestAcceptedType) {
            if (Utils::isSameBase64(message->senderPkHash(), m_ownHash)) {
                message->setSenderPkHash(message->receiverPkHash());
                message->setReceiverPkHash(m_ownHash);
            }
        } else if (system == SignalRequestJson::GroupChange) {
            const QJsonObject change = QJsonDocument::fromJson(body.toUtf8()).object();
            message->setText(change.value(QLatin1String("action")).toString());
            message->setSenderPkHash(storedHash(change.value(QLatin1String("actor")).toString()));
            message->setReceiverPkHash(
                storedHash(change.value(QLatin1String("target")).toString()));
        }
        if (call) {
            message->setMessageId(id);
            system = HistoryEntries::kCallType;
            kind = message->groupUuid().isEmpty() ? QStringLiteral("call")
                                                  : QStringLiteral("conference");
        }
        message->setMessageId(keys.take(message->messageId()));
        // The chat's last message must name the message as stored, call id included.
        if (candidate)
            m_lastMessageInfo[localChatId].messageId = message->messageId();
        message->setSystemType(system);
        message->setMessageType(m_messageIdToKind.value(id, kind));
        message->setSilent(rows.boolean(QStringLiteral("silent")));
        takeNamedLastMessage(id, *message, body);
        if (m_forwardInfo.contains(id))
            fillForwarding(*message, id, sendTime);
        writer.append({object, body});
    }
    const bool written = writer.finish();
    if (!rows.ok())
        return false;
    leaveOutUnreadable("Messages", unreadable);
    qCDebug(lcSync) << "importDatabase"
                    << "persisted messages" << writer.count();
    if (keys.ahead() > 0)
        qCInfo(lcSync) << "importDatabase"
                       << "messages dated ahead of the clock, keyed before the import's time:"
                       << keys.ahead();
    if (keys.moved() > 0)
        qCInfo(lcSync) << "importDatabase"
                       << "messages of a key another message has, given the next free one:"
                       << keys.moved();
    if (!reportWrites(persistor, written, writer.duplicates()))
        return false;
    applyFoundLastMessages();
    if (!m_changedChats.isEmpty()) {
        qCDebug(lcSync) << "importDatabase"
                        << "persisting chats" << m_changedChats.size();
        if (!persist(m_context.db->wchats(), m_changedChats))
            return false;
    }
    qCDebug(lcSync) << "importDatabase"
                    << "finishing transaction";
    return true;
}

} // namespace vorlane
