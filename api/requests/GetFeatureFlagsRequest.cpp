#include "api/requests/GetFeatureFlagsRequest.h"

#include <QJsonObject>

namespace vorlane {

GetFeatureFlagsRequest::GetFeatureFlagsRequest(QObject *parent) : Request(parent)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/ff"));
    setTimeout(5000);
    setMaxAttempts(100);
}

QJsonDocument GetFeatureFlagsRequest::toJson() const
{
    return QJsonDocument(QJsonObject());
}

} // namespace vorlane
