#include "api/requests/PushTokenRequests.h"

#include <QJsonObject>

namespace vorlane {

PostPushTokensRequest::PostPushTokensRequest(const QString &token, const QString &applicationId,
                                             const QString &platform, const QString &isDebug,
                                             QObject *parent)
    : Request(parent), m_token(token), m_applicationId(applicationId), m_platform(platform),
      m_isDebug(isDebug)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(QStringLiteral("/api/v3/push_tokens/"));
    setContentType(QByteArrayLiteral("application/json"));
    setPriority(10000);
    setTimeout(60000);
    setMaxAttempts(100);
}

QJsonDocument PostPushTokensRequest::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("token"), m_token},
        {QStringLiteral("applicationId"), m_applicationId},
        {QStringLiteral("platform"), m_platform},
        {QStringLiteral("isDebug"), m_isDebug},
    });
}

QString PostPushTokensResponse::token() const
{
    return decryptedResult(QStringLiteral("token")).toString();
}

} // namespace vorlane
