// The service-message queue against the stand-in server behind nginx: the oldest "sending" row
// goes first, one post at a time, each marked "sent" only once its post succeeded; a receiver
// without a key is an error that does not stop the queue; a failed post keeps its place and is
// posted again with the same deduplication id; own-device rows go to the own key hash only; a
// refused post and a row of a group that is gone are errors that do not stop the queue either.
// Both queues ask for a receiver's key a bounded number of times.
#include "MessengerFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/ReceiverKeyWait.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kDrainTimeoutMs = 60000;

Proto::SignalMessage receiptRow(qint64 id, const QString &to, bool read)
{
    Proto::SignalMessage row;
    row.setMessageId(id);
    row.setTime(id);
    row.setReceiverPkHash(to);
    row.setStatus(QStringLiteral("sending"));
    if (read)
        row.setReadMessageId(QString::number(id - 1000));
    else
        row.setDeliverMessageId(QString::number(id - 1000));
    return row;
}

} // namespace

class SignalQueueTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    SignalQueueTest() : MessengerRoadTest(true) { }

private slots:
    void init()
    {
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        m_since = lastRecordedSeq(m_servers);
    }

    // Rows stored out of order are posted by time, each after the previous one's success.
    void oldestFirst()
    {
        const qint64 base = m_nextId;
        m_nextId += 100;
        store({receiptRow(base + 30, m_peer, true), receiptRow(base + 10, m_peer, false),
               receiptRow(base + 20, m_peer, true)});
        m_fixture->messenger()->messages()->syncSignalMessages();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 10) == QLatin1String("sent")
                    && statusOf(base + 20) == QLatin1String("sent")
                    && statusOf(base + 30) == QLatin1String("sent");
            },
            kDrainTimeoutMs));
        const QJsonArray posts = signalPosts();
        QStringList ids;
        for (const QJsonValue &post : posts) {
            const QJsonObject entry = post.toObject();
            QCOMPARE(entry.value(QStringLiteral("in_flight")).toInt(), 0);
            ids.append(entry.value(QStringLiteral("decrypted"))
                           .toObject()
                           .value(QStringLiteral("deduplication_id"))
                           .toString());
        }
        QCOMPARE(ids,
                 QStringList({QString::number(base + 10), QString::number(base + 20),
                              QString::number(base + 30)}));
    }

    // A receiver the server has no key for: that row is an error, never posted; the next goes.
    // An own-device row is posted to the own key hash with no receiver copy.
    void keylessReceiverAndOwnDevices()
    {
        const qint64 base = m_nextId;
        m_nextId += 100;
        const QString keyless
            = QString::fromLatin1(QByteArray(32, '\x07').toBase64(QByteArray::Base64UrlEncoding));
        Proto::SignalMessage ownDevice;
        ownDevice.setMessageId(base + 2);
        ownDevice.setTime(base + 2);
        ownDevice.setSystemType(10011);
        ownDevice.setEditText(QStringLiteral("hello"));
        ownDevice.setReceiverPkHash(m_peer);
        ownDevice.setStatus(QStringLiteral("sending"));
        store({receiptRow(base + 1, keyless, false), ownDevice});
        m_fixture->messenger()->messages()->syncSignalMessages();
        QVERIFY(QTest::qWaitFor([&] { return statusOf(base + 2) == QLatin1String("sent"); },
                                kDrainTimeoutMs));
        QCOMPARE(statusOf(base + 1), QStringLiteral("error"));
        const QJsonArray posts = signalPosts();
        QCOMPARE(posts.size(), 1);
        const QJsonObject params
            = posts.first().toObject().value(QStringLiteral("decrypted")).toObject();
        QCOMPARE(params.value(QStringLiteral("deduplication_id")).toString(),
                 QString::number(base + 2));
        QVERIFY(Utils::isSameBase64(params.value(QStringLiteral("hash")).toString(),
                                    m_fixture->pkHash()));
        QVERIFY(params.value(QStringLiteral("message")).toString().isEmpty());
        QVERIFY(!params.value(QStringLiteral("sender_content")).toString().isEmpty());
    }

    // Both queues' wait for a receiver's key: an answer that leaves the key out gives the head
    // up after a few asks and the next goes (no loop of asks), and an answer to another ask
    // that comes first neither ends the wait nor asks again.
    void receiverKeyAsks_data()
    {
        QTest::addColumn<bool>("textQueue");
        QTest::addColumn<bool>("keyLeftOut");
        QTest::newRow("service row, key left out") << false << true;
        QTest::newRow("text, key left out") << true << true;
        QTest::newRow("service row, another answer first") << false << false;
        QTest::newRow("text, another answer first") << true << false;
    }

    void receiverKeyAsks()
    {
        QFETCH(bool, textQueue);
        QFETCH(bool, keyLeftOut);
        const QString receiver
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        // A text to a user who is no contact yet stores the contact, which asks for the key too.
        const int othersAsks = textQueue ? 1 : 0;
        if (keyLeftOut) {
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                        {{QStringLiteral("omitted_pubkeys"), QJsonArray {receiver}}});
        } else {
            // The asks for the receiver's key are answered late, after an ask of another's.
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                        {{QStringLiteral("kind"), QStringLiteral("delay")},
                         {QStringLiteral("path"), QStringLiteral("/api/pubkey")},
                         {QStringLiteral("delay_ms"), 3000},
                         {QStringLiteral("count"), othersAsks + 1}});
        }
        const qint64 base = m_nextId;
        m_nextId += 100;
        qint64 waiting = base + 1;
        qint64 next = base + 2;
        if (textQueue) {
            waiting = sendText(receiver, QStringLiteral("waits for the key"));
            next = sendText(m_peer, QStringLiteral("goes after it"));
        } else {
            store({receiptRow(waiting, receiver, false), receiptRow(next, m_peer, false)});
            m_fixture->messenger()->messages()->syncSignalMessages();
        }
        const auto status = [&](qint64 id) {
            return textQueue ? textStatusOf(id) : statusOf(id);
        };
        if (!keyLeftOut) {
            QVERIFY(QTest::qWaitFor([&] { return keyAsks(receiver) == othersAsks + 1; },
                                    kDrainTimeoutMs));
            const QString other
                = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
            QVERIFY(m_fixture->messenger()->contacts()->getPubkeys({other.toLatin1()}));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return m_fixture->messenger()->net()->cryptoEngine()->isHavePubkey(
                        other.toLatin1());
                },
                kDrainTimeoutMs));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return status(waiting) == QLatin1String(keyLeftOut ? "error" : "sent")
                    && status(next) == QLatin1String("sent");
            },
            kDrainTimeoutMs));
        const int asks = keyAsks(receiver) - othersAsks;
        QVERIFY2(keyLeftOut ? asks <= vorlane::ReceiverKeyWait::kAnswers : asks == 1,
                 qPrintable(QString::number(asks)));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("omitted_pubkeys"), QJsonArray {}}});
    }

    // A post that fails keeps the row "sending"; the retry carries the same deduplication id and
    // the server holds the service message once.
    void failedPostIsRetried_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("server error") << QJsonObject {
            {QStringLiteral("kind"), QStringLiteral("status")}, {QStringLiteral("status"), 503}};
        QTest::newRow("dropped connection")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("drop")}};
        QTest::newRow("answer cut after storing") << QJsonObject {
            {QStringLiteral("kind"), QStringLiteral("cut")}, {QStringLiteral("size"), 10}};
    }

    void failedPostIsRetried()
    {
        QFETCH(QJsonObject, fault);
        fault.insert(QStringLiteral("path"), QStringLiteral("/api/signalmessage"));
        fault.insert(QStringLiteral("method"), QStringLiteral("POST"));
        fault.insert(QStringLiteral("count"), 1);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), fault);
        const int inboxBefore = peerInbox();
        const qint64 id = m_nextId++;
        store({receiptRow(id, m_peer, true)});
        m_fixture->messenger()->messages()->syncSignalMessages();
        QVERIFY(QTest::qWaitFor([&] { return signalPosts().size() >= 1; }, kDrainTimeoutMs));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(id) == QLatin1String("sent"); },
                                kDrainTimeoutMs));
        const QJsonArray posts = signalPosts();
        QVERIFY(posts.size() >= 2);
        for (const QJsonValue &post : posts)
            QCOMPARE(post.toObject()
                         .value(QStringLiteral("decrypted"))
                         .toObject()
                         .value(QStringLiteral("deduplication_id"))
                         .toString(),
                     QString::number(id));
        QCOMPARE(peerInbox(), inboxBefore + 1);
    }

    // A refusal is final: the row is an error and the rows behind it go; "log in again" keeps
    // the row for the new login; the server's own trouble is retried.
    void refusedPosts_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("login");
        QTest::newRow("the receiver blocked the user")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("status")},
                            {QStringLiteral("status"), 403}}
            << "error" << false;
        QTest::newRow("unknown user")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("error")},
                            {QStringLiteral("error_code"), 404}}
            << "error" << false;
        const QJsonObject gone {
            {QStringLiteral("request"), QStringLiteral("/api/signalmessage")},
            {QStringLiteral("result"),
             QJsonObject {{QStringLiteral("errorCode"), 1102},
                          {QStringLiteral("errorMessage"), QStringLiteral("session")}}}};
        QTest::newRow("session gone")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("raw")},
                            {QStringLiteral("status"), 403},
                            {QStringLiteral("content_type"), QStringLiteral("application/json")},
                            {QStringLiteral("body"),
                             QString::fromUtf8(QJsonDocument(gone).toJson(QJsonDocument::Compact))}}
            << "sent" << true;
        QTest::newRow("server trouble")
            << QJsonObject {{QStringLiteral("kind"), QStringLiteral("error")},
                            {QStringLiteral("error_code"), 503}}
            << "sent" << false;
    }

    void refusedPosts()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, expected);
        QFETCH(bool, login);
        fault.insert(QStringLiteral("path"), QStringLiteral("/api/signalmessage"));
        fault.insert(QStringLiteral("method"), QStringLiteral("POST"));
        fault.insert(QStringLiteral("count"), 1);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), fault);
        const int logins
            = int(recordedRequests(m_servers, QStringLiteral("/api/v3/auth"), {}, m_since).size());
        const qint64 base = m_nextId;
        m_nextId += 100;
        store({receiptRow(base + 1, m_peer, true), receiptRow(base + 2, m_peer, false)});
        m_fixture->messenger()->messages()->syncSignalMessages();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 1) == expected
                    && statusOf(base + 2) == QLatin1String("sent");
            },
            kDrainTimeoutMs));
        QCOMPARE(
            int(recordedRequests(m_servers, QStringLiteral("/api/v3/auth"), {}, m_since).size())
                > logins,
            login);
    }

    // The rows of a group that is no longer stored (left, removed) or that a reload leaves
    // without a key fail with a log line instead of holding up every later service message; the
    // group is asked for once.
    void rowsOfAGroupThatIsGone_data()
    {
        QTest::addColumn<bool>("storedWithoutKey");
        QTest::newRow("group not stored") << false;
        QTest::newRow("group stored without a key") << true;
    }

    void rowsOfAGroupThatIsGone()
    {
        QFETCH(bool, storedWithoutKey);
        const QString uuid = QStringLiteral("{%1}").arg(m_nextId);
        if (storedWithoutKey) {
            Proto::Group group;
            group.setGroupId(m_nextId);
            group.setUuid(uuid);
            group.setName(QStringLiteral("gone"));
            DatabaseManager *db = m_fixture->messenger()->db();
            const auto transaction = db->beginWritableTransaction();
            db->endWritableTransaction(
                transaction, db->wgroups()->persist({QProtobufPersistObject::create(group)}));
        }
        const qint64 base = m_nextId;
        m_nextId += 100;
        Proto::SignalMessage groupRow = receiptRow(base + 1, QString(), true);
        groupRow.setGroupUuid(uuid);
        LogCapture log;
        store({groupRow, receiptRow(base + 2, m_peer, false)});
        m_fixture->messenger()->messages()->syncSignalMessages();
        m_fixture->messenger()->messages()->syncSignalMessages();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return statusOf(base + 1) == QLatin1String("error")
                    && statusOf(base + 2) == QLatin1String("sent");
            },
            kDrainTimeoutMs));
        QVERIFY(log.contains(QStringLiteral("Giving up service message")));
        QCOMPARE(recordedRequests(m_servers, QStringLiteral("/api/v2/invite"), {}, m_since).size(),
                 storedWithoutKey ? 1 : 0);
    }

private:
    void store(const QList<Proto::SignalMessage> &rows)
    {
        DatabaseManager *db = m_fixture->messenger()->db();
        dwel::persistor::Persistor::ObjectPtrVector objects;
        for (const Proto::SignalMessage &row : rows)
            objects.append(QProtobufPersistObject::create(row));
        const auto transaction = db->beginWritableTransaction();
        db->endWritableTransaction(transaction, db->wsignalMessages()->persist(objects));
    }

    QString statusOf(qint64 id) const
    {
        const auto row = QProtobufPersistObject::cast<Proto::SignalMessage>(
            m_fixture->messenger()->db()->wsignalMessages()->loadById(id));
        return row ? row->status() : QString();
    }

    qint64 sendText(const QString &to, const QString &text) const
    {
        vorlane::SendMessageData data;
        auto *content = new vorlane::MessageContent(&data);
        content->setText(text);
        data.setContent(content);
        data.setReceivers({vorlane::PeerData {vorlane::PeerData::PeerTypeUser, to}});
        const QList<quint64> ids = m_fixture->messenger()->messages()->sendMessage(&data);
        return ids.isEmpty() ? 0 : qint64(ids.first());
    }

    QString textStatusOf(qint64 id) const
    {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(
            m_fixture->messenger()->db()->wmessages()->loadById(id));
        return message ? message->status() : QString();
    }

    // The key requests since the case began that name the hash.
    int keyAsks(const QString &hash) const
    {
        int asks = 0;
        for (const QJsonValue &request :
             recordedRequests(m_servers, QStringLiteral("/api/pubkey"), {}, m_since))
            for (const QJsonValue &asked : request.toObject()
                                               .value(QStringLiteral("decrypted"))
                                               .toObject()
                                               .value(QStringLiteral("contacts"))
                                               .toArray())
                if (Utils::isSameBase64(asked.toString(), hash))
                    ++asks;
        return asks;
    }

    QJsonArray signalPosts() const
    {
        return recordedRequests(m_servers, QStringLiteral("/api/signalmessage"),
                                QStringLiteral("POST"), m_since);
    }

    int peerInbox() const
    {
        return int(serverInbox(m_servers, m_peer, QStringLiteral("signalmessage")).size());
    }

    int m_since = 0;
    qint64 m_nextId = 1700000000000;
};

VORLANE_TEST_MAIN(SignalQueueTest)
#include "SignalQueueTest.moc"
