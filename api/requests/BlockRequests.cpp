#include "api/requests/BlockRequests.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace vorlane {

GetBlockRequest::GetBlockRequest(int from, int limit, QObject *parent)
    : Request(parent), m_from(from), m_limit(limit)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(QStringLiteral("/api/block"));
}

QJsonDocument GetBlockRequest::toJson() const
{
    return QJsonDocument(
        QJsonObject {{QStringLiteral("from"), m_from}, {QStringLiteral("limit"), m_limit}});
}

int GetBlockResponse::from() const
{
    return decryptedResult(QStringLiteral("from")).toVariant().toInt();
}

int GetBlockResponse::limit() const
{
    return decryptedResult(QStringLiteral("limit")).toVariant().toInt();
}

QStringList GetBlockResponse::records() const
{
    return decryptedResult(QStringLiteral("records")).toVariant().toStringList();
}

PostBlockRequest::PostBlockRequest(const QList<QString> &block, const QList<QString> &unblock,
                                   bool unblockAll, QObject *parent)
    : Request(parent), m_block(block), m_unblock(unblock), m_unblockAll(unblockAll)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(QStringLiteral("/api/block"));
}

QJsonDocument PostBlockRequest::toJson() const
{
    return QJsonDocument(QJsonObject {
        {QStringLiteral("block"), QJsonArray::fromStringList(m_block)},
        {QStringLiteral("unblock"), QJsonArray::fromStringList(m_unblock)},
        {QStringLiteral("unblockAll"), m_unblockAll},
    });
}

} // namespace vorlane
