// When the contact activity poll asks: soon after a start, then after each answer; never while
// device sync is pending or a request is on its way; a step skipped offline or without an active
// window comes back soon after the reconnect or the focus.

#include "contacts/ContactActivityPoll.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using vorlane::ContactActivityPoll;

namespace {

constexpr int kSoon = ContactActivityPoll::kSoonMs;
constexpr int kInterval = ContactActivityPoll::kIntervalMs;

// The poll with the gates it asks, as the test sets them.
struct PollRig
{
    bool syncDone = true;
    bool online = true;
    std::unique_ptr<ContactActivityPoll> poll = std::make_unique<ContactActivityPoll>(
        [this] { return syncDone; }, [this] { return online; });
    QSignalSpy due {poll.get(), &ContactActivityPoll::due};

    QStringList lastHashes() const
    {
        QStringList hashes = due.last().at(0).value<QList<QString>>();
        hashes.sort();
        return hashes;
    }
};

} // namespace

class ContactActivityPollTest : public QObject
{
    Q_OBJECT

private slots:
    // The start's wait is the timer's: the first poll comes by itself. No step is due until its
    // answer, so one request at most is on its way; the answer starts the interval.
    void pollsByItselfOneAtATime()
    {
        PollRig rig;
        rig.poll->start({{1, QStringLiteral("a")}});
        QCOMPARE(rig.poll->pendingWaitMs(), kSoon);
        QVERIFY(rig.due.wait(10000));
        QCOMPARE(rig.lastHashes(), QStringList {QStringLiteral("a")});
        QCOMPARE(rig.poll->pendingWaitMs(), -1);
        rig.poll->answered();
        QCOMPARE(rig.poll->pendingWaitMs(), kInterval);
    }

    // A step while device sync is pending asks nothing and waits for nothing.
    void noStepBeforeSync()
    {
        PollRig rig;
        rig.syncDone = false;
        rig.poll->step();
        QCOMPARE(rig.due.size(), 0);
        QCOMPARE(rig.poll->pendingWaitMs(), -1);
        QVERIFY(!rig.poll->resumeAfterReconnect());
    }

    // A skipped step waits the interval again; only what it waited for brings the poll back soon.
    void skippedSteps_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("soonAfterReconnect");
        QTest::addColumn<bool>("soonAfterFocus");
        QTest::newRow("offline") << false << true << true << false;
        QTest::newRow("no active window") << true << false << false << true;
        // The network is looked at first: only the reconnect brings this one back soon.
        QTest::newRow("offline without an active window") << false << false << true << false;
    }

    void skippedSteps()
    {
        QFETCH(bool, online);
        QFETCH(bool, windowActive);
        QFETCH(bool, soonAfterReconnect);
        QFETCH(bool, soonAfterFocus);
        PollRig rig;
        rig.online = online;
        rig.poll->setWindowActive(windowActive);
        rig.poll->step();
        QCOMPARE(rig.due.size(), 0);
        QCOMPARE(rig.poll->pendingWaitMs(), kInterval);

        QCOMPARE(rig.poll->resumeAfterReconnect(), soonAfterReconnect);
        QCOMPARE(rig.poll->pendingWaitMs(), soonAfterReconnect ? kSoon : kInterval);
        QVERIFY(!rig.poll->resumeAfterReconnect());

        rig.poll->answered();
        rig.poll->setWindowActive(true);
        QCOMPARE(rig.poll->pendingWaitMs(), soonAfterFocus ? kSoon : kInterval);
        rig.poll->answered();
        rig.poll->setWindowActive(false);
        rig.poll->setWindowActive(true);
        QCOMPARE(rig.poll->pendingWaitMs(), kInterval);
    }

    // What a skip waits for is kept while device sync is pending, and brings the poll back once
    // it is done.
    void skipOutlastsAPendingSync()
    {
        PollRig offline;
        offline.online = false;
        offline.poll->step();
        offline.syncDone = false;
        QVERIFY(!offline.poll->resumeAfterReconnect());
        offline.syncDone = true;
        QVERIFY(offline.poll->resumeAfterReconnect());

        PollRig unfocused;
        unfocused.poll->setWindowActive(false);
        unfocused.poll->step();
        unfocused.syncDone = false;
        unfocused.poll->setWindowActive(true);
        QCOMPARE(unfocused.poll->pendingWaitMs(), kInterval);
        unfocused.poll->setWindowActive(false);
        unfocused.syncDone = true;
        unfocused.poll->setWindowActive(true);
        QCOMPARE(unfocused.poll->pendingWaitMs(), kSoon);
    }

    // The key hashes follow the contacts' inserts and removals; a start takes the table anew.
    void knownContacts()
    {
        PollRig rig;
        rig.poll->start({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
        rig.poll->addContact(2, QStringLiteral("b2"));
        rig.poll->addContact(3, QStringLiteral("c"));
        rig.poll->removeContact(1);
        rig.poll->removeContact(9);
        rig.poll->step();
        QCOMPARE(rig.lastHashes(), (QStringList {QStringLiteral("b"), QStringLiteral("c")}));
        rig.poll->start({{4, QStringLiteral("d")}});
        rig.poll->step();
        QCOMPARE(rig.lastHashes(), QStringList {QStringLiteral("d")});
    }
};

VORLANE_TEST_MAIN(ContactActivityPollTest)
#include "ContactActivityPollTest.moc"
