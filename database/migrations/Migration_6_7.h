#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 6 to 7. Adds incoming, default NULL, to messages and rewrites them.
class Migration_6_7 : public IMigration
{
public:
    explicit Migration_6_7(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
