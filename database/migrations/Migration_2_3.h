#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 2 to 3. Adds lastSeen to contacts.
class Migration_2_3 : public IMigration
{
public:
    explicit Migration_2_3(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
