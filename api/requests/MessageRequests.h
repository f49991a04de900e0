#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>

namespace vorlane {

// GET /api/message, or /api/signalmessage for service messages: the items after lastId.
class GetMessageRequest : public Request
{
    Q_OBJECT
public:
    GetMessageRequest(QString lastId, bool signaling, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_lastId;
    bool m_signaling;
};

class GetMessageResponse : public Response
{
public:
    struct Message
    {
        QString type;
        QByteArray from;
        QString groupudid;
        QByteArray message; // one sealed copy of a packed body
        bool outgoing = false;
    };

    QString lastid() const;
    QList<Message> messages() const;
};

// POST /api/message, or /api/signalmessage: one message as the receiver's and the own
// devices' sealed copies. A receiver holding "{" is a group uuid, anything else a key hash.
class PostMessageRequest : public Request
{
    Q_OBJECT
public:
    PostMessageRequest(const QByteArray &message, const QByteArray &senderContent,
                       const QByteArray &receiver, bool signaling, const QString &deduplicationId,
                       QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QByteArray m_message;
    QByteArray m_senderContent;
    QByteArray m_receiver;
    bool m_signaling;
    QString m_deduplicationId;
};

class PostMessageResponse : public Response
{
};

} // namespace vorlane
