#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QVariantList>

namespace vorlane {

// GET /api/pubkey: the public keys filed under the given key hashes.
class GetPubkeyRequest : public Request
{
    Q_OBJECT
public:
    explicit GetPubkeyRequest(const QList<QByteArray> &hashes, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QList<QByteArray> m_hashes;
};

class GetPubkeyResponse : public Response
{
public:
    // One map per key: "hash" and "pubkey".
    QVariantList pubkeys() const;
};

} // namespace vorlane
