#include "ControlServer.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/MessageContent.h"
#include "messenger/parsing/SendMessageData.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "program/Application.h"

#include "proto/message.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

QJsonObject failure(const QString &error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject messageJson(const Proto::Message &message)
{
    return {{QStringLiteral("messageId"), QString::number(message.messageId())},
            {QStringLiteral("remoteMessageId"), QString::number(message.remoteMessageId())},
            {QStringLiteral("replyMessageId"), QString::number(message.replyMessageId())},
            {QStringLiteral("sender"), message.senderPkHash()},
            {QStringLiteral("receiver"), message.receiverPkHash()},
            {QStringLiteral("text"), message.text()},
            {QStringLiteral("status"), message.status()},
            {QStringLiteral("incoming"), message.incoming()},
            {QStringLiteral("time"), QString::number(message.time())},
            {QStringLiteral("messageType"), message.messageType()}};
}

} // namespace

ControlServer::ControlServer(Application *application, QObject *parent)
    : QObject(parent), m_application(application), m_server(new QLocalServer(this))
{
    m_commands = commands();
    connect(m_server, &QLocalServer::newConnection, this, &ControlServer::onConnection);
}

bool ControlServer::listen(const QString &path)
{
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QHash<QString, ControlServer::Command> ControlServer::commands()
{
    vorlane::Messenger *messenger = m_application->messenger();
    return {
        // Who the program is and whether it is logged in with its event channel up.
        {QStringLiteral("state"),
         [messenger](const QJsonObject &) {
             return QJsonObject {
                 {QStringLiteral("ok"), true},
                 {QStringLiteral("pkHash"), QString::fromLatin1(messenger->selfPkHash(true))},
                 {QStringLiteral("loggedIn"),
                  messenger->connectionState() == vorlane::Messenger::Connected},
                 {QStringLiteral("wsConnected"), messenger->net()->api()->getWsConnected()}};
         }},
        // Composes a text message: {"to": key hash, "text", "reply": remote id}.
        {QStringLiteral("send"),
         [messenger](const QJsonObject &arguments) {
             vorlane::SendMessageData data;
             auto *content = new vorlane::MessageContent(&data);
             content->setText(arguments.value(QStringLiteral("text")).toString());
             content->setReplyMessageId(arguments.value(QStringLiteral("reply")).toString());
             data.setContent(content);
             data.setReceivers(
                 {vorlane::PeerData {vorlane::PeerData::PeerTypeUser,
                                     arguments.value(QStringLiteral("to")).toString()}});
             QJsonArray ids;
             for (quint64 id : messenger->messages()->sendMessage(&data))
                 ids.append(QString::number(id));
             return QJsonObject {{QStringLiteral("ok"), true}, {QStringLiteral("ids"), ids}};
         }},
        // The stored messages, oldest first.
        {QStringLiteral("messages"),
         [messenger](const QJsonObject &) {
             QJsonArray list;
             const auto rows = messenger->db()->messages()->load(
                 {}, {dwel::persistor::OrderedColumn(QStringLiteral("time"))});
             for (const auto &row : rows)
                 if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
                     list.append(messageJson(*message));
             return QJsonObject {{QStringLiteral("ok"), true}, {QStringLiteral("messages"), list}};
         }},
    };
}

void ControlServer::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void ControlServer::onReadyRead(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QJsonDocument document = QJsonDocument::fromJson(socket->readLine());
        const QJsonObject answer = document.isObject()
            ? run(document.object())
            : failure(QStringLiteral("a command is one JSON object per line"));
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    }
}

QJsonObject ControlServer::run(const QJsonObject &command)
{
    const QString name = command.value(QStringLiteral("cmd")).toString();
    const auto found = m_commands.constFind(name);
    if (found == m_commands.constEnd())
        return failure(QStringLiteral("unknown command ") + name);
    return (*found)(command);
}
