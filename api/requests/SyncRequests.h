#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QVariantList>

namespace vorlane {

// The device-sync session between the main device and this desktop, all under /api/sync
// and sent at priority 10000, so that they pass the queue before it is ready.

// GET: the main device's linked devices, or this device's sync state.
class SyncGetRequest : public Request
{
    Q_OBJECT
public:
    explicit SyncGetRequest(bool master, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    bool m_master;
};

class SyncGetResponse : public Response
{
public:
    QVariantList slaves() const;
    QString state() const;
};

// POST: asks for a sync id; retried up to 100 times.
class SyncPostRequest : public Request
{
    Q_OBJECT
public:
    explicit SyncPostRequest(const QString &clientDescription, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_clientDescription;
};

class SyncPostResponse : public Response
{
public:
    QString syncId() const;
};

// PUT: names the uploaded snapshot file of a sync.
class SyncPutRequest : public Request
{
    Q_OBJECT
public:
    SyncPutRequest(const QString &fileUuid, const QString &syncId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_fileUuid;
    QString m_syncId;
};

// The answer of the calls that change a sync: decrypted "result", "success" when done.
class SyncResultResponse : public Response
{
public:
    using Response::result;
    QString result() const;
};

class SyncPutResponse : public SyncResultResponse
{
};

// PUT: moves a sync to a new state ("started", "synced", ...).
class SyncPutStateRequest : public Request
{
    Q_OBJECT
public:
    SyncPutStateRequest(const QString &syncId, const QString &state, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_syncId;
    QString m_state;
};

class SyncPutStateResponse : public SyncResultResponse
{
};

// DELETE: ends a sync.
class SyncDeleteRequest : public Request
{
    Q_OBJECT
public:
    explicit SyncDeleteRequest(const QString &syncId, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QString m_syncId;
};

class SyncDeleteResponse : public SyncResultResponse
{
};

} // namespace vorlane
