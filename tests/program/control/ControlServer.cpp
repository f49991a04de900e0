/*
 * Lets another process drive and inspect the running application over a local socket. A client
 * writes one JSON object per line; onReadyRead() cuts the stream into lines, run() finds the
 * command by its "cmd", and the answer goes back as one line of JSON. The table of commands is
 * filled in the constructor, from commands() and from the sets of the neighbouring files, so it is
 * complete before listen() opens the socket. Commands run one after another in the event loop, and
 * one that blocks holds up the rest. They keep plain pointers to the application's messenger and
 * engine, which have to outlive their use.
 */
#include "ControlServer.h"
#include "CallCommands.h"
#include "FocusCommands.h"
#include "FrameCommands.h"
#include "InputCommands.h"
#include "LayoutCommands.h"
#include "OwnDeviceCommands.h"
#include "PlayerCommands.h"
#include "SeedCommands.h"
#include "SignalCommands.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "attachments/AttachmentCryptor.h"
#include "attachments/FileManager.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "groups/NewGroupStructure.h"
#include "messenger/Messenger.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "models/AttachmentInfo.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "program/Application.h"

#include "proto/attachment.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include <chrono>
#include <thread>

namespace {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

// A refusal is an ordinary answer, so the client still gets one line back for the line it sent.
QJsonObject failure(const QString &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// An object whose destruction never returns, as a window waiting for a render thread that never
// ends would not.
class EndHolder : public QObject
{
public:
    using QObject::QObject;
    ~EndHolder() override
    {
        // Sleeping in steps keeps the held thread from using up a processor. The loop has no way
        // out, so the process has to be ended from outside.
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};

QJsonObject sendFileCommand(vorlane::Messenger *messenger, const QJsonObject &arguments)
{
    auto peer = QSharedPointer<vorlane::Peer>::create(vorlane::PeerData {
        vorlane::PeerData::PeerTypeUser, arguments.value(QStringLiteral("to")).toString()});
    const qulonglong id = messenger->messages()->sendFileMessage(
        arguments.value(QStringLiteral("path")).toString(), peer, QString());
    // An id of 0 means that no row was stored. Another id tells only of the stored message; how
    // far its file has come is asked with the "attachment" command.
    if (id == 0)
        return failure(QStringLiteral("the file message was not stored"));
    return {{QStringLiteral("ok"), true}, {QStringLiteral("messageId"), QString::number(id)}};
}

QJsonObject attachmentCommand(vorlane::Messenger *messenger, const QJsonObject &arguments)
{
    // The id is expected as a string, the form in which the answers give it. A JSON number makes
    // toString() return an empty string, which reads as 0.
    const qint64 messageId = arguments.value(QStringLiteral("messageId")).toString().toLongLong();
    const auto message = QProtobufPersistObject::cast<Proto::Message>(
        messenger->db()->messages()->loadById(messageId));
    // An attachment id of 0 marks a message without a file, so a text message ends here like an
    // unknown id.
    if (!message || message->attachmentId() == 0)
        return failure(QStringLiteral("no file message of that id"));
    const auto record = QProtobufPersistObject::cast<Proto::Attachment>(
        messenger->db()->attachments()->loadById(message->attachmentId()));
    if (!record)
        return failure(QStringLiteral("the message has no attachment record"));
    QJsonObject answer {{QStringLiteral("ok"), true},
                        {QStringLiteral("attachmentId"), QString::number(record->attachmentId())},
                        {QStringLiteral("state"), int(record->loadingState())},
                        {QStringLiteral("uuid"), record->uuid()},
                        {QStringLiteral("fileName"), record->fileName()},
                        {QStringLiteral("size"), QString::number(record->size())},
                        {QStringLiteral("encryptedPath"), record->encryptedPath()},
                        {QStringLiteral("aesKey"), record->aesKey()},
                        {QStringLiteral("iv"), record->iv()},
                        {QStringLiteral("hmacKey"), record->hmacKey()},
                        {QStringLiteral("bytesLoaded"), QString::number(record->bytesLoaded())},
                        {QStringLiteral("status"), message->status()}};
    // The reason of an Error as the interface's attachment object gives it.
    AttachmentInfo info;
    // The environment goes in before the id, so the object has its messenger by the time the id
    // names a record.
    info.setEnvironment(messenger, messenger);
    info.setAttachmentId(QString::number(record->attachmentId()));
    answer.insert(QStringLiteral("errorCode"), info.errorCode());
    answer.insert(QStringLiteral("errorCategory"), info.errorCategory());
    const QString target = arguments.value(QStringLiteral("target")).toString();
    if (target.isEmpty())
        return answer;
    // From here on a failure replaces the whole answer: the record's fields gathered above are
    // dropped with it.
    if (!messenger->attachmentCryptor()->decryptToFile(record->attachmentId(), target))
        return failure(QStringLiteral("the attachment did not decrypt"));
    QFile file(target);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file is read back from the disk, so the digest covers what was written there. addData()
    // reads the device in blocks, which spares holding a large file in memory whole.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return failure(QStringLiteral("the decrypted file cannot be read"));
    answer.insert(QStringLiteral("sha256"), QString::fromLatin1(hash.result().toHex()));
    return answer;
}

// With digest, the text's SHA-256 and length stand for it.
QJsonObject messageJson(const Proto::Message &message, bool digest)
{
    QJsonObject json
        = {{QStringLiteral("messageId"), QString::number(message.messageId())},
           {QStringLiteral("remoteMessageId"), QString::number(message.remoteMessageId())},
           {QStringLiteral("replyMessageId"), QString::number(message.replyMessageId())},
           {QStringLiteral("sender"), message.senderPkHash()},
           {QStringLiteral("receiver"), message.receiverPkHash()},
           {QStringLiteral("group"), message.groupUuid()},
           {QStringLiteral("status"), message.status()},
           {QStringLiteral("incoming"), message.incoming()},
           {QStringLiteral("time"), QString::number(message.time())},
           {QStringLiteral("messageType"), message.messageType()},
           {QStringLiteral("attachmentId"), QString::number(message.attachmentId())}};
    if (!digest) {
        json.insert(QStringLiteral("text"), message.text());
        return json;
    }
    // Digest and length are both taken from the UTF-8 bytes, not from QString's UTF-16 units: "é"
    // has length 2 here. A client has to encode its own text the same way before it compares.
    const QByteArray text = message.text().toUtf8();
    json.insert(
        QStringLiteral("textSha256"),
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
    json.insert(QStringLiteral("textLength"), text.size());
    return json;
}

// The stored messages, decoded 200 at a time: the whole history's texts at once would be a peak
// of the program's memory that grows with the history, and the soak, which asks for the rows
// often, measures that memory. Without "afterId" all of them in their order by time; with it the
// next "limit" (500 by default) by local id, which only grows, so a history read page after
// page holds each row once and only the page's answer is held at a time. A message removed while
// the pages are read is left out.
QJsonObject messagesCommand(vorlane::Messenger *messenger, const QJsonObject &arguments)
{
    constexpr qsizetype kDecodedAtOnce = 200;
    const bool digest = arguments.value(QStringLiteral("digest")).toBool();
    const dwel::persistor::PersistorPtr messages = messenger->db()->messages();
    // Only the ids are fetched for the whole selection; the rows follow in steps below. Greater
    // leaves out the row that "afterId" names, so handing on the "last" of one answer starts the
    // next page right behind it. An "afterId" that is no number in a string reads as 0.
    const QList<QString> ids = arguments.contains(QStringLiteral("afterId"))
        ? messages->loadId(
            ConditionUtil::make(QStringLiteral("messageId"),
                                arguments.value(QStringLiteral("afterId")).toString().toLongLong(),
                                ConditionUtil::Greater),
            {dwel::persistor::OrderedColumn(QStringLiteral("messageId"))},
            arguments.value(QStringLiteral("limit")).toInt(500))
        : messages->loadId({}, {dwel::persistor::OrderedColumn(QStringLiteral("time"))});
    QJsonArray list;
    // With 450 ids the steps start at 0, 200 and 400, and mid() cuts the last one to 50. Without
    // ids no step runs and the list stays empty.
    for (qsizetype start = 0; start < ids.size(); start += kDecodedAtOnce) {
        QList<qint64> page;
        for (const QString &id : ids.mid(start, kDecodedAtOnce))
            page.append(id.toLongLong());
        // This load asks for no order, so the rows are gathered by id and put out below in the
        // order of page, which is that of ids.
        QHash<qint64, QJsonObject> rows;
        for (const auto &row :
             messages->load(ConditionUtil::makeInArray(QStringLiteral("messageId"), page)))
            if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
                rows.insert(message->messageId(), messageJson(*message, digest));
        // An id without a row was removed after the ids were read, or its row did not cast to a
        // message; it is passed over.
        for (qint64 id : std::as_const(page))
            if (rows.contains(id))
                list.append(rows.take(id));
    }
    // "last" comes from the ids, not from the list: if the rows of a page have all been removed
    // meanwhile, the reader still moves on. An empty "last" means that no ids were left.
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("messages"), list},
            {QStringLiteral("last"), ids.isEmpty() ? QString() : ids.last()}};
}

} // namespace

ControlServer::ControlServer(Application *application, QObject *parent)
    : QObject(parent), m_application(application), m_server(new QLocalServer(this))
{
    // This assignment replaces the whole table, so it has to come before the inserts, which merge
    // their sets into it. On equal names the later set wins without a word, so a command's name
    // must be unique across the files.
    m_commands = commands();
    m_commands.insert(signalCommands(m_application->messenger()));
    m_commands.insert(callCommands(m_application->messenger()));
    m_commands.insert(ownDeviceCommands(m_application->messenger()));
    // What the documents find in the engine's root context: {"isMaster"}.
    m_commands.insert(QStringLiteral("rootContext"), [this](const QJsonObject &) {
        // Read when the command runs, not when the table is built, so a value set in the context
        // later is seen. A property that was never set gives false.
        const QQmlContext *context = m_application->engine()->rootContext();
        return QJsonObject {{QStringLiteral("ok"), true},
                            {QStringLiteral("isMaster"),
                             context->contextProperty(QStringLiteral("isMaster")).toBool()}};
    });
    m_commands.insert(inputCommands(m_application->engine()));
    m_commands.insert(frameCommands(m_application->engine()));
    m_commands.insert(layoutCommands());
    m_commands.insert(seedCommands(m_application->messenger()));
    m_commands.insert(focusCommands());
    m_commands.insert(playerCommands(m_application->engine()));
    connect(m_server, &QLocalServer::newConnection, this, &ControlServer::onConnection);
}

bool ControlServer::listen(const QString &path)
{
    // On Unix the socket's file outlives a program that crashed, and listen() would then fail
    // because the address is in use. The call also takes the path from a server that is still
    // running, so two instances need two paths.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QHash<QString, ControlServer::Command> ControlServer::commands()
{
    vorlane::Messenger *messenger = m_application->messenger();
    return {
        // The end of the program held once the engine goes, after the stores closed.
        {QStringLiteral("holdTheEnd"),
         [this](const QJsonObject &) {
             // The holder belongs to the engine and is destroyed with the engine's children. The
             // answer therefore goes out at once, and the hold begins only when the engine ends.
             new EndHolder(m_application->engine());
             return QJsonObject {{QStringLiteral("ok"), true}};
         }},
        // Who the program is and whether it is logged in with its event channel up.
        {QStringLiteral("state"),
         [messenger](const QJsonObject &) {
             // Asked anew each time, so a client can poll. Being logged in and having the event
             // channel up are two conditions, and one may hold without the other.
             return QJsonObject {
                 {QStringLiteral("ok"), true},
                 {QStringLiteral("pkHash"), QString::fromLatin1(messenger->selfPkHash(true))},
                 {QStringLiteral("loggedIn"),
                  messenger->connectionState() == vorlane::Messenger::Connected},
                 {QStringLiteral("wsConnected"), messenger->net()->api()->getWsConnected()}};
         }},
        // Composes a text message: {"to": key hash, or "group": uuid, "text", "reply": remote
        // id}; answers the ids of the rows stored, the text message's first.
        {QStringLiteral("send"),
         [messenger](const QJsonObject &arguments) {
             vorlane::SendMessageData data;
             auto *content = new vorlane::MessageContent(&data);
             content->setText(arguments.value(QStringLiteral("text")).toString());
             content->setReplyMessageId(arguments.value(QStringLiteral("reply")).toString());
             data.setContent(content);
             const QString group = arguments.value(QStringLiteral("group")).toString();
             // A "group" that is not empty wins: a command with both "group" and "to" goes to the
             // group alone.
             data.setReceivers(
                 {group.isEmpty()
                      ? vorlane::PeerData {vorlane::PeerData::PeerTypeUser,
                                           arguments.value(QStringLiteral("to")).toString()}
                      : vorlane::PeerData {vorlane::PeerData::PeerTypeGroup, group}});
             // As strings the ids keep their digits; 9007199254740993 as a JSON number read into a
             // double would become 9007199254740992.
             QJsonArray ids;
             for (quint64 id : messenger->messages()->sendMessage(&data))
                 ids.append(QString::number(id));
             if (ids.isEmpty())
                 return failure(QStringLiteral("nothing was stored"));
             return QJsonObject {{QStringLiteral("ok"), true}, {QStringLiteral("ids"), ids}};
         }},
        // Creates a group: {"name", "participants": [key hashes]}.
        {QStringLiteral("createGroup"),
         [messenger](const QJsonObject &arguments) {
             NewGroupStructure structure;
             structure.setName(arguments.value(QStringLiteral("name")).toString());
             structure.setParticipants(
                 arguments.value(QStringLiteral("participants")).toArray().toVariantList());
             // structure lives only until the lambda returns, so it must not be used after that.
             // The result is not looked at: "ok" says that the request was made, and the new group
             // has to be looked for with "groups".
             messenger->groups()->createGroup(&structure);
             return QJsonObject {{QStringLiteral("ok"), true}};
         }},
        // The stored groups with their keys (URL-safe Base64 DER).
        {QStringLiteral("groups"),
         [messenger](const QJsonObject &) {
             QJsonArray list;
             // A row that does not cast to a group is left out without failing the command.
             for (const auto &row : messenger->db()->groups()->load())
                 if (const auto group = QProtobufPersistObject::cast<Proto::Group>(row))
                     list.append(QJsonObject {{QStringLiteral("uuid"), group->uuid()},
                                              {QStringLiteral("name"), group->name()},
                                              {QStringLiteral("publicKey"), group->publicKey()},
                                              {QStringLiteral("privateKey"), group->privateKey()}});
             return QJsonObject {{QStringLiteral("ok"), true}, {QStringLiteral("groups"), list}};
         }},
        // The stored messages (see messagesCommand); {"digest": true} for texts as digests.
        {QStringLiteral("messages"),
         [messenger](const QJsonObject &arguments) {
             return messagesCommand(messenger, arguments);
         }},
        // Sends a file message: {"to": key hash, "path"}; answers the message id.
        {QStringLiteral("sendFile"),
         [messenger](const QJsonObject &arguments) {
             return sendFileCommand(messenger, arguments);
         }},
        // The attachment of a stored message: {"messageId", "target": path for its decrypted
        // content (optional)}; answers the record, the reason its attachment object gives for an
        // Error and, with a target, the content's SHA-256.
        {QStringLiteral("attachment"),
         [messenger](const QJsonObject &arguments) {
             return attachmentCommand(messenger, arguments);
         }},
        // Sends a failed attachment again: {"attachmentId"}.
        {QStringLiteral("reload"),
         [messenger](const QJsonObject &arguments) {
             const bool ok = messenger->files()->reloadAttachment(
                 arguments.value(QStringLiteral("attachmentId")).toString());
             return ok ? QJsonObject {{QStringLiteral("ok"), true}}
                       : failure(QStringLiteral("nothing to reload"));
         }},
    };
}

void ControlServer::onConnection()
{
    // Takes the clients that are waiting until nextPendingConnection() returns null, so one call
    // can serve several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The sockets are children of the server and would otherwise pile up until it ends.
        // deleteLater() waits for the event loop, since the signal can come from within the
        // socket's own code, where deleting it at once would pull it away from its caller.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // With this as the context, Qt drops the connection when the control server goes, and the
        // lambda cannot run on a dead object.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void ControlServer::onReadyRead(QLocalSocket *socket)
{
    // readyRead tells of bytes, not of lines. Half a command stays in the socket's buffer until
    // its newline comes, and two commands that arrive together are both run here in their order. A
    // last line without a newline is not run.
    while (socket->canReadLine()) {
        // Broken JSON gives a null document, so it gets the same refusal as an array or an empty
        // line, and the connection stays usable.
        const QJsonDocument document = QJsonDocument::fromJson(socket->readLine());
        const QJsonObject answer = document.isObject()
            ? run(document.object())
            : failure(QStringLiteral("a command is one JSON object per line"));
        // Compact JSON holds no raw line break, and one within a string is escaped, so the newline
        // marks the answer's end. Answers do not name their command; a client pairs them by order.
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    }
}

QJsonObject ControlServer::run(const QJsonObject &command)
{
    // A missing "cmd", or one that is no string, reads as empty and ends as an unknown command.
    const QString name = command.value(QStringLiteral("cmd")).toString();
    const auto found = m_commands.constFind(name);
    if (found == m_commands.constEnd())
        return failure(QStringLiteral("unknown command ") + name);
    // The command gets the whole object: its arguments stand beside "cmd", and none of them can
    // bear that name.
    return (*found)(command);
}
