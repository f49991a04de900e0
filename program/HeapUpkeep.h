#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Keeps the C library's heaps from holding on to memory the program has freed, so that a
// long-running program stays at the size its live data needs.
//
// glibc raises its threshold for mapping a block on its own each time such a block is freed (up
// to 32 MiB). Once a few files have passed through, the texts, ciphertexts and files of later
// messages are carved out of the heaps of whichever threads handled them, and the pages they
// leave free between live blocks stay resident. fixMapThreshold() keeps the threshold where it
// starts, so a large buffer goes back to the system when it is freed; a running HeapUpkeep gives
// back, every interval and off the GUI thread, the free pages inside the heaps once they hold
// more than a slack free. Without glibc, and under a sanitizer's allocator, both do nothing.
class HeapUpkeep : public QObject
{
    Q_OBJECT

public:
    // False where the heap is not glibc's own.
    static bool managesHeap();
    static constexpr std::chrono::milliseconds kInterval {30000};
    static constexpr qint64 kSlackBytes = qint64(4) << 20;
    static constexpr int kMapThresholdBytes = 128 * 1024;

    explicit HeapUpkeep(QObject *parent = nullptr);

    // Once, at the start of the process, before its threads allocate.
    static void fixMapThreshold();
    // The bytes the heaps hold free, in every thread's heap; -1 where it cannot be told.
    static qint64 freeBytes();
    // Gives the free pages back when the heaps hold more than slackBytes free; true when it did.
    static bool trimAbove(qint64 slackBytes);

    // Checks every interval, on the global thread pool.
    void start(std::chrono::milliseconds interval = kInterval);
    // Checks once after delay, on the global thread pool: the start leaves its temporaries'
    // pages free in the heaps of the threads that made them.
    void checkAfter(std::chrono::milliseconds delay);

private:
    void check();

    QTimer m_timer;
};
