#include "api/requests/ContactRequests.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vorlane {

PostContactsRequest::PostContactsRequest(const QList<QString> &hashes, QObject *parent)
    : Request(parent), m_hashes(hashes)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(QStringLiteral("/api/v3/contacts"));
    setContentType(QByteArrayLiteral("application/json"));
}

QJsonDocument PostContactsRequest::toJson() const
{
    return QJsonDocument(
        QJsonObject {{QStringLiteral("contacts"), QJsonArray::fromStringList(m_hashes)}});
}

qint64 PostContactsResponse::serverTime() const
{
    return decryptedResult(QStringLiteral("serverTime")).toVariant().toLongLong();
}

QString PostContactsResponse::random() const
{
    return decryptedResult(QStringLiteral("random")).toString();
}

QVariantHash PostContactsResponse::contacts() const
{
    return decryptedResult(QStringLiteral("fingerprints")).toObject().toVariantHash();
}

} // namespace vorlane
