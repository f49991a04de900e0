#pragma once

#include <QString>

// A copy of the database file taken before a chain of migration steps, so that a chain that fails
// or is interrupted leaves the old version's data in place. The copy is the file
// "<database>.migration-<version>" beside the database, created with the database's permissions.
class MigrationBackup
{
public:
    MigrationBackup(const QString &databasePath, int version);

    // Folds the write-ahead log into the database file and copies it. False, leaving no copy,
    // when either fails; no other connection may be open on the database.
    bool create();
    // Puts the copy back in place of the database and its -wal and -shm files.
    bool restore();
    // Removes the copy once the new version is recorded.
    void discard();

    // Deals with copies left beside the database by an interrupted chain: the one of the version
    // still recorded in the version file is put back (that chain never finished), the others are
    // removed (their chain finished and recorded its version).
    static void recoverLeftovers(const QString &databasePath, int recordedVersion);
    // The copy's file; other whole-database undos name theirs so, to be recovered alike.
    static QString backupPath(const QString &databasePath, int version);

private:
    const QString m_databasePath;
    const QString m_backupPath;
};
