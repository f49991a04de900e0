// The row writer of the import's large stages, with rows of plain numbers and a write that
// records what it is given: batches written whole, as rows of the write's own, and in the order
// they came whatever order their rows are ready in, nothing written after a failed write (but every
// row still worked out, so that the writer's end waits for all of the pool's work), a pool with no
// free thread, and the rows left out as counted by the writes.
#include "sync/ImportRowWriter.h"

#include "support/TestMain.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <utility>

using IntRowWriter = vorlane::ImportRowWriter<int>;
using dwel::persistor::Persistor;

namespace {

// The ids of each batch the writer wrote, in the order of the writes.
class WrittenBatches
{
public:
    IntRowWriter::Write write(int failingBatch = -1, int duplicatesEach = 0)
    {
        return
            [this, failingBatch, duplicatesEach](Persistor::BulkRows rows, qsizetype *duplicates) {
                // Shared rows would be copied whole by the first change the write makes.
                const bool owned = rows.isDetached();
                QList<int> ids;
                for (const Persistor::BulkRow &row : std::as_const(rows))
                    ids.append(row.id.toInt());
                const QMutexLocker lock(&m_mutex);
                m_batches.append(ids);
                m_allOwned = m_allOwned && owned;
                *duplicates += duplicatesEach;
                return m_batches.size() - 1 != failingBatch;
            };
    }

    QList<QList<int>> batches() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_batches;
    }

    // Whether every write got rows that nothing else held.
    bool allOwned() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_allOwned;
    }

private:
    mutable QMutex m_mutex;
    QList<QList<int>> m_batches;
    bool m_allOwned = true;
};

QList<QList<int>> inBatches(int count, int size)
{
    QList<QList<int>> batches;
    for (int id = 0; id < count; ++id) {
        if (id % size == 0)
            batches.append(QList<int>());
        batches.last().append(id);
    }
    return batches;
}

} // namespace

class ImportRowWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void writesBatchesInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("poolThreads");
        QTest::addColumn<bool>("earlyRowsSlow");
        QTest::newRow("nothing") << 0 << 4 << false;
        QTest::newRow("less than a batch") << 2 << 4 << false;
        QTest::newRow("whole batches") << 12 << 4 << false;
        QTest::newRow("a part batch at the end") << 14 << 4 << false;
        // The later batches are ready first: they still wait for the earlier ones.
        QTest::newRow("later rows ready first") << 14 << 4 << true;
        QTest::newRow("one pool thread") << 14 << 1 << true;
    }

    void writesBatchesInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, poolThreads);
        QFETCH(bool, earlyRowsSlow);
        QThreadPool pool;
        pool.setMaxThreadCount(poolThreads);
        WrittenBatches written;
        std::atomic_int prepared = 0;
        IntRowWriter writer(
            &pool, 4,
            [&](const int &id) {
                if (earlyRowsSlow && id < 4)
                    QThread::msleep(20);
                ++prepared;
                return Persistor::BulkRow {{}, id, {}};
            },
            written.write());
        for (int id = 0; id < count; ++id)
            writer.append(id);
        QVERIFY(writer.finish());
        QCOMPARE(written.batches(), inBatches(count, 4));
        QVERIFY(written.allOwned());
        QCOMPARE(prepared.load(), count);
        QCOMPARE(writer.count(), count);
        QVERIFY(!writer.failed());
        QCOMPARE(writer.duplicates(), 0);
    }

    // After a failed write the other batches are still worked out, and none is written.
    void stopsWritingAfterAFailure()
    {
        QThreadPool pool;
        WrittenBatches written;
        std::atomic_int prepared = 0;
        IntRowWriter writer(
            &pool, 3,
            [&](const int &id) {
                ++prepared;
                return Persistor::BulkRow {{}, id, {}};
            },
            written.write(1));
        for (int id = 0; id < 6; ++id)
            writer.append(id);
        QTRY_VERIFY(writer.failed());
        for (int id = 6; id < 12; ++id)
            writer.append(id);
        QVERIFY(!writer.finish());
        QCOMPARE(written.batches(), inBatches(6, 3));
        QCOMPARE(prepared.load(), 12);
        QCOMPARE(writer.count(), 12);
    }

    // Every thread of the pool is taken by something else until the writer has ended: the
    // writer works its batches out itself.
    void endsWithoutAFreePoolThread()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        QSemaphore taken;
        QSemaphore release;
        pool.start([&] {
            taken.release();
            release.acquire();
        });
        taken.acquire();
        WrittenBatches written;
        {
            IntRowWriter writer(
                &pool, 2,
                [](const int &id) {
                    return Persistor::BulkRow {{}, id, {}};
                },
                written.write());
            for (int id = 0; id < 5; ++id)
                writer.append(id);
            QVERIFY(writer.finish());
        }
        release.release();
        QCOMPARE(written.batches(), inBatches(5, 2));
    }

    void countsWhatTheWritesLeftOut()
    {
        QThreadPool pool;
        WrittenBatches written;
        IntRowWriter writer(
            &pool, 2,
            [](const int &id) {
                return Persistor::BulkRow {{}, id, {}};
            },
            written.write(-1, 1));
        for (int id = 0; id < 5; ++id)
            writer.append(id);
        QVERIFY(writer.finish());
        QCOMPARE(writer.duplicates(), 3);
    }
};

VORLANE_TEST_MAIN(ImportRowWriterTest)
#include "ImportRowWriterTest.moc"
