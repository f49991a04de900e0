#pragma once

#include "database/migrations/IMigration.h"
#include "database/migrations/MigrationHooks.h"

#include <QObject>
#include <QString>

#include <memory>

// Decides, before any DatabaseManager opens the account database, whether the file is used as it
// is, migrated to the current schema version or deleted, from the version file "database_version"
// beside it (decimal digits only).
//
// The whole decision runs in the constructor: no database file means a new one (the version file
// gets the current version); a missing version file or a version of 16 or lower deletes the
// database with its -wal and -shm files (needClear()); 17 to 19 need migration; the current
// version needs nothing; a newer version needs migration for which no step exists, so the file is
// opened unchanged. A version file that exists but cannot be read or holds no version is an error
// (hasError()): nothing is deleted or migrated, and the caller must not open the database.
//
// migrate() runs the steps from the stored version. It keeps a copy of the database meanwhile: a
// step that fails, or a version file that cannot be written, puts the old file back, and the
// version file keeps its old content; a chain interrupted by a crash is undone at the next start.
// The version file is replaced atomically. Runs on one thread; logs to the default category.
class Migrator : public QObject
{
    Q_OBJECT

public:
    static constexpr int CurrentVersion = 22;

    explicit Migrator(const QString &databasePath, QObject *parent = nullptr,
                      MigrationHooks hooks = defaultMigrationHooks());

    bool needMigration() const { return m_needMigration; }
    // True when the database files were deleted during construction.
    bool needClear() const { return m_needClear; }
    bool hasError() const { return m_error; }
    // The version read from the version file; 0 when there was no database.
    int version() const { return m_version; }

    // Runs the step chain from the stored version; does nothing after an error.
    void migrate();

protected:
    // The step for fromVersion; null when there is none.
    virtual std::unique_ptr<IMigration> createMigration(int fromVersion) const;

private:
    void initialize();
    bool readVersion();
    bool syncVersions();
    bool writeVersion(int version);

    QString m_databasePath;
    int m_version = 0;
    bool m_needMigration = false;
    bool m_needClear = false;
    bool m_error = false;
    QString m_versionPath;
    MigrationHooks m_hooks;
};
