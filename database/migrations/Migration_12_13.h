#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 12 to 13. Adds permissions and role to group members, names unnamed users and contacts,
// and makes every member an owner.
class Migration_12_13 : public IMigration
{
public:
    explicit Migration_12_13(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
