#include "api/requests/FriendRequests.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace vorlane {

namespace {

const QString kFriendPath = QStringLiteral("/api/friend");

} // namespace

PostFriendRequest::PostFriendRequest(const QString &fingerprint, const QString &message,
                                     QObject *parent)
    : Request(parent), m_fingerprint(fingerprint), m_message(message)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kFriendPath);
}

QJsonDocument PostFriendRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("fingerprint"), m_fingerprint},
                                      {QStringLiteral("message"), m_message}});
}

QString PostFriendResponse::fingerprintInviter() const
{
    return decryptedResult(QStringLiteral("fingerprint_inviter")).toString();
}

QString PostFriendResponse::fingerprintReceiver() const
{
    return decryptedResult(QStringLiteral("fingerprint_receiver")).toString();
}

QString PostFriendResponse::timeUpdated() const
{
    return decryptedResult(QStringLiteral("time_updated")).toString();
}

QString PostFriendResponse::status() const
{
    return decryptedResult(QStringLiteral("status")).toString();
}

PutFriendRequest::PutFriendRequest(const QString &fingerprint, const QString &action,
                                   QObject *parent)
    : Request(parent), m_fingerprint(fingerprint), m_action(action)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kFriendPath);
}

QJsonDocument PutFriendRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("fingerprint"), m_fingerprint},
                                      {QStringLiteral("action"), m_action}});
}

GetFriendListRequest::GetFriendListRequest(const QString &from, int limit,
                                           const QList<QString> &status, const QString &direction,
                                           QObject *parent)
    : Request(parent), m_from(from), m_limit(limit), m_status(status), m_direction(direction)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/friend/list"));
}

QJsonDocument GetFriendListRequest::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("from"), m_from},
        {QStringLiteral("limit"), m_limit},
        {QStringLiteral("status"), QJsonArray::fromStringList(m_status)},
        {QStringLiteral("direction"), m_direction},
    });
}

QVariantList GetFriendListResponse::records() const
{
    return decryptedResult(QStringLiteral("records")).toVariant().toList();
}

} // namespace vorlane
