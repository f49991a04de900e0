/*
 * Fetches new messages and applies what they bring. Ordinary and service messages have a run each,
 * with its own last id, running flag and ask-again flag, so neither holds up the other. A run asks
 * for what follows the last id, queues the answer's items for processMessages() and asks again
 * until an answer brings no later id or fails. A batch is parsed in one transaction, and an item
 * that needs its group loaded first is parsed again afterwards. Receipts go through
 * processSignalMessages(), which moves stored messages to delivered or read.
 */
#include "messenger/messages/MessageManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/notifications/INotificationManager.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManagerLogging.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/MessageParser.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

void MessageManager::getMessages(bool signaling, bool force)
{
    // A reference, so the assignment further down sets the chosen kind's flag in the object
    // itself.
    bool &running = signaling ? m_signalMessagesFetchRunning : m_messagesFetchRunning;
    if (running && !force) {
        // The push may announce what the answer on its way no longer brings: fetch once more
        // when the run ends.
        (signaling ? m_signalMessagesFetchAgain : m_messagesFetchAgain) = true;
        return;
    }
    auto *request
        = new GetMessageRequest(signaling ? m_lastSignalMessageId : m_lastMessageId, signaling);
    // The answer may arrive after this object is destroyed; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<MessageManager> self(this);
    request->onFinished([self, request, signaling, force] {
        if (self)
            self->onFetchFinished(request, signaling, force);
    });
    // Set before sending, so from here on an unforced call only leaves its wish and does not start
    // a parallel run.
    running = true;
    m_net->send(request, force);
}

void MessageManager::onFetchFinished(dwel::network::Request *request, bool signaling, bool force)
{
    bool &running = signaling ? m_signalMessagesFetchRunning : m_messagesFetchRunning;
    // Ends a run that failed. The flag falls before the signal, so a slot may start a new fetch at
    // once, and the wish for another fetch is looked at last. The stored last id is untouched, so
    // the next request asks from the same place.
    const auto finish = [this, &running, signaling] {
        running = false;
        if (signaling)
            emit getSignalingMessagesFinished();
        else
            emit getMessagesFinished();
        fetchAgainIfAsked(signaling);
    };
    if (!request->errors().isEmpty()) {
        qCCritical(lcMessageManager)
            << "GetMessageRequest::onFinished:" << request->errorString(false);
        finish();
        return;
    }
    GetMessageResponse response;
    response.fromJson(m_net->api()->getJsonResponse(request, true));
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
    // Cleared before getMessages() is called below, which would otherwise find a run in progress
    // and only note the wish.
    running = false;
    // No later id means that nothing more is waiting: with "120" stored, an answer of "120" ends
    // the run and "125" carries it on.
    if (lastId.compare(storedLastId) <= 0) {
        fetchAgainIfAsked(signaling);
        return;
    }
    // Moved on before the items are parsed, as the next request has to start behind them.
    storedLastId = lastId;
    // Queued, so the next request goes out without waiting for the parser. Queued calls run in the
    // order they were posted, so the batches are still parsed in sequence.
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
    // exchange() takes the wish back while reading it, so one wish leads to at most one fetch.
    if (!std::exchange(again, false))
        return;
    // A slot of the finished signals may have started a run already; that run covers the wish.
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
        // Service messages are read by their own parser, which comes with the service-message
        // intake; until then their receipts are not applied.
        qCDebug(lcMessageManager) << "processMessages"
                                  << "Service messages are not parsed yet:" << messages.size();
        return;
    }
    // One writable transaction per batch: the parser's and the delivered marks' writes join it,
    // and the change signals follow its commit.
    const auto transaction = m_db->beginWritableTransaction();
    for (const GetMessageResponse::Message &item : messages) {
        // The result decides what follows: -1 hands the item to waitForGroup(), 0 leaves it
        // without a mark, and another value is the local id to mark as delivered, unless the item
        // is outgoing.
        const qint64 id = m_parser->parseMessage(item, false);
        if (id == -1)
            waitForGroup(item);
        else if (id != 0 && !item.outgoing)
            updateMessageStatus(QString::number(id), MessageStatusDelivered);
    }
    m_db->endWritableTransaction(transaction, true);
}

// Parses the item again once its group has been loaded. The slot has to remove its own connection,
// but the handle exists only after connect() has returned, so both sides share it through a
// pointer.
void MessageManager::waitForGroup(const GetMessageResponse::Message &item)
{
    if (!m_groups) {
        qCWarning(lcMessageManager) << "processMessages"
                                    << "No group manager to load group" << item.groupudid;
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QString groupUuid = item.groupudid;
    *connection = connect(m_groups, &GroupManager::groupLoaded, this,
                          [this, item, groupUuid, connection](const QString &uuid, bool success) {
                              // A failed load, or one of another group, leaves the connection in
                              // place, so a later success for this group still parses the item.
                              if (!success || uuid != groupUuid)
                                  return;
                              // Disconnected first, so a further groupLoaded cannot parse the item
                              // twice.
                              disconnect(*connection);
                              m_parser->parseMessage(item, false);
                          });
    // Asked for after connecting, so that an answer given within the call is not missed.
    m_groups->loadGroups(false, groupUuid);
}

void MessageManager::processSignalMessages(
    const QList<QSharedPointer<dwel::persistor::PersistableObject>> &records)
{
    qCDebug(lcMessageManager) << "processSignalMessages" << records.size();
    dwel::persistor::Persistor::ObjectPtrVector changed;
    for (const auto &record : records) {
        const auto receipt = QProtobufPersistObject::cast<Proto::SignalMessage>(record);
        if (!receipt)
            continue;
        // A receipt that holds a read id counts as read; the delivered id is used only when the
        // read id is empty.
        const bool read = !receipt->readMessageId().isEmpty();
        const QString id = read ? receipt->readMessageId() : receipt->deliverMessageId();
        const auto message = findMessage(id);
        if (!message) {
            qCWarning(lcMessageManager) << "processSignalMessages"
                                        << "Can't find message for id" << id;
            continue;
        }
        // Read is the last state: a delivered receipt that comes late must not set the message
        // back.
        if (message->status() == QLatin1String("read"))
            continue;
        const QString sender = receipt->senderPkHash();
        const bool fromMyDevice = m_keyHashes->isMyPkHash(sender);
        // Outgoing messages take receipts from their receiver (a member, for a group); incoming
        // ones from the user's own other devices. A receipt from anyone else is ignored.
        bool fromParty = false;
        // An outgoing message with a receipt from the user's own device matches neither branch and
        // stays false, so opening it on another own device does not count as the receiver's
        // reading. For a direct message both group ids are empty and therefore equal.
        if (message->incoming()) {
            fromParty = fromMyDevice;
        } else if (!fromMyDevice && receipt->groupUuid() == message->groupUuid()) {
            // A direct message has one receiver to compare with. For a group the sender has to be
            // found among the members, with both conditions met by the same row, so membership of
            // some other group is not enough.
            if (message->groupUuid().isEmpty()) {
                fromParty = Utils::isSameBase64(sender, message->receiverPkHash());
            } else {
                const auto group = ConditionUtil::make(QStringLiteral("groupUuid"),
                                                       message->groupUuid(), ConditionUtil::Equal);
                const auto member
                    = ConditionUtil::make(QStringLiteral("contactPkHash"),
                                          Utils::normalizePkHash(sender), ConditionUtil::Equal);
                fromParty = m_db->wgroupMembers()->loadCount(
                                ConditionUtil::unionAll({&group, &member}, ConditionUtil::And))
                    > 0;
            }
        }
        if (!fromParty) {
            qCWarning(lcMessageManager) << "processSignalMessages"
                                        << "Receipt not from a party of message" << id;
            continue;
        }
        // Only reading takes the desktop notification away; a delivered receipt leaves it
        // standing.
        if (read && m_notifications)
            m_notifications->removeById(QString::number(message->messageId()));
        message->setStatus(statusToString(read ? MessageStatusRead : MessageStatusDelivered));
        changed.append(QProtobufPersistObject::create(*message));
    }
    if (changed.isEmpty())
        return;
    // persist() is evaluated as an argument, so it runs before endWritableTransaction(), which
    // receives its result.
    const auto transaction = m_db->beginWritableTransaction();
    m_db->endWritableTransaction(transaction, m_db->wmessages()->persist(changed, -1));
}

} // namespace vorlane
