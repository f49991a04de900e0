#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QDateTime>
#include <QVariantList>

namespace vorlane {

// POST /api/group/call: opens (or joins) the call room of a group.
class PostGroupCallRequest : public Request
{
    Q_OBJECT
public:
    PostGroupCallRequest(const QString &groupUuid, const QString &sessionId,
                         QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QString m_sessionId;
};

class PostGroupCallResponse : public Response
{
};

// GET /api/group/call: the running calls of one group, or of all the user's groups when
// the uuid is empty.
class GetGroupCallRequest : public Request
{
    Q_OBJECT
public:
    explicit GetGroupCallRequest(const QString &groupUuid = QString(), QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
};

class GetGroupCallResponse : public Response
{
public:
    // One map per running group call ("groupUdid", ...).
    QVariantList conferences() const;
};

// PUT /api/group/call: picks up, or hangs up, the group's running call.
class PutGroupCallRequest : public Request
{
    Q_OBJECT
public:
    explicit PutGroupCallRequest(const QString &groupUuid, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
};

class PutGroupCallResponse : public Response
{
};

// GET /api/group/call/list: a page of the group's past calls from a time.
class GetGroupCallListRequest : public Request
{
    Q_OBJECT
public:
    GetGroupCallListRequest(const QString &groupUuid, const QDateTime &from, int limit,
                            bool forward, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_groupUuid;
    QDateTime m_from;
    int m_limit;
    bool m_forward;
};

class GetGroupCallListResponse : public Response
{
public:
    QVariantList records() const;
    // A JSON number only; numeric text reads as 0.
    int limit() const;
};

} // namespace vorlane
