#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 4 to 5. Marks every contact as having messages.
class Migration_4_5 : public IMigration
{
public:
    explicit Migration_4_5(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
