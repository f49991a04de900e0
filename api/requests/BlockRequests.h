#pragma once

#include "api/Request.h"
#include "api/Response.h"

#include <QList>
#include <QStringList>

namespace vorlane {

// GET /api/block: one page of the account's block list, by record index.
class GetBlockRequest : public Request
{
    Q_OBJECT
public:
    GetBlockRequest(int from, int limit, QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    int m_from;
    int m_limit;
};

class GetBlockResponse : public Response
{
public:
    // Numbers and numeric text alike.
    int from() const;
    int limit() const;
    // The blocked users' key hashes.
    QStringList records() const;
};

// POST /api/block: blocks and unblocks key hashes; unblockAll empties the list first.
class PostBlockRequest : public Request
{
    Q_OBJECT
public:
    PostBlockRequest(const QList<QString> &block, const QList<QString> &unblock, bool unblockAll,
                     QObject *parent = nullptr);
    QJsonDocument toJson() const override;

private:
    QList<QString> m_block;
    QList<QString> m_unblock;
    bool m_unblockAll;
};

} // namespace vorlane
