#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 5 to 6. Adds attachmentFileName to messages, filled from each message's attachment, and
// rebuilds the messages' full-text index.
class Migration_5_6 : public IMigration
{
public:
    explicit Migration_5_6(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
