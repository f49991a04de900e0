#include "api/requests/MessageRequests.h"

#include "api/Base64Text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vorlane {

namespace {

QString messagePath(bool signaling)
{
    return signaling ? QStringLiteral("/api/signalmessage") : QStringLiteral("/api/message");
}

} // namespace

GetMessageRequest::GetMessageRequest(QString lastId, bool signaling, QObject *parent)
    : Request(parent), m_lastId(std::move(lastId)), m_signaling(signaling)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(messagePath(m_signaling));
}

QJsonDocument GetMessageRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("lastid"), m_lastId}});
}

QString GetMessageResponse::lastid() const
{
    return decryptedResult(QStringLiteral("last_id")).toString();
}

QList<GetMessageResponse::Message> GetMessageResponse::messages() const
{
    QList<Message> list;
    const QJsonArray items = decryptedResult(QStringLiteral("messages")).toArray();
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        Message message;
        message.type = item.value(QStringLiteral("type")).toString();
        message.from = item.value(QStringLiteral("from")).toString().toLatin1();
        message.groupudid
            = QString::fromLatin1(item.value(QStringLiteral("groupudid")).toString().toLatin1());
        message.message = Base64Text::decodeAny(item.value(QStringLiteral("message")).toString());
        message.outgoing = item.value(QStringLiteral("outgoing")).toBool();
        list.append(message);
    }
    return list;
}

PostMessageRequest::PostMessageRequest(const QByteArray &message, const QByteArray &senderContent,
                                       const QByteArray &receiver, bool signaling,
                                       const QString &deduplicationId, QObject *parent)
    : Request(parent), m_message(message), m_senderContent(senderContent), m_receiver(receiver),
      m_signaling(signaling), m_deduplicationId(deduplicationId)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(messagePath(m_signaling));
}

QJsonDocument PostMessageRequest::toJson() const
{
    QJsonObject object {{QStringLiteral("message"), Base64Text::urlSafe(m_message)}};
    if (!m_deduplicationId.isEmpty())
        object.insert(QStringLiteral("deduplication_id"), m_deduplicationId);
    if (!m_senderContent.isEmpty())
        object.insert(QStringLiteral("sender_content"), Base64Text::urlSafe(m_senderContent));
    const QString receiver = QString::fromLatin1(m_receiver);
    object.insert(m_receiver.contains('{') ? QStringLiteral("groupudid") : QStringLiteral("hash"),
                  receiver);
    return QJsonDocument(object);
}

} // namespace vorlane
