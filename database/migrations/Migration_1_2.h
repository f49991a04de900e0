#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 1 to 2. Adds pinPass to groups and contacts and gives every one an empty pinPass.
class Migration_1_2 : public IMigration
{
public:
    explicit Migration_1_2(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
