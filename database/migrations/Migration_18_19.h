#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 18 to 19. Drops the unique index of messages, which held the remote id and the sender
// only: one sender's ids are milliseconds of its own clock and may repeat across chats (its own
// copies to two peers, a group and a one-to-one chat), so one of two such messages was refused.
// The next manager creates the index over the remote id, both parties and the group.
class Migration_18_19 : public IMigration
{
public:
    explicit Migration_18_19(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
