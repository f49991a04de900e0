/*
 * Drives the sleep inhibitor over D-Bus and compares its state with the calls that a mock
 * screen-saver service recorded. The bus and its mock are started once for the whole class, while
 * the record of calls is cleared before each test, so the expected counts hold per test. The
 * answers arrive asynchronously, so the tests wait for inhibitionSettled before they rely on a
 * result from the bus. The case without a service runs on a second, empty bus.
 */
#include "app/platform/SleepManager.h"

#include "DbusTestBus.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Used both as the bus name and as the interface name in the mock's calls.
const QString kScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

class SleepManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void inhibitsOnceAndReleasesItsCookie();
    void cookieArrivingAfterSwitchOffIsReleased();
    void missingServiceKeepsTheSwitch();

private:
    QList<QVariantList> calls(const QString &method) const
    {
        return m_bus.methodCalls(kScreenSaverName, kScreenSaverPath, method);
    }

    DbusTestBus m_bus;
};

void SleepManagerTest::initTestCase()
{
    QString error;
    QVERIFY2(m_bus.start(&error), qPrintable(error));
    QVERIFY2(m_bus.startMock({kScreenSaverName, kScreenSaverPath, kScreenSaverName},
                             kScreenSaverName, &error),
             qPrintable(error));
    // The counter starts from 100, so the first Inhibit answers 101 and the next 102. Tests
    // therefore ask only for a cookie above 100 and don't depend on the order they run in.
    QVERIFY(m_bus.addMethod(kScreenSaverName, kScreenSaverPath, kScreenSaverName,
                            QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                            QStringLiteral("self.cookie = getattr(self, 'cookie', 100) + 1\n"
                                           "ret = self.cookie")));
    QVERIFY(m_bus.addMethod(kScreenSaverName, kScreenSaverPath, kScreenSaverName,
                            QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(),
                            QStringLiteral("pass")));
}

void SleepManagerTest::init()
{
    m_bus.clearCalls(kScreenSaverName, kScreenSaverPath);
}

void SleepManagerTest::inhibitsOnceAndReleasesItsCookie()
{
    SleepManager manager(m_bus.connection(), nullptr);
    QSignalSpy enabledChanges(&manager, &SleepManager::enabledChanged);
    QSignalSpy settled(&manager, &SleepManager::inhibitionSettled);

    manager.setEnabled(true);
    // Repeating the same state must neither signal again nor send a second Inhibit.
    manager.setEnabled(true);
    QVERIFY(manager.enabled());
    QCOMPARE(enabledChanges.count(), 1);
    QVERIFY(settled.wait(30000));
    const QList<QVariantList> inhibits = calls(QStringLiteral("Inhibit"));
    QCOMPARE(inhibits.size(), 1);
    QCOMPARE(inhibits.first().size(), 2);
    QVERIFY(!inhibits.first().at(0).toString().isEmpty());
    // Kept now, because switching off resets cookie() to 0 before the release has settled.
    const uint cookie = manager.cookie();
    QVERIFY(cookie > 100);

    manager.setEnabled(false);
    QCOMPARE(enabledChanges.count(), 2);
    QCOMPARE(manager.cookie(), 0u);
    QVERIFY(settled.wait(30000));
    const QList<QVariantList> releases = calls(QStringLiteral("UnInhibit"));
    QCOMPARE(releases.size(), 1);
    QCOMPARE(releases.first().at(0).toUInt(), cookie);

    // Already off, so no further change is signalled.
    manager.setEnabled(false);
    QCOMPARE(enabledChanges.count(), 2);
}

void SleepManagerTest::cookieArrivingAfterSwitchOffIsReleased()
{
    SleepManager manager(m_bus.connection(), nullptr);
    QSignalSpy settled(&manager, &SleepManager::inhibitionSettled);
    manager.setEnabled(true);
    manager.setEnabled(false); // before the Inhibit answer is in
    // Polls the total, as wait() would return at the first signal and leave the second step
    // unseen.
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 30000);
    QCOMPARE(manager.cookie(), 0u);
    const QList<QVariantList> inhibits = calls(QStringLiteral("Inhibit"));
    const QList<QVariantList> releases = calls(QStringLiteral("UnInhibit"));
    QCOMPARE(inhibits.size(), 1);
    QCOMPARE(releases.size(), 1);
    // The late cookie goes back to the service although cookie() reads 0 throughout the checks.
    QVERIFY(releases.first().at(0).toUInt() > 100);
}

void SleepManagerTest::missingServiceKeepsTheSwitch()
{
    DbusTestBus emptyBus;
    QString error;
    QVERIFY2(emptyBus.start(&error), qPrintable(error));
    // Must exist before the request is sent, or the failure message could be missed.
    LogCapture log;
    SleepManager manager(emptyBus.connection(), nullptr);
    QSignalSpy settled(&manager, &SleepManager::inhibitionSettled);
    manager.setEnabled(true);
    // A failed request settles too; waiting only for success would hang here until the timeout.
    QVERIFY(settled.wait(30000));
    // The switch records what was asked for, not whether the service granted it.
    QVERIFY(manager.enabled());
    QCOMPARE(manager.cookie(), 0u);
    QVERIFY(log.contains(QStringLiteral("ScreenSaver.Inhibit failed!")));
    manager.setEnabled(false);
    QVERIFY(!settled.wait(500)); // nothing held, nothing to release
}

VORLANE_TEST_MAIN(SleepManagerTest)
#include "SleepManagerTest.moc"
