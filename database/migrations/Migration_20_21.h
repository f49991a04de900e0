#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 20 to 21. Drops the one-column status indexes of messages and service messages, the
// incoming index of messages and the time index of service messages; the next manager creates
// their two-column successors. The incoming flag has two values, and an index of it won the
// planner's choice over the chat indexes, so that every chat's unread count walked every incoming
// message; (status, incoming) seeks what the status index did and lets the count of all unread
// messages read that narrow index alone. (status, time) hands the service-message queue its
// oldest waiting row without a sort.
class Migration_20_21 : public IMigration
{
public:
    explicit Migration_20_21(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
