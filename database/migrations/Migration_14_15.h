#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 14 to 15. Adds favorites to chats and links to messages, and rewrites the messages with a
// new full-text index.
class Migration_14_15 : public IMigration
{
public:
    explicit Migration_14_15(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
