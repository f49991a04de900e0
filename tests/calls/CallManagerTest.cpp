// The call manager of a whole messenger against the stand-in server behind nginx: call pushes in
// each state of the two call slots (idle, an incoming call ringing, an outgoing call ringing, an
// answered call, an answered call with a second one waiting), with the slots, the history record
// and the call report after them; the call report of a placed call on its way to the server.
// The tables are written with plain literals.
#undef QT_NO_CAST_FROM_ASCII
#include "../messenger/messages/MessengerFixture.h"
#include "CallTestSupport.h"
#include "ChannelListener.h"

#include "api/StandInServer.h"
#include "calls/CallManager.h"
#include "calls/CallReporter.h"
#include "calls/CallTransport.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/callreport.qpb.h"
#include "proto/message.qpb.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>

using dwel::persistor::QProtobufPersistObject;
using vorlane::CallManager;

namespace {

constexpr int kWaitMs = 15000;
// Longer than a transport's end delay: what has not ended by then does not end.
constexpr int kSettleMs = 1500;

const QString kCaller = QStringLiteral("caller-hash=");
const QString kSecond = QStringLiteral("second-hash=");
const QString kNewcomer = QStringLiteral("newcomer-hash=");
const QString kGroup = QStringLiteral("group-uuid");

// Pushes of the table: "kind target" where target names one of the row's sessions.
QJsonObject push(const QString &line, const QHash<QString, QString> &sessions)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    const QString why = parts.value(0);
    const QString session = sessions.value(parts.value(1), parts.value(1));
    QJsonObject object {{QStringLiteral("why"), why}};
    if (why == QLatin1String("incoming")) {
        object.insert(QStringLiteral("session"), session);
        object.insert(QStringLiteral("yourpeer"), kNewcomer);
        object.insert(QStringLiteral("turns"), QJsonArray());
    } else if (why == QLatin1String("reset") || why == QLatin1String("picked")) {
        object.insert(QStringLiteral("session"), session);
    } else if (why == QLatin1String("pickedGroup")) {
        object.insert(QStringLiteral("why"), QStringLiteral("picked"));
        object.insert(QStringLiteral("groupudid"), kGroup);
    } else if (why == QLatin1String("conference")) {
        object.insert(QStringLiteral("groupudid"), kGroup);
        object.insert(QStringLiteral("sessionId"), session);
        object.insert(QStringLiteral("pmSessionId"), QString());
        object.insert(QStringLiteral("room"), QStringLiteral("1234"));
        // Nothing listens there: a conference not yet answered opens no socket anyway.
        object.insert(QStringLiteral("mediaserver"), QStringLiteral("ws://127.0.0.1:9/"));
        object.insert(QStringLiteral("turns"), QJsonArray());
    } else if (why == QLatin1String("conference_on_other_device")) {
        object.insert(QStringLiteral("groupudid"), kGroup);
    } else if (why == QLatin1String("endCall")) {
        object.insert(QStringLiteral("groupudid"), kGroup);
        object.insert(QStringLiteral("sessionId"), session);
    }
    return object;
}

} // namespace

class CallManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_callee = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        QVERIFY(!m_callee.isEmpty());
    }

    void cleanup()
    {
        m_fixture.reset();
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
    }

    // Columns: the state the slots start in; the pushes; the slots after them ("-" empty);
    // the record of one session ("none", "open", "ended") and the stored report of the placed
    // call ("none", "open"); the groups with a running conference.
    void pushes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("pushes");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("recordOf");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("groups");

        const QStringList none;
        const QStringList group {kGroup};
        const QStringList states {"idle", "ringing", "calling", "active", "waiting"};
        // What a state leaves in the slots when a push does not change them.
        const QHash<QString, QPair<QString, QString>> slotsOf {
            {"idle", {"-", "-"}},
            {"ringing", {"-", kCaller}},
            {"calling", {"-", "$callee"}},
            {"active", {kCaller, "-"}},
            {"waiting", {kCaller, kSecond}},
        };
        const QHash<QString, QString> report {{"idle", "none"},
                                              {"ringing", "none"},
                                              {"calling", "open"},
                                              {"active", "none"},
                                              {"waiting", "none"}};
        // The session a targeted push names in each state: the waiting one, else the active
        // one, else one nobody knows.
        const QHash<QString, QString> target {{"idle", "unknown"},
                                              {"ringing", "ringing"},
                                              {"calling", "calling"},
                                              {"active", "active"},
                                              {"waiting", "waiting"}};
        for (const QString &state : states) {
            const auto [active, waiting] = slotsOf.value(state);
            const QString own = target.value(state);
            const bool waitingSet = waiting != QLatin1String("-");
            const QString name = state + QLatin1String(": ");
            const QString rep = report.value(state);

            // A new caller rings as the waiting call unless one waits already (then a busy
            // answer goes out and nothing is stored).
            QTest::newRow(qPrintable(name + "incoming"))
                << state << QStringList {"incoming new"} << active
                << (waitingSet ? waiting : kNewcomer) << "new" << (waitingSet ? "none" : "open")
                << rep << none;
            // The same push again changes nothing.
            if (!waitingSet)
                QTest::newRow(qPrintable(name + "incoming twice"))
                    << state << QStringList {"incoming new", "reset new", "incoming new"} << active
                    << "-"
                    << "new"
                    << "ended" << rep << none;
            // "reset" ends only the waiting call; the record ends, the report does not.
            QTest::newRow(qPrintable(name + "reset"))
                << state << QStringList {"reset " + own} << active << "-" << own
                << (state == "idle"  ? "none"
                        : waitingSet ? "ended"
                                     : "open")
                << rep << none;
            // "picked": answered elsewhere; the slot empties, the record stays open.
            QTest::newRow(qPrintable(name + "picked"))
                << state << QStringList {"picked " + own} << active << "-" << own
                << (state == "idle" ? "none" : "open") << rep << none;
            // A conference rings as the waiting call, or is declined (and ends) when one waits.
            QTest::newRow(qPrintable(name + "conference"))
                << state << QStringList {"conference conf"} << active
                << (waitingSet ? waiting : kGroup) << "conf" << (waitingSet ? "ended" : "open")
                << rep << group;
            // Answered on another device: "picked" with the group empties its waiting slot.
            if (!waitingSet)
                QTest::newRow(qPrintable(name + "conference picked elsewhere"))
                    << state << QStringList {"conference conf", "pickedGroup"} << active << "-"
                    << "conf"
                    << "open" << rep << group;
            QTest::newRow(qPrintable(name + "conference_on_other_device"))
                << state << QStringList {"conference_on_other_device", "conference_on_other_device"}
                << active << waiting << own << (state == "idle" ? "none" : "open") << rep << group;
            // The conference ends: the group leaves the list and a ringing conference ends.
            QTest::newRow(qPrintable(name + "endCall"))
                << state << QStringList {"conference conf", "endCall conf"} << active << waiting
                << "conf"
                << "ended" << rep << none;
        }
    }

    void pushes()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, pushes);
        QFETCH(QString, active);
        QFETCH(QString, waiting);
        QFETCH(QString, recordOf);
        QFETCH(QString, record);
        QFETCH(QString, report);
        QFETCH(QStringList, groups);

        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, state));
        for (const QString &line : pushes)
            calls->onLongPollMessageReceived(
                QJsonDocument(push(line, m_sessions)).toJson(QJsonDocument::Compact));
        QTest::qWait(kSettleMs);
        if (record == QLatin1String("ended"))
            QTRY_COMPARE_WITH_TIMEOUT(recordState(recordOf), record, kWaitMs);

        QCOMPARE(slotText(calls->activeCall()), resolve(active));
        QCOMPARE(slotText(calls->waitingCall()), resolve(waiting));
        QCOMPARE(recordState(recordOf), record);
        QCOMPARE(reportState(), report);
        QCOMPARE(calls->activeGroupCalls(), groups);
    }

    // The record of a call: incoming or placed here, the chat it belongs to, its end and
    // duration (0 for a call never answered), and exactly one record per session.
    void recordOfIncomingCall()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, QStringLiteral("ringing")));
        const auto call = storedCall(m_sessions.value("ringing"));
        QVERIFY(call);
        QVERIFY(call->incoming());
        QCOMPARE(call->contactPkHash(), kCaller);
        QCOMPARE(call->callId(), call->startedAt());
        calls->onLongPollMessageReceived(QJsonDocument(push("reset ringing", m_sessions)).toJson());
        const auto ended = storedCall(m_sessions.value("ringing"));
        QVERIFY(ended->endTime() >= ended->startedAt());
        QCOMPARE(ended->duration(), 0);
        QCOMPARE(ended->voiceStartedAt(), 0);
        QCOMPARE(m_fixture->messenger()->db()->calls()->loadCount(), 1);
        QVERIFY(!calls->removeCallsWithPeer(QString()));
        QVERIFY(calls->removeCallsWithPeer(kCaller));
        QCOMPARE(m_fixture->messenger()->db()->calls()->loadCount(), 0);
    }

    // An answered call counts from the answer itself, not from the media that follows, and its
    // length is there for the end screen once the record is closed (-1 before, and for a session
    // without a record).
    void recordOfAnsweredCall()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, QStringLiteral("ringing")));
        const QString session = m_sessions.value("ringing");
        QCOMPARE(storedCall(session)->voiceStartedAt(), 0);
        calls->pickActiveCall();
        const auto answered = storedCall(session);
        QVERIFY(answered->voiceStartedAt() >= answered->startedAt());
        QCOMPARE(calls->callDuration(session), -1);
        QCOMPARE(calls->callDuration(m_sessions.value("unknown")), -1);
        calls->hangActiveCall(session);
        QTRY_VERIFY_WITH_TIMEOUT(calls->activeCall().isEmpty(), kWaitMs);
        const auto ended = storedCall(session);
        QCOMPARE(ended->voiceStartedAt(), answered->voiceStartedAt());
        QVERIFY(ended->endTime() >= ended->voiceStartedAt());
        QCOMPARE(ended->duration(), ended->endTime() - ended->voiceStartedAt());
        QCOMPARE(calls->callDuration(session), ended->duration());
    }

    // The user of a one-to-one call is seen once it is answered, and again at its end; a call
    // that only rings sees nobody.
    void presenceOfAnsweredCall()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        TestContactBook contacts;
        contacts.known = QStringList {kCaller};
        calls->setContactBook(&contacts);
        QVERIFY(enterState(calls, QStringLiteral("ringing")));
        QVERIFY(contacts.seen.isEmpty());
        const qint64 answered = QDateTime::currentMSecsSinceEpoch();
        calls->pickActiveCall();
        QCOMPARE(calls->activeCall(), kCaller);
        QCOMPARE(contacts.seen.size(), 1);
        QCOMPARE(contacts.seen.first().first, kCaller);
        QVERIFY(contacts.seen.first().second >= answered);
        calls->hangActiveCall(m_sessions.value("ringing"));
        QTRY_VERIFY_WITH_TIMEOUT(calls->activeCall().isEmpty(), kWaitMs);
        // Seen at the end (and, on a slow end, at the intervals before it).
        QVERIFY(contacts.seen.size() >= 2);
        QCOMPARE(contacts.seen.last().first, kCaller);
        QVERIFY(contacts.seen.last().second >= contacts.seen.first().second);
        calls->setContactBook(nullptr);
    }

    // A record ends once: the end a "reset" push gave a placed call stays when its transport
    // ends later (the hang-up's callEnded a second).
    void recordEndsOnce()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, QStringLiteral("calling")));
        const QString session = m_sessions.value("calling");
        QVERIFY(calls->transport(session));
        deliver(calls, {{"why", "reset"}, {"session", session}});
        const auto first = storedCall(session);
        QVERIFY(first && first->endTime() > 0);
        const auto message = [this, &first] {
            return QProtobufPersistObject::cast<Proto::Message>(
                m_fixture->messenger()->db()->messages()->loadById(first->callId()));
        };
        QVERIFY(message());
        QCOMPARE(message()->time(), first->endTime());
        // The reset left the transport; it ends by itself a second later and is dropped then.
        calls->transport(session)->userResetCall();
        QTRY_VERIFY_WITH_TIMEOUT(!calls->transport(session), kWaitMs);
        const auto second = storedCall(session);
        QCOMPARE(second->endTime(), first->endTime());
        QCOMPARE(second->duration(), first->duration());
        QCOMPARE(message()->time(), first->endTime());
    }

    // A call that rings while another waits is answered "busy" by a transport of its own, which
    // goes once its answer left, or after a bounded time when the signalling server is never
    // reached.
    void busyAnswer_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("signalling reached") << true;
        QTest::newRow("signalling never reached") << false;
    }

    void busyAnswer()
    {
        QFETCH(bool, reachable);
        QVERIFY(startMessenger());
        vorlane::Messenger *messenger = m_fixture->messenger();
        TestCallEnvironment environment;
        // Nothing listens on port 9.
        environment.channel = reachable ? m_servers.url() : "http://127.0.0.1:9";
        environment.server = m_servers.url();
        CallManager calls(messenger->account(), messenger->db(), messenger->net());
        calls.setEnvironment(&environment, nullptr);
        // A channel of its own: nginx keeps what an earlier case published.
        const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ChannelListener listener;
        QVERIFY(listener.listen(m_servers, second + "-receiver"));
        deliver(&calls, {{"why", "incoming"}, {"session", "busy-first"}, {"yourpeer", kCaller}});
        deliver(&calls, {{"why", "incoming"}, {"session", second}, {"yourpeer", kSecond}});
        QCOMPARE(calls.waitingCall(), kCaller);
        const QList<vorlane::calls::CallTransport *> made
            = calls.findChildren<vorlane::calls::CallTransport *>();
        QCOMPARE(made.size(), 1);
        const QPointer<vorlane::calls::CallTransport> busy = made.first();
        QTRY_VERIFY_WITH_TIMEOUT(!busy, CallManager::kDeadTransportLimitMs + kWaitMs);
        if (reachable)
            QTRY_COMPARE_WITH_TIMEOUT(listener.types(), QStringList {"userBusy"}, kWaitMs);
        else
            QCOMPARE(listener.types(), QStringList());
        QVERIFY(!storedCall(second));
    }

    // Records made in the same millisecond keep apart: each its own id, none overwritten.
    void recordIdsNeverCollide()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        for (int i = 0; i < 5; ++i) {
            const QString session = QStringLiteral("burst-%1").arg(i);
            calls->onLongPollMessageReceived(
                QJsonDocument(
                    QJsonObject {{"why", "incoming"}, {"session", session}, {"yourpeer", kCaller}})
                    .toJson());
            calls->onLongPollMessageReceived(
                QJsonDocument(QJsonObject {{"why", "reset"}, {"session", session}}).toJson());
        }
        QSet<qint64> ids;
        for (int i = 0; i < 5; ++i)
            ids.insert(storedCall(QStringLiteral("burst-%1").arg(i))->callId());
        QCOMPARE(ids.size(), 5);
        QCOMPARE(m_fixture->messenger()->db()->calls()->loadCount(), 5);
    }

    // A placed call hung up while it rings: the report reaches the server with start and end
    // only, and is removed when the server takes it.
    void reportOfPlacedCall()
    {
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, QStringLiteral("calling")));
        const QString session = m_sessions.value("calling");
        calls->hangActiveCall(session);
        QTRY_VERIFY_WITH_TIMEOUT(calls->waitingCall().isEmpty(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(serverReports().size(), 1, kWaitMs);
        const QJsonObject sent = serverReports().first().toObject();
        QCOMPARE(sent.value("call_id").toString(), session);
        QCOMPARE(sent.value("receiver").toString(), m_callee);
        QVERIFY(!sent.contains("connected_time"));
        QVERIFY(!sent.contains("answer_time"));
        const QDateTime start
            = QDateTime::fromString(sent.value("start_time").toString(), "yyyy-MM-dd HH:mm:ss.zzz");
        const QDateTime end
            = QDateTime::fromString(sent.value("end_time").toString(), "yyyy-MM-dd HH:mm:ss.zzz");
        QVERIFY(start.isValid() && end.isValid());
        QVERIFY(start <= end);
        QTRY_COMPARE_WITH_TIMEOUT(reportState(), QStringLiteral("none"), kWaitMs);
        QCOMPARE(recordState(session), QStringLiteral("ended"));
    }

    // Re-sending at a finished connection: a report whose call still runs is neither sent nor
    // given an end; one left by an earlier run is completed from its last known time. What the
    // server refuses with 400 goes; what fails otherwise stays for the next time.
    void unsentReports_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("left");
        QTest::newRow("accepted") << 200 << "none";
        QTest::newRow("bad request") << 400 << "none";
        QTest::newRow("server error") << 500 << "stale";
    }

    void unsentReports()
    {
        QFETCH(int, status);
        QFETCH(QString, left);
        CallManager *calls = startMessenger();
        QVERIFY(calls);
        QVERIFY(enterState(calls, QStringLiteral("calling")));
        const QString running = m_sessions.value("calling");
        Proto::CallReport stale;
        stale.setCallReportId(1000);
        stale.setCallId(QStringLiteral("stale-call"));
        stale.setReceiver(m_callee);
        stale.setStartTime(1000);
        stale.setAnswerTime(5000);
        QVERIFY(m_fixture->messenger()->db()->wcallReports()->persist(
            {QProtobufPersistObject::create(stale)}));
        if (status != 200)
            controlCall(m_servers.serverUrl(), "POST", "/faults",
                        {{"kind", "status"},
                         {"path", "/api/call/report"},
                         {"status", status},
                         {"count", -1}});

        calls->checkUnsentCallReports();
        QTRY_VERIFY_WITH_TIMEOUT(reportAnswered(), kWaitMs);
        if (left == QLatin1String("none"))
            QTRY_VERIFY_WITH_TIMEOUT(!storedReport(QStringLiteral("stale-call")), kWaitMs);
        QTest::qWait(500);
        const auto runningReport = storedReport(running);
        QVERIFY(runningReport);
        QCOMPARE(runningReport->endTime(), 0);
        if (status == 200) {
            const QJsonArray sent = serverReports();
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first()["call_id"].toString(), QStringLiteral("stale-call"));
            QCOMPARE(sent.first()["start_time"].toString(),
                     QStringLiteral("1970-01-01 00:00:01.000"));
            QCOMPARE(sent.first()["end_time"].toString(),
                     QStringLiteral("1970-01-01 00:00:05.000"));
        }
        QCOMPARE(storedReport(QStringLiteral("stale-call")) ? QStringLiteral("stale")
                                                            : QStringLiteral("none"),
                 left);
    }

    // Times of reports are UTC whatever the zone, with milliseconds; 0 is no time.
    void reportTimeText_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        QTest::newRow("unset") << qint64(0) << QString();
        QTest::newRow("one second") << qint64(1000) << "1970-01-01 00:00:01.000";
        QTest::newRow("millisecond") << qint64(1700000000123) << "2023-11-14 22:13:20.123";
    }

    void reportTimeText()
    {
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        qputenv("TZ", "Pacific/Kiritimati");
        QCOMPARE(vorlane::calls::CallReporter::timeText(msecs), text);
        qunsetenv("TZ");
    }

private:
    CallManager *startMessenger()
    {
        m_sessions.clear();
        m_fixture = std::make_unique<MessengerFixture>(m_servers);
        if (!m_fixture->start() || !connectionFinished())
            return nullptr;
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/requests"));
        m_reportsBefore = serverReportsAll().size();
        return m_fixture->messenger()->calls();
    }

    // The end of the start's connection sequence re-sends the reports of calls that no longer
    // run: a case starts after it, or a call the case ended would be reported then or not by
    // chance. The sequence loads the group calls in its last steps, the reports' check queued
    // with it, so once the server has that request the check has run.
    bool connectionFinished() const
    {
        const QString self = m_fixture->pkHash();
        return QTest::qWaitFor(
            [&] {
                const QJsonArray loads = recordedRequests(m_servers, "/api/group/call", "GET");
                return std::any_of(loads.begin(), loads.end(), [&](const QJsonValue &load) {
                    return load["pk_hash"].toString() == self;
                });
            },
            kWaitMs);
    }

    void deliver(CallManager *calls, const QJsonObject &object)
    {
        calls->onLongPollMessageReceived(QJsonDocument(object).toJson());
    }

    bool enterState(CallManager *calls, const QString &state)
    {
        m_sessions.insert("new", "session-new");
        m_sessions.insert("conf", "session-conference");
        m_sessions.insert("unknown", "session-unknown");
        if (state == QLatin1String("idle"))
            return true;
        if (state == QLatin1String("calling")) {
            calls->makeDirectCall(m_callee);
            if (!QTest::qWaitFor([&] { return calls->waitingCall() == m_callee; }, kWaitMs))
                return false;
            const auto reports = m_fixture->messenger()->db()->callReports()->load();
            if (reports.size() != 1)
                return false;
            m_sessions.insert(
                "calling",
                QProtobufPersistObject::cast<Proto::CallReport>(reports.first())->callId());
            return true;
        }
        const QString first = state == QLatin1String("ringing") ? "ringing" : "active";
        m_sessions.insert(first, "session-" + first);
        deliver(calls,
                {{"why", "incoming"}, {"session", m_sessions.value(first)}, {"yourpeer", kCaller}});
        if (calls->waitingCall() != kCaller)
            return false;
        if (state == QLatin1String("ringing"))
            return true;
        calls->pickActiveCall();
        if (calls->activeCall() != kCaller || !calls->waitingCall().isEmpty())
            return false;
        if (state == QLatin1String("active"))
            return true;
        m_sessions.insert("waiting", "session-waiting");
        deliver(calls,
                {{"why", "incoming"}, {"session", "session-waiting"}, {"yourpeer", kSecond}});
        return calls->waitingCall() == kSecond;
    }

    QString resolve(const QString &expected) const
    {
        return expected == QLatin1String("$callee") ? m_callee : expected;
    }

    static QString slotText(const QString &peer) { return peer.isEmpty() ? "-" : peer; }

    QSharedPointer<Proto::Call> storedCall(const QString &session) const
    {
        return QProtobufPersistObject::cast<Proto::Call>(
            m_fixture->messenger()->db()->calls()->loadByUnique("sessionId", session));
    }

    QSharedPointer<Proto::CallReport> storedReport(const QString &callId) const
    {
        return QProtobufPersistObject::cast<Proto::CallReport>(
            m_fixture->messenger()->db()->callReports()->loadByUnique("callId", callId));
    }

    QString recordState(const QString &key) const
    {
        const auto call = storedCall(m_sessions.value(key, key));
        if (!call)
            return "none";
        return call->endTime() > 0 ? "ended" : "open";
    }

    // The placed call's report: "none", or "open" while stored without an end.
    QString reportState() const
    {
        const auto reports = m_fixture->messenger()->db()->callReports()->load();
        if (reports.isEmpty())
            return "none";
        const auto report = QProtobufPersistObject::cast<Proto::CallReport>(reports.first());
        return report->endTime() > 0 ? "ended" : "open";
    }

    QJsonArray serverReportsAll() const
    {
        return controlCall(m_servers.serverUrl(), "GET", "/state")
            .object()
            .value("call_reports")
            .toArray();
    }

    QJsonArray serverReports() const
    {
        const QJsonArray all = serverReportsAll();
        QJsonArray mine;
        for (int i = m_reportsBefore; i < all.size(); ++i)
            mine.append(all.at(i));
        return mine;
    }

    bool reportAnswered() const
    {
        const QJsonArray sent
            = controlCall(m_servers.serverUrl(), "GET", "/requests?path=/api/call/report")
                  .object()
                  .value("requests")
                  .toArray();
        return !sent.isEmpty();
    }

    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_fixture;
    QHash<QString, QString> m_sessions;
    QString m_callee;
    int m_reportsBefore = 0;
};

VORLANE_TEST_MAIN(CallManagerTest)
#include "CallManagerTest.moc"
