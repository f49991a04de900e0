#pragma once

#include "database/migrations/IMigration.h"
#include "database/migrations/MigrationHooks.h"

#include <QString>

#include <memory>

// The migration step for each stored schema version from 0 to 17.
class MigrationFactory
{
public:
    explicit MigrationFactory(MigrationHooks hooks = defaultMigrationHooks());

    // The step from fromVersion to the next version over the database file; null for a version
    // without a step.
    std::unique_ptr<IMigration> createMigration(const QString &databasePath, int fromVersion) const;

private:
    MigrationHooks m_hooks;
};
