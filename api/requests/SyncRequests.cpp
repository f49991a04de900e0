#include "api/requests/SyncRequests.h"

#include <QJsonObject>
#include <QVariant>

namespace vorlane {

namespace {

const QString kSyncPath = QStringLiteral("/api/sync");
constexpr int kSyncPriority = 10000;

} // namespace

SyncGetRequest::SyncGetRequest(bool master, QObject *parent) : Request(parent), m_master(master)
{
    setMethod(QByteArrayLiteral("GET"));
    setUrlPath(kSyncPath);
    setPriority(kSyncPriority);
}

QJsonDocument SyncGetRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("master"), m_master}});
}

QVariantList SyncGetResponse::slaves() const
{
    return decryptedResult(QStringLiteral("slaves")).toVariant().toList();
}

QString SyncGetResponse::state() const
{
    return decryptedResult(QStringLiteral("state")).toString();
}

SyncPostRequest::SyncPostRequest(const QString &clientDescription, QObject *parent)
    : Request(parent), m_clientDescription(clientDescription)
{
    setMethod(QByteArrayLiteral("POST"));
    setUrlPath(kSyncPath);
    setPriority(kSyncPriority);
    setMaxAttempts(100);
}

QJsonDocument SyncPostRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("client_description"), m_clientDescription}});
}

QString SyncPostResponse::syncId() const
{
    return decryptedResult(QStringLiteral("sync_id")).toString();
}

SyncPutRequest::SyncPutRequest(const QString &fileUuid, const QString &syncId, QObject *parent)
    : Request(parent), m_fileUuid(fileUuid), m_syncId(syncId)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kSyncPath);
    setPriority(kSyncPriority);
}

QJsonDocument SyncPutRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("file_uuid"), m_fileUuid},
                                      {QStringLiteral("sync_id"), m_syncId}});
}

QString SyncResultResponse::result() const
{
    return decryptedResult(QStringLiteral("result")).toString();
}

SyncPutStateRequest::SyncPutStateRequest(const QString &syncId, const QString &state,
                                         QObject *parent)
    : Request(parent), m_syncId(syncId), m_state(state)
{
    setMethod(QByteArrayLiteral("PUT"));
    setUrlPath(kSyncPath);
    setPriority(kSyncPriority);
}

QJsonDocument SyncPutStateRequest::toJson() const
{
    return QJsonDocument(
        QJsonObject {{QStringLiteral("sync_id"), m_syncId}, {QStringLiteral("state"), m_state}});
}

SyncDeleteRequest::SyncDeleteRequest(const QString &syncId, QObject *parent)
    : Request(parent), m_syncId(syncId)
{
    setMethod(QByteArrayLiteral("DELETE"));
    setUrlPath(kSyncPath);
    setPriority(kSyncPriority);
}

QJsonDocument SyncDeleteRequest::toJson() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("sync_id"), m_syncId}});
}

} // namespace vorlane
