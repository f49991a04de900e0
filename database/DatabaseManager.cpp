/*
 * Owns the two connections to the account's database, their persistors and the database thread.
 * Construction sets up the readable side first, then copies each persistor for the writable
 * connection on the database thread and links the pair through the ChangeRelay. Shutdown closes
 * the writable connection, then the thread, then the readable connection. Set-up and shutdown
 * reach the database thread through invoke, as callers do.
 */
#include "database/DatabaseManager.h"

#include "database/ChangeRelay.h"
#include "database/DatabaseFiles.h"
#include "database/DatabaseLogging.h"
#include "database/DbWorker.h"
#include "database/TableLayout.h"

#include <QThread>

using dwel::persistor::Persistor;
using dwel::persistor::PersistorDatabase;
using dwel::persistor::PersistorPtr;

DatabaseManager::DatabaseManager(const QString &databasePath, QObject *parent)
    : QObject(parent), m_databasePath(databasePath), m_changeRelay(new ChangeRelay(this))
{
    setUp();
}

DatabaseManager::~DatabaseManager()
{
    // Closing comes before the references are dropped, so persistors still held elsewhere are left
    // with closed connections.
    tearDown();
    m_wpersistors = {};
    m_persistors = {};
    m_wdb.reset();
    m_db.reset();
}

PersistorPtr DatabaseManager::persistor(PersistorId id) const
{
    if (id < 0 || id >= PersistorId_Count) {
        qCWarning(lcDatabaseManager) << "persistor"
                                     << "No such table:" << int(id);
        return {};
    }
    return m_persistors[id];
}

PersistorPtr DatabaseManager::writablePersistor(PersistorId id) const
{
    if (id < 0 || id >= PersistorId_Count) {
        qCWarning(lcDatabaseManager) << "writablePersistor"
                                     << "No such table:" << int(id);
        return {};
    }
    return m_wpersistors[id];
}

void DatabaseManager::beginReadableTransaction()
{
    m_db->transaction();
}

void DatabaseManager::endReadableTransaction(bool commit)
{
    if (commit)
        m_db->commit();
    else
        m_db->rollback();
}

DatabaseManager::TransactionPtr DatabaseManager::beginWritableTransaction()
{
    return m_wdb->beginWriteTransaction();
}

void DatabaseManager::endWritableTransaction(const TransactionPtr &transaction, bool commit)
{
    // Null comes from a begin that joined an open transaction, whose owner decides the outcome.
    if (transaction)
        m_wdb->endWriteTransaction(transaction, commit);
}

bool DatabaseManager::writeAtomically(const std::function<bool()> &write)
{
    return m_wdb->writeAtomically(write);
}

void DatabaseManager::clearPersistors()
{
    const TransactionPtr transaction = beginWritableTransaction();
    for (int slot = 0; slot < PersistorId_Count; ++slot) {
        const PersistorPtr &persistor = m_wpersistors[slot];
        if (!persistor)
            continue;
        qCDebug(lcDatabaseManager) << "clearPersistors"
                                   << "Clear persistor:" << PersistorId(slot) << persistor.data();
        persistor->removeAll();
    }
    // Inside a transaction opened earlier the pointer is null and this does nothing; the removals
    // then stand or fall with that transaction.
    endWritableTransaction(transaction, true);
}

void DatabaseManager::vacuum()
{
    m_db->vacuum();
}

void DatabaseManager::setSilent(bool silent)
{
    m_db->setSuppressChanges(silent);
    m_wdb->setSuppressChanges(silent);
}

void DatabaseManager::holdWrites()
{
    m_wdb->holdWrites();
}

void DatabaseManager::releaseWrites()
{
    m_wdb->releaseWrites();
}

void DatabaseManager::invoke(std::function<void()> func, bool sync)
{
    setupWorker();
    if (sync && QThread::currentThread() == m_thread) {
        // Waiting for the database thread on itself would never return.
        func();
        return;
    }
    QMetaObject::invokeMethod(m_worker, std::move(func),
                              sync ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void DatabaseManager::setUp()
{
    // The order matters, because the writable persistors are copied from the readable ones. The
    // waiting invoke fills m_wpersistors before the constructor returns, so the accessors need no
    // lock.
    setupDb();
    setupPersistors();
    setupWorker();
    invoke(
        [this] {
            setupWritableDb();
            setupWritablePersistors();
        },
        true);
}

void DatabaseManager::setupDb()
{
    // A missing folder leaves the file uncreated; the open below reports it.
    DatabaseFiles::createPrivate(m_databasePath);
    m_db = PersistorDatabase::createDatabase(m_databasePath, PersistorDatabase::NoFlags);
    // SQLite opens any file lazily; reading the schema tells a file that is not a database.
    if (!m_db->open() || !m_db->exec("SELECT count(*) FROM sqlite_master;")) {
        qCCritical(lcDatabaseManager) << "setupDb"
                                      << "Failed to open database:" << m_databasePath
                                      << "Error:" << m_db->lastError().toString();
    }
}

void DatabaseManager::setupPersistors()
{
    m_persistors = {};
    for (const TableLayout::Table &table : TableLayout::tables()) {
        const auto persistor = PersistorPtr::create(m_db, table.name, QString(), table.fields,
                                                    table.builder, table.indexes);
        if (!table.ftsFields.isEmpty())
            TableLayout::attachFtsTable(persistor, table.ftsFields);
        // Stored by the table's own slot, so the order of tables() does not matter.
        m_persistors[table.slot] = persistor;
    }
}

void DatabaseManager::setupWorker()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    // Made without a parent, because moveToThread refuses an object that has one; the finished
    // connection below deletes it instead.
    m_worker = new DbWorker;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

void DatabaseManager::setupWritableDb()
{
    m_wdb = PersistorDatabase::createDatabase(m_databasePath, PersistorDatabase::NoFlags);
    qCDebug(lcDatabaseManager) << "setupWritableDb"
                               << "Database opened as writable:" << m_databasePath;
}

void DatabaseManager::setupWritablePersistors()
{
    m_wpersistors = {};
    for (int slot = 0; slot < PersistorId_Count; ++slot) {
        // setupPersistors must have filled this slot, because the persistor is dereferenced next.
        const PersistorPtr &readable = m_persistors[slot];
        const auto writable = PersistorPtr::create(*readable, m_wdb);
        if (const auto fts = readable->ftsTable())
            TableLayout::attachFtsTable(writable, fts->idxFieldNames());
        m_wpersistors[slot] = writable;

        // This call runs on the database thread, but the relay was created on the constructing
        // thread, so its flush runs there.
        m_changeRelay->relay(writable.data(), readable.data());
    }
}

void DatabaseManager::close()
{
    tearDown();
}

void DatabaseManager::tearDown()
{
    // Comes before closeWorker, since the closing is done on the worker's thread. On a second
    // pass, such as the destructor after close(), the connection is no longer open and this is
    // skipped.
    if (m_wdb && m_wdb->isOpen())
        closeWritableDb();
    closeWorker();
    closeDb();
}

void DatabaseManager::closeWritableDb()
{
    // Functions queued earlier run before this one. A caller on another thread must not hold the
    // writes itself: it would wait here while holdWrites waits for it.
    invoke(
        [this] {
            // A writer of another thread ends what it began first.
            m_wdb->holdWrites();
            m_wdb->close();
            m_wdb->releaseWrites();
        },
        true);
}

void DatabaseManager::closeWorker()
{
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    // quit ends the event loop once the function now running returns. wait must come before the
    // delete, because destroying a running QThread aborts the program.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    // Null makes a repeated closeWorker return at once and lets a later invoke start a new thread
    // through setupWorker.
    m_thread = nullptr;
    m_worker = nullptr;
}

void DatabaseManager::closeDb()
{
    m_db->close();
}
