// The session bus connected on a thread of its own during the start serves the GUI thread as a
// connection it had made itself: calls are answered and signals reach its objects.
#include "program/SessionBusWarmUp.h"

#include "DbusTestBus.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/org/example/WarmUp");
const QString kInterface = QStringLiteral("org.example.WarmUp");

class PingReceiver : public QObject
{
    Q_OBJECT

public:
    QStringList texts;

public slots:
    void onPing(const QString &text) { texts.append(text); }
};

} // namespace

class SessionBusWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_bus.start(&error), qPrintable(error));
        // Before anything in this process asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void connectionServesTheGuiThread()
    {
        LogCapture log;
        {
            SessionBusWarmUp warmUp;
            warmUp.wait();
        }
        QCOMPARE(log.matching(QStringLiteral("Connected to the session bus")).size(), 1);

        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.interface()->isServiceRegistered(bus.baseService()).value());

        PingReceiver receiver;
        QVERIFY(bus.connect(QString(), kPath, kInterface, QStringLiteral("Ping"), &receiver,
                            SLOT(onPing(QString))));
        QDBusMessage ping = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Ping"));
        ping << QStringLiteral("from another client");
        QVERIFY(m_bus.connection().send(ping));
        QTRY_COMPARE(receiver.texts, QStringList {QStringLiteral("from another client")});
    }

private:
    DbusTestBus m_bus;
};

VORLANE_TEST_MAIN(SessionBusWarmUpTest)
#include "SessionBusWarmUpTest.moc"
