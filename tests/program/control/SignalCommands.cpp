/*
 * Turns JSON commands into the message and contact actions of a running messenger. Commands that
 * have to reach the peer build a service-message row and hand it to queue(), which stores it
 * together with the change to the local message and then starts the sending; the others call the
 * managers directly. Local ids arrive as strings and are resolved by messageOf(), whose null
 * result becomes an error answer. The "signals" command reads the queued rows back, so a test can
 * follow their status.
 */
#include "SignalCommands.h"

#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <QJsonArray>

using dwel::persistor::QProtobufPersistObject;

namespace {

QJsonObject answer(bool ok, const char *error = "")
{
    // The error text is dropped on success, so callers can pass just the outcome.
    if (ok)
        return {{QStringLiteral("ok"), true}};
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QLatin1String(error)}};
}

QSharedPointer<Proto::Message> messageOf(vorlane::Messenger *messenger, const QJsonObject &args)
{
    // Ids travel as strings because a JSON number is read as a double, which is exact only up to
    // 2^53. A missing or malformed id becomes 0. The result has to be tested for null before use.
    return QProtobufPersistObject::cast<Proto::Message>(messenger->db()->wmessages()->loadById(
        args.value(QStringLiteral("id")).toString().toLongLong()));
}

// Stores a "sending" row to the peer and starts the queue; with a message, writes it too (or
// removes it) in the same transaction.
bool queue(vorlane::Messenger *messenger, Proto::SignalMessage row,
           const QSharedPointer<Proto::Message> &changed, bool removeChanged)
{
    // The row is taken by value: the id, time and status are filled in here, and the caller sets
    // just what the command is about. One clock reading serves both the id and the time.
    DatabaseManager *db = messenger->db();
    const qint64 now = messenger->messages()->getCurrentMSecs();
    row.setMessageId(
        messenger->messages()->localIds()->next(vorlane::LocalIds::SignalMessages, now));
    row.setTime(now);
    row.setStatus(QStringLiteral("sending"));
    // The message and its row go together, so that a local edit or removal isn't kept without the
    // row that tells the peer. A null "changed" means that just the row is stored.
    const bool stored = db->writeAtomically([&] {
        if (changed) {
            const auto object = QProtobufPersistObject::create(*changed);
            if (removeChanged ? !db->wmessages()->remove({object})
                              : !db->wmessages()->persist({object}, -1))
                return false;
        }
        return db->wsignalMessages()->persist({QProtobufPersistObject::create(row)}, -1);
    });
    // Comes after the write, so that the new row is in the table when the queue is looked through.
    messenger->messages()->syncSignalMessages();
    return stored;
}

} // namespace

QHash<QString, ControlServer::Command> signalCommands(vorlane::Messenger *messenger)
{
    return {
        // {"id": local id}: the message is shown and read.
        {QStringLiteral("read"),
         [messenger](const QJsonObject &args) {
             // The id goes on as the string it came in, without a lookup here; ok says that the
             // call was made.
             messenger->messages()->updateMessageStatus(args.value(QStringLiteral("id")).toString(),
                                                        vorlane::MessageManager::MessageStatusRead);
             return answer(true);
         }},
        // {"id": local id of a sent message, "text"}.
        {QStringLiteral("edit"),
         [messenger](const QJsonObject &args) {
             const auto message = messageOf(messenger, args);
             // An incoming message is refused, so the receiver hash used below is the peer's and
             // not the user's own.
             if (!message || message->incoming())
                 return answer(false, "no sent message with that id");
             // The new text is set before the row is built, since the row copies it from the
             // message. This changes the loaded record; queue() writes it to the table.
             message->setText(args.value(QStringLiteral("text")).toString());
             message->setEditTime(messenger->messages()->getCurrentMSecs());
             Proto::SignalMessage row;
             row.setSystemType(6);
             // The peer knows the message by its remote id, not by the local id given in the
             // arguments.
             row.setEditMessageId(message->remoteMessageId());
             row.setEditText(message->text());
             row.setReceiverPkHash(message->receiverPkHash());
             row.setGroupUuid(message->groupUuid());
             return answer(queue(messenger, row, message, false));
         }},
        // {"id": local id} of a stored message, or {"to": key hash, "remoteId", "author"}: any id
        // to anyone, naming any author (none when "author" is absent).
        {QStringLiteral("remove"),
         [messenger](const QJsonObject &args) {
             Proto::SignalMessage row;
             row.setSystemType(7);
             QSharedPointer<Proto::Message> message;
             // The presence of "to" picks the form. With it nothing is looked up and "message"
             // stays null, so queue() stores the row and removes no local message.
             if (args.contains(QStringLiteral("to"))) {
                 row.setReceiverPkHash(args.value(QStringLiteral("to")).toString());
                 row.setRemoveMessageId(
                     args.value(QStringLiteral("remoteId")).toString().toLongLong());
                 row.setRemoveMessageAuthor(args.value(QStringLiteral("author")).toString());
             } else {
                 message = messageOf(messenger, args);
                 if (!message)
                     return answer(false, "no message with that id");
                 row.setRemoveMessageId(message->remoteMessageId());
                 // The author is taken from the stored sender hash, whichever side wrote the
                 // message.
                 row.setRemoveMessageAuthor(
                     messenger->messages()->keyHashes().authorOf(message->senderPkHash()));
                 // The row goes to the other side: the sender of an incoming message, the receiver
                 // of a sent one.
                 row.setReceiverPkHash(message->incoming() ? message->senderPkHash()
                                                           : message->receiverPkHash());
                 row.setGroupUuid(message->groupUuid());
             }
             return answer(queue(messenger, row, message, true));
         }},
        // {"id": local id}: removed for the user only, as the chat page's "delete for me" does.
        {QStringLiteral("removeLocal"),
         [messenger](const QJsonObject &args) {
             // The lookup serves just to report an unknown id; the removal takes the id itself. No
             // service-message row is built here.
             if (!messageOf(messenger, args))
                 return answer(false, "no message with that id");
             messenger->messages()->removeMessages({args.value(QStringLiteral("id")).toString()},
                                                   false);
             return answer(true);
         }},
        // {"to": key hash or "group": uuid, "forEveryone", "removeChat"}: the chat page's clear.
        {QStringLiteral("clear"),
         [messenger](const QJsonObject &args) {
             // Arguments left out become empty strings and false.
             messenger->messages()->clearChat(args.value(QStringLiteral("to")).toString(),
                                              args.value(QStringLiteral("group")).toString(),
                                              args.value(QStringLiteral("forEveryone")).toBool(),
                                              args.value(QStringLiteral("removeChat")).toBool());
             return answer(true);
         }},
        // {"hash"}: the user blocks that account.
        {QStringLiteral("block"),
         [messenger](const QJsonObject &args) {
             messenger->contacts()->blockUser(args.value(QStringLiteral("hash")).toString());
             return answer(true);
         }},
        // The service-message rows: {"rows": [{"id", "systemType", "status"}]}.
        {QStringLiteral("signals"),
         [messenger](const QJsonObject &) {
             QJsonArray rows;
             for (const auto &object : messenger->db()->signalMessages()->load()) {
                 // A record that does not cast to a service message is left out of the list.
                 const auto row = QProtobufPersistObject::cast<Proto::SignalMessage>(object);
                 if (row)
                     rows.append(
                         QJsonObject {{QStringLiteral("id"), QString::number(row->messageId())},
                                      {QStringLiteral("systemType"), row->systemType()},
                                      {QStringLiteral("status"), row->status()}});
             }
             return QJsonObject {{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}};
         }},
    };
}
