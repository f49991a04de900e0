#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 13 to 14. Replaces NULL by empty text in chats.groupUuid, contacts.pinPass,
// messages.groupUuid and messages.urls.
class Migration_13_14 : public IMigration
{
public:
    explicit Migration_13_14(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
