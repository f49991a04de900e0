#pragma once

#include "api/Request.h"
#include "api/Response.h"

namespace vorlane {

// POST /api/v3/push_tokens/: registers the client's push token; its success completes
// a login.
class PostPushTokensRequest : public Request
{
    Q_OBJECT
public:
    PostPushTokensRequest(const QString &token, const QString &applicationId,
                          const QString &platform, const QString &isDebug,
                          QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_token;
    QString m_applicationId;
    QString m_platform;
    QString m_isDebug;
};

class PostPushTokensResponse : public Response
{
public:
    QString token() const;
};

} // namespace vorlane
