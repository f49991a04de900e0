#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 8 to 9. Drops the unique index of attachments; the next manager creates the current one.
class Migration_8_9 : public IMigration
{
public:
    explicit Migration_8_9(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
