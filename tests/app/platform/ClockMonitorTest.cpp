#include "app/platform/ClockChangeNotifier.h"
#include "app/platform/SystemClockMonitor.h"
#include "app/platform/TimerFdClockNotifier.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <ctime>

namespace {

class FakeClockNotifier : public ClockChangeNotifier
{
    Q_OBJECT

public:
    void notice() { emit systemTimeChanged(); }
};

} // namespace

class ClockMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void burstGivesOneChange_data();
    void burstGivesOneChange();
    void separateChangesAreReportedEach();
    void realClockSetIsNoticed();
};

void ClockMonitorTest::burstGivesOneChange_data()
{
    QTest::addColumn<int>("notices");
    QTest::addColumn<int>("gapMs");
    QTest::newRow("one notice") << 1 << 0;
    QTest::newRow("three back to back") << 3 << 0;
    QTest::newRow("three 300 ms apart") << 3 << 300;
}

void ClockMonitorTest::burstGivesOneChange()
{
    QFETCH(int, notices);
    QFETCH(int, gapMs);
    auto *notifier = new FakeClockNotifier;
    SystemClockMonitor monitor(notifier, nullptr);
    QSignalSpy changes(&monitor, &SystemClockMonitor::systemTimeChanged);

    // The gaps block without running the event loop, so the debounce timer cannot fire inside
    // the burst however slow the machine is.
    // The clock starts before the notice, so it never reads less than the timer's own interval,
    // which as a coarse timer may end up to 5 % early.
    QElapsedTimer sinceLast;
    for (int i = 0; i < notices; ++i) {
        if (i > 0)
            QTest::qSleep(gapMs);
        sinceLast.start();
        notifier->notice();
    }
    QCOMPARE(changes.count(), 0);
    QVERIFY(changes.wait(30000));
    constexpr int kEarliestMs = SystemClockMonitor::kDebounceMs * 95 / 100 - 1;
    QVERIFY2(sinceLast.elapsed() >= kEarliestMs, qPrintable(QString::number(sinceLast.elapsed())));
    QTest::qWait(SystemClockMonitor::kDebounceMs + 500);
    QCOMPARE(changes.count(), 1);
}

void ClockMonitorTest::separateChangesAreReportedEach()
{
    auto *notifier = new FakeClockNotifier;
    SystemClockMonitor monitor(notifier, nullptr);
    QSignalSpy changes(&monitor, &SystemClockMonitor::systemTimeChanged);
    notifier->notice();
    QVERIFY(changes.wait(30000));
    notifier->notice();
    QVERIFY(changes.wait(30000));
    QCOMPARE(changes.count(), 2);
}

// Setting the clock to the time it already shows is enough for the kernel to cancel the timerfd.
void ClockMonitorTest::realClockSetIsNoticed()
{
    auto *notifier = new TimerFdClockNotifier;
    SystemClockMonitor monitor(notifier, nullptr);
    if (!notifier->isWatching())
        QSKIP("no timerfd with TFD_TIMER_CANCEL_ON_SET here");
    QSignalSpy notices(notifier, &ClockChangeNotifier::systemTimeChanged);
    QSignalSpy changes(&monitor, &SystemClockMonitor::systemTimeChanged);

    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (::clock_settime(CLOCK_REALTIME, &now) != 0) {
        if (errno == EPERM)
            QSKIP("no right to set the system clock");
        QFAIL("clock_settime failed");
    }
    QVERIFY(changes.wait(30000));
    // Another process may set the clock meanwhile (a second test run, a time daemon): each set
    // is a notice of its own, so what this set adds is counted from here.
    QVERIFY(notices.count() >= 1);

    // Re-armed: a second set is noticed too.
    const auto before = notices.count();
    ::clock_gettime(CLOCK_REALTIME, &now);
    QCOMPARE(::clock_settime(CLOCK_REALTIME, &now), 0);
    QTRY_VERIFY_WITH_TIMEOUT(notices.count() > before, 30000);
}

VORLANE_TEST_MAIN(ClockMonitorTest)
#include "ClockMonitorTest.moc"
