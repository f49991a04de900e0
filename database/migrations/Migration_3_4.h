#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 3 to 4. Adds hidden, default 0, to groups, contacts and chats.
class Migration_3_4 : public IMigration
{
public:
    explicit Migration_3_4(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
