#include "api/requests/SessionRequests.h"

#include <QJsonObject>

namespace vorlane {

namespace {

const QString kSessionPath = QStringLiteral("/api/session");

QJsonDocument sessionJson(const QString &sessionId)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("session"), sessionId}});
}

} // namespace

PostSessionRequest::PostSessionRequest(const QString &contactHash, QObject *parent)
    : Request(parent), m_contactHash(contactHash)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kSessionPath);
}

QJsonDocument PostSessionRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("contact"), m_contactHash},
                                      {QStringLiteral("iscall"), m_isCall}});
}

QString PostSessionResponse::sessionId() const
{
    return decryptedResult(QStringLiteral("session")).toString();
}

QJsonArray PostSessionResponse::iceServers() const
{
    return decryptedResult(QStringLiteral("turns")).toArray();
}

PutSessionRequest::PutSessionRequest(const QString &sessionId, QObject *parent)
    : Request(parent), m_sessionId(sessionId)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kSessionPath);
}

QJsonDocument PutSessionRequest::toJson() const
{
    return sessionJson(m_sessionId);
}

DeleteSessionRequest::DeleteSessionRequest(const QString &sessionId, QObject *parent)
    : Request(parent), m_sessionId(sessionId)
{
    setMethod(QByteArrayLiteral("DELETE"));
    setUrlPath(kSessionPath);
}

QJsonDocument DeleteSessionRequest::toJson() const
{
    return sessionJson(m_sessionId);
}

} // namespace vorlane
