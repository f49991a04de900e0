/*
 * Turns a stored signal row into the JSON object that is sent for it, without keeping any state;
 * the current time and the request id come from the caller. document() chooses by system type:
 * own-device rows go through the switch in ownDeviceBody(), the others through request(), whose
 * result it wraps with the request id. request() starts from fields common to its rows and merges
 * in those of one kind. An empty object stands for "nothing to add" or "no such type" throughout.
 */
#include "messenger/parsing/SignalRequestJson.h"

#include "messenger/parsing/MessageTime.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vorlane::SignalRequestJson {

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object, so callers
// need no error path.
QJsonObject objectOf(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject contactBody(const char *type, const QJsonObject &contact, qint64 time)
{
    return {{QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("contact"), contact},
            {QStringLiteral("sendTime"), time}};
}

// The group uuid wins when there is one; otherwise the chat is named by the receiver's hash. The
// time stays a number here, under "time" rather than the "sendTime" of the contact bodies.
QJsonObject peerBody(const char *type, const Proto::SignalMessage &row)
{
    return {{QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("peer"),
             row.groupUuid().isEmpty() ? row.receiverPkHash() : row.groupUuid()},
            {QStringLiteral("time"), row.time()}};
}

// "messageids" is an object keyed by the acknowledged id, not an array: id "42" with now 1500
// gives {"42": "1970-01-01 00:00:01.500"}. An empty id yields an empty object, which merges
// nothing into the request.
QJsonObject receipt(const char *type, const QString &id, qint64 now)
{
    if (id.isEmpty())
        return {};
    return {{QStringLiteral("requestType"), QLatin1String(type)},
            {QStringLiteral("messageids"), QJsonObject {{id, MessageTime::format(now)}}}};
}

} // namespace

// Only the lower bound is tested: 10000 is no own-device type, 10001 is one, and so is 10013, for
// which ownDeviceBody() returns an empty object.
bool isOwnDeviceType(int systemType)
{
    return systemType > 10000;
}

// The order of the branches decides the kind: a row with a read id becomes a read receipt whatever
// its system type, and a type that no branch names ends as a delivery receipt.
QJsonObject request(const Proto::SignalMessage &row, qint64 now)
{
    // "sendtime" is the row's own time, while a receipt's stamp below comes from now, so the two
    // may differ in one request.
    QJsonObject request {{QStringLiteral("messageid"), QString::number(row.messageId())},
                         {QStringLiteral("sendtime"), MessageTime::format(row.time())}};
    QJsonObject kind;
    const int type = row.systemType();
    if (!row.readMessageId().isEmpty()) {
        kind = receipt("packReadTimestamped", row.readMessageId(), now);
    } else if (type == Removal) {
        kind = {{QStringLiteral("requestType"), QStringLiteral("message")},
                {QStringLiteral("systemType"), Removal},
                {QStringLiteral("replymessageid"), QString::number(row.removeMessageId())}};
        // Ids are each author's clock: the author tells whose message the id names.
        if (!row.removeMessageAuthor().isEmpty())
            kind.insert(QStringLiteral("replymessageauthor"), row.removeMessageAuthor());
    } else if (type == Edit) {
        kind = {{QStringLiteral("requestType"), QStringLiteral("message")},
                {QStringLiteral("systemType"), Edit},
                {QStringLiteral("body"), row.editText()},
                {QStringLiteral("replymessageid"), QString::number(row.editMessageId())},
                {QStringLiteral("expirationInterval"), -1}};
    } else if (type == ClearChat || type == DeleteChat) {
        // One branch serves both types, and the number written tells them apart: 8 for clearing,
        // 120 for deletion. No message id is named, as the request concerns the whole chat.
        kind = {{QStringLiteral("requestType"), QStringLiteral("message")},
                {QStringLiteral("systemType"), type},
                {QStringLiteral("body"), QString()},
                {QStringLiteral("silent"), true},
                {QStringLiteral("expirationInterval"), -1}};
    } else {
        kind = receipt("packDeliveryTimestamped", row.deliverMessageId(), now);
    }
    // insert() replaces a key that is already there. No kind uses "messageid" or "sendtime" (the
    // similar "messageids" and "replymessageid" are other keys), so the common fields survive the
    // merge.
    for (auto it = kind.constBegin(); it != kind.constEnd(); ++it)
        request.insert(it.key(), it.value());
    return request;
}

// editText carries the payload, and its form depends on the type: a JSON object for the contact
// and favorites updates, a JSON array for 10005, a bare key hash for 10003 and plain text for
// 10004 and 10011. A writer of such rows must keep to the form that its case reads.
QJsonObject ownDeviceBody(const Proto::SignalMessage &row)
{
    const qint64 time = row.time();
    switch (row.systemType()) {
    case 10001:
        return contactBody("contact_add", objectOf(row.editText()), time);
    case 10002:
        return contactBody("contact_update", objectOf(row.editText()), time);
    case 10007:
        return contactBody("contact_avatar_update", objectOf(row.editText()), time);
    case 10003:
        // The bare hash is wrapped in an object, so that "contact" is an object here as in the
        // other contact bodies.
        return contactBody("contact_remove",
                           QJsonObject {{QStringLiteral("pkHash"), row.editText()}}, time);
    case 10004:
        return {{QStringLiteral("type"), QStringLiteral("quick_call_answer")},
                {QStringLiteral("message"),
                 QJsonObject {{QStringLiteral("remoteMessageId"), row.remoteMessageId()},
                              {QStringLiteral("text"), row.editText()},
                              {QStringLiteral("sendTime"), time},
                              {QStringLiteral("from"), row.senderPkHash()},
                              {QStringLiteral("incoming"), row.incoming()}}}};
    case 10005:
        return {{QStringLiteral("type"), QStringLiteral("delete_message_self")},
                {QStringLiteral("messages"),
                 QJsonDocument::fromJson(row.editText().toLatin1()).array()},
                {QStringLiteral("sendTime"), time}};
    case 10006:
        return peerBody("delete_chat", row);
    case 10009:
        return peerBody("clear_chat", row);
    case 10008:
        // The nested form of the readers' table; readers accept the flat one too.
        return {{QStringLiteral("type"), QStringLiteral("friend_request_accepted")},
                {QStringLiteral("message"),
                 QJsonObject {{QStringLiteral("remoteMessageId"), row.remoteMessageId()},
                              {QStringLiteral("from"), row.senderPkHash()},
                              {QStringLiteral("sendTime"), time}}}};
    case 10010: {
        QJsonObject body = objectOf(row.editText());
        // Inserted after parsing, so it overrides a "type" in the stored text; text that did not
        // parse leaves a body with the type alone.
        body.insert(QStringLiteral("type"), QStringLiteral("favorites_update"));
        return body;
    }
    case 10011:
        return {{QStringLiteral("type"), QStringLiteral("user_request_text_update")},
                {QStringLiteral("text"), row.editText()}};
    // The braces keep call local to this case; without them the jump to default would cross its
    // initialisation and not compile.
    case 10012: {
        const Proto::CallSignalMessage &call = row.callMessage();
        return {{QStringLiteral("type"), QStringLiteral("call")},
                {QStringLiteral("messageId"), row.remoteMessageId()},
                {QStringLiteral("callId"), call.callId()},
                {QStringLiteral("peer"), call.peer()},
                {QStringLiteral("startTime"), call.startTime()},
                {QStringLiteral("endTime"), call.endTime()},
                {QStringLiteral("incoming"), call.incoming()},
                {QStringLiteral("conference"), call.conference()}};
    }
    default:
        return {};
    }
}

// For own-device rows requestId and now go unused, as their body has neither wrapper nor receipt
// stamp.
QJsonObject document(const Proto::SignalMessage &row, qint64 requestId, qint64 now)
{
    if (isOwnDeviceType(row.systemType()))
        return ownDeviceBody(row);
    return {{QStringLiteral("request"), request(row, now)},
            {QStringLiteral("requestId"), requestId}};
}

} // namespace vorlane::SignalRequestJson
