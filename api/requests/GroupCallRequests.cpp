#include "api/requests/GroupCallRequests.h"

#include <QJsonObject>
#include <QVariant>

namespace vorlane {

namespace {

const QString kGroupCallPath = QStringLiteral("/api/group/call");

QJsonObject groupJson(const QString &groupUuid)
{
    return QJsonObject {{QStringLiteral("groupudid"), groupUuid}};
}

} // namespace

PostGroupCallRequest::PostGroupCallRequest(const QString &groupUuid, const QString &sessionId,
                                           QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_sessionId(sessionId)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kGroupCallPath);
}

QJsonDocument PostGroupCallRequest::toJson() const
{
    QJsonObject object = groupJson(m_groupUuid);
    object.insert(QStringLiteral("sessionId"), m_sessionId);
    return QJsonDocument(object);
}

GetGroupCallRequest::GetGroupCallRequest(const QString &groupUuid, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(kGroupCallPath);
}

QJsonDocument GetGroupCallRequest::toJson() const
{
    return QJsonDocument(m_groupUuid.isEmpty() ? QJsonObject {} : groupJson(m_groupUuid));
}

QVariantList GetGroupCallResponse::conferences() const
{
    return decryptedResult(QStringLiteral("conferences")).toVariant().toList();
}

PutGroupCallRequest::PutGroupCallRequest(const QString &groupUuid, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kGroupCallPath);
}

QJsonDocument PutGroupCallRequest::toJson() const
{
    return QJsonDocument(groupJson(m_groupUuid));
}

GetGroupCallListRequest::GetGroupCallListRequest(const QString &groupUuid, const QDateTime &from,
                                                 int limit, bool forward, QObject *parent)
    : Request(parent), m_groupUuid(groupUuid), m_from(from), m_limit(limit), m_forward(forward)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(kGroupCallPath + QStringLiteral("/list"));
}

QJsonDocument GetGroupCallListRequest::toJson() const
{
    QJsonObject object = groupJson(m_groupUuid);
    object.insert(QStringLiteral("from"), m_from.toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("limit"), m_limit);
    object.insert(QStringLiteral("forward"), m_forward);
    return QJsonDocument(object);
}

QVariantList GetGroupCallListResponse::records() const
{
    return decryptedResult(QStringLiteral("records")).toVariant().toList();
}

int GetGroupCallListResponse::limit() const
{
    return decryptedResult(QStringLiteral("limit")).toInt();
}

} // namespace vorlane
