// The migrator's decision from the version file, clearing, the step chain from version 17, and
// what a failed or interrupted chain leaves behind.

#include "DatabaseOracle.h"

#include "database/DatabaseManager.h"
#include "database/migrations/Migrator.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A step that changes the database and then reports failure.
class FailingStep : public IMigration
{
public:
    explicit FailingStep(const QString &path) : m_path(path) { }
    // Both changes reach the database file before false is returned, so undoing them means
    // bringing back a deleted row as well as a dropped table.
    bool execute() override
    {
        DatabaseOracle::query(m_path, u"DELETE FROM contacts WHERE contactId = 1"_s);
        DatabaseOracle::query(m_path, u"DROP TABLE calls"_s);
        return false;
    }

private:
    QString m_path;
};

// The step enters only through migrate(): a virtual call made while the Migrator constructor runs
// would not reach this override, and m_path is set after that constructor returns. Restoring and
// clearing at construction therefore run as in the plain Migrator.
class FailingMigrator : public Migrator
{
public:
    explicit FailingMigrator(const QString &path) : Migrator(path), m_path(path) { }

protected:
    // The version argument is ignored, so the chain fails at its first step whatever version it
    // starts from.
    std::unique_ptr<IMigration> createMigration(int) const override
    {
        return std::make_unique<FailingStep>(m_path);
    }

private:
    QString m_path;
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// has a folder of its own. The tests lay out the database and version file by hand, then build a
// Migrator. Its constructor already restores, clears and writes the version file; migrate() runs
// the steps.
class MigratorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void decision_data();
    void decision();
    void clearTouchesOnlyTheDatabaseFiles();
    void logLines();
    void migrateFrom17();
    void failedStepRestoresOldVersion();
    void interruptedMigrationIsUndone_data();
    void interruptedMigrationIsUndone();
    void killedMigrationIsUndone();
    void corruptDatabase_data();
    void corruptDatabase();

private:
    QString versionPath() const { return m_dir->filePath(u"database_version"_s); }
    // Builds a version 17 database at m_path. Tests write the version file themselves, which lets
    // the same database be paired with any recorded version.
    bool makeFixture() { return DatabaseOracle::runFixture(m_path, u"version17.sql"_s); }

    // Owned by hand from init() to cleanup(); versionPath() dereferences it and may be called only
    // between the two.
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
};

void MigratorTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"vorlane.sqlite"_s);
}

void MigratorTest::cleanup()
{
    // Deleting the object also removes the folder and everything the test left in it, so Migrator
    // and DatabaseManager objects must be gone by now. They are locals of the test functions.
    delete m_dir;
    m_dir = nullptr;
}

// The rows fall into groups: no database gives a fresh start at 22; a missing version file or one
// below 17 clears; 17 to 21 migrate; 22 does nothing; content that is no usable number is an error
// and leaves the files as they were.
void MigratorTest::decision_data()
{
    QTest::addColumn<bool>("database");
    // The version file's content; null for no file, "<dir>" for a folder in its place.
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<bool>("needClear");
    QTest::addColumn<bool>("needMigration");
    QTest::addColumn<bool>("error");
    // The version file's content once the constructor has run and before migrate(). That is why 17
    // to 21 still show their old number here while the cleared rows already show 22.
    QTest::addColumn<QByteArray>("versionAfter");

    QTest::newRow("first start") << false << QByteArray() << false << false << false
                                 << QByteArray("22");
    // With no database there is nothing to clear, so the old 12 is simply replaced by 22.
    QTest::newRow("version file without database")
        << false << QByteArray("12") << false << false << false << QByteArray("22");
    QTest::newRow("database without version file")
        << true << QByteArray() << true << false << false << QByteArray("22");
    QTest::newRow("0") << true << QByteArray("0") << true << false << false << QByteArray("22");
    QTest::newRow("16") << true << QByteArray("16") << true << false << false << QByteArray("22");
    // The oldest version that is migrated; 16, one lower, is cleared.
    QTest::newRow("17") << true << QByteArray("17") << false << true << false << QByteArray("17");
    QTest::newRow("18") << true << QByteArray("18") << false << true << false << QByteArray("18");
    QTest::newRow("19") << true << QByteArray("19") << false << true << false << QByteArray("19");
    QTest::newRow("20") << true << QByteArray("20") << false << true << false << QByteArray("20");
    QTest::newRow("21") << true << QByteArray("21") << false << true << false << QByteArray("21");
    QTest::newRow("22") << true << QByteArray("22") << false << false << false << QByteArray("22");
    // needMigration is true for a newer version as well, though no step leads on from 23.
    // decision() calls migrate() for this row and expects the file to stay at 23.
    QTest::newRow("23, newer than the program")
        << true << QByteArray("23") << false << true << false << QByteArray("23");
    QTest::newRow("garbage") << true << QByteArray("abc") << false << false << true
                             << QByteArray("abc");
    // QByteArray("") is empty but not null, so decision() writes a file of zero bytes, whereas
    // QByteArray() in the rows above means no file.
    QTest::newRow("empty") << true << QByteArray("") << false << false << true << QByteArray("");
    QTest::newRow("negative") << true << QByteArray("-3") << false << false << true
                              << QByteArray("-3");
    // Twenty digits exceed even an unsigned 64-bit integer, so the conversion has to fail and must
    // not wrap round to some valid-looking version.
    QTest::newRow("huge") << true << QByteArray("99999999999999999999") << false << false << true
                          << QByteArray("99999999999999999999");
    QTest::newRow("unreadable") << true << QByteArray("<dir>") << false << false << true
                                << QByteArray();
}

void MigratorTest::decision()
{
    QFETCH(bool, database);
    QFETCH(QByteArray, versionFile);
    QFETCH(bool, needClear);
    QFETCH(bool, needMigration);
    QFETCH(bool, error);
    QFETCH(QByteArray, versionAfter);

    if (database) {
        QVERIFY(makeFixture());
        // Plain text stands in for SQLite's side files. The tests look at whether they exist and
        // what bytes they hold, and no database is opened on them here.
        QVERIFY(writeFile(m_path + u"-wal"_s, "wal"));
        QVERIFY(writeFile(m_path + u"-shm"_s, "shm"));
    }
    // Compared byte for byte later, so even a write that leaves the rows alike would show.
    const QByteArray databaseBefore = readFile(m_path);
    if (versionFile == "<dir>")
        QVERIFY(QDir(m_dir->path()).mkdir(u"database_version"_s));
    else if (!versionFile.isNull())
        QVERIFY(writeFile(versionPath(), versionFile));

    // Must exist before the migrator, because the constructor already logs the error counted
    // below.
    LogCapture log;
    Migrator migrator(m_path);
    QCOMPARE(migrator.needClear(), needClear);
    QCOMPARE(migrator.needMigration(), needMigration);
    QCOMPARE(migrator.hasError(), error);
    QCOMPARE(readFile(versionPath()), versionAfter);
    // The empty suffix stands for the database itself. Without a database, this checks that the
    // constructor did not create one.
    if (needClear || !database) {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QVERIFY(!QFileInfo::exists(m_path + suffix));
    } else {
        QCOMPARE(readFile(m_path), databaseBefore);
        QCOMPARE(readFile(m_path + u"-wal"_s), QByteArray("wal"));
    }
    if (error)
        QCOMPARE(log.messages(QtCriticalMsg, u"default"_s).size(), 1);

    // A migration that has no step, or follows an error, changes nothing.
    if (!needMigration || versionAfter.toInt() > Migrator::CurrentVersion) {
        // Runs for the cleared rows, 22, the errors and 23. For 17 to 21 migrate() would start
        // real steps, which the later tests cover.
        migrator.migrate();
        QCOMPARE(readFile(versionPath()), versionAfter);
        if (database && !needClear)
            QCOMPARE(readFile(m_path), databaseBefore);
    }
}

void MigratorTest::clearTouchesOnlyTheDatabaseFiles()
{
    QVERIFY(makeFixture());
    // Two of these names begin with the database's own name, so clearing by prefix or by a pattern
    // such as vorlane.sqlite* would delete them too.
    const QStringList kept
        = {u"user.key"_s, u"vorlane.sqlite.old"_s, u"vorlane.sqlite-journal"_s, u"app.sqlite"_s};
    // Each file holds its own name, so a file that was replaced or mixed up shows as well as a
    // missing one.
    for (const QString &name : kept)
        QVERIFY(writeFile(m_dir->filePath(name), name.toUtf8()));
    QVERIFY(writeFile(m_path + u"-wal"_s, "wal"));
    QVERIFY(QDir(m_dir->path()).mkpath(u"other"_s));
    // Same file name one folder down, with a version that would also be cleared; a search through
    // subfolders would hit it.
    const QString other = m_dir->filePath(u"other/vorlane.sqlite"_s);
    QVERIFY(writeFile(other, "other account"));
    QVERIFY(writeFile(m_dir->filePath(u"other/database_version"_s), "16"));
    QVERIFY(writeFile(versionPath(), "16"));

    Migrator migrator(m_path);
    QVERIFY(migrator.needClear());
    QVERIFY(!QFileInfo::exists(m_path));
    QVERIFY(!QFileInfo::exists(m_path + u"-wal"_s));
    for (const QString &name : kept)
        QCOMPARE(readFile(m_dir->filePath(name)), name.toUtf8());
    QCOMPARE(readFile(other), QByteArray("other account"));
    QCOMPARE(readFile(m_dir->filePath(u"other/database_version"_s)), QByteArray("16"));

    // The database made afterwards starts empty with every table.
    DatabaseManager manager(m_path);
    // The fixture held two contacts, so zero shows that a new file was made and the old one not
    // reused.
    QCOMPARE(manager.contacts()->loadCount(), qint64(0));
    QVERIFY(manager.calls()->isInitialized());
}

void MigratorTest::logLines()
{
    QVERIFY(makeFixture());
    QVERIFY(writeFile(versionPath(), "17"));
    LogCapture log;
    {
        Migrator migrator(m_path);
        migrator.migrate();
    }
    const QStringList lines = log.messages(QtDebugMsg, u"default"_s);
    QVERIFY2(lines.contains(u"void Migrator::initialize() Initializing Migrator for database: \""_s
                            + m_path + u'"'),
             qPrintable(lines.join(u'\n')));
    // Diff is 22 - 17 = 5, matching the five step categories checked below.
    QVERIFY2(lines.contains(u"void Migrator::initialize() From: 17 To: 22 Diff: 5"_s),
             qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"DB Migration from version: 17"_s));
    // Comparing the whole list, not just looking for the line, also fails if a step runs twice or
    // logs anything more at debug level.
    QCOMPARE(log.messages(QtDebugMsg, u"Migration_17_18"_s),
             QStringList {u"Executing migration to version 18"_s});
    QCOMPARE(log.messages(QtDebugMsg, u"Migration_18_19"_s),
             QStringList {u"Executing migration to version 19"_s});
    QCOMPARE(log.messages(QtDebugMsg, u"Migration_19_20"_s),
             QStringList {u"Executing migration to version 20"_s});
    QCOMPARE(log.messages(QtDebugMsg, u"Migration_20_21"_s),
             QStringList {u"Executing migration to version 21"_s});
    QCOMPARE(log.messages(QtDebugMsg, u"Migration_21_22"_s),
             QStringList {u"Executing migration to version 22"_s});
}

void MigratorTest::migrateFrom17()
{
    QVERIFY(makeFixture());
    QVERIFY(writeFile(versionPath(), "17"));
    const QJsonArray contactsBefore
        = DatabaseOracle::query(m_path, u"SELECT * FROM contacts ORDER BY contactId"_s);
    // Guards the comparison at the end: two empty results would be equal too and prove nothing.
    QCOMPARE(contactsBefore.size(), 2);

    Migrator migrator(m_path);
    QVERIFY(migrator.needMigration());
    migrator.migrate();
    QCOMPARE(readFile(versionPath()), QByteArray("22"));
    // The chain leaves the database without a calls table. DatabaseManager below creates it again,
    // empty and with the chatName column.
    QVERIFY(DatabaseOracle::query(m_path, u"SELECT name FROM sqlite_master WHERE name = 'calls'"_s)
                .isEmpty());
    // The copy made for undoing a broken chain must be gone after success, or the next start would
    // find it.
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.migration-*"_s}, QDir::Files), QStringList());

    {
        // The inner scope destroys the manager before the file is queried from outside and before
        // the next Migrator is built.
        DatabaseManager manager(m_path);
        QVERIFY(manager.calls()->isInitialized());
        QCOMPARE(manager.calls()->loadCount(), qint64(0));
        QCOMPARE(manager.contacts()->loadCount(), qint64(2));
    }
    QCOMPARE(DatabaseOracle::query(m_path, u"SELECT * FROM contacts ORDER BY contactId"_s),
             contactsBefore);
    QCOMPARE(
        DatabaseOracle::scalar(
            m_path, u"SELECT count(*) FROM pragma_table_info('calls') WHERE name = 'chatName'"_s)
            .toInt(),
        1);

    // The next start finds the current version and does nothing.
    Migrator again(m_path);
    QVERIFY(!again.needMigration());
    QVERIFY(!again.needClear());
}

void MigratorTest::failedStepRestoresOldVersion()
{
    QVERIFY(makeFixture());
    QVERIFY(writeFile(versionPath(), "17"));
    const QJsonArray contactsBefore
        = DatabaseOracle::query(m_path, u"SELECT * FROM contacts ORDER BY contactId"_s);
    const QJsonArray callsBefore = DatabaseOracle::query(m_path, u"SELECT * FROM calls"_s);

    LogCapture log;
    FailingMigrator migrator(m_path);
    QVERIFY(migrator.needMigration());
    migrator.migrate();

    // Version and data must go back together: old data marked 22 would skip the steps it still
    // needs.
    QCOMPARE(readFile(versionPath()), QByteArray("17"));
    QCOMPARE(DatabaseOracle::query(m_path, u"SELECT * FROM contacts ORDER BY contactId"_s),
             contactsBefore);
    QCOMPARE(DatabaseOracle::query(m_path, u"SELECT * FROM calls"_s), callsBefore);
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.migration-*"_s}, QDir::Files), QStringList());
    QVERIFY(log.contains(u"stopped at version 17"_s));

    // The next start tries again from 17.
    Migrator again(m_path);
    // The plain Migrator has the real steps, so reaching 22 shows that the restored database is
    // complete enough to migrate.
    QVERIFY(again.needMigration());
    again.migrate();
    QCOMPARE(readFile(versionPath()), QByteArray("22"));
}

// The recorded version decides what a leftover copy means. At 17 the chain did not finish and the
// copy is put back; at 22 it did, and the copy is merely deleted.
void MigratorTest::interruptedMigrationIsUndone_data()
{
    QTest::addColumn<QByteArray>("recordedVersion");
    QTest::addColumn<bool>("restored");
    QTest::newRow("crash before the version was written") << QByteArray("17") << true;
    QTest::newRow("crash after the version was written") << QByteArray("22") << false;
}

void MigratorTest::interruptedMigrationIsUndone()
{
    QFETCH(QByteArray, recordedVersion);
    QFETCH(bool, restored);

    QVERIFY(makeFixture());
    // Moves everything from the write-ahead log into the main file. The copy below takes that one
    // file, so rows still in the log would be missing from it.
    DatabaseOracle::query(m_path, u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    // The copy's name carries the version it was taken at, here the same 17 as in the first row.
    const QString backup = m_path + u".migration-17"_s;
    QVERIFY(QFile::copy(m_path, backup));
    // What a chain killed half-way leaves: a changed database beside the copy.
    DatabaseOracle::query(m_path, u"DELETE FROM contacts"_s);
    QVERIFY(writeFile(versionPath(), recordedVersion));

    // Construction alone settles the matter: the copy is gone in both rows before migrate() is
    // called.
    Migrator migrator(m_path);
    QVERIFY(!QFileInfo::exists(backup));
    // Two contacts come back from the copy; in the other row the deletion stands, since the
    // changed database counts as the finished one.
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM contacts"_s).toInt(),
             restored ? 2 : 0);
    QCOMPARE(migrator.needMigration(), restored);
    if (restored) {
        migrator.migrate();
        QCOMPARE(readFile(versionPath()), QByteArray("22"));
        QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM contacts"_s).toInt(), 2);
    }
}

void MigratorTest::killedMigrationIsUndone()
{
    QVERIFY(makeFixture());
    QVERIFY(writeFile(versionPath(), "17"));
    QProcess migration;
    // Errors go straight to the test's own output, while standard output stays readable here for
    // the signal word.
    migration.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    migration.start(QStringLiteral(VORLANE_INTERRUPTED_MIGRATION), {m_path});
    QVERIFY(migration.waitForStarted(30000));
    QByteArray said;
    QDeadlineTimer deadline(60000);
    // Output is gathered because the word may arrive in pieces. Each wait lasts at most a second,
    // so the deadline and an early exit of the process are noticed.
    while (!said.contains("changed") && !deadline.hasExpired()
           && migration.state() == QProcess::Running) {
        migration.waitForReadyRead(1000);
        said += migration.readAllStandardOutput();
    }
    QVERIFY2(said.contains("changed"), said.constData());
    // A kill gives the process no chance to tidy up, as in a real crash.
    migration.kill();
    // Also fails if the process had already ended by itself, and makes sure it is gone before its
    // files are opened here.
    QVERIFY(migration.waitForFinished(30000));
    // Confirms the half-way state, contacts deleted and version still 17; otherwise finding two
    // contacts later would say nothing about a restore.
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM contacts"_s).toInt(), 0);
    QCOMPARE(readFile(versionPath()), QByteArray("17"));

    Migrator migrator(m_path);
    // Already restored by the constructor, before migrate() is called.
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM contacts"_s).toInt(), 2);
    QVERIFY(migrator.needMigration());
    migrator.migrate();
    QCOMPARE(readFile(versionPath()), QByteArray("22"));
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM contacts"_s).toInt(), 2);
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.migration-*"_s}, QDir::Files), QStringList());
}

// With 22 no step is due and DatabaseManager is the one to meet the damage; with 17 migrate()
// meets it first.
void MigratorTest::corruptDatabase_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("current version") << QByteArray("22");
    QTest::newRow("version to migrate") << QByteArray("17");
}

void MigratorTest::corruptDatabase()
{
    QFETCH(QByteArray, version);
    // A fixed pattern keeps the run repeatable: the bytes start 7, 138, 18, which is not SQLite's
    // header text. The file must not be empty, since SQLite takes an empty file for a new
    // database.
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    QVERIFY(writeFile(m_path, garbage));
    QVERIFY(writeFile(versionPath(), version));

    LogCapture log;
    {
        Migrator migrator(m_path);
        // Damage is no reason to clear: that choice rests on the version, and the user's file
        // stays.
        QVERIFY(!migrator.needClear());
        // In the 17 row this has to give up without raising the version or touching a byte.
        migrator.migrate();
        QCOMPARE(readFile(versionPath()), version);
        QCOMPARE(readFile(m_path), garbage);

        DatabaseManager manager(m_path);
        QVERIFY(!manager.contacts()->isInitialized());
        QVERIFY(!manager.wcontacts()->isInitialized());
    }
    // Checked again after the manager is destroyed, so that anything written while opening or
    // closing would show.
    QCOMPARE(readFile(m_path), garbage);
    QCOMPARE(QDir(m_dir->path()).entryList({u"*.migration-*"_s}, QDir::Files), QStringList());
    const QStringList critical = log.messages(QtCriticalMsg, u"databasemanager"_s);
    // One failed open gives one message, although two stores were asked for.
    QCOMPARE(critical.size(), 1);
    QVERIFY(critical.first().startsWith(u"setupDb Failed to open database:"_s));
}

VORLANE_TEST_MAIN(MigratorTest)
#include "MigratorTest.moc"
