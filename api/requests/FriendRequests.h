#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QVariantList>

namespace vorlane {

// POST /api/friend: a friend request; the message is already sealed for the receiver.
class PostFriendRequest : public Request
{
    Q_OBJECT
public:
    PostFriendRequest(const QString &fingerprint, const QString &message,
                      QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_fingerprint;
    QString m_message;
};

// One friend-request object, the answer of sending or answering a request.
class PostFriendResponse : public Response
{
public:
    QString fingerprintInviter() const;
    QString fingerprintReceiver() const;
    QString timeUpdated() const;
    QString status() const;
};

// PUT /api/friend: answers a request ("accept", "reject" or "remove").
class PutFriendRequest : public Request
{
    Q_OBJECT
public:
    PutFriendRequest(const QString &fingerprint, const QString &action, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_fingerprint;
    QString m_action;
};

class PutFriendResponse : public PostFriendResponse
{
};

// GET /api/friend/list: the requests changed since a time, of the given statuses.
class GetFriendListRequest : public Request
{
    Q_OBJECT
public:
    GetFriendListRequest(const QString &from, int limit, const QList<QString> &status,
                         const QString &direction, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_from;
    int m_limit;
    QList<QString> m_status;
    QString m_direction;
};

class GetFriendListResponse : public Response
{
public:
    // One map per friend-request object.
    QVariantList records() const;
};

} // namespace vorlane
