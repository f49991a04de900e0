#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 15 to 16. Deletes decrypted files and video previews and sets downloaded attachments back
// to paused.
class Migration_15_16 : public IMigration
{
public:
    explicit Migration_15_16(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
