// Writable transactions, change-signal routing between the two connections, the database thread,
// clearing and silence of the account database manager.

#include "DatabaseOracle.h"

#include "database/DatabaseManager.h"

#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/callreport.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using dwel::persistor::Persistor;
using dwel::persistor::PersistorPtr;
using dwel::persistor::QProtobufPersistObject;

using namespace Qt::StringLiterals;

namespace {

// The id serves as both messageId and remoteMessageId, so messages with different ids differ in
// both fields while the sender stays the same. Persisting the same id a second time changes the
// stored row instead of adding one; the "updated" row of everyChangeReachesReadable depends on
// that.
dwel::persistor::PersistableObjectPtr message(qint64 id, const QString &text = u"hello"_s)
{
    Proto::Message m;
    m.setMessageId(id);
    m.setRemoteMessageId(id);
    m.setSenderPkHash(u"sender"_s);
    m.setText(text);
    return QProtobufPersistObject::create(m);
}

// Every change signal of one persistor, with the thread each one arrived on.
class ChangeRecorder : public QObject
{
public:
    // The recorder is the context object of its connections. A signal emitted on the recorder's
    // own thread is recorded at once, so a test can check it without an event loop; one emitted on
    // another thread is queued until this thread handles events. The lists are therefore touched
    // by one thread and need no lock.
    explicit ChangeRecorder(const PersistorPtr &persistor)
    {
        // This lambda is a local of the constructor, so the slots below copy it with [=]; a
        // reference would dangle as soon as the constructor returned. It adds one entry per
        // signal, not per object: persisting two messages in one call gives a single "inserted".
        const auto record = [this](const char *what) {
            m_changes.append(QString::fromLatin1(what));
            m_threads.append(QThread::currentThread());
        };
        connect(persistor.data(), &Persistor::inserted, this, [=] { record("inserted"); });
        connect(persistor.data(), &Persistor::updated, this, [=] { record("updated"); });
        connect(persistor.data(), &Persistor::replacedById, this, [=] { record("replaced"); });
        connect(persistor.data(), &Persistor::removed, this, [=] { record("removed"); });
        connect(persistor.data(), &Persistor::cleared, this, [=] { record("cleared"); });
    }
    QStringList changes() const { return m_changes; }
    QList<QThread *> threads() const { return m_threads; }

private:
    QStringList m_changes;
    QList<QThread *> m_threads;
};

} // namespace

// QtTest runs init() before and cleanup() after each test function and each data row, so no test
// sees rows left by another. Stored rows are often counted through DatabaseOracle rather than
// through the manager's own connections, which shows what was really committed to the file.
class ManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void committedChangeReachesReadableAfterEventLoop();
    void everyChangeReachesReadable_data();
    void everyChangeReachesReadable();
    void changesKeepTheirOrderAcrossTables();
    void endOfTransaction_data();
    void endOfTransaction();
    void nestedTransactionJoinsOuter_data();
    void nestedTransactionJoinsOuter();
    void nullTransactionEndDoesNothing();
    void readsSeeLastCommittedState();
    void workerWritesWhileGuiReads();
    void clearPersistorsJoinsOpenTransaction();
    void silentWritesAreNeverSignalled();
    void invokeRunsOnDatabaseThread();
    void readableTransactionNests();
    void idsOutsideTheTableRange();
    void missingFolder();
    void persistorOutlivesManager();
    void closeWaitsForAnotherThreadsWrites();

private:
    // Owned by the test object: made in init() and deleted in cleanup(). It is a pointer because a
    // QTemporaryDir cannot be reset to a fresh folder.
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
};

void ManagerTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // This only picks a name. The file comes into being when a test constructs its DatabaseManager
    // on the path.
    m_path = m_dir->filePath(u"vorlane.sqlite"_s);
}

void ManagerTest::cleanup()
{
    // The managers are locals of the test functions and are gone by now, so the folder is removed
    // after their connections have ended.
    delete m_dir;
    m_dir = nullptr;
}

void ManagerTest::construction()
{
    DatabaseManager manager(m_path);
    // PersistorId_Count is one past the last id, so a table added before it in the enum is checked
    // here without a change to this loop.
    for (int slot = 0; slot < DatabaseManager::PersistorId_Count; ++slot) {
        const auto id = DatabaseManager::PersistorId(slot);
        const PersistorPtr readable = manager.persistor(id);
        const PersistorPtr writable = manager.writablePersistor(id);
        QVERIFY(readable && writable);
        QVERIFY(readable != writable);
        QVERIFY(readable->isInitialized());
        QVERIFY(writable->isInitialized());
        QCOMPARE(writable->tableName(), readable->tableName());
        QVERIFY(readable->database() != writable->database());
        QCOMPARE(readable->thread(), QThread::currentThread());
        // The readable persistor lives on the thread that made the manager, its writable twin on
        // the database thread. That split is why changes have to be forwarded between the two.
        QVERIFY(writable->thread() != QThread::currentThread());
        QCOMPARE(bool(writable->ftsTable()), bool(readable->ftsTable()));
    }
    QCOMPARE(manager.property("messages").value<PersistorPtr>(), manager.messages());
    QCOMPARE(manager.property("calls").value<PersistorPtr>(), manager.calls());
    // property() gives an invalid variant for a name that is not declared. The call reports can be
    // reached through callReports(), but they are not a property as messages and calls are.
    QVERIFY(!manager.property("callReports").isValid());
    const QMetaObject *meta = manager.metaObject();
    // moc records a slot with a default argument once for each way of calling it, so the blocking
    // flag of invoke() yields two signatures. Losing either one would break calls by name with
    // that number of arguments.
    QVERIFY(meta->indexOfSlot("invoke(std::function<void()>,bool)") >= 0);
    QVERIFY(meta->indexOfSlot("invoke(std::function<void()>)") >= 0);
    QCOMPARE(QMetaEnum::fromType<DatabaseManager::PersistorId>().valueToKey(
                 DatabaseManager::PersistorLatestCalls),
             "PersistorLatestCalls");
}

void ManagerTest::committedChangeReachesReadableAfterEventLoop()
{
    DatabaseManager manager(m_path);
    ChangeRecorder readable(manager.messages());
    ChangeRecorder writable(manager.wmessages());

    const auto transaction = manager.beginWritableTransaction();
    QVERIFY(transaction);
    QVERIFY(manager.wmessages()->persist({message(1)}));
    // Even the writable persistor holds its signals back while the transaction is open, because a
    // rollback could still undo the change.
    QVERIFY(writable.changes().isEmpty());
    manager.endWritableTransaction(transaction, true);

    // A listener of the writable persistor hears of it during the end; the readable one only
    // once this thread's event loop runs.
    QCOMPARE(writable.changes(), QStringList {u"inserted"_s});
    QVERIFY(readable.changes().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(readable.changes(), QStringList {u"inserted"_s}, 30000);
    QCOMPARE(readable.threads().first(), QThread::currentThread());
    QVERIFY(manager.messages()->loadById(1));
}

// The list models listen to the readable persistors: each kind of change made through a writable
// one must reach its readable twin, with what it carries.
void ManagerTest::everyChangeReachesReadable_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"inserted", "updated", "replaced", "removed", "cleared"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void ManagerTest::everyChangeReachesReadable()
{
    QFETCH(QString, change);
    DatabaseManager manager(m_path);
    const PersistorPtr writable = manager.wmessages();
    QVERIFY(writable->persist({message(1)}));
    // The forwarded insert of message 1 is still queued for this thread. Were it not delivered
    // before the recorder connects, the list would start with "inserted" and the comparison below
    // would fail.
    QCoreApplication::processEvents(); // the forwarded insert of the set-up
    ChangeRecorder readable(manager.messages());
    // The recorder keeps just the names of the signals; the two spies keep their arguments for the
    // checks at the end.
    QSignalSpy updated(manager.messages().data(), &Persistor::updated);
    QSignalSpy replaced(manager.messages().data(), &Persistor::replacedById);

    if (change == u"inserted"_s)
        QVERIFY(writable->persist({message(2)}));
    else if (change == u"updated"_s)
        QVERIFY(writable->persist({message(1, u"changed"_s)}));
    else if (change == u"replaced"_s)
        QVERIFY(writable->replaceById(message(3), qlonglong(1)));
    else if (change == u"removed"_s)
        QVERIFY(writable->removeById(qlonglong(1)));
    else
        QVERIFY(writable->removeAll());
    // The whole list is compared, so a change must arrive as its own kind. Message 3 taking the
    // place of message 1 has to give "replaced" and not a removal followed by an insert.
    QTRY_COMPARE_WITH_TIMEOUT(readable.changes(), QStringList {change}, 30000);
    QCOMPARE(readable.threads().first(), QThread::currentThread());
    if (change == u"updated"_s) {
        const auto objects = updated.first().first().value<Persistor::ObjectPtrVector>();
        QCOMPARE(objects.size(), 1);
        QCOMPARE(writable->objectId(objects.first()).toLongLong(), 1);
    }
    // The second argument is the id that was replaced, here 1, and not the id 3 of the new
    // message.
    if (change == u"replaced"_s)
        QCOMPARE(replaced.first().at(1).toLongLong(), 1);
}

// Listeners of several tables hear the changes of several commits in the order they were made;
// a listener's own write while it hears one is heard after the others, not lost, not nested.
void ManagerTest::changesKeepTheirOrderAcrossTables()
{
    DatabaseManager manager(m_path);
    QStringList heard;
    // The flag is set before the write, so the slot writes message 9 once. When the inserts of
    // message 2 and of message 9 itself arrive later, std::exchange returns true and nothing more
    // is written.
    bool written = false;
    connect(manager.messages().data(), &Persistor::inserted, this,
            [&](const Persistor::ObjectPtrVector &objects) {
                for (const auto &object : objects)
                    heard.append(u"message %1"_s.arg(manager.messages()->objectId(object).toInt()));
                if (!std::exchange(written, true))
                    QVERIFY(manager.wmessages()->persist({message(9)}));
            });
    connect(manager.messages().data(), &Persistor::removed, this,
            [&](const Persistor::ObjectIdVector &ids) {
                for (const QVariant &id : ids)
                    heard.append(u"removed %1"_s.arg(id.toInt()));
            });
    connect(manager.calls().data(), &Persistor::inserted, this, [&] { heard.append(u"call"_s); });

    Proto::Call call;
    call.setCallId(7);
    QVERIFY(manager.wmessages()->persist({message(1)}));
    QVERIFY(manager.wcalls()->persist({QProtobufPersistObject::create(call)}));
    const auto transaction = manager.beginWritableTransaction();
    QVERIFY(manager.wmessages()->persist({message(2)}));
    QVERIFY(manager.wmessages()->removeById(qlonglong(1)));
    manager.endWritableTransaction(transaction, true);
    QVERIFY(heard.isEmpty());

    // Message 9 is written while "message 1" is being heard. By then the call, message 2 and the
    // removal are committed and waiting, so message 9 comes last although its write was triggered
    // by the first signal.
    const QStringList expected {u"message 1"_s, u"call"_s, u"message 2"_s, u"removed 1"_s,
                                u"message 9"_s};
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), expected.size(), 30000);
    // The wait above ends as soon as five entries are there. The extra time lets a surplus or
    // repeated signal show up before the lists are compared.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QCOMPARE(heard, expected);
}

void ManagerTest::endOfTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("commit") << true;
    QTest::newRow("rollback") << false;
}

void ManagerTest::endOfTransaction()
{
    QFETCH(bool, commit);
    DatabaseManager manager(m_path);
    ChangeRecorder readable(manager.messages());
    ChangeRecorder writable(manager.wmessages());

    const auto transaction = manager.beginWritableTransaction();
    // Two messages in one call count as one "inserted". One of them is removed again in the same
    // transaction, so a commit leaves one row and two signals, a rollback neither rows nor
    // signals.
    QVERIFY(manager.wmessages()->persist({message(1), message(2)}));
    QVERIFY(manager.wmessages()->removeById(2));
    manager.endWritableTransaction(transaction, commit);
    // The slot is free again whatever the outcome.
    const auto next = manager.beginWritableTransaction();
    // A null handle here would mean that the first transaction was still open.
    QVERIFY(next);
    manager.endWritableTransaction(next, true);

    const QStringList expected = commit ? QStringList {u"inserted"_s, u"removed"_s} : QStringList();
    QCOMPARE(writable.changes(), expected);
    // That something does not arrive cannot be polled for: after a rollback the empty list would
    // match at once. A fixed wait gives a wrongly forwarded change the time to appear.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QCOMPARE(readable.changes(), expected);
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM messages"_s).toInt(),
             commit ? 1 : 0);
}

void ManagerTest::nestedTransactionJoinsOuter_data()
{
    QTest::addColumn<bool>("innerCommit");
    QTest::addColumn<bool>("outerCommit");
    QTest::addColumn<int>("stored");
    // The inner wish is ignored in both rows. Messages 1 and 2 are both stored although the inner
    // end asked for a rollback, and both are lost in the second row although it asked for a
    // commit.
    QTest::newRow("inner rollback, outer commit") << false << true << 2;
    QTest::newRow("inner commit, outer rollback") << true << false << 0;
}

void ManagerTest::nestedTransactionJoinsOuter()
{
    QFETCH(bool, innerCommit);
    QFETCH(bool, outerCommit);
    QFETCH(int, stored);
    DatabaseManager manager(m_path);
    ChangeRecorder readable(manager.messages());

    const auto outer = manager.beginWritableTransaction();
    QVERIFY(manager.wmessages()->persist({message(1)}));
    const auto inner = manager.beginWritableTransaction();
    // The null handle tells the caller that it has joined a transaction opened earlier. Passing it
    // to the end is allowed and leaves the outer one open.
    QVERIFY(!inner);
    QVERIFY(manager.wmessages()->persist({message(2)}));
    manager.endWritableTransaction(inner, innerCommit);
    // The inner end decided nothing: the outer transaction is still open.
    QVERIFY(!manager.beginWritableTransaction());
    manager.endWritableTransaction(outer, outerCommit);

    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM messages"_s).toInt(), stored);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QCOMPARE(readable.changes().size(), stored == 0 ? 0 : 2);
}

void ManagerTest::nullTransactionEndDoesNothing()
{
    DatabaseManager manager(m_path);
    const auto transaction = manager.beginWritableTransaction();
    QVERIFY(manager.wmessages()->persist({message(1)}));
    // A nested caller ends with exactly such a null handle. If this rollback were obeyed, message
    // 1 would be lost; if the commit after it were, the begin below would get a handle.
    manager.endWritableTransaction({}, false);
    manager.endWritableTransaction({}, true);
    QVERIFY(!manager.beginWritableTransaction());
    manager.endWritableTransaction(transaction, true);
    QVERIFY(manager.messages()->loadById(1));
}

void ManagerTest::readsSeeLastCommittedState()
{
    DatabaseManager manager(m_path);
    QVERIFY(manager.wmessages()->persist({message(1, u"before"_s)}));
    const auto transaction = manager.beginWritableTransaction();
    // Both writes are uncommitted, so the readable connection must still give the old text of
    // message 1 and no message 2.
    QVERIFY(manager.wmessages()->persist({message(1, u"after"_s), message(2)}));

    const auto during
        = QProtobufPersistObject::cast<Proto::Message>(manager.messages()->loadById(1));
    QVERIFY(during);
    QCOMPARE(during->text(), u"before"_s);
    QVERIFY(!manager.messages()->loadById(2));

    manager.endWritableTransaction(transaction, true);
    // No event loop runs between the commit and this read: the data is visible at once, and just
    // the signals arrive later.
    const auto after
        = QProtobufPersistObject::cast<Proto::Message>(manager.messages()->loadById(1));
    QCOMPARE(after->text(), u"after"_s);
}

void ManagerTest::workerWritesWhileGuiReads()
{
    DatabaseManager manager(m_path);
    ChangeRecorder readable(manager.messages());
    constexpr int batches = 20;
    std::atomic<int> written {0};
    std::atomic<bool> failed {false};
    QThread *writer = nullptr;

    manager.invoke([&] {
        // A plain pointer is enough here. It is set before the first increment of the atomic
        // counter and read after the loop below has seen that counter reach 20, which orders the
        // two accesses.
        writer = QThread::currentThread();
        for (int batch = 0; batch < batches; ++batch) {
            const auto transaction = manager.beginWritableTransaction();
            if (!transaction)
                failed = true;
            // Batch 0 writes ids 1 to 5 and batch 19 writes 96 to 100. No id repeats, so each call
            // is an insert and the total is 100.
            for (int i = 0; i < 5; ++i)
                manager.wmessages()->persist({message(batch * 5 + i + 1)});
            manager.endWritableTransaction(transaction, true);
            // Counted after the commit, so once the reader sees 20 the last batch is in the file
            // too.
            ++written;
        }
    });

    // The GUI thread keeps reading meanwhile; every read sees whole batches only.
    int reads = 0;
    while (written < batches) {
        const qint64 count = manager.messages()->loadCount();
        // The five inserts of a batch share one transaction. A count of 7, for example, would mean
        // that the reader had seen a batch half-written.
        QCOMPARE(count % 5, 0);
        ++reads;
        QCoreApplication::processEvents();
    }
    QVERIFY(!failed);
    QVERIFY(reads > 0);
    // Signals are counted per persist() call and not per transaction: 20 commits of five calls
    // each give 100.
    QTRY_COMPARE_WITH_TIMEOUT(readable.changes().size(), batches * 5, 30000);
    for (QThread *thread : readable.threads())
        QCOMPARE(thread, QThread::currentThread());
    QVERIFY(writer && writer != QThread::currentThread());
    QCOMPARE(manager.messages()->loadCount(), qint64(batches * 5));
}

void ManagerTest::clearPersistorsJoinsOpenTransaction()
{
    DatabaseManager manager(m_path);
    Proto::CallReport report;
    report.setCallReportId(5);
    report.setCallId(u"c"_s);
    QVERIFY(manager.wmessages()->persist({message(1)}));
    QVERIFY(manager.wcallReports()->persist({QProtobufPersistObject::create(report)}));
    QVERIFY(DatabaseOracle::query(
                m_path, u"INSERT INTO latest_calls (latestCallId, callId) VALUES (1, 'c')"_s)
                .isEmpty());
    // The set-up's forwarded inserts are delivered before the recorders connect, so that "cleared"
    // can be the sole entry in each list.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    ChangeRecorder messages(manager.messages());
    ChangeRecorder reports(manager.callReports());

    const auto transaction = manager.beginWritableTransaction();
    manager.clearPersistors();
    // The clearing has joined the open transaction, so the readable connection still counts the
    // old message and nobody has been told yet.
    QCOMPARE(manager.messages()->loadCount(), qint64(1));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(messages.changes().isEmpty());
    manager.endWritableTransaction(transaction, true);

    for (const char *table : {"messages", "call_reports", "latest_calls", "contacts"}) {
        QCOMPARE(
            DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM "_s + QString::fromLatin1(table))
                .toInt(),
            0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(messages.changes(), QStringList {u"cleared"_s}, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(reports.changes(), QStringList {u"cleared"_s}, 30000);
}

void ManagerTest::silentWritesAreNeverSignalled()
{
    DatabaseManager manager(m_path);
    ChangeRecorder readable(manager.messages());
    ChangeRecorder writable(manager.wmessages());
    manager.setSilent(true);
    QVERIFY(manager.wmessages()->persist({message(1)}));
    manager.setSilent(false);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QVERIFY(readable.changes().isEmpty());
    QVERIFY(writable.changes().isEmpty());
    QVERIFY(manager.messages()->loadById(1));

    // The list ends up with one "inserted", that of message 2. The silent insert of message 1 is
    // dropped for good, not held back until silence ends.
    QVERIFY(manager.wmessages()->persist({message(2)}));
    QTRY_COMPARE_WITH_TIMEOUT(readable.changes(), QStringList {u"inserted"_s}, 30000);
}

void ManagerTest::invokeRunsOnDatabaseThread()
{
    DatabaseManager manager(m_path);
    const QThread *databaseThread = manager.wmessages()->thread();

    std::atomic<bool> ran {false};
    QThread *seen = nullptr;
    // With true as second argument the call returns after the function has run, so the locals can
    // be captured by reference and read right afterwards.
    manager.invoke(
        [&] {
            seen = QThread::currentThread();
            ran = true;
        },
        true);
    QVERIFY(ran);
    QCOMPARE(seen, databaseThread);

    // Queued calls run in order, after the caller went on.
    QList<int> order;
    QMutex mutex;
    QSemaphore callerWentOn;
    // This tells a queued call from a blocking one. Queued, the caller adds 0 and then releases
    // the semaphore, so 1 follows. If invoke() blocked, the acquire would time out after ten
    // seconds and 1 would come first: a failed comparison, not a hang.
    manager.invoke([&] {
        callerWentOn.tryAcquire(1, 10000);
        QMutexLocker lock(&mutex);
        order.append(1);
    });
    {
        QMutexLocker lock(&mutex);
        order.append(0);
    }
    callerWentOn.release();
    manager.invoke([&] {
        QMutexLocker lock(&mutex);
        order.append(2);
        // A blocking call from the database thread itself runs at once instead of waiting on
        // itself.
        manager.invoke([&] { order.append(3); }, true);
    });
    // An empty blocking call serves as a barrier: it is queued behind the two calls above, so when
    // it returns the list is complete and can be read without the mutex.
    manager.invoke([] {}, true);
    QCOMPARE(order, QList<int>({0, 1, 2, 3}));
}

void ManagerTest::readableTransactionNests()
{
    DatabaseManager manager(m_path);
    const auto readable = manager.messages()->database();
    manager.beginReadableTransaction();
    manager.beginReadableTransaction();
    QCOMPARE(readable->transactionDepth(), 2);
    manager.endReadableTransaction(true);
    QCOMPARE(readable->transactionDepth(), 1);
    manager.endReadableTransaction(true);
    QCOMPARE(readable->transactionDepth(), 0);
}

void ManagerTest::idsOutsideTheTableRange()
{
    DatabaseManager manager(m_path);
    LogCapture log;
    // The count and -1 are the nearest values outside the table. Each lookup gives a null pointer
    // and logs one warning, hence two.
    QVERIFY(!manager.persistor(DatabaseManager::PersistorId_Count));
    QVERIFY(!manager.writablePersistor(DatabaseManager::PersistorId(-1)));
    QCOMPARE(log.messages(QtWarningMsg, u"databasemanager"_s).size(), 2);
}

void ManagerTest::missingFolder()
{
    // SQLite creates a missing file but not a missing folder, so opening fails. The persistors
    // still exist and can be called; they stay uninitialized and refuse writes.
    const QString path = m_dir->filePath(u"missing/vorlane.sqlite"_s);
    LogCapture log;
    DatabaseManager manager(path);
    const QStringList critical = log.messages(QtCriticalMsg, u"databasemanager"_s);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(u"setupDb Failed to open database: \""_s + path
                                         + u"\" Error: \"("_s),
             qPrintable(critical.first()));
    QVERIFY(!manager.messages()->isInitialized());
    QVERIFY(!manager.wmessages()->isInitialized());
    QVERIFY(!manager.wmessages()->persist({message(1)}));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"missing"_s)));
}

void ManagerTest::persistorOutlivesManager()
{
    PersistorPtr kept;
    {
        DatabaseManager manager(m_path);
        QVERIFY(manager.wmessages()->persist({message(1)}));
        kept = manager.messages();
    }
    LogCapture log;
    QVERIFY(kept->load().isEmpty());
    QVERIFY(!kept->database()->isOpen());
}

// The program's end closes the database while other threads may write: a hold taken before the
// close is finished first, the file holds both its writes with its log folded in, and what
// comes later finds the connections closed.
void ManagerTest::closeWaitsForAnotherThreadsWrites()
{
    DatabaseManager manager(m_path);
    QSemaphore held;
    std::thread writer([&] {
        // The hold is taken before the semaphore is released, so close() on the main thread is
        // sure to meet it.
        manager.holdWrites();
        held.release();
        manager.wmessages()->persist({message(1)});
        // The pause leaves close() time to start between the two writes. If it did not wait for
        // the hold, the second write would find a closed connection and the count would be 1.
        QThread::msleep(300);
        manager.wmessages()->persist({message(2)});
        manager.releaseWrites();
    });
    held.acquire();
    manager.close();
    // The thread is joined before the first check. A QVERIFY that returned earlier would destroy a
    // joinable std::thread, which terminates the program.
    writer.join();
    // SQLite folds the write-ahead log into the database and deletes the log file when the last
    // connection closes properly, so its absence shows that both connections are closed.
    QVERIFY(!QFile::exists(m_path + u"-wal"_s));
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM messages"_s).toInt(), 2);

    LogCapture log;
    QVERIFY(!manager.wmessages()->persist({message(3)}));
    QVERIFY(manager.messages()->load().isEmpty());
    manager.close();
    QCOMPARE(DatabaseOracle::scalar(m_path, u"SELECT count(*) FROM messages"_s).toInt(), 2);
}

VORLANE_TEST_MAIN(ManagerTest)
#include "ManagerTest.moc"
