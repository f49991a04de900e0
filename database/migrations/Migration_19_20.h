#pragma once

#include "database/migrations/IMigration.h"

#include <QString>

// Version 19 to 20. Drops the one-column indexes of messages that no lookup needs, each of them a
// b-tree that every stored message wrote: those of the remote id and the group (the unique key
// and the chat order index begin with them), and those of the system type, the message type, the
// attachment file name and the links (never searched by index). Drops the unique key too, whose
// columns the next manager creates again with the group second, so that a lookup by remote id in
// a chat seeks both.
class Migration_19_20 : public IMigration
{
public:
    explicit Migration_19_20(const QString &databasePath);
    bool execute() override;

private:
    const QString m_databasePath;
};
