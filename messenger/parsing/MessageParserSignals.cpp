#include "messenger/parsing/MessageParser.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageTime.h"
#include "messenger/parsing/SignalRequestJson.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcMessageParser)

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

using Records = QList<QSharedPointer<dwel::persistor::PersistableObject>>;

Condition signalEqual(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::Equal);
}

// The chat column's value: a null text binds as NULL, which equals no stored "".
Condition chatEqual(const QString &groupUuid)
{
    return signalEqual("groupUuid", groupUuid.isNull() ? QStringLiteral("") : groupUuid);
}

Condition signalAnd(const Condition &a, const Condition &b)
{
    return ConditionUtil::unionAll({&a, &b}, ConditionUtil::And);
}

qint64 requestInteger(const QJsonObject &request, const char *key)
{
    const QJsonValue value = request.value(QLatin1String(key));
    return value.isString() ? value.toString().toLongLong() : value.toVariant().toLongLong();
}

// The group action document a member change notice carries.
QJsonObject noticeBody(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(QStringLiteral("body")).toString().toUtf8())
        .object();
}

// A member change notice in which the sender tells that it left the group itself.
bool isOwnLeave(const QString &sender, const QJsonObject &body)
{
    return body.value(QStringLiteral("action")).toString() == QLatin1String("leave")
        && Utils::isSameBase64(body.value(QStringLiteral("actor")).toString(), sender)
        && Utils::isSameBase64(body.value(QStringLiteral("target")).toString(), sender);
}

} // namespace

bool MessageParser::isGroupChangeNotice(const Proto::Message &message)
{
    return message.systemType() == SignalRequestJson::GroupChange;
}

QSharedPointer<Proto::GroupMember> MessageParser::groupMember(const QString &groupUuid,
                                                              const QString &pkHash) const
{
    const QString member = Utils::normalizePkHash(pkHash);
    if (groupUuid.isEmpty() || member.isEmpty())
        return {};
    const auto rows = m_database->wgroupMembers()->load(
        signalAnd(signalEqual("groupUuid", groupUuid), signalEqual("contactPkHash", member)), {},
        1);
    return rows.isEmpty() ? nullptr
                          : QProtobufPersistObject::cast<Proto::GroupMember>(rows.first());
}

bool MessageParser::isGroupMember(const QString &groupUuid, const QString &pkHash) const
{
    return !groupMember(groupUuid, pkHash).isNull();
}

bool MessageParser::holdsGroupPermission(const QString &groupUuid, const QString &pkHash,
                                         int permission) const
{
    const auto member = groupMember(groupUuid, pkHash);
    return member && (member->permissions() & permission) == permission;
}

bool MessageParser::isOwnNotice(const Parties &parties, const QJsonObject &body) const
{
    // A member writes its own changes: the group manager names the account's key as the actor,
    // which on a linked device is not the key that posts.
    // The actor is stored: its text must be a key hash itself, not one that merely decodes to
    // the sender's bytes.
    const QString actor = Utils::normalizePkHash(body.value(QStringLiteral("actor")).toString());
    return !actor.isEmpty()
        && (Utils::isSameBase64(actor, parties.from)
            || ((parties.outgoing || isMyPkHash(parties.from)) && isMyPkHash(actor)));
}

bool MessageParser::isInChat(const QString &sender, const QString &receiver,
                             const QString &groupUuid, const QString &contact) const
{
    if (!groupUuid.isEmpty())
        return true; // the rows were loaded by their group
    // The favourites chat is named by an own hash, a party of every one-to-one message: only the
    // notes to self are in it.
    if (isMyPkHash(contact))
        return isMyPkHash(sender) && isMyPkHash(receiver);
    return Utils::isSameBase64(sender, contact) || Utils::isSameBase64(receiver, contact);
}

QList<QSharedPointer<Proto::Message>>
MessageParser::chatMessagesByRemoteId(qint64 id, const QString &groupUuid,
                                      const QString &contact) const
{
    // Only the id the message's author gave it: a local id here is this device's clock, which
    // any author's ids meet now and then.
    const Condition remote = signalEqual("remoteMessageId", id);
    QList<QSharedPointer<Proto::Message>> found;
    for (const auto &row : m_database->wmessages()->load(
             signalAnd(remote, chatEqual(groupUuid)),
             {dwel::persistor::OrderedColumn(QStringLiteral("messageId"))})) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        // A member change notice keeps its ids apart from its author's messages.
        if (message && !isGroupChangeNotice(*message)
            && isInChat(message->senderPkHash(), message->receiverPkHash(), groupUuid, contact))
            found.append(message);
    }
    return found;
}

Records MessageParser::parseSignalMessage(const GetMessageResponse::Message &item)
{
    return parseSignalOpened(item, openItem(item));
}

Records MessageParser::parseSignalOpened(const GetMessageResponse::Message &item,
                                         const OpenedItem &opened)
{
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "Incoming signal message:"
                             << "type" << item.type << "from" << item.from << "groupudid"
                             << item.groupudid << "outgoing" << item.outgoing;
    Parties parties;
    parties.from = Utils::normalizePkHash(item.from);
    if (parties.from.isEmpty()) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "The sender is no key hash; item dropped";
        return {};
    }
    const QString own = QString::fromLatin1(m_crypto->pkHash());
    parties.sender = parties.from;
    parties.receiver = own;
    parties.groupUuid = item.groupudid;
    parties.outgoing = item.outgoing;
    if (opened.groupMissing)
        return {};
    if (parties.groupUuid.isEmpty() && parties.outgoing) {
        parties.sender = own;
        parties.receiver = parties.from;
    }
    const MessagePacket packet(opened.packed);
    if (!packet.isValid()) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Can't unpack message";
        return {};
    }
    const QJsonObject document = packet.document().object();
    logJsonSecure(document.toVariantMap(), QStringLiteral("SignalingMessagePacket:"),
                  QStringLiteral("parseSignalMessage"));
    if (!document.value(QStringLiteral("request")).isObject())
        return parseOwnDeviceSignal(parties, document);
    return parseSignalRequest(item, opened, parties,
                              document.value(QStringLiteral("request")).toObject());
}

bool MessageParser::isAccountDevice(const Parties &parties) const
{
    if (isMyPkHash(parties.from))
        return true;
    // A linked desktop writes under a key hash of its own, which the main device never learns:
    // the server's outgoing mark (a post of one of the account's own sessions) is its only word
    // for it. An outgoing copy is filed under the other party of a conversation, and own-device
    // documents are never sent to a contact, so one filed under a contact is not the account's.
    if (!parties.outgoing || !parties.groupUuid.isEmpty())
        return false;
    return !m_database->wcontacts()->loadByUnique(QStringLiteral("pkHash"), parties.from);
}

Records MessageParser::parseOwnDeviceSignal(const Parties &parties, const QJsonObject &document)
{
    if (Utils::isSameBase64(parties.from, QString::fromLatin1(m_crypto->pkHash()))) {
        qCDebug(lcMessageParser) << "parseSignalMessage"
                                 << "Ignoring self signal";
        return {};
    }
    if (!isAccountDevice(parties)) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Own-device signal from another account dropped";
        return {};
    }
    const QString type = document.value(QStringLiteral("type")).toString();
    const bool deleteChat = type == QLatin1String("delete_chat");
    if (deleteChat || type == QLatin1String("clear_chat")) {
        const QString peer = document.value(QStringLiteral("peer")).toString();
        const qint64 time = document.value(QStringLiteral("time")).toVariant().toLongLong();
        if (peer.startsWith(u'{'))
            clearChat({}, peer, time, deleteChat);
        else
            clearChat(peer, {}, time, deleteChat);
        return {};
    }
    applyOwnDeviceDocument(document);
    return {};
}

Records MessageParser::parseSignalRequest(const GetMessageResponse::Message &item,
                                          const OpenedItem &opened, const Parties &parties,
                                          const QJsonObject &request)
{
    const std::optional<qint64> sendTime
        = MessageTime::parse(request.value(QStringLiteral("sendtime")).toString());
    const qint64 time = sendTime ? *sendTime : m_clock->currentMSecs();
    if (!parties.outgoing)
        m_contacts->updateLastSeen(parties.from, time);
    // The user's own devices may change any chat of the account; anyone else only a chat they
    // are a party of: the one-to-one chat with them, or a group they are a member of.
    const bool fromAccount = parties.outgoing || isMyPkHash(parties.from);
    const bool mayChangeChat = fromAccount || parties.groupUuid.isEmpty()
        || isGroupMember(parties.groupUuid, parties.from);
    // The other party of a one-to-one chat: the sender, or the receiver of an own-device copy.
    const QString contact = parties.outgoing ? parties.receiver : parties.from;
    const int systemType = int(requestInteger(request, "systemType"));
    switch (systemType) {
    case SignalRequestJson::Edit:
        // The edit path only ever changes a message whose author is the sender.
        parseOpened(item, opened, true);
        return {};
    case SignalRequestJson::Removal:
        if (mayChangeChat)
            removeMessage(parties, contact, request, time);
        else
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Removal from a non-member refused";
        return {};
    case SignalRequestJson::ClearChat:
    case SignalRequestJson::DeleteChat:
        if (!mayChangeChat)
            qCWarning(lcMessageParser)
                << "parseSignalMessage"
                << "Clearing from a non-member refused; sender:" << parties.from;
        // A group's history goes for everyone only by a member who holds the right to clear it.
        else if (!fromAccount && !parties.groupUuid.isEmpty()
                 && !holdsGroupPermission(parties.groupUuid, parties.from,
                                          GroupPermissions::PermissionClearChatForAll))
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Group clearing from a member without the right "
                                          "refused; sender:"
                                       << parties.from;
        else
            clearChat(parties.groupUuid.isEmpty() ? contact : QString(), parties.groupUuid, time,
                      systemType == SignalRequestJson::DeleteChat);
        return {};
    case SignalRequestJson::GroupChange: {
        const QJsonObject body = noticeBody(request);
        // The server drops a member who leaves at once, and its notice is often read after the
        // others' member lists have lost it: a former member may still tell of its own leaving.
        if (!fromAccount && !isGroupMember(parties.groupUuid, parties.from)
            && !isOwnLeave(parties.from, body))
            qCWarning(lcMessageParser)
                << "parseSignalMessage"
                << "Group change notice from a non-member refused; sender:" << parties.from;
        else if (!isOwnNotice(parties, body))
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Group change notice in another member's name refused; "
                                          "sender:"
                                       << parties.from;
        else
            storeGroupChange(parties, body, request, time);
        return {};
    }
    case SignalRequestJson::DeviceInfo:
        return {};
    default:
        break;
    }
    if (request.contains(QStringLiteral("body"))) {
        parseOpened(item, opened, false);
        return {};
    }
    return receipts(parties, request, time);
}

QString MessageParser::keyHash(const QString &hash) const
{
    return isMyPkHash(hash) ? QString::fromLatin1(m_crypto->pkHash())
                            : Utils::normalizePkHash(hash);
}

MarkedMessage MessageParser::markedMessage(qint64 remoteId, const QString &sender,
                                           const QString &receiver, const QString &groupUuid) const
{
    // A group message is the group's whoever received it.
    return {remoteId, keyHash(sender), groupUuid.isEmpty() ? keyHash(receiver) : QString(),
            groupUuid};
}

bool MessageParser::mayRemoveMessagesOf(const Parties &parties, const QString &author) const
{
    if (parties.outgoing || isMyPkHash(parties.from) || author == parties.from)
        return true;
    // The partner of a one-to-one chat removes the user's messages too; a group member another
    // member's only with the permission the group's record gave it.
    if (parties.groupUuid.isEmpty())
        return isMyPkHash(author);
    return holdsGroupPermission(parties.groupUuid, parties.from,
                                GroupPermissions::PermissionDeleteOthersMessageForAll);
}

MarkedMessage MessageParser::authoredMessage(qint64 remoteId, const QString &author,
                                             const QString &contact, const QString &groupUuid) const
{
    const QString own = QString::fromLatin1(m_crypto->pkHash());
    return markedMessage(remoteId, author, isMyPkHash(author) ? contact : own, groupUuid);
}

void MessageParser::removeMessage(const Parties &parties, const QString &contact,
                                  const QJsonObject &request, qint64 time)
{
    const qint64 id = requestInteger(request, "replymessageid");
    if (id == 0) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Removal names no message";
        return;
    }
    const bool fromAccount = parties.outgoing || isMyPkHash(parties.from);
    const auto rows = chatMessagesByRemoteId(id, parties.groupUuid, contact);
    const auto byAuthor = [&](const std::function<bool(const QString &)> &takes) {
        QList<QSharedPointer<Proto::Message>> taken;
        for (const auto &message : rows)
            if (takes(keyHash(message->senderPkHash())))
                taken.append(message);
        return taken;
    };
    const QJsonValue named = request.value(QStringLiteral("replymessageauthor"));
    if (!named.isUndefined()) {
        const QString author = keyHash(named.toString());
        if (author.isEmpty()) {
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Removal names an author that is no key hash:" << id;
            return;
        }
        if (!mayRemoveMessagesOf(parties, author)) {
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Removal of a message its sender may not remove "
                                          "refused:"
                                       << id;
            return;
        }
        const auto authored = byAuthor([&](const QString &hash) { return hash == author; });
        if (authored.isEmpty())
            storePendingRemoval(parties, {authoredMessage(id, author, contact, parties.groupUuid)},
                                time);
        else
            removeNamedMessage(authored, id);
        return;
    }
    // A removal of an older build names no author. The user's own devices may have removed any
    // message of the chat; anyone else removed its own, or else one it may remove of another.
    QList<QSharedPointer<Proto::Message>> candidates = rows;
    if (!fromAccount) {
        candidates = byAuthor([&](const QString &hash) { return hash == parties.from; });
        if (candidates.isEmpty())
            candidates
                = byAuthor([&](const QString &hash) { return mayRemoveMessagesOf(parties, hash); });
    }
    if (!candidates.isEmpty()) {
        removeNamedMessage(candidates, id);
        return;
    }
    // The message may come later. A peer's removal names the peer's message; the user's
    // devices may have removed the user's message or the other party's.
    QList<MarkedMessage> pending;
    if (!fromAccount) {
        pending.append(markedMessage(id, parties.sender, parties.receiver, parties.groupUuid));
    } else if (!parties.groupUuid.isEmpty()) {
        pending.append({id, {}, {}, parties.groupUuid});
    } else {
        const QString own = QString::fromLatin1(m_crypto->pkHash());
        pending.append(markedMessage(id, own, contact, {}));
        if (!isMyPkHash(contact))
            pending.append(markedMessage(id, contact, own, {}));
    }
    storePendingRemoval(parties, pending, time);
}

void MessageParser::removeNamedMessage(const QList<QSharedPointer<Proto::Message>> &candidates,
                                       qint64 id)
{
    // Ids are each author's clock: two authors' messages may hold the same one, and a removal
    // that does not say whose it names takes neither.
    const QString author = keyHash(candidates.last()->senderPkHash());
    for (const auto &message : candidates) {
        if (keyHash(message->senderPkHash()) != author) {
            qCWarning(lcMessageParser)
                << "parseSignalMessage"
                << "Removal names messages of two authors; none removed:" << id;
            return;
        }
    }
    if (!removeStoredMessages({candidates.last()})) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Removal of message failed:" << id;
        return;
    }
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "Removed message:" << id;
}

void MessageParser::storePendingRemoval(const Parties &parties,
                                        const QList<MarkedMessage> &messages, qint64 time)
{
    // Their markers drop the messages when they come; one set, whatever number of times the
    // removal comes.
    for (const MarkedMessage &message : messages) {
        if (!m_markers.find(PendingMarkers::Removal, message, parties.from).isEmpty()) {
            qCDebug(lcMessageParser) << "parseSignalMessage"
                                     << "Removed message marked already:" << message.remoteId;
            return;
        }
    }
    for (const MarkedMessage &message : messages)
        m_markers.store(markerNaming(PendingMarkers::Removal, message, time));
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "Store removed message:" << messages.value(0).remoteId;
}

bool MessageParser::markRemoved(const QList<QSharedPointer<Proto::Message>> &messages)
{
    const qint64 now = m_clock->currentMSecs();
    for (const auto &message : messages) {
        // Never on the server; or a notice, whose id names none of its author's messages.
        if (message->remoteMessageId() == 0 || isGroupChangeNotice(*message))
            continue;
        const MarkedMessage removed
            = markedMessage(message->remoteMessageId(), message->senderPkHash(),
                            message->receiverPkHash(), message->groupUuid());
        // The "from" a fetched copy carries, which a marker of an earlier version names: the
        // author of an incoming message or of an own group message, the receiver of an own
        // one-to-one message.
        const QString from = message->incoming() || !message->groupUuid().isEmpty()
            ? message->senderPkHash()
            : message->receiverPkHash();
        if (removed.sender.isEmpty()
            || !m_markers.find(PendingMarkers::Removal, removed, from).isEmpty())
            continue;
        if (!m_markers.store(markerNaming(PendingMarkers::Removal, removed, now)))
            return false;
    }
    return true;
}

bool MessageParser::markCleared(const QString &contactPkHash, const QString &groupUuid, qint64 time)
{
    const QString contact = Utils::normalizePkHash(contactPkHash);
    if (groupUuid.isEmpty() && contact.isEmpty())
        return false;
    // Markers up to the new one's time: a clearing covers them, a message they wait for is older.
    dwel::persistor::Persistor::ObjectPtrVector superseded;
    const auto upTo = [time](const dwel::persistor::PersistableObjectPtr &row) {
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        return marker && marker->time() <= time;
    };
    for (const auto &row : m_markers.clearings(groupUuid, contact))
        if (upTo(row))
            superseded.append(row);
    const Condition edits
        = signalAnd(chatEqual(groupUuid), signalEqual("status", PendingMarkers::Edit));
    for (const auto &row : m_database->wsignalMessages()->load(edits)) {
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (upTo(row)
            && isInChat(marker->senderPkHash(), marker->receiverPkHash(), groupUuid, contact))
            superseded.append(row);
    }
    if (!superseded.isEmpty() && !m_database->wsignalMessages()->remove(superseded))
        return false;
    return m_markers.store(clearingMarker(contact, groupUuid, time));
}

bool MessageParser::removeStoredMessages(const QList<QSharedPointer<Proto::Message>> &rows)
{
    dwel::persistor::Persistor::ObjectPtrVector messages;
    QList<qint64> removedIds;
    for (const auto &message : rows) {
        messages.append(QProtobufPersistObject::create(*message));
        removedIds.append(message->messageId());
    }
    const QList<Proto::Attachment> attachments = attachmentsOnlyUsedBy(rows);
    const bool removed = m_database->writeAtomically([&] {
        return removeAttachmentRows(attachments) && m_database->wmessages()->remove(messages)
            && markRemoved(rows);
    });
    if (removed) {
        emit messagesRemoved(removedIds);
        announceRemovedAttachments(attachments);
    }
    return removed;
}

void MessageParser::storeGroupChange(const Parties &parties, const QJsonObject &body,
                                     const QJsonObject &request, qint64 time)
{
    if (parties.groupUuid.isEmpty())
        return;
    const QString actor = Utils::normalizePkHash(body.value(QStringLiteral("actor")).toString());
    const QString target = body.value(QStringLiteral("target")).toString();
    const qint64 remoteId = requestInteger(request, "messageid");
    // Every start hands the notice over again: it is stored once, and takes an id once. Only a
    // notice of the same actor is the same one: a message under that id is another record.
    const Condition stored
        = signalAnd(signalEqual("remoteMessageId", remoteId), chatEqual(parties.groupUuid));
    for (const auto &row : m_database->wmessages()->load(stored)) {
        const auto known = QProtobufPersistObject::cast<Proto::Message>(row);
        if (known && isGroupChangeNotice(*known) && keyHash(known->senderPkHash()) == keyHash(actor)
            && known->receiverPkHash() == target) {
            qCDebug(lcMessageParser) << "parseSignalMessage"
                                     << "Group change notice stored already:" << remoteId;
            return;
        }
    }
    Proto::Message notice;
    // The sender's clock names the notice's time only: composing takes its ids from the same
    // allocator as message times.
    notice.setMessageId(m_ids->next(LocalIds::Messages, m_clock->currentMSecs()));
    notice.setRemoteMessageId(remoteId);
    notice.setSenderPkHash(actor);
    notice.setReceiverPkHash(target);
    notice.setTime(time);
    notice.setIncoming(true);
    notice.setGroupUuid(parties.groupUuid);
    notice.setStatus(isMyPkHash(actor) ? QStringLiteral("read") : QStringLiteral("delivered"));
    notice.setEditTime(-1);
    notice.setSystemType(SignalRequestJson::GroupChange);
    notice.setExpiration(-1);
    notice.setMessageType(QStringLiteral("group_member_change"));
    notice.setSignaling(false);
    notice.setText(body.value(QStringLiteral("action")).toString());
    m_database->wmessages()->persist({QProtobufPersistObject::create(notice)});
}

Records MessageParser::receipts(const Parties &parties, const QJsonObject &request, qint64 time)
{
    const QString type = request.value(QStringLiteral("requestType")).toString();
    QStringList ids;
    bool read = false;
    if (type.compare(QLatin1String("read"), Qt::CaseInsensitive) == 0) {
        ids.append(QString::number(requestInteger(request, "messageid")));
        read = true;
    } else if (type.compare(QLatin1String("packDeliveryTimestamped"), Qt::CaseInsensitive) == 0
               || type.compare(QLatin1String("packReadTimestamped"), Qt::CaseInsensitive) == 0) {
        ids = request.value(QStringLiteral("messageids")).toObject().keys();
        read = type.compare(QLatin1String("packReadTimestamped"), Qt::CaseInsensitive) == 0;
    }
    Records records;
    // The records are never stored: their ids are the clock's, counted up within the item, and
    // leave the table's allocator alone (every start hands the receipts over again).
    const qint64 now = m_clock->currentMSecs();
    for (const QString &id : std::as_const(ids)) {
        Proto::SignalMessage receipt;
        receipt.setMessageId(now + records.size());
        receipt.setRemoteMessageId(requestInteger(request, "messageid"));
        receipt.setSenderPkHash(parties.sender);
        receipt.setReceiverPkHash(parties.receiver);
        receipt.setGroupUuid(parties.groupUuid);
        receipt.setTime(time);
        receipt.setStatus(QStringLiteral("delivered"));
        receipt.setIncoming(!parties.outgoing);
        if (read)
            receipt.setReadMessageId(id);
        else
            receipt.setDeliverMessageId(id);
        records.append(QProtobufPersistObject::create(receipt));
    }
    return records;
}

void MessageParser::clearChat(const QString &contactPkHash, const QString &groupUuid, qint64 time,
                              bool deleteChat)
{
    qCDebug(lcMessageParser) << "clearChat" << contactPkHash << groupUuid;
    // A marker in the future would drop every later message of the chat.
    time = std::min(time, m_clock->currentMSecs() + kClearSkewMs);
    const QString contact = Utils::normalizePkHash(contactPkHash);
    if (groupUuid.isEmpty() && contact.isEmpty())
        return;
    // Every start hands the clearing over again: what it removes is gone and its marker keeps
    // the rest away, and a chat deleted then keeps what came after.
    const auto markers = m_markers.clearings(groupUuid, contact);
    const auto latest = markers.isEmpty()
        ? nullptr
        : QProtobufPersistObject::cast<Proto::SignalMessage>(markers.first());
    if (latest && latest->time() >= time) {
        qCDebug(lcMessageParser) << "clearChat"
                                 << "Cleared already up to" << time;
        return;
    }
    const Condition upTo
        = ConditionUtil::make(QStringLiteral("time"), time, ConditionUtil::LessOrEqual);
    const Condition cond = signalAnd(chatEqual(groupUuid), upTo);
    const auto inChat = [&](const QString &sender, const QString &receiver) {
        return isInChat(sender, receiver, groupUuid, contact);
    };
    dwel::persistor::Persistor::ObjectPtrVector messages;
    QList<QSharedPointer<Proto::Message>> removedRows;
    for (const auto &row : m_database->wmessages()->load(cond)) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(row);
        if (!message || !inChat(message->senderPkHash(), message->receiverPkHash()))
            continue;
        messages.append(row);
        removedRows.append(message);
    }
    const QList<Proto::Attachment> attachments = attachmentsOnlyUsedBy(removedRows);
    dwel::persistor::Persistor::ObjectPtrVector signalRows;
    for (const auto &row : m_database->wsignalMessages()->load(cond)) {
        const auto signal = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (signal && inChat(signal->senderPkHash(), signal->receiverPkHash()))
            signalRows.append(row);
    }
    const QString chatKey = groupUuid.isEmpty() ? contact : groupUuid;
    const Proto::SignalMessage marker = clearingMarker(contact, groupUuid, time);
    const bool done = m_database->writeAtomically([&] {
        if (!removeAttachmentRows(attachments))
            return false;
        if ((!messages.isEmpty() && !m_database->wmessages()->remove(messages))
            || (!signalRows.isEmpty() && !m_database->wsignalMessages()->remove(signalRows)))
            return false;
        if (deleteChat) {
            const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
                m_database->wchats()->loadByUnique(QStringLiteral("contactPkHash"), chatKey));
            if (chat) {
                chat->setLmTime(0);
                // A chat deleted before is already at 0: unchanged is stored.
                if (!m_database->wchats()->store({QProtobufPersistObject::create(*chat)}))
                    return false;
            }
        }
        return m_database->wsignalMessages()->persist({QProtobufPersistObject::create(marker)});
    });
    if (!done) {
        qCWarning(lcMessageParser) << "clearChat"
                                   << "The chat could not be cleared" << chatKey;
        return;
    }
    announceRemovedAttachments(attachments);
    emit chatCleared(chatKey, time, deleteChat);
    qCDebug(lcMessageParser) << "clearChat"
                             << "Store clear chat:" << contactPkHash << groupUuid;
}

} // namespace vorlane
