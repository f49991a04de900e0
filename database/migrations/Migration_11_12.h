#pragma once

#include "database/migrations/IMigration.h"
#include "database/migrations/MigrationHooks.h"

#include <QString>

// Version 11 to 12. Adds isFriend and lastSeen to group members, makes one user per contact and
// sets the contacts' edit flags.
class Migration_11_12 : public IMigration
{
public:
    Migration_11_12(const QString &databasePath, MigrationHooks hooks);
    bool execute() override;

private:
    const QString m_databasePath;
    const MigrationHooks m_hooks;
};
