#pragma once

#include "database/migrations/IMigration.h"
#include "database/migrations/MigrationHooks.h"

#include <QString>

// Version 9 to 10. Adds urls to messages, filled with the links of each text, then drops the
// full-text index and rewrites the messages.
class Migration_9_10 : public IMigration
{
public:
    Migration_9_10(const QString &databasePath, MigrationHooks hooks);
    bool execute() override;

private:
    bool updateFtsTable();

    const QString m_databasePath;
    const MigrationHooks m_hooks;
};
