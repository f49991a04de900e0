#include "messenger/parsing/MessageParser.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/AttacmentParser.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageRequest.h"
#include "messenger/parsing/TextLimit.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/group.qpb.h"

#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>
#include <utility>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

Q_LOGGING_CATEGORY(lcMessageParser, "messageparser")

namespace vorlane {

namespace {

constexpr int deviceNoticeType = 104;

// The expiry time of a message sent at time that lives for interval seconds; -1 never, also for
// an interval that would carry it past the largest time.
qint64 expirationOf(qint64 time, qint64 interval)
{
    if (interval < 0
        || interval > (std::numeric_limits<qint64>::max() - std::max<qint64>(time, 0)) / 1000)
        return -1;
    return time + 1000 * interval;
}

dwel::persistor::Condition remoteIdInChat(qint64 remoteId, const QString &groupUuid)
{
    const auto id
        = ConditionUtil::make(QStringLiteral("remoteMessageId"), remoteId, ConditionUtil::Equal);
    // A null text binds as NULL, which equals no stored "".
    const auto chat = ConditionUtil::make(QStringLiteral("groupUuid"),
                                          groupUuid.isNull() ? QStringLiteral("") : groupUuid,
                                          ConditionUtil::Equal);
    return ConditionUtil::unionAll({&id, &chat}, ConditionUtil::And);
}

// A body longer than a message may hold is cut, with its mark, before anything is made of it.
MessageRequest withBoundedBody(MessageRequest request)
{
    const qsizetype length = request.body.size();
    if (TextLimit::cut(request.body))
        qCWarning(lcMessageParser) << "parseMessage"
                                   << "Text of message" << request.messageId << "cut from" << length
                                   << "to" << request.body.size() << "characters";
    return request;
}

} // namespace

MessageParser::MessageParser(DatabaseManager *database, IncomingContacts *contacts,
                             CryptoEngine *crypto, const MessageClock *clock, LocalIds *ids,
                             QObject *parent)
    : QObject(parent), m_database(database), m_contacts(contacts), m_crypto(crypto), m_clock(clock),
      m_ids(ids), m_markers(database)
{ }

bool MessageParser::isMyPkHash(const QString &pkHash) const
{
    if (pkHash.isEmpty())
        return false;
    // By bytes: the hash may come in either Base64 alphabet, with or without padding.
    return Utils::isSameBase64(pkHash, QString::fromLatin1(m_crypto->pkHash()))
        || Utils::isSameBase64(pkHash, QString::fromLatin1(m_crypto->pkHashSync()));
}

OpenedItem MessageParser::openItem(const GetMessageResponse::Message &item) const
{
    OpenedItem opened;
    if (Utils::normalizePkHash(item.from).isEmpty())
        return opened;
    EVP_PKEY *key = m_crypto->getSyncPrivKey();
    EvpPkeyPtr groupKey;
    if (!item.groupudid.isEmpty()) {
        const auto group = QProtobufPersistObject::cast<Proto::Group>(
            m_database->groups()->loadByUnique(QStringLiteral("uuid"), item.groupudid));
        if (!group) {
            opened.groupMissing = true;
            return opened;
        }
        // The own copy of a post is sealed for the account, as a one-to-one own copy is. A
        // group action carries the group's copy alone, which is what its sender gets back.
        if (item.outgoing) {
            opened.packed = m_crypto->tryUnpackAndDecrypt(item.message, key);
            if (!opened.packed.isEmpty())
                return opened;
        }
        groupKey.reset(CryptoEngine::makePrivateKeyFromB64Der(group->privateKey().toLatin1()));
        key = groupKey.get();
    }
    opened.packed = m_crypto->decryptMessage(item.message, key);
    return opened;
}

qint64 MessageParser::parseMessage(const GetMessageResponse::Message &item, bool edit,
                                   Proto::Message *stored)
{
    return parseOpened(item, openItem(item), edit, stored);
}

qint64 MessageParser::parseOpened(const GetMessageResponse::Message &item, const OpenedItem &opened,
                                  bool edit, Proto::Message *stored)
{
    qCDebug(lcMessageParser) << "parseMessage"
                             << "Incoming message:"
                             << "type" << item.type << "from" << item.from << "groupudid"
                             << item.groupudid << "outgoing" << item.outgoing << "edit:" << edit;
    Parties parties;
    parties.from = Utils::normalizePkHash(item.from);
    if (parties.from.isEmpty()) {
        qCWarning(lcMessageParser) << "parseMessage"
                                   << "The sender is no key hash; item dropped";
        return 0;
    }
    const QString own = QString::fromLatin1(m_crypto->pkHash());
    parties.receiver = own;
    parties.sender = parties.from;
    parties.groupUuid = item.groupudid;
    parties.outgoing = item.outgoing;
    if (!isMyPkHash(parties.from) && parties.groupUuid.isEmpty() && isNewContact(parties.from))
        m_contacts->addUnknownContact(parties.from, 1);

    if (!parties.groupUuid.isEmpty()) {
        if (opened.groupMissing)
            return -1;
        if (parties.outgoing
            || Utils::isSameBase64(parties.from, QString::fromLatin1(m_crypto->pkHashSync())))
            parties.sender = own;
    } else if (parties.outgoing) {
        parties.sender = own;
        parties.receiver = parties.from;
    }
    return parsePacket(parties, opened.packed, edit, stored);
}

qint64 MessageParser::parsePacket(const Parties &parties, const QByteArray &packed, bool edit,
                                  Proto::Message *stored)
{
    const MessagePacket packet(packed);
    if (!packet.isValid()) {
        qCWarning(lcMessageParser) << "parseMessage"
                                   << "Can't unpack message";
        return 0;
    }
    const QJsonValue requestValue = packet.document().object().value(QStringLiteral("request"));
    if (!requestValue.isObject()) {
        qCWarning(lcMessageParser) << "parseMessage"
                                   << "The message document holds no request object";
        return 0;
    }
    const QVariantMap requestMap = requestValue.toObject().toVariantMap();
    logJsonSecure(requestMap, QStringLiteral("IncomingMessage:"), QStringLiteral("parseMessage"));
    const MessageRequest request = withBoundedBody(MessageRequest::read(requestMap));
    if (!request.missedCallSessionId.isEmpty())
        return 0;

    qint64 time = 0;
    if (request.sendTime) {
        time = *request.sendTime;
    } else {
        time = m_clock->currentMSecs();
        qCWarning(lcMessageParser) << "parseMessage"
                                   << "No valid send time in message" << request.messageId
                                   << "- the time of receipt is used";
    }
    if (!parties.outgoing)
        noteLastSeen(parties.from, time);
    if (request.systemType == deviceNoticeType)
        return 0;

    const MarkedMessage arriving
        = markedMessage(request.messageId, parties.sender, parties.receiver, parties.groupUuid);
    const auto removals = m_markers.find(PendingMarkers::Removal, arriving, parties.from);
    // The marker stays: the server may hand the message over again.
    if (!removals.isEmpty()) {
        qCDebug(lcMessageParser) << "parseMessage"
                                 << "Message was removed:" << request.messageId;
        return 0;
    }
    // The marker stays too: every start fetches the chat's items again.
    const auto clearings = m_markers.clearings(parties.groupUuid, parties.from);
    if (!clearings.isEmpty()
        && QProtobufPersistObject::cast<Proto::SignalMessage>(clearings.first())->time() >= time) {
        qCDebug(lcMessageParser) << "parseMessage"
                                 << "Chat was cleared:" << request.messageId;
        return 0;
    }

    Proto::Message message;
    if (edit) {
        if (request.replyMessageId == 0) {
            qCWarning(lcMessageParser) << "parseMessage"
                                       << "Edit names no message";
            return 0;
        }
        const auto stored = editedMessage(parties, request.replyMessageId);
        if (!stored) {
            storePendingEdit(parties, request, time);
            return 0;
        }
        // Edits apply in the order they were made, not the order they arrive in: the server
        // hands an edit over again until its receipt is through, after a later one perhaps.
        if (stored->editTime() >= time) {
            qCDebug(lcMessageParser) << "parseMessage"
                                     << "Edit older than the stored text:" << request.messageId;
            return 0;
        }
        message = *stored;
        message.setEditTime(time);
    } else {
        message = newMessage(parties, request, requestMap, time);
        // A copy stored before takes no id: every start hands the chat's items over again.
        if (isStored(message)) {
            qCDebug(lcMessageParser) << "parseMessage"
                                     << "Message already stored:" << request.messageId;
            return 0;
        }
        message.setMessageId(m_ids->next(LocalIds::Messages, m_clock->currentMSecs()));
    }

    const auto edits = m_markers.find(PendingMarkers::Edit, arriving, parties.from);
    if (!edits.isEmpty()) {
        qCDebug(lcMessageParser) << "parseMessage"
                                 << "Message was edited:" << request.messageId;
        // The latest edit's text; the others were overtaken.
        const auto pending = QProtobufPersistObject::cast<Proto::SignalMessage>(edits.first());
        message.setText(pending->editText());
        message.setEditTime(pending->time());
        m_markers.remove(edits);
    } else {
        message.setText(request.body);
    }
    message.setLinks(Utils::getUrlsFromText(message.text()).join(u' '));
    // An edit changes the text, not how long the message lives.
    if (!edit)
        message.setExpiration(expirationOf(message.time(), request.expirationInterval));

    QList<QSharedPointer<Proto::Attachment>> attachments;
    if (request.documents && !request.documents->isEmpty()) {
        // Every entry takes the one id: the sender writes a single entry per message.
        const qint64 attachmentId = m_ids->next(LocalIds::Attachments, message.messageId() + 1);
        message.setAttachmentId(attachmentId);
        for (const QVariant &entry : *request.documents) {
            attachments.append(AttacmentParser::makeAttachment(entry.toMap(), message.messageType(),
                                                               attachmentId, message.messageId(),
                                                               message.time(), packet.chunks()));
            message.setAttachmentFileName(attachments.last()->fileName());
        }
    }
    if (!store(message, attachments))
        return 0;
    if (stored)
        *stored = message;
    return message.messageId();
}

bool MessageParser::isNewContact(const QString &pkHash)
{
    // Nothing removes a contact during a batch: one found stored stays stored to its end.
    if (m_inBatch && m_knownSenders.contains(pkHash))
        return false;
    const bool isNew = m_contacts->isNewContact(pkHash);
    if (m_inBatch && !isNew)
        m_knownSenders.insert(pkHash);
    return isNew;
}

void MessageParser::noteLastSeen(const QString &pkHash, qint64 time)
{
    if (!m_inBatch) {
        m_contacts->updateLastSeen(pkHash, time);
        return;
    }
    const auto held = m_heldLastSeen.constFind(pkHash);
    if (held == m_heldLastSeen.constEnd() || *held < time)
        m_heldLastSeen.insert(pkHash, time);
}

void MessageParser::beginBatch(const QString &incomingStatus)
{
    m_inBatch = true;
    m_incomingStatus = incomingStatus;
    m_markers.hold();
}

void MessageParser::endBatch()
{
    m_markers.release();
    m_knownSenders.clear();
    m_inBatch = false;
    m_incomingStatus = QStringLiteral("persisted");
    const QMap<QString, qint64> held = std::exchange(m_heldLastSeen, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        m_contacts->updateLastSeen(it.key(), it.value());
}

Proto::Message MessageParser::newMessage(const Parties &parties, const MessageRequest &request,
                                         const QVariantMap &requestMap, qint64 time)
{
    Proto::Message message;
    message.setTime(time);
    message.setEditTime(-1);
    message.setGroupUuid(parties.groupUuid);
    message.setStatus(parties.outgoing ? QStringLiteral("sent") : m_incomingStatus);
    message.setSenderPkHash(parties.sender);
    message.setReceiverPkHash(parties.receiver);
    message.setRemoteMessageId(request.messageId);
    message.setIncoming(!parties.outgoing);
    message.setReplyMessageId(request.replyMessageId);
    message.setSystemType(request.systemType);
    message.setSilent(request.silent);
    message.setMessageType(messageType(requestMap));
    if (request.forward) {
        message.setForwardMessageId(request.forward->messageId);
        message.setForwardOriginalMessageId(request.forward->originalMessageId);
        message.setForwardFingerprint(request.forward->fingerprint);
        message.setForwardOriginalFingerprint(request.forward->originalFingerprint);
        message.setForwardOriginalChatUuid(request.forward->originalChatUuid);
        message.setForwardOriginalDate(request.forward->originalDate);
    }
    return message;
}

QSharedPointer<Proto::Message> MessageParser::editedMessage(const Parties &parties,
                                                            qint64 remoteId) const
{
    // Only the sender's own message, and in a one-to-one chat only the one of this chat: ids
    // are each author's clock, and the user's devices write to many chats. Hashes are compared
    // in their stored form here, not in SQL: rows written by other code may hold another Base64
    // alphabet.
    const MarkedMessage edited
        = markedMessage(remoteId, parties.sender, parties.receiver, parties.groupUuid);
    const auto rows = m_database->wmessages()->load(remoteIdInChat(remoteId, parties.groupUuid));
    for (const auto &row : rows) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        // A member change notice is no text of its author's to edit.
        if (message && !isGroupChangeNotice(*message)
            && keyHash(message->senderPkHash()) == edited.sender
            && (!parties.groupUuid.isEmpty()
                || keyHash(message->receiverPkHash()) == edited.receiver))
            return message;
    }
    return {};
}

void MessageParser::storePendingEdit(const Parties &parties, const MessageRequest &request,
                                     qint64 time)
{
    const MarkedMessage edited = markedMessage(request.replyMessageId, parties.sender,
                                               parties.receiver, parties.groupUuid);
    // The same edit handed over again leaves no second marker.
    for (const auto &row : m_markers.find(PendingMarkers::Edit, edited, parties.from)) {
        const auto known = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (known && known->time() == time && known->editText() == request.body)
            return;
    }
    Proto::SignalMessage marker = markerNaming(PendingMarkers::Edit, edited, time);
    marker.setEditText(request.body);
    m_markers.store(marker);
    qCDebug(lcMessageParser) << "parseMessage"
                             << "Store edited message:" << request.replyMessageId;
}

Proto::SignalMessage MessageParser::markerOf(const QString &status, qint64 time) const
{
    Proto::SignalMessage marker;
    // A local id: the peer's own ids could take the row of another marker.
    marker.setMessageId(m_ids->next(LocalIds::SignalMessages, m_clock->currentMSecs()));
    marker.setTime(time);
    marker.setStatus(status);
    marker.setIncoming(true);
    return marker;
}

Proto::SignalMessage MessageParser::markerNaming(const QString &status,
                                                 const MarkedMessage &message, qint64 time) const
{
    Proto::SignalMessage marker = markerOf(status, time);
    PendingMarkers::name(&marker, message);
    return marker;
}

Proto::SignalMessage MessageParser::clearingMarker(const QString &contact, const QString &groupUuid,
                                                   qint64 time) const
{
    Proto::SignalMessage marker = markerOf(PendingMarkers::Clearing, time);
    marker.setSenderPkHash(contact);
    marker.setReceiverPkHash(QString::fromLatin1(m_crypto->pkHash()));
    marker.setGroupUuid(groupUuid);
    return marker;
}

bool MessageParser::isStored(const Proto::Message &message) const
{
    const auto rows = m_database->wmessages()->load(
        remoteIdInChat(message.remoteMessageId(), message.groupUuid()));
    for (const auto &row : rows) {
        const auto stored = QProtobufPersistObject::cast<Proto::Message>(row);
        // A member change notice and a message of one author keep their ids apart.
        if (!stored || Utils::normalizePkHash(stored->senderPkHash()) != message.senderPkHash()
            || isGroupChangeNotice(*stored) != isGroupChangeNotice(message))
            continue;
        // A group message goes to the group: the sender's own row leaves the receiver empty,
        // a fetched copy names this device, so only the chat, the id and the sender tell it.
        if (!message.groupUuid().isEmpty()
            || Utils::normalizePkHash(stored->receiverPkHash()) == message.receiverPkHash())
            return true;
    }
    return false;
}

bool MessageParser::store(const Proto::Message &message,
                          const QList<QSharedPointer<Proto::Attachment>> &attachments)
{
    const auto writeMessage = [&] {
        return m_database->wmessages()->persist({QProtobufPersistObject::create(message)});
    };
    // A message alone is one statement's row, which a failed write leaves as it was (a failed
    // full-text entry is reported and the row stays, as with every write of the table). It needs
    // no savepoint, which would copy every page its indexes touch and flush the full-text index.
    if (attachments.isEmpty())
        return writeMessage();
    dwel::persistor::Persistor::ObjectPtrVector attachmentObjects;
    for (const auto &attachment : attachments)
        attachmentObjects.append(QSharedPointer<QProtobufPersistObject>::create(attachment));
    // One unit also inside a caller's batch transaction: a message that is not stored leaves no
    // attachment record behind. Unchanged attachments count as written; the message's own write
    // decides.
    return m_database->writeAtomically([&] {
        m_database->wattachments()->persist(attachmentObjects);
        return writeMessage();
    });
}

} // namespace vorlane
