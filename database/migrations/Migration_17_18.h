#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 17 to 18. Drops the calls table; the next manager creates it empty.
class Migration_17_18 : public IMigration
{
public:
    explicit Migration_17_18(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
