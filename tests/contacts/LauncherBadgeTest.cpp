// The launcher badge on a private session bus of the test's own dbus-daemon, read by a listener
// on a second connection.

#include "contacts/LauncherBadge.h"

#include "support/TestMain.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The slot takes the whole message, so the test can check the number of arguments and their types
// as they came over the bus.
class BadgeListener : public QObject
{
    Q_OBJECT

public:
    QList<QDBusMessage> received;

public slots:
    void onUpdate(const QDBusMessage &message) { received.append(message); }
};

class LauncherBadgeTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_daemon;
    QString m_address;

private slots:
    void initTestCase()
    {
        // Without forking the daemon stays the child of this process, so terminate() reaches it.
        // The address goes to descriptor 1, the standard output read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted());
        // Waits for a complete line, so that half an address is never read.
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        // Both named connections are closed while their daemon still runs.
        QDBusConnection::disconnectFromBus(QStringLiteral("badge-sender"));
        QDBusConnection::disconnectFromBus(QStringLiteral("badge-listener"));
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    void update_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("visible");
        QTest::newRow("some") << qint64(4) << true;
        QTest::newRow("none hides it") << qint64(0) << false;
        // Cut to 32 bits, 5000000000 would arrive as 705032704, so this row shows that the count
        // stays 64 bits wide all the way.
        QTest::newRow("beyond 32 bits") << qint64(5000000000) << true;
    }

    void update()
    {
        QFETCH(qint64, count);
        QFETCH(bool, visible);
        // A name that is already connected gives back the same connection, so the rows of this
        // test share one sender and one listener.
        QDBusConnection sender
            = QDBusConnection::connectToBus(m_address, QStringLiteral("badge-sender"));
        QDBusConnection listener
            = QDBusConnection::connectToBus(m_address, QStringLiteral("badge-listener"));
        QVERIFY(sender.isConnected() && listener.isConnected());
        BadgeListener received;
        // The empty service and path match any sender and any object; only the interface and the
        // signal name select.
        QVERIFY(listener.connect(
            QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), &received, SLOT(onUpdate(QDBusMessage))));
        // The match rule reaches the daemon before the signal is sent.
        QVERIFY(listener.interface()->isServiceRegistered(listener.baseService()).value());

        vorlane::LauncherBadge badge(QStringLiteral("vorlane-desktop.desktop"), sender);
        badge.setBadgeNumber(count);
        QTRY_COMPARE_WITH_TIMEOUT(received.received.size(), 1, 5000);
        const QDBusMessage message = received.received.first();
        QCOMPARE(message.arguments().size(), 2);
        QCOMPARE(message.arguments().at(0).toString(),
                 QStringLiteral("application://vorlane-desktop.desktop"));
        QVariantMap properties;
        // A map inside a D-Bus message arrives still marshalled and has to be streamed out before
        // its keys can be read.
        message.arguments().at(1).value<QDBusArgument>() >> properties;
        QCOMPARE(properties.value(QStringLiteral("count")).toLongLong(), count);
        // toLongLong() would also convert a narrower integer, so the type is compared on its own.
        QCOMPARE(properties.value(QStringLiteral("count")).metaType(),
                 QMetaType::fromType<qlonglong>());
        QCOMPARE(properties.value(QStringLiteral("count-visible")).toBool(), visible);
        // The connection outlives this row's receiver, and the next row connects its own.
        listener.disconnect(QString(), QString(),
                            QStringLiteral("com.canonical.Unity.LauncherEntry"),
                            QStringLiteral("Update"), &received, SLOT(onUpdate(QDBusMessage)));
    }

    void withoutBusNothingHappens()
    {
        // No connection has this name, so the badge gets an unconnected one. The test passes when
        // the call simply returns.
        vorlane::LauncherBadge badge(QStringLiteral("x.desktop"),
                                     QDBusConnection(QStringLiteral("not-connected")));
        badge.setBadgeNumber(3);
    }
};

VORLANE_TEST_MAIN(LauncherBadgeTest)
#include "LauncherBadgeTest.moc"
