// Memory the program freed goes back to the system: a large block at any size once larger ones
// came and went, and the free pages a worker thread's heap holds between live blocks on the
// upkeep's timer or its one check after the start.
#include "program/HeapUpkeep.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTest>
#include <QThread>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Bytes in blocks mapped on their own.
qint64 mappedBytes()
{
    return qint64(mallinfo2().hblkhd);
}

// Texts of 64 KiB made and dropped on a thread of their own, each followed by a small block
// that stays: the heap of that thread keeps the freed pages between them.
class Fragments
{
public:
    static constexpr int kCount = 400;
    static constexpr int kSize = 64 * 1024;

    Fragments()
    {
        std::unique_ptr<QThread> worker(QThread::create([this] {
            std::vector<QByteArray> dropped;
            for (int i = 0; i < kCount; ++i) {
                dropped.emplace_back(kSize, char('a' + i % 26));
                m_kept.emplace_back(16, 'k');
            }
        }));
        worker->start();
        worker->wait();
    }

    static qint64 droppedBytes() { return qint64(kCount) * kSize; }

private:
    std::vector<QByteArray> m_kept;
};

} // namespace

class HeapUpkeepTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!HeapUpkeep::managesHeap())
            QSKIP("the heap is not glibc's own (a sanitizer's allocator or another C library)");
    }
    void largeBlocksStayMapped();
    void freePagesGoBackOnTheTimer_data();
    void freePagesGoBackOnTheTimer();
};

void HeapUpkeepTest::largeBlocksStayMapped()
{
    HeapUpkeep::fixMapThreshold();
    // glibc would map nothing below 8 MiB on its own after this one.
    QByteArray(8 << 20, 'f').detach();
    const qint64 before = mappedBytes();
    QByteArray file(1 << 20, 'f');
    QVERIFY2(mappedBytes() - before >= file.size(),
             qPrintable(QString::number(mappedBytes() - before)));
    const QByteArray text(HeapUpkeep::kMapThresholdBytes / 2, 't');
    QVERIFY(mappedBytes() - before < file.size() + text.size());
}

void HeapUpkeepTest::freePagesGoBackOnTheTimer_data()
{
    QTest::addColumn<bool>("once");
    QTest::newRow("every interval") << false;
    QTest::newRow("once, after the start") << true;
}

void HeapUpkeepTest::freePagesGoBackOnTheTimer()
{
    QFETCH(bool, once);
    HeapUpkeep::fixMapThreshold();
    const Fragments fragments;
    const qint64 held = residentBytes();
    QVERIFY(HeapUpkeep::freeBytes() >= Fragments::droppedBytes() / 2);
    // Below its slack the heap is left as it is.
    QVERIFY(!HeapUpkeep::trimAbove(HeapUpkeep::freeBytes() + 1));
    QVERIFY(residentBytes() > held - Fragments::droppedBytes() / 8);

    HeapUpkeep upkeep;
    if (once)
        upkeep.checkAfter(std::chrono::milliseconds(50));
    else
        upkeep.start(std::chrono::milliseconds(50));
    QTRY_VERIFY2(residentBytes() < held - Fragments::droppedBytes() / 4,
                 qPrintable(QStringLiteral("%1 -> %2").arg(held).arg(residentBytes())));
}

VORLANE_TEST_MAIN(HeapUpkeepTest)
#include "HeapUpkeepTest.moc"
