#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 21 to 22. Drops the (status, incoming) index of messages; the next manager creates its
// successor (status, incoming, groupUuid, time). The first unread message of a chat was sought in
// time order along the chat's index, which walked every message of the chat, and of every
// one-to-one chat, when none was unread: the successor seeks a chat's incoming messages of one
// status in time order, and still lets the unread counts read its first two columns.
class Migration_21_22 : public IMigration
{
public:
    explicit Migration_21_22(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
