#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 10 to 11. Adds muted to chats.
class Migration_10_11 : public IMigration
{
public:
    explicit Migration_10_11(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
