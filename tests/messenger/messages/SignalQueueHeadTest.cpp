// What the service-message queue does with its head, on a database of its own, posting through
// a logged-in messenger's network manager to the stand-in server behind nginx (the messenger's
// own queue never sees these rows): a retryable failure keeps the head "sending" for the pause
// and the row behind it waits; a new queue over the same rows, as after a restart, posts the
// failed head again and the server holds it once; only rows for peers take a request id.
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SignalQueue.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include "proto/message.qpb.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using dwel::persistor::QProtobufPersistObject;
using vorlane::SignalQueue;

namespace {

constexpr int kSignalHeadDrainMs = 60000;
// A contact change for the account's other devices.
constexpr int kOwnDeviceContactType = 10011;

} // namespace

class SignalQueueHeadTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    SignalQueueHeadTest() : MessengerRoadTest(true) { }

private slots:
    void init()
    {
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        m_since = lastRecordedSeq(m_servers);
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->isOpen());
        m_queue = makeQueue();
    }

    void cleanup()
    {
        m_queue.reset();
        m_db.reset();
    }

    // A retryable failure keeps the head "sending", and nothing is posted during the pause, also
    // not on another trigger; the retry carries the same id, and the row behind goes after.
    void failedPostWaitsForThePause()
    {
        addFault(serverErrorFault(503));
        const qint64 base = nextIds(2);
        store({receipt(base + 1), receipt(base + 2)});
        QSignalSpy errors(m_queue.get(), &SignalQueue::sendMessageError);
        m_queue->sync();
        QVERIFY(errors.wait(kSignalHeadDrainMs));
        QCOMPARE(errors.first().first().toLongLong(), base + 1);
        m_queue->sync();
        QCOMPARE(statusOf(base + 1), QStringLiteral("sending"));
        QCOMPARE(postedIds(), QList<qint64>({base + 1}));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(base + 2) == QLatin1String("sent"); },
                                kSignalHeadDrainMs));
        QCOMPARE(statusOf(base + 1), QStringLiteral("sent"));
        QCOMPARE(postedIds(), QList<qint64>({base + 1, base + 1, base + 2}));
    }

    // The queue ends while its head fails (not stored, or stored with the answer lost, however
    // often the request is sent): a new queue over the same rows posts the head again, with the
    // same id, and the server holds the row once.
    void restartAfterFailure_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("server trouble") << serverErrorFault(503);
        QTest::newRow("answer cut after storing") << QJsonObject {
            {QStringLiteral("kind"), QStringLiteral("cut")}, {QStringLiteral("size"), 10}};
    }

    void restartAfterFailure()
    {
        QFETCH(QJsonObject, fault);
        const bool stored = fault.value(QStringLiteral("kind")) == QLatin1String("cut");
        addFault(fault, -1);
        const int inboxBefore = peerInbox();
        const qint64 id = nextIds(1);
        store({receipt(id)});
        m_queue->sync();
        QVERIFY(QTest::qWaitFor([&] { return !postedIds().isEmpty(); }, kSignalHeadDrainMs));
        if (stored)
            QVERIFY(QTest::qWaitFor([&] { return peerInbox() == inboxBefore + 1; },
                                    kSignalHeadDrainMs));
        else
            QVERIFY(
                QSignalSpy(m_queue.get(), &SignalQueue::sendMessageError).wait(kSignalHeadDrainMs));
        m_queue.reset();
        QCOMPARE(statusOf(id), QStringLiteral("sending"));
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        m_queue = makeQueue();
        m_queue->sync();
        QVERIFY(QTest::qWaitFor([&] { return statusOf(id) == QLatin1String("sent"); },
                                kSignalHeadDrainMs));
        const QList<qint64> ids = postedIds();
        QVERIFY(ids.size() >= 2);
        QVERIFY(std::all_of(ids.begin(), ids.end(), [id](qint64 posted) { return posted == id; }));
        QCOMPARE(peerInbox(), inboxBefore + 1);
    }

    // Rows for peers number their requests from the shared counter; own-device rows take none.
    void requestIdsForPeerRowsOnly()
    {
        const qint64 base = nextIds(3);
        Proto::SignalMessage ownDevice = receipt(base + 2);
        ownDevice.setDeliverMessageId(QString());
        ownDevice.setSystemType(kOwnDeviceContactType);
        ownDevice.setEditText(QStringLiteral("contact"));
        store({receipt(base + 1), ownDevice, receipt(base + 3)});
        const qint32 before = m_requestIds;
        m_queue->sync();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 1) == QLatin1String("sent")
                    && statusOf(base + 2) == QLatin1String("sent")
                    && statusOf(base + 3) == QLatin1String("sent");
            },
            kSignalHeadDrainMs));
        QCOMPARE(postedIds(), QList<qint64>({base + 1, base + 2, base + 3}));
        QCOMPARE(m_requestIds - before, 2);
    }

private:
    std::unique_ptr<SignalQueue> makeQueue()
    {
        vorlane::Messenger *messenger = m_fixture->messenger();
        auto queue = std::make_unique<SignalQueue>(
            m_db->db(), messenger->net(), messenger->contacts(),
            &messenger->messages()->keyHashes(), [this] { return m_requestIds++; });
        queue->setGroupManager(messenger->groups());
        return queue;
    }

    qint64 nextIds(int count)
    {
        const qint64 base = m_nextId;
        m_nextId += 100 * count;
        return base;
    }

    // A delivered receipt for m_peer.
    Proto::SignalMessage receipt(qint64 id) const
    {
        Proto::SignalMessage row;
        row.setMessageId(id);
        row.setTime(id);
        row.setReceiverPkHash(m_peer);
        row.setStatus(QStringLiteral("sending"));
        row.setDeliverMessageId(QString::number(id - 1000));
        return row;
    }

    void store(const QList<Proto::SignalMessage> &rows)
    {
        dwel::persistor::PersistableObjectPtrVector records;
        for (const Proto::SignalMessage &row : rows)
            records.append(QProtobufPersistObject::create(row));
        QVERIFY(m_db->store(DatabaseManager::PersistorSignalMessages, records));
    }

    QString statusOf(qint64 id) const
    {
        const auto row = QProtobufPersistObject::cast<Proto::SignalMessage>(
            m_db->db()->wsignalMessages()->loadById(id));
        return row ? row->status() : QString();
    }

    // The next count posts (-1: every one) meet the fault.
    void addFault(QJsonObject fault, int count = 1)
    {
        fault.insert(QStringLiteral("path"), QStringLiteral("/api/signalmessage"));
        fault.insert(QStringLiteral("method"), QStringLiteral("POST"));
        fault.insert(QStringLiteral("count"), count);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), fault);
    }

    QList<qint64> postedIds() const
    {
        return ::postedIds(m_servers, QStringLiteral("/api/signalmessage"), m_since);
    }

    int peerInbox() const
    {
        return int(serverInbox(m_servers, m_peer, QStringLiteral("signalmessage")).size());
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SignalQueue> m_queue;
    qint32 m_requestIds = 0;
    int m_since = 0;
    qint64 m_nextId = 1700000000000;
};

VORLANE_TEST_MAIN(SignalQueueHeadTest)
#include "SignalQueueHeadTest.moc"
