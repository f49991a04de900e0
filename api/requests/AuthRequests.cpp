#include "api/requests/AuthRequests.h"

#include <QJsonObject>

namespace vorlane {

PostAuthRequest::PostAuthRequest(const QString &certificate, QObject *parent)
    : Request(parent), m_certificate(certificate)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(QStringLiteral("/api/v3/auth"));
    setContentType(QByteArrayLiteral("application/json"));
    setAuthRequired(false);
    setPriority(10000);
    setTimeout(60000);
    setMaxAttempts(100);
}

QJsonDocument PostAuthRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("certificate"), m_certificate}});
}

QByteArray PostAuthResponse::valueAsB64(const QString &key) const
{
    return QByteArray::fromBase64(result(key).toString().toLatin1());
}

QByteArray PostAuthResponse::keyAndIv() const
{
    return valueAsB64(QStringLiteral("KeyAndIv"));
}

QByteArray PostAuthResponse::tempKey() const
{
    return valueAsB64(QStringLiteral("TempKey"));
}

QByteArray PostAuthResponse::tempIv() const
{
    return valueAsB64(QStringLiteral("TempIV"));
}

QByteArray PostAuthResponse::encryptedResult() const
{
    return valueAsB64(QStringLiteral("encryptedResult"));
}

QByteArray PostAuthResponse::udid() const
{
    return result(QStringLiteral("UDID")).toString().toLatin1();
}

bool PostAuthResponse::isSlave() const
{
    return result(QStringLiteral("is_slave")).toBool();
}

QString PostAuthResponse::name() const
{
    return result(QStringLiteral("name")).toString();
}

QString PostAuthResponse::organisation() const
{
    return result(QStringLiteral("organisation")).toString();
}

QString PostAuthResponse::position() const
{
    return result(QStringLiteral("position")).toString();
}

QString PostAuthResponse::avatar() const
{
    return result(QStringLiteral("avatar")).toString();
}

} // namespace vorlane
