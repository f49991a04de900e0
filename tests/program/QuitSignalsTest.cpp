// SIGINT, SIGTERM and SIGHUP end the event loop as a quit does; a signal ignored by whoever
// started the program (nohup) stays ignored, and the handlers go with the object.
#include "program/QuitSignals.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

constexpr int kNotQuitCode = 7;

// The event loop's exit code after signal was raised in it; kNotQuitCode when it did not quit.
int loopAfter(int signal)
{
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    QTimer::singleShot(2000, [] { QCoreApplication::exit(kNotQuitCode); });
    return QCoreApplication::exec();
}

bool handledBy(int signal, void (*handler)(int))
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler;
}

} // namespace

class QuitSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void signalQuits_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalQuits()
    {
        QFETCH(int, signal);
        {
            QuitSignals quitSignals;
            QVERIFY(quitSignals.install());
            QCOMPARE(loopAfter(signal), 0);
        }
        QVERIFY(handledBy(signal, SIG_DFL));
    }

    void ignoredSignalStaysIgnored()
    {
        std::signal(SIGHUP, SIG_IGN);
        {
            QuitSignals quitSignals;
            QVERIFY(quitSignals.install());
            QVERIFY(handledBy(SIGHUP, SIG_IGN));
            QCOMPARE(loopAfter(SIGHUP), kNotQuitCode);
            QCOMPARE(loopAfter(SIGTERM), 0);
        }
        QVERIFY(handledBy(SIGHUP, SIG_IGN));
        std::signal(SIGHUP, SIG_DFL);
    }
};

VORLANE_TEST_MAIN(QuitSignalsTest)

#include "QuitSignalsTest.moc"
