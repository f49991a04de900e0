// The service-message queue against the stand-in server behind nginx: the oldest "sending" row
// goes first, one post at a time, each marked "sent" only once its post succeeded; a receiver
// without a key is an error that does not stop the queue; a failed post keeps its place and is
// posted again with the same deduplication id; own-device rows go to the own key hash only.
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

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
