// The connection sequence on a real network manager against the stand-in server behind nginx
// with nchan: logins and reconnects of the event channel are real, the test plays the group
// and message managers.
#include "messenger/ConnectionSequence.h"
#include "api/ChannelClient.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using vorlane::ConnectionSequence;
using Step = ConnectionSequence::Step;
using Steps = QList<ConnectionSequence::Step>;

namespace {

constexpr int kSequenceTimeoutMs = 30000;

// One client and its sequence; the link status, and whether the account's history may be loaded
// (a completed link or an account of the desktop's own), are the test's to set.
class Fixture
{
public:
    bool create(const EventServers &servers, vorlane::SyncStatus status, QString *error,
                bool settled = false)
    {
        m_status = status;
        m_settled = settled || status == vorlane::SyncStatus::Completed;
        vorlane::ApiClient::ChannelTimings timings;
        timings.reconnectMs = 500;
        if (!m_client.create(servers, timings, error))
            return false;
        m_sequence = std::make_unique<ConnectionSequence>(
            m_client.api(), [this] { return m_status; }, [this] { return m_settled; });
        QObject::connect(m_sequence.get(), &ConnectionSequence::stepWanted,
                         [this](Step step) { m_steps.append(step); });
        return true;
    }

    ChannelClient &client() { return m_client; }
    vorlane::ApiClient *api() const { return m_client.api(); }
    ConnectionSequence *sequence() const { return m_sequence.get(); }
    // The steps wanted so far, without running the event loop.
    Steps emitted() const { return m_steps; }
    // The steps wanted so far, queued ones included once the event loop has run.
    Steps steps()
    {
        QCoreApplication::processEvents();
        return m_steps;
    }

private:
    ChannelClient m_client;
    vorlane::SyncStatus m_status = vorlane::SyncStatus::Null;
    bool m_settled = false;
    std::unique_ptr<ConnectionSequence> m_sequence;
    Steps m_steps;
};

} // namespace

class ConnectionSequenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void readinessAtConstruction_data()
    {
        QTest::addColumn<vorlane::SyncStatus>("status");
        QTest::addColumn<bool>("ready");
        QTest::newRow("not linked") << vorlane::SyncStatus::Null << true;
        QTest::newRow("finished") << vorlane::SyncStatus::Finished << true;
        QTest::newRow("completed") << vorlane::SyncStatus::Completed << false;
    }

    // A completed desktop holds its ordinary requests until the sequence ends.
    void readinessAtConstruction()
    {
        QFETCH(vorlane::SyncStatus, status);
        Fixture fixture;
        QString error;
        QVERIFY2(fixture.create(m_servers, status, &error), qPrintable(error));
        QTEST(fixture.api()->isReady(), "ready");
    }

    // While a desktop is being linked nothing is fetched (the history comes with the main
    // device's snapshot): the queue is released at once and the sending of messages and files
    // is queued, not run inside the login's handlers.
    void linkingDesktopOnlyReleasesSending_data()
    {
        QTest::addColumn<vorlane::SyncStatus>("status");
        QTest::newRow("showing the sync link") << vorlane::SyncStatus::Ready;
        QTest::newRow("downloading the snapshot") << vorlane::SyncStatus::Downloading;
        QTest::newRow("linking failed") << vorlane::SyncStatus::Error;
    }

    void linkingDesktopOnlyReleasesSending()
    {
        QFETCH(vorlane::SyncStatus, status);
        Fixture fixture;
        QString error;
        QVERIFY2(fixture.create(m_servers, status, &error), qPrintable(error));
        fixture.api()->setReady(false);
        bool readyAtLogin = false;
        qsizetype stepsAtLogin = -1;
        QObject::connect(fixture.api(), &vorlane::ApiClient::loggedIn, fixture.api(), [&] {
            readyAtLogin = fixture.api()->isReady();
            stepsAtLogin = fixture.emitted().size();
        });
        QVERIFY2(fixture.client().connectChannel(&error), qPrintable(error));
        QVERIFY(readyAtLogin);
        QCOMPARE(stepsAtLogin, 0);
        QTRY_COMPARE(fixture.steps(), (Steps {Step::SyncMessages, Step::SyncFileMessages}));
    }

    // A completed link, and an account of the desktop's own (what arrived while the program was
    // not running is fetched at login, not at the next push), run everything.
    void linkedDesktopFetchesInOrder_data()
    {
        QTest::addColumn<vorlane::SyncStatus>("status");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<Steps>("sending");
        const Steps everything {Step::SyncFileMessages, Step::SyncMessages,
                                Step::SyncSignalMessages, Step::LoadGroupCalls,
                                Step::CheckUnsentCallReports};
        QTest::newRow("finished: no sending") << vorlane::SyncStatus::Finished << false << Steps {};
        QTest::newRow("completed: everything")
            << vorlane::SyncStatus::Completed << true << everything;
        QTest::newRow("own account: everything") << vorlane::SyncStatus::Null << true << everything;
        QTest::newRow("own account, showing a sync link: everything")
            << vorlane::SyncStatus::Ready << true << everything;
    }

    void linkedDesktopFetchesInOrder()
    {
        QFETCH(vorlane::SyncStatus, status);
        QFETCH(bool, settled);
        QFETCH(Steps, sending);
        Fixture fixture;
        QString error;
        QVERIFY2(fixture.create(m_servers, status, &error, settled), qPrintable(error));
        fixture.api()->setReady(false);
        QVERIFY2(fixture.client().connectChannel(&error), qPrintable(error));
        QTRY_COMPARE(fixture.steps(), Steps {Step::LoadGroups});

        fixture.sequence()->groupsLoaded();
        QCOMPARE(fixture.steps(), (Steps {Step::LoadGroups, Step::FetchMessages}));
        fixture.sequence()->messagesFetched();
        const Steps fetched {Step::LoadGroups, Step::FetchMessages, Step::FetchSignalMessages};
        QCOMPARE(fixture.steps(), fetched);
        QVERIFY(!fixture.api()->isReady());

        fixture.sequence()->signalMessagesFetched();
        QVERIFY(fixture.api()->isReady());
        QCOMPARE(fixture.steps(), fetched + sending);
        // Each link fires once: a second finished signal starts nothing.
        fixture.sequence()->signalMessagesFetched();
        fixture.sequence()->groupsLoaded();
        QCOMPARE(fixture.steps(), fetched + sending);
    }

    // A drop of the event channel while the messages are fetched: the later finished signal
    // no longer starts the service-message fetch, and the reconnect starts a new sequence
    // whose groups lead to exactly one message fetch. A change of the channel that leaves it
    // up cancels nothing.
    void dropCancelsPendingSteps()
    {
        Fixture fixture;
        QString error;
        QVERIFY2(fixture.create(m_servers, vorlane::SyncStatus::Finished, &error),
                 qPrintable(error));
        QVERIFY2(fixture.client().connectChannel(&error), qPrintable(error));
        QTRY_COMPARE(fixture.steps(), Steps {Step::LoadGroups});
        emit fixture.api()->wsConnectedChanged();
        fixture.sequence()->groupsLoaded();
        QCOMPARE(fixture.steps(), (Steps {Step::LoadGroups, Step::FetchMessages}));

        QVERIFY(m_servers.stopNginx());
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.api()->getWsConnected(), kSequenceTimeoutMs);
        fixture.sequence()->messagesFetched();
        QCOMPARE(fixture.steps(), (Steps {Step::LoadGroups, Step::FetchMessages}));

        QSignalSpy reconnected(fixture.api(), &vorlane::ApiClient::wsReconnected);
        QVERIFY(m_servers.startNginx());
        QTRY_COMPARE_WITH_TIMEOUT(reconnected.count(), 1, kSequenceTimeoutMs);
        QCOMPARE(fixture.steps(),
                 (Steps {Step::LoadGroups, Step::FetchMessages, Step::LoadGroups}));
        fixture.sequence()->groupsLoaded();
        QCOMPARE(fixture.steps().count(Step::FetchMessages), 2);
    }

    // Two reconnects before the groups arrive leave two links, so every later step runs
    // twice; a fetch that ends without its finished signal leaves the sequence waiting.
    void twoReconnectsRunTwice()
    {
        Fixture fixture;
        QString error;
        QVERIFY2(fixture.create(m_servers, vorlane::SyncStatus::Finished, &error),
                 qPrintable(error));
        QVERIFY2(fixture.client().connectChannel(&error), qPrintable(error));
        QTRY_COMPARE(fixture.steps(), Steps {Step::LoadGroups});
        emit fixture.api()->wsReconnected();
        fixture.sequence()->groupsLoaded();
        QCOMPARE(
            fixture.steps(),
            (Steps {Step::LoadGroups, Step::LoadGroups, Step::FetchMessages, Step::FetchMessages}));
        QTest::qWait(200);
        QCOMPARE(fixture.steps().size(), 4);
        fixture.sequence()->messagesFetched();
        QCOMPARE(fixture.steps().count(Step::FetchSignalMessages), 2);
    }

private:
    EventServers m_servers;
};

VORLANE_TEST_MAIN(ConnectionSequenceTest)
#include "ConnectionSequenceTest.moc"
