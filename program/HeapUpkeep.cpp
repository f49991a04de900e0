/*
 * Returns free heap pages to the system from a pool thread: the interval timer or checkAfter()
 * calls check(), which queues trimAbove(). The flag trimQueued is shared by the whole process, and
 * the glibc calls are compiled in only under VORLANE_GLIBC_HEAP.
 */
#include "program/HeapUpkeep.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThreadPool>

#include <atomic>
#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__GLIBC__) && !defined(VORLANE_SANITIZED)
#define VORLANE_GLIBC_HEAP
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcHeapUpkeep, "heapupkeep")

namespace {

// One trim at a time: a pool busy for longer than an interval gets no queue of them.
std::atomic_bool trimQueued {false};

} // namespace

HeapUpkeep::HeapUpkeep(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &HeapUpkeep::check);
}

void HeapUpkeep::check()
{
    // exchange() tests and sets in one step; the flag drops after the trim, so a check made
    // meanwhile is left out.
    if (trimQueued.exchange(true))
        return;
    // The lambda captures nothing of this object, which may be gone when it runs.
    QThreadPool::globalInstance()->start([] {
        trimAbove(kSlackBytes);
        trimQueued = false;
    });
}

bool HeapUpkeep::managesHeap()
{
#if defined(VORLANE_GLIBC_HEAP)
    return true;
#else
    return false;
#endif
}

void HeapUpkeep::fixMapThreshold()
{
#if defined(VORLANE_GLIBC_HEAP)
    // Setting it also ends the threshold's rise with every mapped block freed.
    if (mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes) != 1)
        qCWarning(lcHeapUpkeep) << "The map threshold could not be set";
#endif
}

qint64 HeapUpkeep::freeBytes()
{
#if defined(VORLANE_GLIBC_HEAP)
    return qint64(mallinfo2().fordblks);
#else
    return -1;
#endif
}

bool HeapUpkeep::trimAbove(qint64 slackBytes)
{
#if defined(VORLANE_GLIBC_HEAP)
    const qint64 before = freeBytes();
    // With a slack of 4 MiB, 4194304 free bytes are left alone and 4194305 are trimmed.
    if (before <= slackBytes)
        return false;
    QElapsedTimer timer;
    timer.start();
    malloc_trim(0);
    qCDebug(lcHeapUpkeep) << "Free heap pages given back in" << timer.elapsed()
                          << "ms; free bytes held:" << before;
    return true;
#else
    Q_UNUSED(slackBytes)
    return false;
#endif
}

void HeapUpkeep::start(std::chrono::milliseconds interval)
{
    m_timer.start(interval);
}

void HeapUpkeep::checkAfter(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, &HeapUpkeep::check);
}
