// A call whose page cannot run: the web engine's helper process of one test build exits at once
// (QTWEBENGINEPROCESS_PATH names /bin/false). The call it places and the call it receives both
// end with "Call failed" on the call window's end screen and in the main window's call bar,
// each leaves a closed history record, and the program goes on running and ends cleanly.
#include "CallInstance.h"
#include "api/StandInServer.h"
#include "calls/HeadlessChromium.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

constexpr int kStepTimeoutMs = 60000;
const QString kFailed = QStringLiteral("Call failed");

QJsonObject item(CallInstance &instance, const char *objectName, const char *within = "")
{
    return instance.command({{QStringLiteral("cmd"), QStringLiteral("item")},
                             {QStringLiteral("objectName"), QLatin1String(objectName)},
                             {QStringLiteral("within"), QLatin1String(within)}});
}

// The failure shows on the call window's end screen and in the call bar at once; their end
// screen lasts two seconds, so both are read in one look.
bool failureShown(CallInstance &instance)
{
    const QJsonObject label = item(instance, "callEndLabel");
    const QJsonObject bar = item(instance, "statusLabel", "activeCallIndicator");
    return label.value(QStringLiteral("visible")).toBool()
        && label.value(QStringLiteral("text")).toString() == kFailed
        && bar.value(QStringLiteral("text")).toString().startsWith(kFailed);
}

} // namespace

class CallPageFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QByteArray log;
        if (!headlesschromium::runsHere(&log))
            QSKIP(log.constData());
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void placedAndReceivedCallsFail()
    {
        CallInstance failing(QStringLiteral("PageFails"), m_servers.url(), kCallChromiumFlags);
        failing.run().setEnvironment(QStringLiteral("QTWEBENGINEPROCESS_PATH"),
                                     QStringLiteral("/bin/false"));
        CallInstance peer(QStringLiteral("PagePeer"), m_servers.url(), kCallChromiumFlags);
        VERIFY_WITH_LOGS(failing.startAndLogIn(), failing.logs("failing"));
        VERIFY_WITH_LOGS(peer.startAndLogIn(), peer.logs("peer"));

        for (const bool incoming : {false, true}) {
            CallInstance &caller = incoming ? peer : failing;
            CallInstance &callee = incoming ? failing : peer;
            QVERIFY(caller.command(callCommand("call", {{QStringLiteral("to"), callee.pkHash()}}))
                        .value(QStringLiteral("ok"))
                        .toBool());
            VERIFY_WITH_LOGS(QTest::qWaitFor([&] { return failureShown(failing); }, kStepTimeoutMs),
                             failing.logs("failing"));
            VERIFY_WITH_LOGS(QTest::qWaitFor(
                                 [&] {
                                     return CallInstance::isIdle(failing.state())
                                         && CallInstance::isIdle(peer.state());
                                 },
                                 kStepTimeoutMs),
                             failing.logs("failing") + peer.logs("peer"));

            // The failed call's record, the latest, is closed, as a call that never connected.
            // (The call window, and with it the session it names, can be gone by the first
            // look on a busy machine: the page fails at once.)
            const QJsonObject record = failing.command(callCommand("callRecord", {}));
            VERIFY_WITH_LOGS(record.value(QStringLiteral("ok")).toBool(), failing.logs("failing"));
            QCOMPARE(record.value(QStringLiteral("incoming")).toBool(), incoming);
            QCOMPARE(record.value(QStringLiteral("contact")).toString(), peer.pkHash());
            const qint64 started
                = record.value(QStringLiteral("startedAt")).toString().toLongLong();
            QVERIFY(started > 0);
            QVERIFY(record.value(QStringLiteral("endTime")).toString().toLongLong() >= started);
            QCOMPARE(record.value(QStringLiteral("connectedTime")).toString().toLongLong(), 0);
            QVERIFY(failing.run().isRunning());
        }
        QVERIFY(failing.run().stop());
        QVERIFY(peer.run().stop());
    }

private:
    EventServers m_servers;
};

VORLANE_TEST_MAIN(CallPageFailureTest)
#include "CallPageFailureTest.moc"
