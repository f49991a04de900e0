#include "database/migrations/MigrationBackup.h"

#include "persistor/PersistorDatabase.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Renames from over to, replacing to atomically.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

MigrationBackup::MigrationBackup(const QString &databasePath, int version)
    : m_databasePath(databasePath), m_backupPath(backupPath(databasePath, version))
{ }

QString MigrationBackup::backupPath(const QString &databasePath, int version)
{
    return databasePath + QStringLiteral(".migration-") + QString::number(version);
}

bool MigrationBackup::create()
{
    {
        auto database = dwel::persistor::PersistorDatabase::createDatabase(m_databasePath);
        if (!database->open() || !database->exec("PRAGMA wal_checkpoint(TRUNCATE);")) {
            qWarning() << "Can't prepare database for backup" << m_databasePath;
            return false;
        }
        database->close();
    }
    if (QFileInfo(m_databasePath + QStringLiteral("-wal")).size() > 0) {
        qWarning() << "Can't fold the write-ahead log before backup" << m_databasePath;
        return false;
    }
    // Copied under a name that recovery ignores and renamed when complete, so that a crash during
    // the copy never leaves a partial copy to be restored.
    const QString partial = m_backupPath + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(m_databasePath, partial) || !replaceFile(partial, m_backupPath)) {
        QFile::remove(partial);
        qWarning() << "Can't back up database" << m_databasePath;
        return false;
    }
    return true;
}

bool MigrationBackup::restore()
{
    // The write-ahead log of the changed file must never be applied to the copy: it goes first,
    // then the copy replaces the database in one step.
    QFile::remove(m_databasePath + QStringLiteral("-wal"));
    QFile::remove(m_databasePath + QStringLiteral("-shm"));
    if (!replaceFile(m_backupPath, m_databasePath)) {
        qCritical() << "Can't restore database from" << m_backupPath;
        return false;
    }
    return true;
}

void MigrationBackup::discard()
{
    QFile::remove(m_backupPath);
}

void MigrationBackup::recoverLeftovers(const QString &databasePath, int recordedVersion)
{
    const QFileInfo database(databasePath);
    const QString prefix = database.fileName() + QStringLiteral(".migration-");
    const QDir folder = database.dir();
    const auto leftovers
        = folder.entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &leftover : leftovers) {
        bool isNumber = false;
        const int version = leftover.fileName().mid(prefix.size()).toInt(&isNumber);
        if (isNumber && version == recordedVersion) {
            qWarning() << "Restoring database after an interrupted migration from version"
                       << version;
            MigrationBackup(databasePath, version).restore();
        } else {
            QFile::remove(leftover.filePath());
        }
    }
}
