/*
 * Runs a PersistorDatabase against real SQLite files and checks it through its return values, the
 * log text and the statements that SqlTrace records. Most tests open their connection through one
 * helper that returns null on failure, then attach the trace, so that start-up statements stay out
 * of the record. Notification callbacks put marks into the same trace, which shows their order
 * relative to BEGIN and COMMIT. The temporary directory lives as long as the test object and is
 * shared by its tests, so distinct file names keep them apart.
 */
#include "SqlTrace.h"
#include "SqliteOracle.h"

#include "persistor/PersistorDatabase.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/SqlQuery.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <thread>

using namespace dwel::persistor;

// The connection: start-up, flags and paths, SQL text, the transaction depth with its savepoints,
// and the write transaction whose notifications wait for COMMIT.
class DatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void openRunsTheStartupPragmasOnce();
    void openFlags_data();
    void openFlags();
    void temporaryFileIsRemovedAroundTheConnection();
    void filePathsFollowLocationAndProfile();
    void execReportsErrors();

    void transactionDepth_data();
    void transactionDepth();
    void innerRollbackUndoesTheWholeTransaction();
    void savepoints();
    void userVersion();

    void writeTransactionQueuesNotificationsUntilCommit();
    void writeTransactionEndsOnlyOnce();
    void releasedWriteTransactionRollsBack();
    void failedCommitRollsBackAndDropsNotifications();
    void suppressedChangesAreDropped();
    void closeFinalisesLiveStatements();
    void lastConnectionLeavesSqliteInitialised();
    void runOfHoldsLetsWaitingWriterIn();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    PersistorDatabasePtr openDatabase(const QString &name, const char *initSql = nullptr);

    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function and each data row; a failure here skips the test
// body.
void DatabaseTest::init()
{
    QVERIFY(m_dir.isValid());
}

// The initSql text goes to the constructor, because it has to be known before open() runs. A
// failed open gives a null pointer, which callers check before use.
PersistorDatabasePtr DatabaseTest::openDatabase(const QString &name, const char *initSql)
{
    auto database = PersistorDatabasePtr::create(path(name), PersistorDatabase::NoFlags, initSql);
    if (!database->open())
        return {};
    return database;
}

void DatabaseTest::openRunsTheStartupPragmasOnce()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("startup.sqlite"));
    QVERIFY(database);
    QVERIFY(database->exec("CREATE TABLE t(a);"));

    SqlQuery pragma(database);
    // The synchronous setting belongs to the connection, not to the file, so it has to be read
    // through this same connection.
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA synchronous;")) && pragma.next());
    QCOMPARE(pragma.value(0).toInt(), 1); // NORMAL
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA encoding;")) && pragma.next());
    QCOMPARE(pragma.value(0).toString(), QStringLiteral("UTF-8"));
    pragma.close();

    // The journal mode is a property of the file: another client sees it.
    const QJsonObject mode
        = SqliteOracle::query(database->path(), QStringLiteral("PRAGMA journal_mode;"));
    QCOMPARE(mode[u"rows"].toArray().first().toArray().first().toString(), QStringLiteral("wal"));

    // The trace is attached after the first open, so it sees the second one alone: that call
    // succeeds and issues no SQL.
    SqlTrace trace(database.data());
    QVERIFY(database->open());
    QVERIFY(trace.events().isEmpty());
}

// The last column serves as the expected result of open() and also as whether the file exists
// afterwards. That works because the one row that fails to open starts without a file; a row whose
// existing file fails to open would need a column of its own.
void DatabaseTest::openFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("opens");

    QTest::newRow("read-write creates the file")
        << int(PersistorDatabase::NoFlags) << false << true;
    QTest::newRow("read-only never creates one")
        << int(PersistorDatabase::ReadOnly) << false << false;
    QTest::newRow("read-only opens an existing one")
        << int(PersistorDatabase::ReadOnly) << true << true;
}

void DatabaseTest::openFlags()
{
    QFETCH(int, flags);
    QFETCH(bool, fileExists);
    QFETCH(bool, opens);

    // The row's tag is part of the name, so no row finds a file left by another.
    const QString file
        = path(QStringLiteral("flags-%1.sqlite").arg(QString::fromLatin1(QTest::currentDataTag())));
    // The creator goes out of scope before the connection under test opens the file. Its table
    // matters further down: the read-only INSERT must fail because of the flag, not because the
    // table is missing.
    if (fileExists) {
        PersistorDatabase creator(file);
        QVERIFY(creator.open());
        QVERIFY(creator.exec("CREATE TABLE t(a);"));
    }
    LogCapture log;
    PersistorDatabase database(file, PersistorDatabase::Flags(flags));
    QCOMPARE(database.open(), opens);
    QCOMPARE(database.isOpen(), opens);
    QCOMPARE(QFile::exists(file), opens);
    QCOMPARE(log.contains(QStringLiteral("Failed to open database:")), !opens);
    if (PersistorDatabase::Flags(flags).testFlag(PersistorDatabase::ReadOnly) && opens)
        QVERIFY(!database.exec("INSERT INTO t VALUES (1);"));
}

void DatabaseTest::temporaryFileIsRemovedAroundTheConnection()
{
    const QString file = path(QStringLiteral("temporary.sqlite"));
    {
        // The stale content is no SQLite file, so CREATE TABLE could not succeed if open() left it
        // in place. The block closes the file first, which also flushes the text to disk.
        QFile stale(file);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("not a database");
    }
    PersistorDatabase database(file, PersistorDatabase::TemporaryFile);
    QVERIFY(database.open());
    QVERIFY(database.exec("CREATE TABLE t(a);"));
    database.close();
    QVERIFY(!QFile::exists(file));

    // Nothing to remove: a warning, and the connection opens all the same.
    LogCapture log;
    QVERIFY(database.open());
    QVERIFY(log.contains(QStringLiteral("Failed to remove database:")));
    // The same table name works again because the first file went away with close(); on a
    // surviving file this would fail with "table t already exists".
    QVERIFY(database.exec("CREATE TABLE t(a);"));
}

void DatabaseTest::filePathsFollowLocationAndProfile()
{
    // An in-memory database has no file, so the name and the profile play no part in the result.
    QCOMPARE(PersistorDatabase::createFilePath(QStringLiteral("any"), QStringLiteral("p"),
                                               PersistorDatabase::InMemory),
             QStringLiteral(":memory:"));

    const QString previous = PersistorDatabase::databaseLocation();
    PersistorDatabase::setDatabaseLocation(m_dir.path());
    const QString file = PersistorDatabase::createFilePath(
        QStringLiteral("store"), QStringLiteral("profile"), PersistorDatabase::NoFlags);
    // The location is static state shared by all connections. It is put back before the first
    // comparison, since a failing QCOMPARE returns at once and would leave the changed value to
    // later tests.
    PersistorDatabase::setDatabaseLocation(previous);

    QCOMPARE(file, m_dir.path() + QStringLiteral("/profile/store.sqlite"));
    // Nothing else in this test makes the profile directory, so createFilePath() must have done
    // so. SQLite creates a missing file but not a missing directory.
    QVERIFY(QFileInfo(m_dir.path() + QStringLiteral("/profile")).isDir());
    PersistorDatabasePtr database = PersistorDatabase::createDatabase(file);
    QVERIFY(database->open());
}

void DatabaseTest::execReportsErrors()
{
    PersistorDatabase closed(path(QStringLiteral("closed.sqlite")));
    {
        LogCapture log;
        // A null statement counts as success even on a closed connection and logs nothing, whereas
        // real SQL fails there with the code -1.
        QVERIFY(closed.exec(nullptr));
        QVERIFY(log.entries().isEmpty());
        QVERIFY(!closed.exec("SELECT 1;"));
        QVERIFY(log.contains(QStringLiteral("Database query error:")));
        QCOMPARE(closed.lastError().toString(), QStringLiteral("(-1) Unknown database error"));
    }

    const PersistorDatabasePtr database = openDatabase(QStringLiteral("errors.sqlite"));
    LogCapture log;
    QVERIFY(!database->exec("SELEKT 1;"));
    // The log line holds the statement followed by SQLite's result code, here 1 for SQLITE_ERROR.
    QVERIFY(log.contains(QStringLiteral("Database query error: SELEKT 1; (1)")));
    QCOMPARE(database->execAndGetInt("SELECT 41 + 1;"), 42);
    // A failed query yields 0, the same as a query whose answer is 0; the log is what tells them
    // apart.
    QCOMPARE(database->execAndGetInt("SELECT a FROM missing;"), 0);
    QVERIFY(log.contains(QStringLiteral("no such table: missing")));
}

// Each letter of the first column is one call and the digit at the same place in the second is its
// result, 1 for true. The third column lists the transaction statements SQLite should get for the
// whole row.
void DatabaseTest::transactionDepth_data()
{
    QTest::addColumn<QString>("steps"); // T transaction, W writeTransaction, C commit, R rollback
    QTest::addColumn<QString>("results");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("nested commits issue one BEGIN and one COMMIT")
        << QStringLiteral("TTCC") << QStringLiteral("1111")
        << QStringList {QStringLiteral("BEGIN;"), QStringLiteral("COMMIT;")};
    QTest::newRow("write transaction takes the write lock at once")
        << QStringLiteral("WTCC") << QStringLiteral("1111")
        << QStringList {QStringLiteral("BEGIN IMMEDIATE;"), QStringLiteral("COMMIT;")};
    // The depth goes 1, 2, 1, 0. The inner rollback itself returns true; the commit that ends the
    // outer level returns false, and no COMMIT is ever issued.
    QTest::newRow("inner rollback turns the outer commit into a rollback")
        << QStringLiteral("TTRC") << QStringLiteral("1110")
        << QStringList {QStringLiteral("BEGIN;"), QStringLiteral("ROLLBACK;")};
    // The inner commit returns true but makes nothing permanent: the outer level still decides,
    // and here it rolls back.
    QTest::newRow("outer rollback")
        << QStringLiteral("TTCR") << QStringLiteral("1111")
        << QStringList {QStringLiteral("BEGIN;"), QStringLiteral("ROLLBACK;")};
    // The leading commit and rollback return false and send no SQL. If they took the depth below
    // zero, the following pair would no longer produce its BEGIN and COMMIT.
    QTest::newRow("an end without a begin keeps the depth at zero")
        << QStringLiteral("CRTC") << QStringLiteral("0011")
        << QStringList {QStringLiteral("BEGIN;"), QStringLiteral("COMMIT;")};
    QTest::newRow("a rolled back transaction does not taint the next one")
        << QStringLiteral("TTRCTC") << QStringLiteral("111011")
        << QStringList {QStringLiteral("BEGIN;"), QStringLiteral("ROLLBACK;"),
                        QStringLiteral("BEGIN;"), QStringLiteral("COMMIT;")};
}

// Plays the letters on one connection and collects the results in a string, so a failure shows the
// whole sequence at once. All rows use the same file, which is possible because the steps write no
// data.
void DatabaseTest::transactionDepth()
{
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QStringList, statements);

    const PersistorDatabasePtr database = openDatabase(QStringLiteral("depth.sqlite"));
    QVERIFY(database);
    SqlTrace trace(database.data());
    QString actual;
    for (const QChar step : steps) {
        bool result = false;
        switch (step.toLatin1()) {
        case 'T':
            result = database->transaction();
            break;
        case 'W':
            result = database->writeTransaction();
            break;
        case 'C':
            result = database->commit();
            break;
        case 'R':
            result = database->rollback();
            break;
        }
        actual += result ? u'1' : u'0';
        QVERIFY(database->transactionDepth() >= 0);
    }
    QCOMPARE(actual, results);
    QCOMPARE(trace.transactionEvents(), statements);
    QCOMPARE(database->transactionDepth(), 0);
}

void DatabaseTest::innerRollbackUndoesTheWholeTransaction()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("inner.sqlite"));
    QVERIFY(database->exec("CREATE TABLE t(a);"));
    QVERIFY(database->transaction());
    QVERIFY(database->exec("INSERT INTO t VALUES (1);"));
    QVERIFY(database->transaction());
    QVERIFY(database->exec("INSERT INTO t VALUES (2);"));
    QVERIFY(database->rollback());
    // The refused commit is where the caller learns that the work is lost. Row 1 goes too,
    // although it was inserted at the outer level before the nested transaction began.
    QVERIFY(!database->commit());
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM t;"), 0);
}

// Savepoints work inside the open transaction without changing its depth. A null name becomes "_",
// and characters that could break the statement become underscores: "name; DROP" turns into
// "name__DROP", one for the semicolon and one for the space.
void DatabaseTest::savepoints()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("savepoints.sqlite"));
    QVERIFY(database->exec("CREATE TABLE t(a);"));
    SqlTrace trace(database.data());
    QVERIFY(database->transaction());
    QVERIFY(database->exec("INSERT INTO t VALUES (1);"));
    QVERIFY(database->beginSavepoint(nullptr));
    QVERIFY(database->exec("INSERT INTO t VALUES (2);"));
    QVERIFY(database->rollbackSavepoint(nullptr));
    // ROLLBACK TO undoes row 2 but keeps the savepoint on SQLite's stack, so it still has to be
    // released. Row 1 predates the savepoint and survives, hence the final count of 1.
    QVERIFY(database->releaseSavepoint(nullptr));
    QVERIFY(database->beginSavepoint("odd name; DROP TABLE t"));
    QVERIFY(database->releaseSavepoint("odd name; DROP TABLE t"));
    QCOMPARE(database->transactionDepth(), 1);
    QVERIFY(database->commit());

    QCOMPARE(trace.transactionEvents(),
             (QStringList {QStringLiteral("BEGIN;"), QStringLiteral("SAVEPOINT _;"),
                           QStringLiteral("ROLLBACK TO _;"), QStringLiteral("RELEASE _;"),
                           QStringLiteral("SAVEPOINT odd_name__DROP_TABLE_t;"),
                           QStringLiteral("RELEASE odd_name__DROP_TABLE_t;"),
                           QStringLiteral("COMMIT;")}));
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM t;"), 1);
}

void DatabaseTest::userVersion()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("version.sqlite"));
    SqlTrace trace(database.data());
    QVERIFY(database->setVersion(5));
    // Compared before getVersion() is called, because reading the version would add a statement of
    // its own to the trace.
    QCOMPARE(trace.events(), QStringList {QStringLiteral("PRAGMA user_version = '5';")});
    QCOMPARE(database->getVersion(), 5);
    // SQLite refuses VACUUM inside a transaction or beside a running statement, so success also
    // shows that the version calls left neither behind.
    QVERIFY(database->vacuum());
}

void DatabaseTest::writeTransactionQueuesNotificationsUntilCommit()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("queue.sqlite"));
    SqlTrace trace(database.data());

    // With no write transaction open the callback runs immediately, so its mark comes before BEGIN
    // IMMEDIATE.
    database->emitChange([&] { trace.mark(QStringLiteral("outside")); });
    const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
    QVERIFY(transaction);
    database->emitChange([&] { trace.mark(QStringLiteral("first")); });
    // A write transaction inside another one returns null: the caller has joined the outer one and
    // owns nothing to end. Null is also the result when the write lock cannot be had, so it does
    // not by itself mean that a transaction is open.
    const QSharedPointer<PersistorTransaction> joined = database->beginWriteTransaction();
    QVERIFY(!joined);
    database->emitChange([&] { trace.mark(QStringLiteral("second")); });
    // Ending the null handle does nothing and the depth stays 1, so a joined caller can pair begin
    // and end without a check of its own.
    database->endWriteTransaction(joined, true);
    QCOMPARE(database->transactionDepth(), 1);
    database->endWriteTransaction(transaction, true);

    QCOMPARE(trace.transactionEvents(),
             (QStringList {QStringLiteral("!outside"), QStringLiteral("BEGIN IMMEDIATE;"),
                           QStringLiteral("COMMIT;"), QStringLiteral("!first"),
                           QStringLiteral("!second")}));
    QVERIFY(transaction->isFinished());
}

void DatabaseTest::writeTransactionEndsOnlyOnce()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("once.sqlite"));
    SqlTrace trace(database.data());
    QVERIFY(database->transaction());
    // Inside a plain transaction, unlike inside a write transaction, this returns a handle. It
    // adds a level to the depth but no BEGIN, and ending it sends no COMMIT, as the trace shows.
    const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
    QVERIFY(transaction);
    QCOMPARE(database->transactionDepth(), 2);
    database->endWriteTransaction(transaction, true);
    // A second end of the same transaction must not end the outer one.
    database->endWriteTransaction(transaction, true);
    QCOMPARE(database->transactionDepth(), 1);
    QVERIFY(database->commit());
    QCOMPARE(trace.transactionEvents(),
             (QStringList {QStringLiteral("BEGIN;"), QStringLiteral("COMMIT;")}));
}

void DatabaseTest::releasedWriteTransactionRollsBack()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("released.sqlite"));
    QVERIFY(database->exec("CREATE TABLE t(a);"));
    SqlTrace trace(database.data());
    bool notified = false;
    {
        // The handle is held but never ended. When the block drops the last reference, the insert
        // is rolled back and the queued callback is discarded without running.
        const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
        QVERIFY(database->exec("INSERT INTO t VALUES (1);"));
        database->emitChange([&] { notified = true; });
    }
    QVERIFY(!notified);
    QCOMPARE(database->transactionDepth(), 0);
    QVERIFY(trace.transactionEvents().contains(QStringLiteral("ROLLBACK;")));
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM t;"), 0);
}

void DatabaseTest::failedCommitRollsBackAndDropsNotifications()
{
    // A deferred foreign key is checked at COMMIT, which then fails and leaves the transaction
    // open.
    static const char foreignKeys[] = "PRAGMA foreign_keys = ON;";
    const PersistorDatabasePtr database
        = openDatabase(QStringLiteral("commit.sqlite"), foreignKeys);
    QVERIFY(database->exec("CREATE TABLE parent(id INTEGER PRIMARY KEY);"
                           "CREATE TABLE child(id INTEGER PRIMARY KEY, parent INTEGER REFERENCES "
                           "parent(id) DEFERRABLE INITIALLY DEFERRED);"));
    SqlTrace trace(database.data());
    bool notified = false;
    LogCapture log;
    {
        const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
        // No parent has the id 99. The deferred constraint lets the INSERT pass and moves the
        // failure to COMMIT.
        QVERIFY(database->exec("INSERT INTO child VALUES (1, 99);"));
        database->emitChange([&] { notified = true; });
        database->endWriteTransaction(transaction, true);
    }
    QVERIFY(!notified);
    QVERIFY(log.contains(QStringLiteral("FOREIGN KEY constraint failed")));
    // There is a single ROLLBACK, issued because the COMMIT failed; the handle leaving its block
    // afterwards must not add a second one.
    QCOMPARE(trace.transactionEvents(),
             (QStringList {QStringLiteral("BEGIN IMMEDIATE;"), QStringLiteral("COMMIT;"),
                           QStringLiteral("ROLLBACK;")}));
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM child;"), 0);

    // The same through the plain commit, and the connection goes on working.
    QVERIFY(database->writeTransaction());
    QVERIFY(database->exec("INSERT INTO child VALUES (2, 99);"));
    // The commit returns false but leaves no transaction open, so the next transaction() starts a
    // new one instead of nesting in the failed one.
    QVERIFY(!database->commit());
    QVERIFY(database->transaction());
    QVERIFY(database->exec("INSERT INTO parent VALUES (99);"));
    QVERIFY(database->commit());
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM parent;"), 1);
}

// Suppression is decided when emitChange() is called, not when the queue runs. The callback queued
// beforehand therefore still runs at COMMIT while suppression is on, and the one emitted during
// suppression is gone for good, even after it is switched off.
void DatabaseTest::suppressedChangesAreDropped()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("suppress.sqlite"));
    QSignalSpy spy(database.data(), &PersistorDatabase::suppressChangesChanged);
    QStringList ran;

    const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
    database->emitChange([&] { ran << QStringLiteral("queued before"); });
    database->setSuppressChanges(true);
    database->setSuppressChanges(true);
    database->emitChange([&] { ran << QStringLiteral("suppressed"); });
    database->endWriteTransaction(transaction, true);
    database->emitChange([&] { ran << QStringLiteral("suppressed too"); });
    database->setSuppressChanges(false);
    database->emitChange([&] { ran << QStringLiteral("after"); });

    QCOMPARE(ran, (QStringList {QStringLiteral("queued before"), QStringLiteral("after")}));
    // Three calls give two signals, because setting the value it already has is no change.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void DatabaseTest::closeFinalisesLiveStatements()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("live.sqlite"));
    QVERIFY(database->exec("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2);"));
    SqlQuery query(database);
    QVERIFY(query.exec(QStringLiteral("SELECT a FROM t;")));
    // The query stops on the first of two rows, so its statement is still active when the
    // connection closes. SQLite's plain close refuses while statements are unfinalised.
    QVERIFY(query.next());
    database->close();
    QVERIFY(!database->isOpen());
    // The query object outlives its statement: after close() its calls return false instead of
    // using the finalised handle.
    QVERIFY(!query.exec());
    QVERIFY(!query.next());
    QVERIFY(database->open());
    QCOMPARE(database->execAndGetInt("SELECT COUNT(*) FROM t;"), 2);
}

void DatabaseTest::lastConnectionLeavesSqliteInitialised()
{
    {
        // Opening a connection initialises the library; the end of the block destroys the
        // connection again before the check.
        PersistorDatabase database(path(QStringLiteral("last.sqlite")));
        QVERIFY(database.open());
    }
    // sqlite3_config() is refused while the library is initialised; other users of SQLite in the
    // process must not find it shut down under them.
    QCOMPARE(sqlite3_config(SQLITE_CONFIG_LOG, nullptr, nullptr), SQLITE_MISUSE);
}

// A writer of another thread that waits for a hold begins before the holder's next hold: a run of
// holds (the steps of an import) keeps it waiting for one of them only.
void DatabaseTest::runOfHoldsLetsWaitingWriterIn()
{
    const PersistorDatabasePtr database = openDatabase(QStringLiteral("holds.sqlite"));
    QVERIFY(database);
    QVERIFY(database->execStr(QStringLiteral("CREATE TABLE t(v INTEGER);")));
    database->holdWrites();
    std::thread writer([&database] {
        const auto transaction = database->beginWriteTransaction();
        database->execStr(QStringLiteral("INSERT INTO t VALUES (1);"));
        database->endWriteTransaction(transaction, true);
    });
    // Polls until the thread is counted as waiting. Without this the release below could come
    // before the writer has asked for its turn, and the test would prove nothing about the order.
    QTRY_COMPARE(database->waitingWriters(), 1);
    // The holding thread can still read, and sees that the writer has not inserted anything yet.
    QCOMPARE(database->execAndGetInt("SELECT count(*) FROM t;"), 0);
    database->releaseWrites();
    // This call has to block until the waiting writer has finished. If it took the hold straight
    // back, the count below would still be 0.
    database->holdWrites();
    // The next step begins after the writer's COMMIT.
    QCOMPARE(database->transactionDepth(), 0);
    QCOMPARE(database->execAndGetInt("SELECT count(*) FROM t;"), 1);
    database->releaseWrites();
    // The lambda refers to the local database pointer, so the thread must end before this function
    // returns.
    writer.join();
}

VORLANE_TEST_MAIN(DatabaseTest)
#include "DatabaseTest.moc"
