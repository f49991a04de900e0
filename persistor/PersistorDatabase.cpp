/*
 * Manages one SQLite connection: opening and closing it, running SQL, nesting transactions and
 * delaying change notifications until a commit. Transactions start in beginAdmitted and finish in
 * end(), with m_depth counting the levels and m_rollbackOnly remembering an inner rollback. While
 * m_writeTransaction is set, emitChange queues notifications in it, and endWriteTransaction runs
 * or drops them once the SQL has ended. A second mechanism, built on m_holdMutex and
 * m_holdReleased, lets one thread keep others from beginning transactions. Savepoints go straight
 * to SQLite and leave the depth alone.
 */
#include "persistor/PersistorDatabase.h"

#include "persistor/MetaTypes.h"
#include "persistor/PersistorLogging.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace dwel::persistor {

namespace {

// With a WAL journal, NORMAL synchronisation does not sync at every commit: a power cut can lose
// the latest commits but does not corrupt the database.
const char startupSql[] = "PRAGMA journal_mode = WAL;PRAGMA locking_mode = NORMAL;"
                          "PRAGMA synchronous = NORMAL;PRAGMA encoding = 'UTF-8';";
constexpr int busyTimeoutMs = 5000;
// Statement texts carry no values, but conditions of varying shape still make new texts.
constexpr int maxCachedStatements = 64;

// A function-local static is built at first use, so it does not depend on the initialisation order
// of other source files.
QString &locationSetting()
{
    static QString location = PersistorDatabase::defaultDatabaseLocation();
    return location;
}

QString &profileSubPathSetting()
{
    static QString subPath;
    return subPath;
}

} // namespace

int sqliteOpenFlags(PersistorDatabase::Flags flags)
{
    // ReadOnly leaves out the create flag, so opening a missing file fails instead of making an
    // empty one. TemporaryFile has no SQLite counterpart and is handled by removeTemporaryFile
    // alone.
    int openFlags = flags.testFlag(PersistorDatabase::ReadOnly)
        ? SQLITE_OPEN_READONLY
        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (flags.testFlag(PersistorDatabase::InMemory))
        openFlags |= SQLITE_OPEN_MEMORY;
    if (flags.testFlag(PersistorDatabase::OneThread))
        openFlags |= SQLITE_OPEN_NOMUTEX;
    return openFlags;
}

PersistorDatabase::PersistorDatabase(const QString &path, Flags flags, const char *initSql,
                                     QObject *parent)
    : QObject(parent), m_flags(flags), m_startupSql(startupSql), m_initSql(initSql), m_path(path)
{
    registerPersistorTypes();
    // Before the library's first initialisation, once: its memory statistics take a global mutex
    // at every allocation of every connection, and nothing here reads them. Refused, harmlessly,
    // when another component of the process has initialised SQLite first.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured)
    // Idempotent; the library is never shut down, since other connections of the process (ours or
    // another component's) may still use it.
    sqlite3_initialize();
}

PersistorDatabase::PersistorDatabase(const PersistorDatabase &other)
    : PersistorDatabase(other.m_path, other.m_flags, other.m_initSql, nullptr)
{
    // The delegated constructor has set the default start-up SQL, so the other's is put in
    // afterwards. Both SQL pointers are shared, not duplicated, and the text must outlive both
    // connections.
    m_startupSql = other.m_startupSql;
}

PersistorDatabase::~PersistorDatabase()
{
    close();
}

PersistorDatabasePtr PersistorDatabase::createDatabase(const QString &path, Flags flags)
{
    return PersistorDatabasePtr::create(path, flags);
}

PersistorDatabasePtr PersistorDatabase::createDatabase(const QString &name, const QString &profile,
                                                       Flags flags)
{
    return createDatabase(createFilePath(name, profile, flags), flags);
}

PersistorDatabasePtr PersistorDatabase::createDatabase(const PersistorDatabasePtr &other,
                                                       Flags flags)
{
    if (!other)
        return {};
    auto database = PersistorDatabasePtr::create(*other);
    // Replaced while the copy is still closed, since open() reads the flags. The path is kept as
    // it is and not rebuilt from the new flags.
    database->m_flags = flags;
    return database;
}

QString PersistorDatabase::createFilePath(const QString &name, const QString &profile, Flags flags)
{
    if (flags.testFlag(InMemory))
        return QStringLiteral(":memory:");
    const QFileInfo file(profilePath(profile, profileSubPath()) + u'/' + name
                         + QStringLiteral(".sqlite"));
    // SQLite creates a missing database file but not the folders above it.
    QDir().mkpath(file.absolutePath());
    return file.absoluteFilePath();
}

QString PersistorDatabase::profilePath(const QString &profile, const QString &subpath)
{
    // Empty parts add no slash: with location ".", profile "user" and no sub-path the result is
    // "./user".
    QString path = databaseLocation();
    if (!profile.isEmpty())
        path += u'/' + profile;
    if (!subpath.isEmpty())
        path += u'/' + subpath;
    return path;
}

QString PersistorDatabase::databaseLocation()
{
    return locationSetting();
}

void PersistorDatabase::setDatabaseLocation(const QString &location)
{
    locationSetting() = location;
}

QString PersistorDatabase::defaultDatabaseLocation()
{
    return QStringLiteral(".");
}

QString PersistorDatabase::profileSubPath()
{
    return profileSubPathSetting();
}

void PersistorDatabase::setProfileSubPath(const QString &subPath)
{
    profileSubPathSetting() = subPath;
}

bool PersistorDatabase::open()
{
    if (m_connection)
        return true;
    // With TemporaryFile, a file left over from an earlier run would otherwise be opened with its
    // old content.
    removeTemporaryFile();
    try {
        // The constructor throws on failure, before the assignment, so m_connection stays null and
        // open() can be tried again.
        m_connection = std::make_unique<SQLite::Database>(m_path.toUtf8().constData(),
                                                          sqliteOpenFlags(m_flags), busyTimeoutMs);
    } catch (const std::exception &error) {
        qCCritical(LC).noquote() << "open: Failed to open database:" << m_path
                                 << "Error:" << error.what();
        return false;
    }
    qCDebug(LC).noquote() << "open:" << this << "Database opened:" << m_path;
    exec(m_startupSql);
    exec(m_initSql);
    return true;
}

void PersistorDatabase::close()
{
    if (!m_connection)
        return;
    // SQLite refuses to close a connection that still has statements.
    for (SqlQuery *query : std::as_const(m_queries))
        query->close();
    // Statements are shared, so each is finalised when its last holder lets go. The queries have
    // to be closed first and the connection reset last.
    m_statements.clear();
    m_connection.reset();
    // Only after the connection is gone, because some platforms refuse to delete a file that is
    // still open.
    removeTemporaryFile();
    qCDebug(LC).noquote() << "close:" << this << "Database closed";
}

void PersistorDatabase::removeTemporaryFile()
{
    if (!m_flags.testFlag(TemporaryFile))
        return;
    if (!QFile::remove(m_path))
        qCWarning(LC).noquote() << "removeTemporaryFile: Failed to remove database:" << m_path;
}

bool PersistorDatabase::exec(const char *sql)
{
    // Null means there is nothing to run and counts as success, which lets open() pass an absent
    // initialisation SQL.
    if (!sql)
        return true;
    const int result = m_connection ? m_connection->tryExec(sql) : SQLITE_MISUSE;
    if (result == SQLITE_OK) {
        qCDebug(LC).noquote() << "exec:" << this << "Database query:" << sql;
        return true;
    }
    qCWarning(LC).noquote() << "exec:" << this << "Database query error:" << sql
                            << lastError().toString();
    return false;
}

bool PersistorDatabase::execStr(const QString &sql)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout exec().
    return exec(sql.toUtf8().constData());
}

int PersistorDatabase::execAndGetInt(const char *sql)
{
    int value = 0;
    try {
        // Thrown so that a closed connection and a missing row end in the same warning and 0 as an
        // SQL error.
        if (!m_connection)
            throw std::runtime_error("no connection");
        SQLite::Statement statement(*m_connection, sql);
        if (!statement.executeStep())
            throw std::runtime_error("no row");
        value = statement.getColumn(0).getInt();
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "execAndGetInt:" << this << "Database query error:" << sql
                                << error.what();
        return 0;
    }
    qCDebug(LC).noquote() << "execAndGetInt:" << this << "Database query:" << sql
                          << "Result:" << value;
    return value;
}

PersistorDatabase::CachedStatement PersistorDatabase::cachedStatement(const QString &sql)
{
    // Adds an empty slot for a new text. If compiling then throws, the slot stays empty and the
    // next call fills it.
    CachedStatement &kept = m_statements[sql];
    // A use count of 1 means only this hash holds the statement, so no query is still reading from
    // it.
    if (kept.statement && kept.statement.use_count() == 1) {
        // The reset ends a run that was not read to its end. Bindings survive a reset, so without
        // the second call a parameter left unbound would silently reuse its previous value.
        kept.statement->tryReset();
        kept.statement->clearBindings();
        return kept;
    }
    CachedStatement fresh {
        std::make_shared<SQLite::Statement>(*m_connection, sql.toUtf8().constData()),
        kept.positions ? kept.positions : std::make_shared<QHash<QString, int>>()};
    // The kept statement is busy, for instance when the same SQL runs inside a loop over its own
    // rows. The caller gets a separate one, and the kept one stays for later.
    if (kept.statement)
        return fresh;
    // Statements in use stay with their queries, which release them before the connection closes.
    if (m_statements.size() > maxCachedStatements) {
        m_statements.clear();
        m_statements.insert(sql, fresh);
    } else {
        kept = fresh;
    }
    return fresh;
}

SqlError PersistorDatabase::lastError() const
{
    if (!m_connection)
        return SqlError(-1, QStringLiteral("Unknown database error"));
    // SQLite remembers only the outcome of the latest call on the connection, so this has to be
    // read before anything else runs on it.
    sqlite3 *handle = m_connection->getHandle();
    return SqlError(sqlite3_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)));
}

qint64 PersistorDatabase::getLastInsertRowid() const
{
    return m_connection ? m_connection->getLastInsertRowid() : 0;
}

int PersistorDatabase::numRowsAffected() const
{
    return m_connection ? sqlite3_changes(m_connection->getHandle()) : 0;
}

bool PersistorDatabase::vacuum()
{
    // SQLite refuses VACUUM inside a transaction, in which case this returns false.
    return exec("VACUUM;");
}

int PersistorDatabase::getVersion()
{
    // A new database also has version 0, so the result alone does not tell it from a failed query.
    return execAndGetInt("PRAGMA user_version;");
}

bool PersistorDatabase::setVersion(int version)
{
    return execStr(QStringLiteral("PRAGMA user_version = '%1';").arg(version));
}

void PersistorDatabase::setSuppressChanges(bool suppress)
{
    if (m_suppressChanges == suppress)
        return;
    m_suppressChanges = suppress;
    emit suppressChangesChanged(suppress);
}

bool PersistorDatabase::begin(const char *sql)
{
    // The wait and the opening are one step for holdWrites(): a hold is never taken between a
    // writer's wait and its BEGIN.
    QMutexLocker locker(&m_holdMutex);
    waitForWriteHold(locker);
    return beginAdmitted(sql);
}

bool PersistorDatabase::beginAdmitted(const char *sql)
{
    // A nested begin only counts, and its SQL is ignored: writeTransaction() inside transaction()
    // does not turn the open transaction into an immediate one.
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    if (!exec(sql))
        return false;
    // Set only after BEGIN has succeeded, so a failure leaves the depth at 0 and the caller has
    // nothing to end.
    m_depth = 1;
    m_rollbackOnly = false;
    return true;
}

bool PersistorDatabase::end(bool commit)
{
    if (m_depth <= 0) {
        qCWarning(LC).noquote() << (commit ? "commit:" : "rollback:") << this
                                << "No transaction to end";
        return false;
    }
    // An inner end touches no data; it only records a rollback for the outermost level. For begin,
    // begin, rollback, commit the depth goes 1, 2, 1, and the final commit then issues ROLLBACK
    // and returns false. The inner rollback itself returns true.
    if (m_depth > 1) {
        --m_depth;
        m_rollbackOnly = m_rollbackOnly || !commit;
        return true;
    }
    const bool ended = finish(commit);
    // Closed only once the statement has run, so that a hold waiting for it begins after it.
    QMutexLocker locker(&m_holdMutex);
    // Goes to 0 even when the statement failed, so the next begin starts a new outermost level.
    m_depth = 0;
    m_holdReleased.wakeAll();
    return ended;
}

bool PersistorDatabase::finish(bool commit)
{
    // Read and cleared in one step, so that no way out of this method carries the mark into the
    // next transaction.
    const bool rollbackOnly = std::exchange(m_rollbackOnly, false);
    if (!commit)
        return exec("ROLLBACK;");
    if (rollbackOnly) {
        qCWarning(LC).noquote() << "commit:" << this
                                << "An inner level rolled back; rolling the transaction back";
        exec("ROLLBACK;");
        return false;
    }
    // end() sets the depth to 0 whatever happens here. A transaction that SQLite still had open
    // would then make the next BEGIN fail.
    if (exec("COMMIT;"))
        return true;
    // A COMMIT that failed (busy, a deferred constraint) can leave the transaction open.
    if (m_connection && !sqlite3_get_autocommit(m_connection->getHandle()))
        exec("ROLLBACK;");
    return false;
}

bool PersistorDatabase::transaction()
{
    return begin("BEGIN;");
}

bool PersistorDatabase::writeTransaction()
{
    // IMMEDIATE takes the write lock at the start, so waiting for another connection's writer
    // happens here and not at the first write in the middle of the work.
    return begin("BEGIN IMMEDIATE;");
}

bool PersistorDatabase::commit()
{
    return end(true);
}

bool PersistorDatabase::rollback()
{
    return end(false);
}

bool PersistorDatabase::isWithinTransaction(bool begin) const
{
    // At depth 1 a begin would be nested but an end would not; at depth 2 both are. At depth 0 an
    // end also gives true, as it is not the outermost one.
    return begin ? m_depth != 0 : m_depth != 1;
}

bool PersistorDatabase::execSavepoint(const char *format, const char *name)
{
    // Savepoint names cannot be bound as parameters, so the escaped name is put into the SQL in
    // place of %1.
    const QString escaped
        = name ? utils::escapeFieldName(QString::fromUtf8(name)) : QStringLiteral("_");
    return execStr(QString::fromLatin1(format).arg(escaped));
}

bool PersistorDatabase::beginSavepoint(const char *name)
{
    return execSavepoint("SAVEPOINT %1;", name);
}

bool PersistorDatabase::releaseSavepoint(const char *name)
{
    return execSavepoint("RELEASE %1;", name);
}

bool PersistorDatabase::rollbackSavepoint(const char *name)
{
    // Undoes the work since the savepoint but leaves the savepoint itself in place, so a release
    // still has to follow.
    return execSavepoint("ROLLBACK TO %1;", name);
}

QSharedPointer<PersistorTransaction> PersistorDatabase::beginWriteTransaction()
{
    QMutexLocker locker(&m_holdMutex);
    waitForWriteHold(locker);
    // Tested after the wait, which unlocks the mutex and so gives other threads time to change
    // this.
    if (m_writeTransaction)
        return {};
    if (!beginAdmitted("BEGIN IMMEDIATE;")) {
        qCWarning(LC).noquote() << "beginWriteTransaction:" << this
                                << "Failed to begin a write transaction";
        return {};
    }
    auto transaction = QSharedPointer<PersistorTransaction>::create(this);
    // A plain pointer that does not own the object: the caller's shared pointer alone keeps the
    // transaction alive.
    m_writeTransaction = transaction.data();
    return transaction;
}

bool PersistorDatabase::endWriteTransaction(const QSharedPointer<PersistorTransaction> &transaction,
                                            bool commit)
{
    return endWriteTransaction(transaction.data(), commit);
}

bool PersistorDatabase::endWriteTransaction(const PersistorTransaction *transaction, bool commit)
{
    // Only addresses are compared, so a transaction that has already ended is turned away without
    // being touched.
    if (!transaction || transaction != m_writeTransaction)
        return false;
    // Cleared before the notifications run, so that one which reports a further change or begins a
    // write transaction does not land in the one just ended.
    PersistorTransaction *open = std::exchange(m_writeTransaction, nullptr);
    open->setFinished();
    // end() also returns true for a successful rollback, so the request has to be checked too
    // before the notifications may run.
    const bool committed = end(commit) && commit;
    if (committed)
        open->emitChanges();
    else
        open->clearChanges();
    return committed;
}

bool PersistorDatabase::writeAtomically(const std::function<bool()> &write)
{
    // Nested calls can share this name, because SQLite applies RELEASE and ROLLBACK TO to the most
    // recent savepoint that carries it.
    static const char kSavepoint[] = "atomic_write";
    // Has to come before the test of m_writeTransaction: during another thread's hold that could
    // be the holder's transaction, and this write would join it.
    waitForWriteHold();
    if (!m_writeTransaction) {
        const QSharedPointer<PersistorTransaction> transaction = beginWriteTransaction();
        if (!transaction)
            return false;
        const bool written = write();
        return endWriteTransaction(transaction, written) && written;
    }
    if (!beginSavepoint(kSavepoint)) {
        qCWarning(LC).noquote() << "writeAtomically:" << this << "Failed to begin a savepoint";
        return false;
    }
    PersistorTransaction *open = m_writeTransaction;
    // Marks where this unit's notifications begin. If 3 were waiting and write() adds 2 before
    // failing, the queue goes back to the first 3.
    const int queued = open->changeCount();
    bool written = write();
    if (!written) {
        if (!rollbackSavepoint(kSavepoint))
            qCWarning(LC).noquote()
                << "writeAtomically:" << this << "Failed to roll back to the savepoint";
        open->dropChangesAfter(queued);
    }
    // Needed after a rollback as well, or the savepoint would stay open inside the surrounding
    // transaction.
    if (!releaseSavepoint(kSavepoint)) {
        qCWarning(LC).noquote() << "writeAtomically:" << this << "Failed to release the savepoint";
        written = false;
    }
    return written;
}

void PersistorDatabase::waitForWriteHold()
{
    QMutexLocker locker(&m_holdMutex);
    waitForWriteHold(locker);
}

void PersistorDatabase::waitForWriteHold(QMutexLocker<QMutex> &locker)
{
    // The holder passes straight through, so its own transactions can run during the hold.
    if (!m_writeHolder || m_writeHolder == QThread::currentThread())
        return;
    // Counted before the first wait gives up the mutex, so holdWrites() cannot overlook this
    // writer.
    ++m_waitingWriters;
    // Checked again after every wake, since wakeAll also rouses threads whose condition is still
    // not met.
    while (m_writeHolder && m_writeHolder != QThread::currentThread())
        m_holdReleased.wait(locker.mutex());
    --m_waitingWriters;
    // A hold waiting for this writer to go first looks again.
    m_holdReleased.wakeAll();
}

void PersistorDatabase::holdWrites()
{
    QMutexLocker locker(&m_holdMutex);
    // Another thread's open transaction ends without help: its writer runs on. Writers that
    // waited for the last hold go first, so that a run of holds lets each of them in between.
    const QThread *self = QThread::currentThread();
    // The caller must have no transaction of its own open, since it would wait here for an end
    // that only it can bring about. Example: thread A releases while B waits, then asks for a new
    // hold; the count of 1 keeps A waiting until B has been let through, and B's depth then keeps
    // it waiting until B ends.
    while ((m_writeHolder && m_writeHolder != self) || m_depth > 0
           || (m_writeHolder != self && m_waitingWriters > 0))
        m_holdReleased.wait(&m_holdMutex);
    m_writeHolder = QThread::currentThread();
}

int PersistorDatabase::waitingWriters()
{
    QMutexLocker locker(&m_holdMutex);
    return m_waitingWriters;
}

void PersistorDatabase::releaseWrites()
{
    QMutexLocker locker(&m_holdMutex);
    m_writeHolder = nullptr;
    // Waiting writers and waiting holders share one condition; waking a single thread could pick a
    // holder that has to go on waiting and leave the writers asleep.
    m_holdReleased.wakeAll();
}

void PersistorDatabase::emitChange(const std::function<void()> &notify)
{
    // Decided when the change is reported, not at the commit: a notification queued earlier still
    // runs if changes are suppressed afterwards.
    if (m_suppressChanges)
        return;
    if (m_writeTransaction)
        m_writeTransaction->addChange(notify);
    else
        notify();
}

void PersistorDatabase::addQuery(SqlQuery *query)
{
    // The set does not own the queries. Each must be taken out before it is destroyed, because
    // close() calls through these pointers.
    m_queries.insert(query);
}

void PersistorDatabase::removeQuery(SqlQuery *query)
{
    m_queries.remove(query);
}

} // namespace dwel::persistor
