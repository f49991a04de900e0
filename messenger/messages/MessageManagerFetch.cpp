#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/notifications/INotificationManager.h"
#include "contacts/ChatManager.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "messenger/messages/GroupWaits.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OutgoingQueue.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/SignalQueue.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

// The error code of a fetch answer when the server holds nothing newer than the id asked.
constexpr int kNothingNewer = 404;

} // namespace

void MessageManager::getMessages(bool signaling, bool force)
{
    bool &running = signaling ? m_signalMessagesFetchRunning : m_messagesFetchRunning;
    if (running && !force) {
        // The push may announce what the answer on its way no longer brings: fetch once more
        // when the run ends.
        (signaling ? m_signalMessagesFetchAgain : m_messagesFetchAgain) = true;
        return;
    }
    auto *request
        = new GetMessageRequest(signaling ? m_lastSignalMessageId : m_lastMessageId, signaling);
    QPointer<MessageManager> self(this);
    request->onFinished([self, request, signaling, force] {
        if (self)
            self->onFetchFinished(request, signaling, force);
    });
    running = true;
    m_net->send(request, force);
}

void MessageManager::onFetchFinished(dwel::network::Request *request, bool signaling, bool force)
{
    bool &running = signaling ? m_signalMessagesFetchRunning : m_messagesFetchRunning;
    const auto finish = [this, &running, signaling] {
        running = false;
        if (signaling)
            emit getSignalingMessagesFinished();
        else
            emit getMessagesFinished();
        fetchAgainIfAsked(signaling);
    };
    if (!signaling)
        emit messagesFetchAnswered(request->errors().isEmpty());
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "GetMessageRequest::onFinished:" << request->errorString(false);
        finish();
        return;
    }
    GetMessageResponse response;
    response.fromJson(m_net->api()->getJsonResponse(request, true));
    if (response.errorCode() == kNothingNewer) {
        // The server's usual answer when there is nothing newer: the run ends.
        qCDebug(lcMessageManager) << "GetMessageRequest::onFinished:"
                                  << "Nothing newer";
        finish();
        return;
    }
    if (response.errorCode() != 0) {
        qCCritical(lcMessageManager) << "GetMessageRequest::onFinished:" << response.errorCode()
                                     << ":" << response.errorMessage();
        finish();
        return;
    }
    // An answer without a result, or one whose result does not open, says nothing about what is
    // newer: a failure, not an end of the run.
    if (response.isError() || !response.decryptedResult(QStringLiteral("last_id")).isString()) {
        qCCritical(lcMessageManager) << "GetMessageRequest::onFinished:"
                                     << "The answer holds no readable result";
        finish();
        return;
    }
    const QString lastId = response.lastid();
    qCDebug(lcMessageManager) << "GetMessageRequest::onFinished: lastid:" << lastId;
    QString &storedLastId = signaling ? m_lastSignalMessageId : m_lastMessageId;
    running = false;
    if (lastId.compare(storedLastId) <= 0) {
        fetchAgainIfAsked(signaling);
        return;
    }
    storedLastId = lastId;
    QMetaObject::invokeMethod(
        this, [this, items = response.messages(), signaling] { processMessages(items, signaling); },
        Qt::QueuedConnection);
    // The next request of the run also brings what pushes announced meanwhile.
    (signaling ? m_signalMessagesFetchAgain : m_messagesFetchAgain) = false;
    getMessages(signaling, force);
}

void MessageManager::fetchAgainIfAsked(bool signaling)
{
    bool &again = signaling ? m_signalMessagesFetchAgain : m_messagesFetchAgain;
    if (!std::exchange(again, false))
        return;
    const bool running = signaling ? m_signalMessagesFetchRunning : m_messagesFetchRunning;
    if (!running)
        getMessages(signaling, false);
}

void MessageManager::processMessages(const QList<GetMessageResponse::Message> &messages,
                                     bool isSignaling)
{
    if (messages.isEmpty())
        return;
    if (isSignaling) {
        for (const GetMessageResponse::Message &item : messages) {
            // Sealed for a group not stored yet (its invitation may come after it), or from a
            // sender its stored member list does not hold yet: read once the group is loaded.
            if (!item.groupudid.isEmpty() && m_groupWaits && m_groupWaits->mustWait(item))
                waitForGroup(item, true);
            else
                processSignalMessages(m_parser->parseSignalMessage(item));
        }
        return;
    }
    for (const GetMessageResponse::Message &item : storeFetchedMessages(messages))
        waitForGroup(item, false);
}

QList<GetMessageResponse::Message>
MessageManager::storeFetchedMessages(const QList<GetMessageResponse::Message> &items)
{
    // The envelopes are opened first, one after the other: the private-key work then keeps its
    // code and tables in the caches instead of taking turns with the writes.
    QList<OpenedItem> opened;
    opened.reserve(items.size());
    for (const GetMessageResponse::Message &item : items)
        opened.append(m_parser->openItem(item));
    // One writable transaction: the parser's writes and the receipts join it, and the change
    // signals follow its commit. An incoming message is stored with its delivered mark already
    // made, and its receipt is queued beside it; a sender's last-seen time is written once, the
    // latest of its items.
    QList<GetMessageResponse::Message> waiting;
    bool receipts = false;
    const auto transaction = m_db->beginWritableTransaction();
    m_parser->beginBatch(statusToString(MessageStatusDelivered));
    for (qsizetype i = 0; i < items.size(); ++i) {
        Proto::Message stored;
        const qint64 id = m_parser->parseOpened(items.at(i), opened.at(i), false, &stored);
        if (id == -1)
            waiting.append(items.at(i));
        // Copies of the user's own messages get no mark.
        if (id > 0 && !items.at(i).outgoing)
            receipts = storeReceipt(stored, MessageStatusDelivered) || receipts;
    }
    m_parser->endBatch();
    m_db->endWritableTransaction(transaction, true);
    // The queue sends only receipts whose rows are committed.
    if (receipts)
        syncSignalMessages();
    return waiting;
}

void MessageManager::setGroupManager(GroupManager *groups)
{
    m_groups = groups;
    m_outgoing->setGroupManager(groups);
    m_signalQueue->setGroupManager(groups);
    delete m_groupWaits;
    m_groupWaits = nullptr;
    if (!m_groups)
        return;
    GroupWaits::Checks checks;
    checks.groupStored = [this](const QString &uuid) {
        return !m_db->groups()->loadByUnique(QStringLiteral("uuid"), uuid).isNull();
    };
    checks.senderKnown = [this](const GetMessageResponse::Message &item) {
        const QString sender = QString::fromLatin1(item.from);
        return item.outgoing || m_keyHashes->isMyPkHash(sender) || isMember(item.groupudid, sender);
    };
    checks.read = [this](const GetMessageResponse::Message &item, bool signaling) {
        if (signaling) {
            processSignalMessages(m_parser->parseSignalMessage(item));
            return;
        }
        // Stored and marked delivered as in a fetched batch; a group still missing is not
        // waited for again.
        storeFetchedMessages({item});
    };
    m_groupWaits = new GroupWaits(m_groups, std::move(checks), this);
}

void MessageManager::waitForGroup(const GetMessageResponse::Message &item, bool signaling)
{
    if (!m_groupWaits) {
        qCWarning(lcMessageManager) << "processMessages"
                                    << "No group manager to load group" << item.groupudid;
        return;
    }
    m_groupWaits->add(item, signaling);
}

QSharedPointer<Proto::Message> MessageManager::receiptTarget(const Proto::SignalMessage &receipt,
                                                             const QString &id) const
{
    const QString sender = receipt.senderPkHash();
    const bool fromMyDevice = m_keyHashes->isMyPkHash(sender);
    // A receipt names the message by the id its author gave it, never by a local id of this
    // device, which any author's ids meet now and then.
    const auto byRemote = ConditionUtil::make(QStringLiteral("remoteMessageId"), id.toLongLong(),
                                              ConditionUtil::Equal);
    // A null text binds as NULL, which equals no stored "".
    const QString groupUuid
        = receipt.groupUuid().isNull() ? QStringLiteral("") : receipt.groupUuid();
    const auto chat
        = ConditionUtil::make(QStringLiteral("groupUuid"), groupUuid, ConditionUtil::Equal);
    for (const auto &row :
         m_db->wmessages()->load(ConditionUtil::unionAll({&byRemote, &chat}, ConditionUtil::And))) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        if (!message)
            continue;
        // Outgoing messages take receipts from their receiver (a member, for a group); incoming
        // ones from the user's own other devices, about the chat the receipt names.
        if (message->incoming()) {
            if (fromMyDevice
                && (!message->groupUuid().isEmpty()
                    || Utils::isSameBase64(receipt.receiverPkHash(), message->senderPkHash())))
                return message;
        } else if (!fromMyDevice) {
            if (message->groupUuid().isEmpty()
                    ? Utils::isSameBase64(sender, message->receiverPkHash())
                    : isMember(message->groupUuid(), sender))
                return message;
        }
    }
    return {};
}

bool MessageManager::isMember(const QString &groupUuid, const QString &pkHash) const
{
    const auto group
        = ConditionUtil::make(QStringLiteral("groupUuid"), groupUuid, ConditionUtil::Equal);
    const auto member = ConditionUtil::make(QStringLiteral("contactPkHash"),
                                            Utils::normalizePkHash(pkHash), ConditionUtil::Equal);
    return m_db->wgroupMembers()->loadCount(
               ConditionUtil::unionAll({&group, &member}, ConditionUtil::And))
        > 0;
}

void MessageManager::processSignalMessages(
    const QList<QSharedPointer<dwel::persistor::PersistableObject>> &records)
{
    qCDebug(lcMessageManager) << "processSignalMessages" << records.size();
    dwel::persistor::Persistor::ObjectPtrVector changed;
    QList<PeerData> readChats;
    for (const auto &record : records) {
        const auto receipt = QProtobufPersistObject::cast<Proto::SignalMessage>(record);
        if (!receipt)
            continue;
        const bool read = !receipt->readMessageId().isEmpty();
        const QString id = read ? receipt->readMessageId() : receipt->deliverMessageId();
        const auto message = receiptTarget(*receipt, id);
        if (!message) {
            // Unknown here, or not a message the sender may acknowledge.
            qCDebug(lcMessageManager) << "processSignalMessages"
                                      << "Can't find message for id" << id;
            continue;
        }
        const MessageStatus status = read ? MessageStatusRead : MessageStatusDelivered;
        if (stringToStatus(message->status()) >= status)
            continue;
        if (read && m_notifications)
            m_notifications->removeById(QString::number(message->messageId()));
        if (read && message->incoming())
            readChats.append(PeerData {
                message->groupUuid().isEmpty() ? PeerData::PeerTypeUser : PeerData::PeerTypeGroup,
                message->groupUuid().isEmpty() ? message->senderPkHash() : message->groupUuid()});
        message->setStatus(statusToString(status));
        changed.append(QProtobufPersistObject::create(*message));
    }
    if (changed.isEmpty())
        return;
    const auto transaction = m_db->beginWritableTransaction();
    m_db->endWritableTransaction(
        transaction, m_db->wmessages()->updateFields(changed, {QStringLiteral("status")}, -1));
    // Read on another device: the chat's unread count follows.
    for (const PeerData &chat : std::as_const(readChats)) {
        Peer peer(chat);
        m_chats->updateUnreadCount(&peer, true);
    }
}

} // namespace vorlane
