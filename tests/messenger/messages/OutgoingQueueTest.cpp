// The outgoing chat-message queue on a database of its own, posting through a logged-in
// messenger's network manager to the stand-in server behind nginx (the messenger's own queue
// never sees these rows): heads go oldest first, one post at a time, each with its message id as
// deduplication id; a retryable failure keeps the head for the pause and the message behind it
// waits; a final refusal or a head that cannot be sealed is an error and the next one goes; a new
// queue over the same rows, as after a restart, posts the failed head again and the server holds
// it once.
#include "MessengerFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/OutgoingQueue.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using dwel::persistor::QProtobufPersistObject;
using vorlane::OutgoingQueue;

namespace {

constexpr int kOutgoingDrainMs = 60000;

} // namespace

class OutgoingQueueTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    OutgoingQueueTest() : MessengerRoadTest(true) { }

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

    // Rows stored out of order go by time, each after the previous one's success, and become
    // "sent"; each post's deduplication id is its message id.
    void oldestFirst()
    {
        const qint64 base = nextIds(3);
        store({text(base + 30), text(base + 10), text(base + 20)});
        m_queue->sync();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 10) == QLatin1String("sent")
                    && statusOf(base + 20) == QLatin1String("sent")
                    && statusOf(base + 30) == QLatin1String("sent");
            },
            kOutgoingDrainMs));
        for (const QJsonValue &post : posts())
            QCOMPARE(post.toObject().value(QStringLiteral("in_flight")).toInt(), 0);
        QCOMPARE(postedIds(), QList<qint64>({base + 10, base + 20, base + 30}));
    }

    // A retryable failure keeps the head "persisted" and nothing is posted during the pause, also
    // not on another trigger; the retry carries the same id, and the message behind goes after.
    void failedPostWaitsForThePause()
    {
        addFault(serverErrorFault(503));
        const qint64 base = nextIds(2);
        store({text(base + 1), text(base + 2)});
        QSignalSpy errors(m_queue.get(), &OutgoingQueue::sendMessageError);
        m_queue->sync();
        QVERIFY(errors.wait(kOutgoingDrainMs));
        QCOMPARE(errors.first().first().toLongLong(), base + 1);
        m_queue->sync();
        QCOMPARE(statusOf(base + 1), QStringLiteral("persisted"));
        QCOMPARE(postedIds(), QList<qint64>({base + 1}));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(base + 2) == QLatin1String("sent"); },
                                kOutgoingDrainMs));
        QCOMPARE(statusOf(base + 1), QStringLiteral("sent"));
        QCOMPARE(postedIds(), QList<qint64>({base + 1, base + 1, base + 2}));
    }

    // Heads that end as errors without holding up the next one.
    void givenUpHeads_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("receiver"); // "user" (a new one), "keyless", or a group uuid
        QTest::addColumn<bool>("posted");
        QTest::newRow("the receiver blocked the user")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("status")},
                            {QStringLiteral("status"), 403}}
            << "user" << true;
        QTest::newRow("unknown user") << serverErrorFault(404) << "user" << true;
        QTest::newRow("no key for the receiver") << QJsonObject() << "keyless" << false;
        QTest::newRow("group not stored") << QJsonObject() << "{group-gone}" << false;
    }

    void givenUpHeads()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, receiver);
        QFETCH(bool, posted);
        if (!fault.isEmpty())
            addFault(fault);
        const qint64 base = nextIds(2);
        Proto::Message head = text(base + 1);
        if (receiver == QLatin1String("user")) {
            // A refusal may end the relation with the receiver: not the one of m_peer.
            head.setReceiverPkHash(
                createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString());
        } else if (receiver == QLatin1String("keyless")) {
            head.setReceiverPkHash(QString::fromLatin1(
                QByteArray(32, '\x05').toBase64(QByteArray::Base64UrlEncoding)));
        } else {
            head.setReceiverPkHash(QString());
            head.setGroupUuid(receiver);
        }
        store({head, text(base + 2)});
        QSignalSpy errors(m_queue.get(), &OutgoingQueue::sendMessageError);
        m_queue->sync();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 1) == QLatin1String("error")
                    && statusOf(base + 2) == QLatin1String("sent");
            },
            kOutgoingDrainMs));
        QVERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().first().toLongLong(), base + 1);
        QCOMPARE(postedIds(),
                 posted ? QList<qint64>({base + 1, base + 2}) : QList<qint64>({base + 2}));
    }

    // A file head waits for its upload and goes once the upload wrote the file's uuid, telling
    // which attachment was handed on; one whose upload failed is given up and the next goes.
    void fileHeads_data()
    {
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("upload ends") << false;
        QTest::newRow("upload failed") << true;
    }

    void fileHeads()
    {
        QFETCH(bool, uploadFails);
        const qint64 base = nextIds(3);
        Proto::Attachment attachment;
        attachment.setAttachmentId(base + 1);
        attachment.setMessageId(base + 2);
        attachment.setFileName(QStringLiteral("notes.txt"));
        attachment.setSize(5);
        attachment.setDocument(Proto::AttachmentDocument());
        if (uploadFails)
            attachment.setLoadingState(Proto::LoadingStateGadget::Error);
        QVERIFY(m_db->store(DatabaseManager::PersistorAttachments,
                            {QProtobufPersistObject::create(attachment)}));
        Proto::Message file = text(base + 2);
        file.setAttachmentId(base + 1);
        store({file, text(base + 3)});
        QSignalSpy handedOn(m_queue.get(), &OutgoingQueue::attachmentSent);
        m_queue->syncFiles();
        if (!uploadFails) {
            QTest::qWait(300);
            QCOMPARE(statusOf(base + 2), QStringLiteral("persisted"));
            QVERIFY(posts().isEmpty());
            attachment.setUuid(QStringLiteral("5b0c6a52-3f4e-4d0e-9a43-6a2f1d2c7e01"));
            QVERIFY(m_db->store(DatabaseManager::PersistorAttachments,
                                {QProtobufPersistObject::create(attachment)}));
        }
        QVERIFY(QTest::qWaitFor([&] { return statusOf(base + 3) == QLatin1String("sent"); },
                                kOutgoingDrainMs));
        QCOMPARE(statusOf(base + 2), QLatin1String(uploadFails ? "error" : "sent"));
        QCOMPARE(postedIds(),
                 uploadFails ? QList<qint64>({base + 3}) : QList<qint64>({base + 2, base + 3}));
        QCOMPARE(handedOn.size(), uploadFails ? 0 : 1);
        if (!uploadFails)
            QCOMPARE(handedOn.first().first().toLongLong(), base + 1);
    }

    // The queue ends while its head fails (not stored, or stored with the answer lost, however
    // often the request is sent): a new queue over the same rows posts the head again, with the
    // same id, and the server holds the message once.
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
        store({text(id)});
        m_queue->sync();
        QVERIFY(QTest::qWaitFor([&] { return !posts().isEmpty(); }, kOutgoingDrainMs));
        if (stored)
            QVERIFY(
                QTest::qWaitFor([&] { return peerInbox() == inboxBefore + 1; }, kOutgoingDrainMs));
        else
            QVERIFY(
                QSignalSpy(m_queue.get(), &OutgoingQueue::sendMessageError).wait(kOutgoingDrainMs));
        m_queue.reset();
        QCOMPARE(statusOf(id), QStringLiteral("persisted"));
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        m_queue = makeQueue();
        m_queue->sync();
        QVERIFY(QTest::qWaitFor([&] { return statusOf(id) == QLatin1String("sent"); },
                                kOutgoingDrainMs));
        const QList<qint64> ids = postedIds();
        QVERIFY(ids.size() >= 2);
        QVERIFY(std::all_of(ids.begin(), ids.end(), [id](qint64 posted) { return posted == id; }));
        QCOMPARE(peerInbox(), inboxBefore + 1);
    }

private:
    std::unique_ptr<OutgoingQueue> makeQueue()
    {
        vorlane::Messenger *messenger = m_fixture->messenger();
        auto queue = std::make_unique<OutgoingQueue>(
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

    Proto::Message text(qint64 id) const
    {
        Proto::Message message;
        message.setMessageId(id);
        message.setTime(id);
        message.setRemoteMessageId(id);
        message.setSenderPkHash(m_fixture->pkHash());
        message.setReceiverPkHash(m_peer);
        message.setStatus(QStringLiteral("persisted"));
        message.setText(QStringLiteral("message %1").arg(id));
        message.setExpiration(-1);
        return message;
    }

    void store(const QList<Proto::Message> &messages)
    {
        dwel::persistor::PersistableObjectPtrVector records;
        for (const Proto::Message &message : messages)
            records.append(QProtobufPersistObject::create(message));
        QVERIFY(m_db->store(DatabaseManager::PersistorMessages, records));
    }

    QString statusOf(qint64 id) const
    {
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(m_db->db()->wmessages()->loadById(id));
        return message ? message->status() : QString();
    }

    // The next count posts (-1: every one) meet the fault.
    void addFault(QJsonObject fault, int count = 1)
    {
        fault.insert(QStringLiteral("path"), QStringLiteral("/api/message"));
        fault.insert(QStringLiteral("method"), QStringLiteral("POST"));
        fault.insert(QStringLiteral("count"), count);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), fault);
    }

    QJsonArray posts() const
    {
        return recordedRequests(m_servers, QStringLiteral("/api/message"), QStringLiteral("POST"),
                                m_since);
    }

    QList<qint64> postedIds() const
    {
        return ::postedIds(m_servers, QStringLiteral("/api/message"), m_since);
    }

    int peerInbox() const
    {
        return int(serverInbox(m_servers, m_peer, QStringLiteral("message")).size());
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<OutgoingQueue> m_queue;
    qint32 m_requestIds = 0;
    int m_since = 0;
    qint64 m_nextId = 1700000000000;
};

VORLANE_TEST_MAIN(OutgoingQueueTest)
#include "OutgoingQueueTest.moc"
