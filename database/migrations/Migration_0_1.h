#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 0 to 1. Attachments that were loaded or decrypted become ready.
class Migration_0_1 : public IMigration
{
public:
    explicit Migration_0_1(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
