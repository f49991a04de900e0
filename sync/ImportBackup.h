#pragma once

#include "persistor/PersistorDatabase.h"

#include <QString>

// The account database as it was before an import, so that an import that fails, or a process
// killed during one, leaves it unchanged. The copy is taken and put back through SQLite's
// online backup over the live writable connection (the other connections stay open and see
// the result), under the name of a migration's copy of the current version: a start after a
// crash restores it before the database is opened. The copy is owner-only; the caller holds the
// connection's writes while it is taken and while it is put back.
//
// After an import that left records out, the copy is kept beside the database under keptPath,
// which no start restores, until an import places everything.
class ImportBackup
{
public:
    ImportBackup(const dwel::persistor::PersistorDatabasePtr &database, const QString &path);

    static QString keptPath(const QString &databasePath);

    bool create();
    // Writes the copy back into the database and removes it.
    bool restore();
    void discard();
    // Moves the copy to keptPath; a copy kept there before, older, stays instead.
    bool keep();
    void removeKept();

private:
    dwel::persistor::PersistorDatabasePtr m_database;
    const QString m_path;
    const QString m_keptPath;
};
