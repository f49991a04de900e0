#include "api/Response.h"

namespace vorlane {

Response::Response(const QJsonDocument &document) : m_document(document) { }

void Response::fromJson(const QJsonDocument &document)
{
    m_document = document;
}

QJsonValue Response::value(const QString &key) const
{
    return m_document.object().value(key);
}

QString Response::request() const
{
    return value(QStringLiteral("request")).toString();
}

QJsonObject Response::resultObject() const
{
    return value(QStringLiteral("result")).toObject();
}

QJsonValue Response::result(const QString &key) const
{
    return resultObject().value(key);
}

QJsonValue Response::decryptedResult(const QString &key) const
{
    return decryptedObject().value(key);
}

QJsonObject Response::decryptedObject() const
{
    return result(QStringLiteral("decryptedResult")).toObject();
}

int Response::errorCode() const
{
    return result(QStringLiteral("errorCode")).toInt();
}

QString Response::errorMessage() const
{
    return result(QStringLiteral("errorMessage")).toString();
}

bool Response::isError() const
{
    return !value(QStringLiteral("result")).isObject() || errorCode() != 0;
}

} // namespace vorlane
