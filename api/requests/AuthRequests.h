#pragma once

#include "api/Request.h"
#include "api/Response.h"

namespace vorlane {

// POST /api/v3/auth: the login with the account certificate, sent in the clear.
class PostAuthRequest : public Request
{
    Q_OBJECT
public:
    explicit PostAuthRequest(const QString &certificate, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_certificate;
};

// The login answer, read from the plain "result".
class PostAuthResponse : public Response
{
public:
    // The value's text decoded as standard Base64, stray characters skipped.
    QByteArray valueAsB64(const QString &key) const;
    QByteArray keyAndIv() const;
    QByteArray tempKey() const;
    QByteArray tempIv() const;
    QByteArray encryptedResult() const;
    QByteArray udid() const;
    bool isSlave() const;
    QString name() const;
    QString organisation() const;
    QString position() const;
    QString avatar() const;
};

} // namespace vorlane
