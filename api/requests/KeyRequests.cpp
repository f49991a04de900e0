#include "api/requests/KeyRequests.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vorlane {

GetPubkeyRequest::GetPubkeyRequest(const QList<QByteArray> &hashes, QObject *parent)
    : Request(parent), m_hashes(hashes)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/pubkey"));
    setPriority(10000);
}

QJsonDocument GetPubkeyRequest::toJson() const
{
    QJsonArray contacts;
    for (const QByteArray &hash : m_hashes)
        contacts.append(QString::fromLatin1(hash));
    return QJsonDocument(QJsonObject {{QStringLiteral("contacts"), contacts}});
}

QVariantList GetPubkeyResponse::pubkeys() const
{
    return decryptedResult(QStringLiteral("pubkeys")).toVariant().toList();
}

} // namespace vorlane
