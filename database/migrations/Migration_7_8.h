#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 7 to 8. Adds attachmentId to messages unless it is there.
class Migration_7_8 : public IMigration
{
public:
    explicit Migration_7_8(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
