// The intake of service messages from the account's own devices: contacts, the own profile, the
// favourites chat, the friend-request text and the message and call history.
#include "messenger/parsing/MessageParser.h"

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/HistoryEntries.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/OwnDeviceChanges.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"

#include <QJsonArray>
#include <QLoggingCategory>

// Applies JSON documents that another of the account's devices sent. A table keyed by the
// document's type picks one handler, which either hands a change to m_ownDevice or writes message
// and call rows through m_database. The history handlers build a Proto::Message first, with its
// remote id, parties, group and type, because historyRowId compares these to choose the local id
// under which the entry is stored. Handlers return nothing, so a document that cannot be used is
// dropped, at most with a log line.
Q_DECLARE_LOGGING_CATEGORY(lcMessageParser)

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// Values that are no string go through QVariant, so the number 42 reads as "42", while a null or
// missing value gives an empty text.
QString ownDeviceText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// Takes ids and times written as a JSON number or as a string, so 170 and "170" are equal. A
// missing key gives 0, as does a string that is no decimal integer or does not fit 64 bits.
qint64 ownDeviceInteger(const QJsonValue &value)
{
    return value.isString() ? value.toString().toLongLong() : value.toVariant().toLongLong();
}

// Pairs the text with a flag that tells whether the document carried the key. A missing or null
// key gives an empty text and false, "" gives an empty text and true, so the receiver can tell a
// value that was not mentioned from one that was emptied.
OwnDeviceChanges::Field ownDeviceField(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return {ownDeviceText(value), !value.isUndefined() && !value.isNull()};
}

} // namespace

// Runs at most one handler. A type that is not in the table, or one whose required key is absent,
// ends in the debug line at the bottom and changes nothing.
void MessageParser::applyOwnDeviceDocument(const QJsonObject &document)
{
    using Handler = void (MessageParser::*)(const QJsonObject &);
    struct Kind
    {
        const char *type;
        const char *requiredKey; // nullptr: none
        Handler handler;
    };
    // A required key is tested for presence alone, not for its kind. The handlers must still cope
    // with a wrong body: a "contact" that is a string, for example, reads as an empty object there
    // and so yields no key hash.
    static const Kind kinds[] = {
        {"contact_add", "contact", &MessageParser::applyContactChange},
        {"contact_update", "contact", &MessageParser::applyContactChange},
        {"contact_avatar_update", "contact", &MessageParser::applyContactAvatar},
        {"contact_remove", "contact", &MessageParser::applyContactRemoval},
        {"favorites_update", nullptr, &MessageParser::applyFavoritesUpdate},
        {"user_request_text_update", "text", &MessageParser::applyRequestText},
        {"delete_message_self", "messages", &MessageParser::removeOwnMessages},
        {"quick_call_answer", nullptr, &MessageParser::storeQuickCallAnswer},
        {"friend_request_accepted", nullptr, &MessageParser::storeFriendRequestAccepted},
        {"call", nullptr, &MessageParser::storeCallHistory},
    };
    const QString type = document.value(QStringLiteral("type")).toString();
    for (const Kind &kind : kinds) {
        if (type != QLatin1String(kind.type))
            continue;
        // Leaves the loop instead of trying further rows, since a type has one row; the document
        // is then logged like one of an unknown type.
        if (kind.requiredKey && !document.contains(QLatin1String(kind.requiredKey)))
            break;
        (this->*kind.handler)(document);
        return;
    }
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "Own-device signal not applied here:" << type;
}

// Adding and updating a contact both end here; the key hash alone decides whether the document
// changes the own profile or a contact.
void MessageParser::applyContactChange(const QJsonObject &document)
{
    if (!m_ownDevice)
        return;
    const QJsonObject contact = document.value(QStringLiteral("contact")).toObject();
    const QString pkHash
        = Utils::normalizePkHash(ownDeviceText(contact.value(QStringLiteral("pkHash"))));
    if (pkHash.isEmpty()) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Contact change without a key hash ignored";
        return;
    }
    const auto name = ownDeviceField(contact, "name");
    const auto organization = ownDeviceField(contact, "organization");
    const auto position = ownDeviceField(contact, "position");
    if (isMyPkHash(pkHash)) {
        qCDebug(lcMessageParser) << "parseSignalMessage"
                                 << "my pk hash" << pkHash;
        m_ownDevice->setOwnProfile(name.value, organization.value, position.value);
        return;
    }
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "contact pk hash" << pkHash;
    // The whole fields are handed on, with their flags, so a document that carries just "name" can
    // be told from one that empties the other two.
    m_ownDevice->updateContact(pkHash, name, organization, position);
}

// The uuid goes on together with its flag, so an absent avatar stays distinct from an empty one.
void MessageParser::applyContactAvatar(const QJsonObject &document)
{
    if (!m_ownDevice)
        return;
    const QJsonObject contact = document.value(QStringLiteral("contact")).toObject();
    const QString pkHash
        = Utils::normalizePkHash(ownDeviceText(contact.value(QStringLiteral("pkHash"))));
    if (pkHash.isEmpty())
        return;
    const auto fileUuid = ownDeviceField(contact, "fileUuid");
    qCDebug(lcMessageParser) << "parseSignalMessage"
                             << "contact pk hash" << pkHash << "avatar" << fileUuid.value;
    m_ownDevice->updateContactAvatar(pkHash, fileUuid);
}

void MessageParser::applyContactRemoval(const QJsonObject &document)
{
    if (!m_ownDevice)
        return;
    const QString pkHash = Utils::normalizePkHash(ownDeviceText(
        document.value(QStringLiteral("contact")).toObject().value(QStringLiteral("pkHash"))));
    // A removal that names the account itself is dropped, since the own hash stands for the
    // profile and not for a contact.
    if (pkHash.isEmpty() || isMyPkHash(pkHash))
        return;
    m_ownDevice->removeContact(pkHash,
                               ownDeviceInteger(document.value(QStringLiteral("sendTime"))));
}

// The two keys are independent: a document with just "name" leaves the avatar alone. Presence is
// what counts, so a key that is there with an empty or null value is passed on as an empty text.
void MessageParser::applyFavoritesUpdate(const QJsonObject &document)
{
    if (!m_ownDevice)
        return;
    if (document.contains(QStringLiteral("fileUuid")))
        m_ownDevice->setFavoritesAvatar(ownDeviceText(document.value(QStringLiteral("fileUuid"))));
    if (document.contains(QStringLiteral("name")))
        m_ownDevice->setFavoritesName(ownDeviceText(document.value(QStringLiteral("name"))));
}

void MessageParser::applyRequestText(const QJsonObject &document)
{
    if (m_ownDevice)
        m_ownDevice->setFriendRequestTemplate(
            ownDeviceText(document.value(QStringLiteral("text"))));
}

// Handles the listed ids one by one. An id that is unknown, ambiguous or cannot be processed is
// skipped, and the rest of the list still goes on.
void MessageParser::removeOwnMessages(const QJsonObject &document)
{
    for (const QJsonValue &element : document.value(QStringLiteral("messages")).toArray()) {
        const qint64 id = ownDeviceText(element).toLongLong();
        qCDebug(lcMessageParser) << "parseSignalMessage"
                                 << "Removing message" << id;
        // The body names the message by the id its author gave it, and by nothing else: a local
        // id of this device that happens to be equal names an unrelated row.
        const auto rows = m_database->wmessages()->load(
            ConditionUtil::make(QStringLiteral("remoteMessageId"), id, ConditionUtil::Equal));
        if (rows.isEmpty()) {
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Can't load message by id:" << id;
            continue;
        }
        // A remote id is unique only together with its parties and group, so rows of two chats can
        // both hold 7. Nothing in the document tells which one is meant, so none is taken.
        if (rows.size() > 1) {
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Id names messages of several chats; none removed:" << id;
            continue;
        }
        const auto message = QProtobufPersistObject::cast<Proto::Message>(rows.first());
        if (!message) {
            qCWarning(lcMessageParser) << "parseSignalMessage"
                                       << "Can't read message by id:" << id;
            continue;
        }
        // The message is written as read before it is removed. If that write fails, the row stays
        // and the loop moves on to the next id.
        if (message->status() != QLatin1String("read")) {
            message->setStatus(QStringLiteral("read"));
            if (!m_database->wmessages()->persist({QProtobufPersistObject::create(*message)}))
                continue;
        }
        // Going through removeStoredMessages also leaves the removal marker, without which a copy
        // fetched again would be stored anew.
        removeStoredMessages({message});
    }
}

qint64 MessageParser::historyRowId(const Proto::Message &entry, qint64 preferredId) const
{
    // The row with the entry's unique key (remote id, both parties, group): the same entry
    // delivered again, or else another record that storing the entry would replace.
    const auto remote = ConditionUtil::make(QStringLiteral("remoteMessageId"),
                                            entry.remoteMessageId(), ConditionUtil::Equal);
    // The load matches the remote id alone, so rows of other chats come back too; the parties and
    // group are compared here to pass over them.
    for (const auto &row : m_database->wmessages()->load(remote)) {
        const auto stored = QProtobufPersistObject::cast<Proto::Message>(row);
        if (!stored || stored->senderPkHash() != entry.senderPkHash()
            || stored->receiverPkHash() != entry.receiverPkHash()
            || stored->groupUuid() != entry.groupUuid())
            continue;
        // The same kind under the same key is the same entry, so its existing id is returned and a
        // repeated delivery updates that row instead of adding a second.
        if (stored->messageType() == entry.messageType())
            return stored->messageId();
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "History entry would replace another message; not stored:"
                                   << entry.remoteMessageId();
        return 0;
    }
    // The other device's id is kept unless another record here holds it (that one must stay) or
    // it lies ahead of the clock (later ids would follow it); the allocator is told of it.
    const qint64 now = m_clock->currentMSecs();
    // With preferredId 500, the entry gets 500 if that is near the clock and no message row holds
    // it. If row 500 exists, or preferredId is 0 because the document had no usable value, a new
    // id is drawn below.
    if (preferredId > 0 && LocalIds::nearClock(preferredId, now)
        && !m_database->wmessages()->loadById(preferredId)) {
        m_ids->take(LocalIds::Messages, preferredId, now);
        return preferredId;
    }
    return m_ids->next(LocalIds::Messages, now);
}

void MessageParser::storeQuickCallAnswer(const QJsonObject &document)
{
    const QJsonObject m = document.value(QStringLiteral("message")).toObject();
    const QString from = Utils::normalizePkHash(ownDeviceText(m.value(QStringLiteral("from"))));
    if (from.isEmpty())
        return;
    const QString own = QString::fromLatin1(m_crypto->pkHash());
    const bool incoming = m.value(QStringLiteral("incoming")).toBool();
    const qint64 remoteId = ownDeviceInteger(m.value(QStringLiteral("remoteMessageId")));
    Proto::Message answer;
    answer.setRemoteMessageId(remoteId);
    // "from" names the other party whichever way the answer went, so "incoming" decides which side
    // it is put on: an outgoing answer has the own hash as sender and "from" as receiver.
    answer.setSenderPkHash(incoming ? from : own);
    answer.setReceiverPkHash(incoming ? own : from);
    answer.setTime(ownDeviceInteger(m.value(QStringLiteral("sendTime"))));
    answer.setText(ownDeviceText(m.value(QStringLiteral("text"))));
    answer.setIncoming(incoming);
    // Has to come before historyRowId, which compares the message type.
    HistoryEntries::asQuickCallAnswer(&answer);
    answer.setMessageId(historyRowId(answer, remoteId));
    // An id of 0 means that a message of another kind holds this key; persisting the answer would
    // replace it.
    if (answer.messageId() == 0)
        return;
    m_database->wmessages()->persist({QProtobufPersistObject::create(answer)});
}

void MessageParser::storeFriendRequestAccepted(const QJsonObject &document)
{
    // Writers put the values in a nested "message"; older ones at the top level.
    const QJsonValue nested = document.value(QStringLiteral("message"));
    const QJsonObject m = nested.isObject() ? nested.toObject() : document;
    const QString from = Utils::normalizePkHash(ownDeviceText(m.value(QStringLiteral("from"))));
    if (from.isEmpty()) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Friend request notice without a party ignored";
        return;
    }
    const qint64 sendTime = ownDeviceInteger(m.value(QStringLiteral("sendTime")));
    const qint64 remoteId = ownDeviceInteger(m.value(QStringLiteral("remoteMessageId")));
    // The receiver stays empty. It is part of the key that historyRowId compares, so a repeated
    // notice is recognised only as long as this stays the same.
    Proto::Message notice;
    notice.setRemoteMessageId(remoteId);
    notice.setSenderPkHash(from);
    notice.setTime(sendTime);
    notice.setIncoming(true);
    HistoryEntries::asFriendRequestAccepted(&notice);
    // The send time, not the remote id, is the preferred local id here.
    notice.setMessageId(historyRowId(notice, sendTime));
    if (notice.messageId() == 0)
        return;
    m_database->wmessages()->persist({QProtobufPersistObject::create(notice)});
}

// The session id identifies the call. A record that has already ended here is kept, an unfinished
// one is replaced, and a new call gets a record and a history message.
void MessageParser::storeCallHistory(const QJsonObject &document)
{
    const QString sessionId = ownDeviceText(document.value(QStringLiteral("callId")));
    const qint64 id = ownDeviceInteger(document.value(QStringLiteral("messageId")));
    if (sessionId.isEmpty()) {
        qCWarning(lcMessageParser) << "parseSignalMessage"
                                   << "Call without a session ignored";
        return;
    }
    const auto calls = m_database->wcalls();
    if (const auto known = QProtobufPersistObject::cast<Proto::Call>(
            calls->loadByUnique(QStringLiteral("sessionId"), sessionId))) {
        // The call has ended in this device's own record, which therefore stays as it is. Only its
        // history message, found under the call's id, takes over the other device's remote id, so
        // that a later document naming that id finds the row.
        if (known->endTime() != 0) {
            const auto message = QProtobufPersistObject::cast<Proto::Message>(
                m_database->wmessages()->loadById(QString::number(known->callId())));
            if (message) {
                message->setRemoteMessageId(id);
                m_database->wmessages()->persist({QProtobufPersistObject::create(*message)});
            }
            return;
        }
        // Records are looked up by session id as a unique key, so the unfinished one goes before
        // its replacement is stored.
        calls->removeById(QString::number(known->callId()));
    }
    const QString peer = ownDeviceText(document.value(QStringLiteral("peer")));
    const bool conference = document.value(QStringLiteral("conference")).toBool();
    const bool incoming = document.value(QStringLiteral("incoming")).toBool();
    const qint64 start = ownDeviceInteger(document.value(QStringLiteral("startTime")));
    const qint64 end = ownDeviceInteger(document.value(QStringLiteral("endTime")));
    // "peer" holds a group uuid for a conference and a key hash otherwise. At most one of the two
    // variables is filled, and only the hash is normalized.
    const QString contactPeer = conference ? QString() : Utils::normalizePkHash(peer);
    const QString groupUuid = conference ? peer : QString();
    if (contactPeer.isEmpty() && groupUuid.isEmpty())
        return;
    const QString own = QString::fromLatin1(m_crypto->pkHash());
    Proto::Message message;
    message.setRemoteMessageId(id);
    // In a conference contactPeer is empty, so the other side stays blank and the group uuid names
    // the chat.
    message.setSenderPkHash(incoming ? contactPeer : own);
    message.setReceiverPkHash(incoming ? own : contactPeer);
    message.setGroupUuid(groupUuid);
    message.setTime(end);
    message.setIncoming(incoming);
    // Only an incoming one-to-one call that does not end after its start stays "delivered": with
    // start and end both 1000 it is, with end 5000 it is "read".
    message.setStatus(end > start || !incoming || conference ? QStringLiteral("read")
                                                             : QStringLiteral("delivered"));
    HistoryEntries::asCallMessage(&message);
    // The call record and its history message share one id, free in both tables; a message
    // that cannot be stored leaves the record alone, with the other device's id where the clock
    // allows it.
    const qint64 now = m_clock->currentMSecs();
    const qint64 entryId = historyRowId(message, id);
    // Takes the history entry's id first, then the other device's id if the clock allows it. The 0
    // otherwise makes the loop below draw a new one.
    qint64 rowId = entryId > 0 ? entryId : LocalIds::nearClock(id, now) ? id : 0;
    while (rowId <= 0 || calls->loadById(QString::number(rowId)))
        rowId = m_ids->next(LocalIds::Messages, now);
    // Needed after the loop as well, because an id taken straight from the document has not been
    // reported to the allocator when historyRowId gave 0.
    m_ids->take(LocalIds::Messages, rowId, now);
    if (entryId > 0) {
        message.setMessageId(rowId);
        m_database->wmessages()->persist({QProtobufPersistObject::create(message)});
    }

    Proto::Call call;
    call.setCallId(rowId);
    call.setSessionId(sessionId);
    call.setContactPkHash(contactPeer);
    call.setGroupUuid(groupUuid);
    call.setStartedAt(start);
    call.setConnectedTime(0);
    // An end after the start counts as a call that was talked on, with the voice time running from
    // the start. Start 1000 and end 61000 give a duration of 60000; equal times leave both values
    // at 0.
    call.setVoiceStartedAt(end > start ? start : 0);
    call.setEndTime(end);
    // Times before the epoch are no call's: a duration from them could overflow.
    call.setDuration(end > start && start >= 0 ? end - start : 0);
    call.setIncoming(incoming);
    calls->persist({QProtobufPersistObject::create(call)});
}

} // namespace vorlane
