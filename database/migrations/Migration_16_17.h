#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 16 to 17. Drops the calls table and optimises the database.
class Migration_16_17 : public IMigration
{
public:
    explicit Migration_16_17(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
