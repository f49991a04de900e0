#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QVariantHash>

namespace vorlane {

// POST /api/v3/contacts: the account's contact list by key hash.
class PostContactsRequest : public Request
{
    Q_OBJECT
public:
    explicit PostContactsRequest(const QList<QString> &hashes, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QList<QString> m_hashes;
};

class PostContactsResponse : public Response
{
public:
    qint64 serverTime() const;
    QString random() const;
    // Keyed by key hash.
    QVariantHash contacts() const;
};

} // namespace vorlane
