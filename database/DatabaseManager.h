#pragma once

#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/PersistorTransaction.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <array>
#include <functional>

class ChangeRelay;
class DbWorker;
class QThread;

// The account's local database: two connections to one SQLite file and one persistor per table on
// each (layout in TableLayout).
//
// The readable connection and its persistors are made on the constructing thread; they serve reads,
// readable transactions, VACUUM, and change signals for listeners of that thread. The writable
// connection and its persistor copies are made on the database thread (a DbWorker in a QThread
// child) while the constructor waits; every write goes through them inside
// beginWritableTransaction()/endWritableTransaction(). Each writable persistor's change signals
// are re-emitted by the readable persistor of its table, in order, by one ChangeRelay, so listeners
// of the readable persistors learn of a change after its COMMIT, when their thread's event loop
// next runs, and never of a rolled-back one.
//
// The writable connection has one transaction slot shared by every caller: a begin while one is
// open returns null and the caller's writes join the open transaction. The manager takes no lock;
// writers on different threads must not overlap. Accessors only copy shared pointers set during
// construction and may be called from any thread afterwards. Persistors handed out may outlive the
// manager; their connections are closed by then.
//
// The database file is created 0600 when missing. Log category "databasemanager".
class DatabaseManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(dwel::persistor::PersistorPtr calls READ calls CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr contacts READ contacts CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr groups READ groups CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr groupMembers READ groupMembers CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr chats READ chats CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr messages READ messages CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr attachments READ attachments CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr signalMessages READ signalMessages CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr users READ users CONSTANT)
    Q_PROPERTY(dwel::persistor::PersistorPtr friendRequests READ friendRequests CONSTANT)

public:
    // The slot of each table in both persistor arrays. Its type is fixed, so any int a caller
    // hands over is a value the range checks can refuse.
    enum PersistorId : int {
        PersistorContacts = 0,
        PersistorGroups = 1,
        PersistorMessages = 2,
        PersistorAttachments = 3,
        PersistorChats = 4,
        PersistorGroupMembers = 5,
        PersistorSignalMessages = 6,
        PersistorCalls = 7,
        PersistorUsers = 8,
        PersistorFriendRequests = 9,
        PersistorCallReports = 10,
        PersistorLatestCalls = 11,
        PersistorId_Count = 12
    };
    Q_ENUM(PersistorId)

    using TransactionPtr = QSharedPointer<dwel::persistor::PersistorTransaction>;

    // Opens both connections, declares every table and starts the database thread. A connection
    // that does not open is logged; its persistors then stay uninitialized.
    explicit DatabaseManager(const QString &databasePath, QObject *parent = nullptr);
    ~DatabaseManager() override;

    QString databasePath() const { return m_databasePath; }

    dwel::persistor::PersistorPtr contacts() const { return m_persistors[PersistorContacts]; }
    dwel::persistor::PersistorPtr groups() const { return m_persistors[PersistorGroups]; }
    dwel::persistor::PersistorPtr messages() const { return m_persistors[PersistorMessages]; }
    dwel::persistor::PersistorPtr attachments() const { return m_persistors[PersistorAttachments]; }
    dwel::persistor::PersistorPtr chats() const { return m_persistors[PersistorChats]; }
    dwel::persistor::PersistorPtr groupMembers() const
    {
        return m_persistors[PersistorGroupMembers];
    }
    dwel::persistor::PersistorPtr signalMessages() const
    {
        return m_persistors[PersistorSignalMessages];
    }
    dwel::persistor::PersistorPtr calls() const { return m_persistors[PersistorCalls]; }
    dwel::persistor::PersistorPtr users() const { return m_persistors[PersistorUsers]; }
    dwel::persistor::PersistorPtr friendRequests() const
    {
        return m_persistors[PersistorFriendRequests];
    }
    dwel::persistor::PersistorPtr callReports() const { return m_persistors[PersistorCallReports]; }
    dwel::persistor::PersistorPtr latestCalls() const { return m_persistors[PersistorLatestCalls]; }
    // Null, with a warning, for an id outside 0 to 11.
    dwel::persistor::PersistorPtr persistor(PersistorId id) const;

    dwel::persistor::PersistorPtr wcontacts() const { return m_wpersistors[PersistorContacts]; }
    dwel::persistor::PersistorPtr wgroups() const { return m_wpersistors[PersistorGroups]; }
    dwel::persistor::PersistorPtr wmessages() const { return m_wpersistors[PersistorMessages]; }
    dwel::persistor::PersistorPtr wattachments() const
    {
        return m_wpersistors[PersistorAttachments];
    }
    dwel::persistor::PersistorPtr wchats() const { return m_wpersistors[PersistorChats]; }
    dwel::persistor::PersistorPtr wgroupMembers() const
    {
        return m_wpersistors[PersistorGroupMembers];
    }
    dwel::persistor::PersistorPtr wsignalMessages() const
    {
        return m_wpersistors[PersistorSignalMessages];
    }
    dwel::persistor::PersistorPtr wcalls() const { return m_wpersistors[PersistorCalls]; }
    dwel::persistor::PersistorPtr wusers() const { return m_wpersistors[PersistorUsers]; }
    dwel::persistor::PersistorPtr wfriendRequests() const
    {
        return m_wpersistors[PersistorFriendRequests];
    }
    dwel::persistor::PersistorPtr wcallReports() const
    {
        return m_wpersistors[PersistorCallReports];
    }
    dwel::persistor::PersistorPtr wlatestCalls() const
    {
        return m_wpersistors[PersistorLatestCalls];
    }
    // Null, with a warning, for an id outside 0 to 11.
    dwel::persistor::PersistorPtr writablePersistor(PersistorId id) const;

    // Nesting BEGIN/COMMIT on the readable connection: a run of reads under one snapshot.
    void beginReadableTransaction();
    void endReadableTransaction(bool commit);

    // A new write transaction on the writable connection, or null when one is open already (the
    // caller's writes then join it and its end does nothing).
    TransactionPtr beginWritableTransaction();
    // Commits (emitting the queued change signals) or rolls back; null does nothing.
    void endWritableTransaction(const TransactionPtr &transaction, bool commit);

    // Runs write as one unit on the writable connection (PersistorDatabase::writeAtomically):
    // within an open writable transaction, a write that returns false leaves nothing behind.
    bool writeAtomically(const std::function<bool()> &write);

    // Closes both connections and ends the database thread, once the writes under way are done
    // (another thread's hold or open transaction); the file then holds everything written. What
    // uses the manager afterwards finds the connections closed and fails with a log line. The
    // destructor closes them too.
    void close();
    // Empties every table in one writable transaction (or the one already open).
    void clearPersistors();
    void vacuum();
    // While silent, both connections drop their change notifications for good.
    void setSilent(bool silent);
    // The calling thread's exclusive hold on the writable connection: writers of other threads
    // wait until it is released (PersistorDatabase::holdWrites).
    void holdWrites();
    void releaseWrites();
    // The writable connection, for whole-file work of the holder of the writes.
    QSharedPointer<dwel::persistor::PersistorDatabase> writableDatabase() const { return m_wdb; }

public slots:
    // Runs func on the database thread, queued; with sync the caller waits until it has run
    // (called on the database thread itself, it runs at once). Starts a thread when none runs.
    void invoke(std::function<void()> func, bool sync = false);

private:
    void setUp();
    void setupDb();
    void setupPersistors();
    void setupWorker();
    void setupWritableDb();
    void setupWritablePersistors();
    void tearDown();
    void closeWritableDb();
    void closeWorker();
    void closeDb();

    using PersistorArray = std::array<dwel::persistor::PersistorPtr, PersistorId_Count>;

    const QString m_databasePath;
    QSharedPointer<dwel::persistor::PersistorDatabase> m_db;
    QSharedPointer<dwel::persistor::PersistorDatabase> m_wdb;
    PersistorArray m_persistors;
    PersistorArray m_wpersistors;
    ChangeRelay *m_changeRelay = nullptr;
    DbWorker *m_worker = nullptr;
    QThread *m_thread = nullptr;
};
