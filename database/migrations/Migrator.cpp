/*
 * Compares the number in the version file with CurrentVersion during construction and records the
 * outcome in flags, clearing a database that is too old on the way. A later migrate() starts from
 * the same m_version, runs one step per version behind a backup, and records the new version only
 * when the whole chain has succeeded.
 */
#include "database/migrations/Migrator.h"

#include "database/DatabaseFiles.h"
#include "database/migrations/MigrationBackup.h"
#include "database/migrations/MigrationFactory.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// Versions up to this one are too old to migrate: their database is deleted.
constexpr int LastClearedVersion = 16;
} // namespace

// The version file lies in the directory of the database: for "/data/a.db" it is
// "/data/database_version". Databases in one directory would therefore share it.
Migrator::Migrator(const QString &databasePath, QObject *parent, MigrationHooks hooks)
    : QObject(parent), m_databasePath(databasePath),
      m_versionPath(QFileInfo(databasePath).path() + QStringLiteral("/database_version")),
      m_hooks(std::move(hooks))
{
    initialize();
}

void Migrator::initialize()
{
    qDebug() << Q_FUNC_INFO << "Initializing Migrator for database:" << m_databasePath;
    if (!QFileInfo::exists(m_databasePath)) {
        syncVersions();
        return;
    }
    // Version 0 is at or below LastClearedVersion, so a database without a version file takes the
    // clearing path below.
    if (!QFileInfo::exists(m_versionPath))
        writeVersion(0);
    if (!readVersion()) {
        m_error = true;
        return;
    }
    qDebug() << Q_FUNC_INFO << "From:" << m_version << "To:" << CurrentVersion
             << "Diff:" << CurrentVersion - m_version;
    // Runs before the choice below, so that clearing or a later migrate() meets the database as
    // the recovery left it.
    MigrationBackup::recoverLeftovers(m_databasePath, m_version);

    if (m_version > LastClearedVersion) {
        m_needMigration = m_version != CurrentVersion;
        if (m_version > CurrentVersion)
            qWarning() << Q_FUNC_INFO << "Database version" << m_version
                       << "is newer than this program's; it is opened unchanged";
        return;
    }
    m_needClear = true;
    if (!DatabaseFiles::remove(m_databasePath))
        qWarning() << Q_FUNC_INFO << "Can't remove database files of" << m_databasePath;
    syncVersions();
}

bool Migrator::readVersion()
{
    QFile file(m_versionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << Q_FUNC_INFO << "Can't read version file" << m_versionPath
                    << file.errorString() << "- database left unchanged";
        return false;
    }
    // The limit is well above nine digits, so an overlong number still fails the match instead of
    // being cut to a valid one.
    const QString content = QString::fromLatin1(file.read(32));
    // Nine digits at most keep toInt() from overflowing: 999999999 fits in a 32-bit int.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(content).hasMatch()) {
        qCritical() << Q_FUNC_INFO << "Version file holds no version:" << m_versionPath
                    << "- database left unchanged";
        return false;
    }
    m_version = content.toInt();
    return true;
}

void Migrator::migrate()
{
    if (m_error || m_version < 0 || m_version >= CurrentVersion)
        return;
    MigrationBackup backup(m_databasePath, m_version);
    // Without a backup no step runs, since a failed one could not be undone.
    if (!backup.create())
        return;
    // Counts the finished steps while m_version keeps the start. From 20, the steps for 20 and 21
    // bring it to 22 and the loop ends; a missing step stops it just as a failed one does.
    int version = m_version;
    while (version < CurrentVersion) {
        const std::unique_ptr<IMigration> step = createMigration(version);
        if (!step || !step->execute())
            break;
        ++version;
    }
    // The version file is written last: until then it names the version that the backup holds, so
    // restoring the backup makes the two agree again.
    if (version == CurrentVersion && syncVersions()) {
        backup.discard();
        return;
    }
    qWarning() << Q_FUNC_INFO << "Migration from version" << m_version << "stopped at version"
               << version << "- database restored";
    backup.restore();
}

std::unique_ptr<IMigration> Migrator::createMigration(int fromVersion) const
{
    return MigrationFactory(m_hooks).createMigration(m_databasePath, fromVersion);
}

bool Migrator::syncVersions()
{
    return writeVersion(CurrentVersion);
}

bool Migrator::writeVersion(int version)
{
    // QSaveFile writes to a temporary file that replaces the old one in commit(), so a failure in
    // any of the three calls leaves the previous content.
    QSaveFile file(m_versionPath);
    if (file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(version)) >= 0
        && file.commit())
        return true;
    qWarning() << Q_FUNC_INFO << "Can't write version file" << m_versionPath << file.errorString();
    return false;
}
