/*
 * Copies the whole account database into a file and back through the live connection's own handle.
 * create() fills a partial file and renames it into place; restore(), discard() or keep() then
 * settles what becomes of the copy. A step that fails is logged and reported as false.
 */
#include "sync/ImportBackup.h"

#include "database/migrations/MigrationBackup.h"
#include "database/migrations/Migrator.h"
#include "sync/SyncLogging.h"

#include <QFile>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Copies every page of from into to; both handles stay open.
bool copyPages(sqlite3 *to, sqlite3 *from)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    int step = SQLITE_OK;
    do {
        // -1 asks for all remaining pages at once, so a good copy ends with SQLITE_DONE; while
        // another connection is in the way, the loop sleeps 5 ms and tries again.
        step = sqlite3_backup_step(backup, -1);
        if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
            sqlite3_sleep(5);
    } while (step == SQLITE_OK || step == SQLITE_BUSY || step == SQLITE_LOCKED);
    // Finish stands first in the test because it frees the backup handle, which must happen after
    // a failed copy too.
    return sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
}

bool copyFile(sqlite3 *live, const QString &path, bool intoFile)
{
    sqlite3 *file = nullptr;
    // Without SQLITE_OPEN_CREATE the file must exist already: create() makes it beforehand, so its
    // owner-only permissions are set before any page is written.
    const int flags = intoFile ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    bool copied
        = sqlite3_open_v2(QFile::encodeName(path).constData(), &file, flags, nullptr) == SQLITE_OK;
    copied = copied && (intoFile ? copyPages(file, live) : copyPages(live, file));
    sqlite3_close_v2(file);
    return copied;
}

} // namespace

ImportBackup::ImportBackup(const dwel::persistor::PersistorDatabasePtr &database,
                           const QString &path)
    : m_database(database), m_path(MigrationBackup::backupPath(path, Migrator::CurrentVersion)),
      m_keptPath(keptPath(path))
{ }

QString ImportBackup::keptPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".before-import");
}

bool ImportBackup::create()
{
    if (!m_database || !m_database->connection())
        return false;
    // Written under a name recovery ignores and renamed when complete: a crash during the copy
    // never leaves a partial copy to be restored.
    const QString partial = m_path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly)
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
            qCWarning(lcSync) << "create"
                              << "Can't create the database backup" << file.errorString();
            return false;
        }
    }
    if (!copyFile(m_database->connection()->getHandle(), partial, true)
        || std::rename(QFile::encodeName(partial).constData(),
                       QFile::encodeName(m_path).constData())
            != 0) {
        QFile::remove(partial);
        qCWarning(lcSync) << "create"
                          << "Can't back up the database";
        return false;
    }
    return true;
}

bool ImportBackup::restore()
{
    if (!m_database || !m_database->connection()
        || !copyFile(m_database->connection()->getHandle(), m_path, false)) {
        qCCritical(lcSync) << "restore"
                           << "Can't restore the database from its backup";
        return false;
    }
    // Only a completed copy is dropped; after a failure it stays under m_path, where a start can
    // still restore it.
    discard();
    return true;
}

void ImportBackup::discard()
{
    QFile::remove(m_path);
}

bool ImportBackup::keep()
{
    // When two imports in a row leave records out, the second finds the first one's copy and drops
    // its own, so the kept file still shows the state before the first.
    if (QFile::exists(m_keptPath)) {
        discard();
        return true;
    }
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(m_keptPath).constData())
        != 0) {
        // Under its own name a start would put it back over the import.
        discard();
        qCWarning(lcSync) << "keep"
                          << "Can't keep the database backup";
        return false;
    }
    return true;
}

void ImportBackup::removeKept()
{
    QFile::remove(m_keptPath);
}
