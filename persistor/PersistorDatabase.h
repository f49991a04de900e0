#pragma once

#include "persistor/SqlError.h"

#include <QFlags>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace dwel::persistor {

class PersistorDatabase;
class PersistorTransaction;
class SqlQuery;

using PersistorDatabasePtr = QSharedPointer<PersistorDatabase>;

// One SQLite connection of the persistence library.
//
// open() applies the start-up pragmas (WAL journal, NORMAL locking and synchronous modes, UTF-8)
// and then the optional initialisation SQL, with a busy time-out of 5000 ms.
//
// Transactions nest by a depth counter: only the outermost begin issues BEGIN and only the
// outermost end COMMIT or ROLLBACK. A failed BEGIN leaves the depth alone and reports false; an end
// without a begin reports false and the depth never goes below zero. A rollback at an inner level
// makes the outermost end roll back instead of committing, and a COMMIT that fails is rolled back;
// in both cases the end reports false.
//
// At most one write transaction object is open at a time (beginWriteTransaction). While it is
// open, every change notification handed to emitChange() waits in it and runs after its COMMIT; a
// rollback, a failed COMMIT or a transaction released without being ended drops them. A write
// transaction begun inside a plain transaction() runs them at its own end, before the outer
// COMMIT. Without one a notification runs at once; while changes are suppressed it is dropped.
//
// A connection with its statements, persistors and transaction is used by one thread at a time;
// notifications run on the thread that commits. close() finalises the statements still prepared on
// the connection; their queries then report failures.
class PersistorDatabase : public QObject
{
    Q_OBJECT

public:
    // OneThread: only ever used by the thread that opened it, so SQLite takes no lock at each of
    // its calls.
    enum Flag { NoFlags = 0, ReadOnly = 1, InMemory = 2, TemporaryFile = 4, OneThread = 8 };
    Q_ENUM(Flag)
    Q_DECLARE_FLAGS(Flags, Flag)

    // Does not open. initSql, run after the start-up pragmas, must outlive the connection.
    explicit PersistorDatabase(const QString &path, Flags flags = NoFlags,
                               const char *initSql = nullptr, QObject *parent = nullptr);
    // A closed connection with the same path, flags and SQL; no parent.
    PersistorDatabase(const PersistorDatabase &other);
    ~PersistorDatabase() override;

    static PersistorDatabasePtr createDatabase(const QString &path, Flags flags = NoFlags);
    static PersistorDatabasePtr createDatabase(const QString &name, const QString &profile,
                                               Flags flags);
    // A copy of other with its flags replaced.
    static PersistorDatabasePtr createDatabase(const PersistorDatabasePtr &other, Flags flags);
    // ":memory:" for InMemory; otherwise the absolute path of <location>[/profile][/sub-path]/
    // <name>.sqlite, whose folder is created.
    static QString createFilePath(const QString &name, const QString &profile, Flags flags);
    static QString profilePath(const QString &profile, const QString &subpath);
    // Process-wide settings; set them before the first connection is made.
    static QString databaseLocation();
    static void setDatabaseLocation(const QString &location);
    static QString defaultDatabaseLocation();
    static QString profileSubPath();
    static void setProfileSubPath(const QString &subPath);

    bool open();
    void close();
    // With TemporaryFile only: removes the file at the path.
    void removeTemporaryFile();

    bool exec(const char *sql);
    bool execStr(const QString &sql);
    // The first column of the first row; 0, with a warning, when the statement fails or returns no
    // row.
    int execAndGetInt(const char *sql);
    SqlError lastError() const;
    qint64 getLastInsertRowid() const;
    int numRowsAffected() const;

    bool vacuum();
    int getVersion();
    bool setVersion(int version);

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    Flags flags() const { return m_flags; }
    bool isOpen() const { return m_connection != nullptr; }
    bool suppressChanges() const { return m_suppressChanges; }
    void setSuppressChanges(bool suppress);
    // The SQLite connection; null while closed.
    SQLite::Database *connection() const { return m_connection.get(); }
    // A compiled statement with the positions of its named parameters as they are looked up; the
    // positions follow from the text alone, so every statement of one text shares them.
    struct CachedStatement
    {
        std::shared_ptr<SQLite::Statement> statement;
        std::shared_ptr<QHash<QString, int>> positions;
    };
    // The compiled statement of sql kept on this connection, reset and with no bindings; a new
    // one, not kept, while the kept one is in use elsewhere. Throws as SQLite::Statement does;
    // requires an open connection. Kept statements are finalised when the connection closes.
    CachedStatement cachedStatement(const QString &sql);

    bool transaction();
    bool writeTransaction();
    bool commit();
    bool rollback();
    // Whether the step would be nested: a begin (true) while a transaction is open, an end (false)
    // that is not the outermost one.
    bool isWithinTransaction(bool begin) const;
    int transactionDepth() const { return m_depth; }

    // A null name is "_"; names are escaped as identifiers.
    bool beginSavepoint(const char *name);
    bool releaseSavepoint(const char *name);
    bool rollbackSavepoint(const char *name);

    // Null when a write transaction is already open (the caller's writes then join it) or when
    // "BEGIN IMMEDIATE;" fails.
    QSharedPointer<PersistorTransaction> beginWriteTransaction();
    // Ends the connection's open write transaction; anything else (null, an ended transaction, one
    // of another connection) is ignored. True when it was committed.
    bool endWriteTransaction(const QSharedPointer<PersistorTransaction> &transaction, bool commit);
    bool endWriteTransaction(const PersistorTransaction *transaction, bool commit);
    // Runs write as one unit: in a write transaction of its own, or inside the open one under a
    // savepoint. When write returns false, what it wrote and the change notifications it queued
    // are taken back and the open transaction goes on without them. False also when the unit
    // cannot be begun or ended.
    bool writeAtomically(const std::function<bool()> &write);

    void emitChange(const std::function<void()> &notify);

    // One thread's exclusive hold on the connection's writes, for a run of writes that others
    // must neither join nor slip between (they would be lost when the run is undone). Taken once
    // no transaction is open and every writer that waited for the last hold has begun; while it
    // is held, a transaction begun on any other thread waits for releaseWrites(). A run of holds
    // (one per chunk of a long write) thus lets other writers in between, each waiting at most
    // one hold. Not nested.
    void holdWrites();
    void releaseWrites();
    // Writers of other threads waiting for the hold now.
    int waitingWriters();

signals:
    void suppressChangesChanged(bool suppressChanges);

private:
    friend class SqlQuery;

    bool begin(const char *sql);
    // begin() for a caller past waitForWriteHold, holding the hold mutex.
    bool beginAdmitted(const char *sql);
    bool end(bool commit);
    bool finish(bool commit);
    bool execSavepoint(const char *format, const char *name);
    void addQuery(SqlQuery *query);
    void removeQuery(SqlQuery *query);
    void waitForWriteHold();
    void waitForWriteHold(QMutexLocker<QMutex> &locker);

    bool m_suppressChanges = false;
    Flags m_flags;
    std::atomic<int> m_depth = 0;
    bool m_rollbackOnly = false; // an inner level rolled back
    const char *m_startupSql;
    const char *m_initSql;
    QString m_path;
    PersistorTransaction *m_writeTransaction = nullptr;
    std::unique_ptr<SQLite::Database> m_connection;
    QSet<SqlQuery *> m_queries;
    QHash<QString, CachedStatement> m_statements;
    QMutex m_holdMutex;
    QWaitCondition m_holdReleased;
    const QThread *m_writeHolder = nullptr;
    int m_waitingWriters = 0;
};

// The SQLite open flags: read-only, or read-write and create; in-memory added for InMemory.
int sqliteOpenFlags(PersistorDatabase::Flags flags);

} // namespace dwel::persistor

Q_DECLARE_OPERATORS_FOR_FLAGS(dwel::persistor::PersistorDatabase::Flags)
