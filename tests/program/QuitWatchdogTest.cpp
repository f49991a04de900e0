// The watchdog ends the process, with the exit code it was armed with, once its bound has passed
// and not before; one destroyed first, or never armed, ends nothing.
#include "program/QuitWatchdog.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

class QuitWatchdogTest : public QObject
{
    Q_OBJECT

private slots:
    void endsOnceTheBoundHasPassed()
    {
        std::atomic<int> ended {-1};
        QElapsedTimer armed;
        QuitWatchdog watchdog(200ms, [&ended](int code) { ended = code; });
        armed.start();
        watchdog.arm(3);
        // A second arm neither restarts the count nor changes the code.
        watchdog.arm(4);
        QVERIFY(QTest::qWaitFor([&ended] { return ended != -1; }, 5000));
        QVERIFY2(armed.elapsed() >= 200, qPrintable(QString::number(armed.elapsed())));
        QCOMPARE(ended.load(), 3);
    }

    void goingFirstEndsNothing_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::newRow("armed") << true;
        QTest::newRow("never armed") << false;
    }

    void goingFirstEndsNothing()
    {
        QFETCH(bool, armed);
        std::atomic<int> ended {-1};
        QElapsedTimer destroyed;
        destroyed.start();
        {
            QuitWatchdog watchdog(300ms, [&ended](int code) { ended = code; });
            if (armed)
                watchdog.arm(0);
        }
        // The count stops at once: the destructor does not wait for the bound.
        QVERIFY2(destroyed.elapsed() < 300, qPrintable(QString::number(destroyed.elapsed())));
        std::this_thread::sleep_for(500ms);
        QCOMPARE(ended.load(), -1);
    }
};

VORLANE_TEST_MAIN(QuitWatchdogTest)

#include "QuitWatchdogTest.moc"
