// The outgoing text queue as a model: random runs of sends, server faults and restarts of the
// messenger, from fixed seeds, against the stand-in server behind nginx. Whatever happens, a
// message's status never goes back, one post is in flight, heads go out in time order, every
// post of a message carries its one deduplication id, nothing is stored twice on the server, and
// a message sent before a restart is not posted again after it.
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using vorlane::MessageManager;

namespace {

constexpr int kModelDrainTimeoutMs = 120000;

// The level of a stored status, "error" above every other: it is final.
int rank(const QString &status)
{
    if (status == QLatin1String("error"))
        return 10;
    return MessageManager::stringToStatus(status);
}

QHash<qint64, Proto::Message> storedMessages(vorlane::Messenger *messenger)
{
    QHash<qint64, Proto::Message> out;
    for (const auto &row : messenger->db()->messages()->load())
        if (const auto message = dwel::persistor::QProtobufPersistObject::cast<Proto::Message>(row))
            out.insert(message->messageId(), *message);
    return out;
}

} // namespace

class QueueModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void randomRuns_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomRuns()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.start());
        const QString peers[]
            = {createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString(),
               createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString()};
        QVERIFY(!peers[0].isEmpty() && !peers[1].isEmpty());
        // A well-formed key hash the server has no key for.
        const QString keyless = QString::fromLatin1(
            QByteArray(32, char(seed)).toBase64(QByteArray::Base64UrlEncoding));
        const int firstSeq = lastRecordedSeq(m_servers);

        QHash<qint64, int> seen; // the highest status rank seen per message
        QHash<qint64, QString> receiverOf;
        QSet<QString> sentBeforeRestart;
        int restartSeq = 0;
        const auto observe = [&] {
            for (const Proto::Message &message : storedMessages(fixture.messenger())) {
                const int now = rank(message.status());
                const int before = seen.value(message.messageId(), -1);
                QVERIFY2(now >= before,
                         qPrintable(QStringLiteral("message %1 went from %2 to %3")
                                        .arg(message.messageId())
                                        .arg(before)
                                        .arg(message.status())));
                seen[message.messageId()] = now;
            }
        };

        for (int step = 0; step < 30; ++step) {
            const quint32 op = random.bounded(10u);
            if (op < 5) {
                const QString to = random.bounded(12u) == 0 ? keyless : peers[op % 2];
                for (quint64 id :
                     send(fixture.messenger(), to, QStringLiteral("step %1").arg(step)))
                    receiverOf.insert(qint64(id), to);
            } else if (op < 7) {
                addFault(random.bounded(4u));
            } else if (op == 7) {
                // The posts of the ended messenger finish on the server before the next starts.
                observe();
                fixture.stop();
                QTest::qWait(1200);
                QVERIFY(fixture.start());
                restartSeq = lastRecordedSeq(m_servers);
                for (const Proto::Message &message : storedMessages(fixture.messenger()))
                    if (message.status() == QLatin1String("sent"))
                        sentBeforeRestart.insert(QString::number(message.messageId()));
            } else {
                QTest::qWait(int(random.bounded(400u)));
            }
            observe();
        }
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const auto stored = storedMessages(fixture.messenger());
                         return std::none_of(stored.begin(), stored.end(), [](const auto &m) {
                             return m.status() == QLatin1String("persisted");
                         });
                     },
                     kModelDrainTimeoutMs),
                 "the queue did not drain");
        observe();

        const QHash<qint64, Proto::Message> stored = storedMessages(fixture.messenger());
        QList<qint64> firstPosts;
        QSet<qint64> posted;
        for (const QJsonValue &value : recordedPosts(firstSeq)) {
            const QJsonObject entry = value.toObject();
            QCOMPARE(entry.value(QStringLiteral("in_flight")).toInt(), 0);
            const QString dedup = entry.value(QStringLiteral("decrypted"))
                                      .toObject()
                                      .value(QStringLiteral("deduplication_id"))
                                      .toString();
            const qint64 id = dedup.toLongLong();
            QVERIFY2(stored.contains(id), qPrintable(dedup));
            QVERIFY2(receiverOf.value(id) != keyless, "a message without a key was posted");
            if (entry.value(QStringLiteral("seq")).toInt() > restartSeq && restartSeq > 0)
                QVERIFY2(!sentBeforeRestart.contains(dedup), qPrintable(dedup));
            if (!posted.contains(id)) {
                posted.insert(id);
                firstPosts.append(id);
            }
        }
        // Heads go out oldest first: ids are composing times.
        QVERIFY(std::is_sorted(firstPosts.begin(), firstPosts.end()));
        int toPeers = 0;
        for (auto it = receiverOf.cbegin(); it != receiverOf.cend(); ++it) {
            const QString status = stored.value(it.key()).status();
            if (it.value() == keyless) {
                QCOMPARE(status, QStringLiteral("error"));
            } else {
                QCOMPARE(status, QStringLiteral("sent"));
                ++toPeers;
            }
        }
        int inboxes = 0;
        for (const QString &peer : peers)
            inboxes += serverInbox(m_servers, peer, QStringLiteral("message")).size();
        QCOMPARE(inboxes, toPeers);
    }

    // A post refused with HTTP 403 marks its message "error" and the queue goes on; a 403 whose
    // error code is 1102 means the session is gone: the client logs in again and the message is
    // posted after the new login.
    // A well-formed post the server refuses with an error code (an account that is gone) is as
    // final as a 403; the server's own trouble (a 5xx code) is retried.
    void forbiddenPosts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forbidden") << 403 << 403 << "error";
        QTest::newRow("log in again") << 403 << 1102 << "sent";
        QTest::newRow("unknown user") << 200 << 404 << "error";
        QTest::newRow("log in again, as an error code") << 200 << 1102 << "sent";
        QTest::newRow("server trouble") << 200 << 500 << "sent";
    }

    void forbiddenPosts()
    {
        QFETCH(int, status);
        QFETCH(int, errorCode);
        QFETCH(QString, expected);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.start());
        const QString peer
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        const QJsonObject body {
            {QStringLiteral("request"), QStringLiteral("/api/message")},
            {QStringLiteral("result"),
             QJsonObject {{QStringLiteral("errorCode"), errorCode},
                          {QStringLiteral("errorMessage"), QStringLiteral("refused")}}}};
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("raw")},
                     {QStringLiteral("path"), QStringLiteral("/api/message")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("status"), status},
                     {QStringLiteral("content_type"), QStringLiteral("application/json")},
                     {QStringLiteral("body"),
                      QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))},
                     {QStringLiteral("count"), 1}});
        const int logins = recordedCount(QStringLiteral("/api/v3/auth"));
        const QList<quint64> first = send(fixture.messenger(), peer, QStringLiteral("first"));
        const QList<quint64> second = send(fixture.messenger(), peer, QStringLiteral("second"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto stored = storedMessages(fixture.messenger());
                return stored.value(qint64(first.first())).status() == expected
                    && stored.value(qint64(second.first())).status() == QLatin1String("sent");
            },
            kModelDrainTimeoutMs));
        QCOMPARE(recordedCount(QStringLiteral("/api/v3/auth")) > logins, errorCode == 1102);
    }

    // A receipt may raise a message while its post is out (the answer comes late) or waits for
    // its retry (the answer was cut after the server stored the message): the post's end never
    // lowers "delivered" or "read" to "sent", and a raised message is not posted again.
    void sentNeverLowersAReceipt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("read");
        QTest::newRow("late answer, delivered") << "late" << false;
        QTest::newRow("late answer, read") << "late" << true;
        QTest::newRow("cut answer, delivered") << "cut" << false;
        QTest::newRow("cut answer, read") << "cut" << true;
    }

    void sentNeverLowersAReceipt()
    {
        QFETCH(QString, fault);
        QFETCH(bool, read);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.start());
        const QString peer
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        QJsonObject rule {{QStringLiteral("kind"), fault},
                          {QStringLiteral("path"), QStringLiteral("/api/message")},
                          {QStringLiteral("method"), QStringLiteral("POST")},
                          {QStringLiteral("count"), 1}};
        if (fault == QLatin1String("late"))
            rule.insert(QStringLiteral("delay_ms"), 3000);
        else
            rule.insert(QStringLiteral("size"), 10);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), rule);
        LogCapture log;
        const qint64 id = qint64(send(fixture.messenger(), peer, QStringLiteral("raised")).first());
        QVERIFY(QTest::qWaitFor(
            [&] { return serverInbox(m_servers, peer, QStringLiteral("message")).size() == 1; },
            kModelDrainTimeoutMs));
        // The cut answer has arrived: the retry waits (or the request layer's own retry has had
        // the message stored as sent already).
        if (fault == QLatin1String("cut"))
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return log.contains(
                               QStringLiteral("syncMessages PostMessageRequest::onFinished:"))
                        || storedMessages(fixture.messenger()).value(id).status()
                        != QLatin1String("persisted");
                },
                kModelDrainTimeoutMs));
        const QString raised = read ? QStringLiteral("read") : QStringLiteral("delivered");
        Proto::SignalMessage receipt;
        receipt.setSenderPkHash(peer);
        receipt.setReceiverPkHash(fixture.pkHash());
        receipt.setIncoming(true);
        if (read)
            receipt.setReadMessageId(QString::number(id));
        else
            receipt.setDeliverMessageId(QString::number(id));
        fixture.messenger()->messages()->processSignalMessages(
            {QProtobufPersistObject::create(receipt)});
        QCOMPARE(storedMessages(fixture.messenger()).value(id).status(), raised);

        // The queue is one post at a time: once a later message is sent, the first one's post
        // has ended.
        const qint64 later
            = qint64(send(fixture.messenger(), peer, QStringLiteral("later")).first());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return storedMessages(fixture.messenger()).value(later).status()
                    == QLatin1String("sent");
            },
            kModelDrainTimeoutMs));
        QCOMPARE(storedMessages(fixture.messenger()).value(id).status(), raised);
        QCOMPARE(serverInbox(m_servers, peer, QStringLiteral("message")).size(), 2);
    }

    // A restart over rows of each message table whose ids lie ahead of the clock (a database
    // damaged by an import of a message dated 9999-12-31, or a clock set back): new ids stay at
    // the clock, none of the stored rows is overwritten, and a composed message's time is the
    // clock's.
    void idsAfterRestart_data()
    {
        QTest::addColumn<qint64>("ahead"); // past the clock at the store; 0: 9999-12-31
        QTest::newRow("an hour ahead") << qint64(3600 * 1000);
        QTest::newRow("9999-12-31") << qint64(0);
    }

    void idsAfterRestart()
    {
        QFETCH(qint64, ahead);
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.start());
        const qint64 stored
            = ahead != 0 ? QDateTime::currentMSecsSinceEpoch() + ahead : 253402300799000;
        DatabaseManager *db = fixture.messenger()->db();
        Proto::Message message;
        message.setMessageId(stored);
        message.setStatus(QStringLiteral("sent"));
        message.setExpiration(-1);
        Proto::Attachment attachment;
        attachment.setAttachmentId(stored + 1);
        Proto::SignalMessage receipt;
        receipt.setMessageId(stored + 2);
        const auto transaction = db->beginWritableTransaction();
        const bool written = db->wmessages()->persist({QProtobufPersistObject::create(message)})
            && db->wattachments()->persist({QProtobufPersistObject::create(attachment)})
            && db->wsignalMessages()->persist({QProtobufPersistObject::create(receipt)});
        db->endWritableTransaction(transaction, written);
        QVERIFY(written);

        fixture.stop();
        QVERIFY(fixture.start());
        MessageManager *messages = fixture.messenger()->messages();
        const QString keyless
            = QString::fromLatin1(QByteArray(32, 'k').toBase64(QByteArray::Base64UrlEncoding));
        const qint64 before = messages->currentMSecs();
        const QList<quint64> composed = send(fixture.messenger(), keyless, QStringLiteral("new"));
        const qint64 after = messages->currentMSecs();
        QCOMPARE(composed.size(), 1);
        const qint64 id = qint64(composed.first());
        QVERIFY2(id <= after + vorlane::LocalIds::kAheadTolerance + 1,
                 qPrintable(QString::number(id - after)));
        const Proto::Message sent = storedMessages(fixture.messenger()).value(id);
        QVERIFY2(sent.time() >= before && sent.time() <= after,
                 qPrintable(QString::number(sent.time() - before)));
        QCOMPARE(sent.remoteMessageId(), id);
        for (const auto table : {vorlane::LocalIds::Attachments, vorlane::LocalIds::SignalMessages})
            QVERIFY(messages->localIds()->next(table, after)
                    <= after + vorlane::LocalIds::kAheadTolerance + 1);
        QCOMPARE(storedMessages(fixture.messenger()).value(stored).status(),
                 QStringLiteral("sent"));
    }

    // A received message is "persisted" until its delivered mark is written (an import may bring
    // one without it): the queue leaves it alone and posts only what this account composed.
    void receivedMessagesAreNeverPosted()
    {
        MessengerFixture fixture(m_servers);
        QVERIFY(fixture.isValid());
        QVERIFY(fixture.start());
        const QString peer
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        DatabaseManager *db = fixture.messenger()->db();
        Proto::Message received;
        received.setMessageId(QDateTime::currentMSecsSinceEpoch() - 60000);
        received.setTime(received.messageId());
        received.setRemoteMessageId(received.messageId());
        received.setSenderPkHash(peer);
        received.setReceiverPkHash(fixture.pkHash());
        received.setIncoming(true);
        received.setStatus(QStringLiteral("persisted"));
        received.setText(QStringLiteral("theirs"));
        received.setExpiration(-1);
        const auto transaction = db->beginWritableTransaction();
        const bool stored = db->wmessages()->persist({QProtobufPersistObject::create(received)});
        db->endWritableTransaction(transaction, stored);
        QVERIFY(stored);

        const int firstSeq = lastRecordedSeq(m_servers);
        const QList<quint64> composed = send(fixture.messenger(), peer, QStringLiteral("ours"));
        QCOMPARE(composed.size(), 1);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return storedMessages(fixture.messenger()).value(qint64(composed.first())).status()
                    == QLatin1String("sent");
            },
            kModelDrainTimeoutMs));
        QTest::qWait(500);
        QStringList posted;
        for (const QJsonValue &value : recordedPosts(firstSeq))
            posted.append(value.toObject()
                              .value(QStringLiteral("decrypted"))
                              .toObject()
                              .value(QStringLiteral("deduplication_id"))
                              .toString());
        QCOMPARE(posted, QStringList {QString::number(composed.first())});
        QCOMPARE(storedMessages(fixture.messenger()).value(received.messageId()).status(),
                 QStringLiteral("persisted"));
    }

private:
    static QList<quint64> send(vorlane::Messenger *messenger, const QString &to,
                               const QString &text)
    {
        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setText(text);
        data.setContent(content);
        data.setReceivers({vorlane::PeerData {vorlane::PeerData::PeerTypeUser, to}});
        return messenger->messages()->sendMessage(&data);
    }

    void addFault(quint32 kind)
    {
        static const char *const kinds[] = {"status", "drop", "cut", "delay"};
        QJsonObject rule {{QStringLiteral("kind"), QLatin1String(kinds[kind])},
                          {QStringLiteral("path"), QStringLiteral("/api/message")},
                          {QStringLiteral("method"), QStringLiteral("POST")},
                          {QStringLiteral("count"), 1}};
        if (kind == 0)
            rule.insert(QStringLiteral("status"), 502);
        if (kind == 2)
            rule.insert(QStringLiteral("size"), 10);
        if (kind == 3)
            rule.insert(QStringLiteral("delay_ms"), 800);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), rule);
    }

    QJsonArray recordedPosts(int since) const
    {
        return recordedRequests(m_servers, QStringLiteral("/api/message"), QStringLiteral("POST"),
                                since);
    }

    int recordedCount(const QString &path) const
    {
        return int(recordedRequests(m_servers, path).size());
    }

    EventServers m_servers;
};

VORLANE_TEST_MAIN(QueueModelTest)
#include "QueueModelTest.moc"
