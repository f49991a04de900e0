// A one-to-one call between two running test builds of the program through the stand-in server
// behind nginx with nchan: A calls, B picks up through the control seam, and both call windows
// host the call page in Qt WebEngine (fake camera and microphone) until their peer connections
// report "connected". The media permissions go through the window's own decision (no fake
// permission UI). Hanging up closes both windows; the history records at both ends and the call
// report at the server tell the same call. Nothing tells the programs about the web engine's
// sandbox: started as root, they turn it off themselves.
#include "CallInstance.h"
#include "api/StandInServer.h"
#include "calls/HeadlessChromium.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <unistd.h>

namespace {

constexpr int kRingTimeoutMs = 30000;
constexpr int kConnectTimeoutMs = 90000;
constexpr int kEndTimeoutMs = 30000;

// The share of a half of the picture (0 left, 1 right) that shows the fake camera's green
// frame: the own tile on the left, the peer's on the right in a one-to-one call.
double cameraShare(const QImage &image, int half)
{
    const QImage small = image.scaled(96, 60);
    int green = 0;
    int all = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = half * small.width() / 2; x < (half + 1) * small.width() / 2; ++x) {
            const QColor colour = small.pixelColor(x, y);
            green += colour.green() > 100 && colour.green() > 2 * colour.red()
                && colour.green() > 2 * colour.blue();
            ++all;
        }
    }
    return double(green) / all;
}

} // namespace

class CallRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The web engine is a Chromium too: a machine where Debian's cannot render an inline
        // page lacks what both need.
        QByteArray log;
        if (!headlesschromium::runsHere(&log))
            QSKIP(log.constData());
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void callConnectsAndEnds()
    {
        const QString flags = kCallChromiumFlags + QLatin1Char(' ') + kLoopbackPeersFlag;
        CallInstance a(QStringLiteral("CallA"), m_servers.url(), flags);
        CallInstance b(QStringLiteral("CallB"), m_servers.url(), flags);
        VERIFY_WITH_LOGS(a.startAndLogIn(), a.logs("A"));
        VERIFY_WITH_LOGS(b.startAndLogIn(), b.logs("B"));

        QVERIFY(a.command(callCommand("call", {{QStringLiteral("to"), b.pkHash()}}))
                    .value(QStringLiteral("ok"))
                    .toBool());
        // A's window opens for the ringing call and loads the page; B rings.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QJsonObject state = a.state();
                         return state.value(QStringLiteral("visible")).toBool()
                             && state.value(QStringLiteral("pageLoaded")).toBool();
                     },
                     kRingTimeoutMs),
                 a.logs("A").constData());
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return b.state().value(QStringLiteral("waiting")).toString() == a.pkHash(); },
                kRingTimeoutMs),
            b.logs("B").constData());
        const QString session = a.state().value(QStringLiteral("sessionId")).toString();
        QVERIFY(!session.isEmpty());
        // B's window rings for the same session (its incoming screen) with no call object yet.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QJsonObject state = b.state();
                         return state.value(QStringLiteral("visible")).toBool()
                             && state.value(QStringLiteral("sessionId")).toString() == session;
                     },
                     kRingTimeoutMs),
                 b.logs("B").constData());

        QVERIFY(b.command(callCommand("pickUp")).value(QStringLiteral("ok")).toBool());
        const auto connected = &CallInstance::isConnected;
        const bool bothConnected = QTest::qWaitFor(
            [&] { return connected(a.state()) && connected(b.state()); }, kConnectTimeoutMs);
        VERIFY_WITH_LOGS(bothConnected, (a.logs("A") + b.logs("B")));
        QCOMPARE(a.state().value(QStringLiteral("active")).toString(), b.pkHash());
        QCOMPARE(b.state().value(QStringLiteral("active")).toString(), a.pkHash());
        QCOMPARE(b.state().value(QStringLiteral("sessionId")).toString(), session);
        // Started as root without a word about the sandbox, each program turned its web
        // engine's sandbox off itself as its first call began, and said so once in its log.
        for (CallInstance *instance : {&a, &b})
            QCOMPARE(instance->run().log().count(QString::fromLatin1(kSandboxOffWarning)),
                     ::geteuid() == 0 ? 1 : 0);
        // Each loaded the web engine's module from beside it at its first call, after its
        // application object, without Qt's word that something came too late for that.
        for (CallInstance *instance : {&a, &b}) {
            const QString log = instance->run().log();
            QVERIFY(log.contains(QLatin1String("loadCallWebEngine \"")
                                 + QFileInfo(QStringLiteral(VORLANE_TEST_PROGRAM)).absolutePath()));
            QVERIFY(!log.contains(QLatin1String("must be set before QCoreApplication")));
            QVERIFY(!log.contains(QLatin1String("initialized from a plugin")));
        }
        // Both pages got the microphone through the window's permission decision.
        for (CallInstance *instance : {&a, &b}) {
            const QString log = instance->run().log();
            VERIFY_WITH_LOGS(log.contains(QLatin1String("adding track")), instance->logs(""));
            QVERIFY(!log.contains(QLatin1String("Refused for origin")));
        }

        // The callee's window, with both tiles and the fake camera's picture once both cameras
        // are on (a renegotiation each way).
        for (CallInstance *instance : {&a, &b})
            QVERIFY(instance->command(callCommand("camera", {{QStringLiteral("on"), true}}))
                        .value(QStringLiteral("ok"))
                        .toBool());
        // Beside the test program, never in the working folder (a run by hand from the sources
        // left it in the tree).
        const QString picture = QDir(QCoreApplication::applicationDirPath())
                                    .absoluteFilePath(QStringLiteral("call_window.png"));
        QTest::qWait(4000);
        QVERIFY(connected(a.state()) && connected(b.state()));
        const QJsonObject grab
            = b.command(callCommand("grabCallWindow", {{QStringLiteral("path"), picture}}));
        QVERIFY2(grab.value(QStringLiteral("ok")).toBool(),
                 qPrintable(grab.value(QStringLiteral("error")).toString()));
        const QImage image(picture);
        QCOMPARE(image.width(), grab.value(QStringLiteral("width")).toInt());
        // Both tiles show a camera: the own one and the peer's, received over the call.
        QVERIFY2(cameraShare(image, 0) > 0.2, qPrintable(picture));
        QVERIFY2(cameraShare(image, 1) > 0.2, qPrintable(picture));
        qInfo().noquote() << "The call window's picture:" << picture;

        QVERIFY(a.command(callCommand("hangUp")).value(QStringLiteral("ok")).toBool());
        const auto ended = &CallInstance::isIdle;
        // B's end screen shows how long the answered call lasted.
        qint64 shownDuration = -1;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QJsonObject state = b.state();
                         if (state.value(QStringLiteral("ending")).toBool())
                             shownDuration
                                 = qint64(state.value(QStringLiteral("endedDuration")).toDouble());
                         return shownDuration >= 0 || ended(state);
                     },
                     kEndTimeoutMs),
                 b.logs("B").constData());
        QVERIFY2(
            QTest::qWaitFor([&] { return ended(a.state()) && ended(b.state()); }, kEndTimeoutMs),
            (a.logs("A") + b.logs("B")).constData());

        // Both records tell the same connected and ended call; A's report reached the server
        // with its times in order, and A keeps no copy of it.
        QJsonObject records[2];
        for (int side = 0; side < 2; ++side) {
            CallInstance &instance = side == 0 ? a : b;
            const QJsonObject record = instance.command(
                callCommand("callRecord", {{QStringLiteral("sessionId"), session}}));
            // No answer at all: the program is gone, and its log says why.
            VERIFY_WITH_LOGS(record.value(QStringLiteral("ok")).toBool(),
                             record.value(QStringLiteral("error")).toString().toUtf8()
                                 + instance.logs(side == 0 ? "A" : "B"));
            const qint64 started
                = record.value(QStringLiteral("startedAt")).toString().toLongLong();
            const qint64 connectedAt
                = record.value(QStringLiteral("connectedTime")).toString().toLongLong();
            const qint64 end = record.value(QStringLiteral("endTime")).toString().toLongLong();
            QVERIFY(started > 0);
            QVERIFY2(connectedAt >= started, qPrintable(QString::number(side)));
            QVERIFY2(end >= connectedAt, qPrintable(QString::number(side)));
            records[side] = record;
        }
        QCOMPARE(records[0].value(QStringLiteral("incoming")).toBool(), false);
        QCOMPARE(records[0].value(QStringLiteral("contact")).toString(), b.pkHash());
        QCOMPARE(records[1].value(QStringLiteral("incoming")).toBool(), true);
        // Both count from the answer: the callee's own, before the caller learns of it, not the
        // media that follows (the test's programs reach no time server: both read this machine's
        // clock).
        const qint64 answered
            = records[1].value(QStringLiteral("voiceStartedAt")).toString().toLongLong();
        const qint64 answerArrived
            = records[0].value(QStringLiteral("voiceStartedAt")).toString().toLongLong();
        QVERIFY(answered >= records[1].value(QStringLiteral("startedAt")).toString().toLongLong());
        QVERIFY(answered <= records[1].value(QStringLiteral("endTime")).toString().toLongLong());
        QVERIFY2(answered > 0 && answered <= answerArrived,
                 qPrintable(QString::number(answered) + u' ' + QString::number(answerArrived)));
        QCOMPARE(records[1].value(QStringLiteral("contact")).toString(), a.pkHash());
        // So each side's length runs from its own moment of the answer to its own end: they differ
        // only by the signalling's way each direction, however long a loaded machine makes it.
        qint64 durations[2];
        for (int side = 0; side < 2; ++side) {
            const auto field = [&](const char *key) {
                return records[side].value(QLatin1String(key)).toString().toLongLong();
            };
            durations[side] = field("duration");
            QVERIFY2(durations[side] == field("endTime") - field("voiceStartedAt"),
                     qPrintable(QString::number(side) + u' ' + QString::number(durations[side])));
        }
        // The end screen showed the length B's record keeps.
        QCOMPARE(shownDuration, durations[1]);

        QJsonObject report;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QJsonArray reports
                    = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/state"))
                          .object()
                          .value(QStringLiteral("call_reports"))
                          .toArray();
                for (const QJsonValue &value : reports)
                    if (value.toObject().value(QStringLiteral("call_id")).toString() == session)
                        report = value.toObject();
                return !report.isEmpty();
            },
            kEndTimeoutMs));
        QCOMPARE(report.value(QStringLiteral("reporter")).toString(), a.pkHash());
        QCOMPARE(report.value(QStringLiteral("receiver")).toString(), b.pkHash());
        const auto reportTime = [&report](const char *key) {
            QDateTime time = QDateTime::fromString(report.value(QLatin1String(key)).toString(),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            time.setTimeSpec(Qt::UTC);
            return time.isValid() ? time.toMSecsSinceEpoch() : 0;
        };
        const qint64 reportStart = reportTime("start_time");
        const qint64 reportConnected = reportTime("connected_time");
        const qint64 reportEnd = reportTime("end_time");
        VERIFY_WITH_LOGS(reportStart > 0 && reportConnected >= reportStart
                             && reportEnd >= reportConnected,
                         QJsonDocument(report).toJson());
        // The report tells the call the caller's record tells, to within the clocks' steps.
        const qint64 recordStart
            = records[0].value(QStringLiteral("startedAt")).toString().toLongLong();
        const qint64 recordEnd
            = records[0].value(QStringLiteral("endTime")).toString().toLongLong();
        QVERIFY(qAbs(reportStart - recordStart) < 5000);
        QVERIFY(qAbs(reportEnd - recordEnd) < 5000);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !a.command(
                             callCommand("callRecord", {{QStringLiteral("sessionId"), session}}))
                            .value(QStringLiteral("reportStored"))
                            .toBool();
            },
            kEndTimeoutMs));

        QVERIFY(a.run().stop());
        QVERIFY(b.run().stop());
    }

private:
    EventServers m_servers;
};

VORLANE_TEST_MAIN(CallRoadTest)
#include "CallRoadTest.moc"
