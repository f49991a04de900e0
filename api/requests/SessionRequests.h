#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QJsonArray>

namespace vorlane {

// POST /api/session: opens a one-to-one call session with a contact.
class PostSessionRequest : public Request
{
    Q_OBJECT
public:
    explicit PostSessionRequest(const QString &contactHash, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

    // Tells the completion handler whose call the answer belongs to.
    QString contactHash() const { return m_contactHash; }

private:
    QString m_contactHash;
    bool m_isCall = true;
};

class PostSessionResponse : public Response
{
public:
    QString sessionId() const;
    // The STUN and TURN servers of the call, as the server sent them.
    QJsonArray iceServers() const;
};

// PUT /api/session: accepts the call session.
class PutSessionRequest : public Request
{
    Q_OBJECT
public:
    explicit PutSessionRequest(const QString &sessionId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_sessionId;
};

class PutSessionResponse : public Response
{
};

// DELETE /api/session: ends the call session.
class DeleteSessionRequest : public Request
{
    Q_OBJECT
public:
    explicit DeleteSessionRequest(const QString &sessionId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_sessionId;
};

class DeleteSessionResponse : public Response
{
};

} // namespace vorlane
