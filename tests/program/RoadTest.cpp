// Two running test builds of the program exchange text messages through the stand-in server
// behind nginx with nchan: composing, the outgoing queue, the push, the fetch and the parser, end
// to end. The server's record is opened with its own crypto; faults of its rules, a pause of
// nginx, a kill of the sender and a receiver that is not running must not lose or repeat a
// message.
#include "ProgramInstance.h"
#include "api/StandInServer.h"
#include "support/EventServers.h"
#include "support/ProgramRun.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kDeliveryTimeoutMs = 180000;

struct Sent
{
    QString text;
    QString reply; // remote id replied to, "" for none
};

// One account's test build, with the commands this road sends it.
class Instance : public ProgramInstance
{
public:
    using ProgramInstance::ProgramInstance;

    // The first id sendMessage gave back, "" when the command failed.
    QString send(const QString &to, const Sent &message) const
    {
        const QJsonObject answer = command({{QStringLiteral("cmd"), QStringLiteral("send")},
                                            {QStringLiteral("to"), to},
                                            {QStringLiteral("text"), message.text},
                                            {QStringLiteral("reply"), message.reply}});
        return answer.value(QStringLiteral("ids")).toArray().at(0).toString();
    }

    QJsonArray messages() const
    {
        return command({{QStringLiteral("cmd"), QStringLiteral("messages")}})
            .value(QStringLiteral("messages"))
            .toArray();
    }
};

QList<QJsonObject> withDirection(const QJsonArray &messages, bool incoming)
{
    QList<QJsonObject> out;
    for (const QJsonValue &value : messages)
        if (value.toObject().value(QStringLiteral("incoming")).toBool() == incoming)
            out.append(value.toObject());
    return out;
}

// Plain texts, replies to the message before, emoji and one text of 64 KiB.
Sent textAt(int index, const QString &previousId)
{
    switch (index % 4) {
    case 1:
        return {QStringLiteral("reply %1").arg(index), previousId};
    case 2:
        return {
            QStringLiteral("emoji %1 \U0001F44B\U0001F3FD \U0001F1F3\U0001F1F1 \u00e9").arg(index),
            QString()};
    case 3:
        if (index == 3)
            return {QString(64 * 1024, QLatin1Char('x')), QString()};
        break;
    }
    return {QStringLiteral("message %1").arg(index), QString()};
}

} // namespace

class RoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void road_data()
    {
        QTest::addColumn<bool>("faults");
        QTest::newRow("clean") << false;
        QTest::newRow("faults and a pause of nginx") << true;
    }

    // 50 messages from A to B arrive once each, in order, with their content; every post was
    // sealed for B and carried an own-device copy sealed for A.
    void road()
    {
        QFETCH(bool, faults);
        constexpr int count = 50;
        Instance a(QStringLiteral("RoadA"), m_servers.url());
        Instance b(QStringLiteral("RoadB"), m_servers.url());
        QVERIFY2(a.startAndLogIn(), qPrintable(a.run().log().right(3000)));
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));

        QList<Sent> sent;
        QString previous;
        for (int i = 0; i < count; ++i) {
            if (faults && i % 10 == 0)
                addPostFaults();
            if (faults && i == count / 2)
                pauseNginx();
            const Sent message = textAt(i, previous);
            previous = a.send(b.pkHash(), message);
            QVERIFY(!previous.isEmpty());
            sent.append(message);
        }
        QVERIFY2(waitDelivered(a, b, count), qPrintable(b.run().log().right(3000)));
        clearFaults();

        const QList<QJsonObject> received = withDirection(b.messages(), true);
        QCOMPARE(received.size(), count);
        QSet<QString> remoteIds;
        for (int i = 0; i < count; ++i) {
            QCOMPARE(received[i].value(QStringLiteral("text")).toString(), sent[i].text);
            QCOMPARE(received[i].value(QStringLiteral("sender")).toString(), a.pkHash());
            const QString reply = received[i].value(QStringLiteral("replyMessageId")).toString();
            QCOMPARE(reply, sent[i].reply.isEmpty() ? QStringLiteral("0") : sent[i].reply);
            remoteIds.insert(received[i].value(QStringLiteral("remoteMessageId")).toString());
        }
        QCOMPARE(remoteIds.size(), count);
        // The own-device copies that come back to A are the messages it already holds.
        QCOMPARE(withDirection(a.messages(), false).size(), count);
        checkServerRecord(a, b, count);
    }

    // A killed in the middle of a queue of 200 sends the rest after its restart, and the server
    // holds each message once: the same deduplication id on every post of a message.
    void killDuringQueue()
    {
        constexpr int count = 200;
        auto a = std::make_unique<Instance>(QStringLiteral("KillA"), m_servers.url());
        Instance b(QStringLiteral("KillB"), m_servers.url());
        QVERIFY(a->startAndLogIn());
        QVERIFY(b.startAndLogIn());
        // Slow posts keep the queue long while it is killed.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("delay")},
                     {QStringLiteral("path"), QStringLiteral("/api/message")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("delay_ms"), 20},
                     {QStringLiteral("count"), -1}});
        for (int i = 0; i < count; ++i)
            QVERIFY(
                !a->send(b.pkHash(), {QStringLiteral("queued %1").arg(i), QString()}).isEmpty());
        QVERIFY(
            QTest::qWaitFor([&] { return withDirection(b.messages(), true).size() >= count / 4; },
                            kDeliveryTimeoutMs));
        QVERIFY(a->run().kill());
        clearFaults();

        // The same data folder, a new process.
        ProgramRun again(QStringLiteral(VORLANE_TEST_PROGRAM), a->home(), QStringLiteral("KillA"),
                         m_servers.url());
        QVERIFY(again.start());
        QVERIFY(again.waitListening());
        QVERIFY2(QTest::qWaitFor([&] { return withDirection(b.messages(), true).size() >= count; },
                                 kDeliveryTimeoutMs),
                 qPrintable(again.log().right(3000)));
        const QList<QJsonObject> received = withDirection(b.messages(), true);
        QCOMPARE(received.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(received[i].value(QStringLiteral("text")).toString(),
                     QStringLiteral("queued %1").arg(i));
        const QJsonArray inbox
            = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/messages/") + b.pkHash())
                  .object()
                  .value(QStringLiteral("messages"))
                  .toArray();
        QCOMPARE(inbox.size(), count);
        QVERIFY(again.stop());
    }

    // Messages sent while the receiver's program was not running are at the receiver once it
    // has started again, with no later message to push a fetch, and A sees them "delivered".
    void receiverAwayWhileSent()
    {
        constexpr int count = 5;
        Instance a(QStringLiteral("AwayA"), m_servers.url());
        Instance b(QStringLiteral("AwayB"), m_servers.url());
        QVERIFY2(a.startAndLogIn(), qPrintable(a.run().log().right(3000)));
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        QVERIFY(b.run().kill());
        for (int i = 0; i < count; ++i)
            QVERIFY(!a.send(b.pkHash(), {QStringLiteral("away %1").arg(i), QString()}).isEmpty());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return controlCall(m_servers.serverUrl(), "GET",
                                   QStringLiteral("/messages/") + b.pkHash())
                           .object()
                           .value(QStringLiteral("messages"))
                           .toArray()
                           .size()
                    == count;
            },
            kDeliveryTimeoutMs));

        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        const bool delivered = QTest::qWaitFor(
            [&] {
                const QList<QJsonObject> own = withDirection(a.messages(), false);
                return withDirection(b.messages(), true).size() == count
                    && std::all_of(own.begin(), own.end(), [](const QJsonObject &message) {
                           return message.value(QStringLiteral("status")).toString()
                               == QLatin1String("delivered");
                       });
            },
            kDeliveryTimeoutMs);
        QVERIFY2(delivered, qPrintable(b.run().log().right(3000)));
        const QList<QJsonObject> received = withDirection(b.messages(), true);
        QCOMPARE(received.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(received[i].value(QStringLiteral("text")).toString(),
                     QStringLiteral("away %1").arg(i));
    }

    // Statuses travel back as service messages: each of 20 messages reaches "delivered" at A
    // once B stored it and "read" once B marked it read; A's edit and removal reach B, and a
    // removal of A's message id sent by a third account, naming A as its author or not, changes
    // nothing at B.
    void statuses()
    {
        constexpr int count = 20;
        Instance a(QStringLiteral("StatusA"), m_servers.url());
        Instance b(QStringLiteral("StatusB"), m_servers.url());
        Instance c(QStringLiteral("StatusC"), m_servers.url());
        QVERIFY2(a.startAndLogIn(), qPrintable(a.run().log().right(3000)));
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        QVERIFY2(c.startAndLogIn(), qPrintable(c.run().log().right(3000)));
        for (int i = 0; i < count; ++i)
            QVERIFY(!a.send(b.pkHash(), {QStringLiteral("status %1").arg(i), QString()}).isEmpty());

        const auto allOutgoing = [&](const char *status) {
            const QList<QJsonObject> own = withDirection(a.messages(), false);
            return own.size() == count
                && std::all_of(own.begin(), own.end(), [status](const QJsonObject &message) {
                       return message.value(QStringLiteral("status")).toString()
                           == QLatin1String(status);
                   });
        };
        QVERIFY2(QTest::qWaitFor([&] { return allOutgoing("delivered"); }, kDeliveryTimeoutMs),
                 qPrintable(a.run().log().right(3000)));
        QList<QJsonObject> received = withDirection(b.messages(), true);
        QCOMPARE(received.size(), count);
        for (const QJsonObject &message : received)
            QVERIFY(b.command({{QStringLiteral("cmd"), QStringLiteral("read")},
                               {QStringLiteral("id"), message.value(QStringLiteral("messageId"))}})
                        .value(QStringLiteral("ok"))
                        .toBool());
        QVERIFY2(QTest::qWaitFor([&] { return allOutgoing("read"); }, kDeliveryTimeoutMs),
                 qPrintable(a.run().log().right(3000)));

        const QList<QJsonObject> sent = withDirection(a.messages(), false);
        const auto idOf = [](const QJsonObject &message) {
            return message.value(QStringLiteral("messageId")).toString();
        };
        const auto textAtB = [&](const QString &remoteId) {
            for (const QJsonObject &message : withDirection(b.messages(), true))
                if (message.value(QStringLiteral("remoteMessageId")).toString() == remoteId)
                    return message.value(QStringLiteral("text")).toString();
            return QString();
        };
        const QString edited = sent[0].value(QStringLiteral("remoteMessageId")).toString();
        QVERIFY(a.command({{QStringLiteral("cmd"), QStringLiteral("edit")},
                           {QStringLiteral("id"), idOf(sent[0])},
                           {QStringLiteral("text"), QStringLiteral("edited")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY2(QTest::qWaitFor([&] { return textAtB(edited) == QLatin1String("edited"); },
                                 kDeliveryTimeoutMs),
                 qPrintable(b.run().log().right(6000)));

        // The forged removals go first; A's own removal after them shows that B has read them.
        const QString forged = sent[2].value(QStringLiteral("remoteMessageId")).toString();
        for (const QString &author : {QString(), a.pkHash()}) {
            QJsonObject removal {{QStringLiteral("cmd"), QStringLiteral("remove")},
                                 {QStringLiteral("to"), b.pkHash()},
                                 {QStringLiteral("remoteId"), forged}};
            if (!author.isEmpty())
                removal.insert(QStringLiteral("author"), author);
            QVERIFY(c.command(removal).value(QStringLiteral("ok")).toBool());
        }
        const auto allSent = [](const Instance &instance) {
            const QJsonArray rows
                = instance.command({{QStringLiteral("cmd"), QStringLiteral("signals")}})
                      .value(QStringLiteral("rows"))
                      .toArray();
            // Nothing waits or failed; the own copy of a removal may leave a "delete" marker.
            return std::none_of(rows.begin(), rows.end(), [](const QJsonValue &row) {
                const QString status = row.toObject().value(QStringLiteral("status")).toString();
                return status == QLatin1String("sending") || status == QLatin1String("error");
            });
        };
        QVERIFY2(QTest::qWaitFor([&] { return allSent(c); }, kDeliveryTimeoutMs),
                 qPrintable(c.run().log().right(3000)));
        const QString removed = sent[1].value(QStringLiteral("remoteMessageId")).toString();
        QVERIFY(a.command({{QStringLiteral("cmd"), QStringLiteral("remove")},
                           {QStringLiteral("id"), idOf(sent[1])}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY2(QTest::qWaitFor([&] { return textAtB(removed).isEmpty(); }, kDeliveryTimeoutMs),
                 qPrintable(b.run().log().right(3000)));
        QCOMPARE(textAtB(forged), QStringLiteral("status 2"));
        QCOMPARE(withDirection(b.messages(), true).size(), count - 1);
    }

    // What the peer cleared for both sides, what the user removed for itself and what it
    // cleared for itself stays gone after a restart, when every item is fetched again from the
    // start; later messages arrive.
    void clearedStaysCleared()
    {
        Instance a(QStringLiteral("ClearA"), m_servers.url());
        Instance b(QStringLiteral("ClearB"), m_servers.url());
        QVERIFY2(a.startAndLogIn(), qPrintable(a.run().log().right(3000)));
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        const auto textsAtB = [&] {
            QStringList texts;
            for (const QJsonObject &message : withDirection(b.messages(), true))
                texts.append(message.value(QStringLiteral("text")).toString());
            return texts;
        };
        const auto sendAndWait = [&](const QString &text) {
            QVERIFY(!a.send(b.pkHash(), {text, QString()}).isEmpty());
            QVERIFY2(QTest::qWaitFor([&] { return textsAtB().contains(text); }, kDeliveryTimeoutMs),
                     qPrintable(b.run().log().right(3000)));
        };
        const auto idAtB = [&](const QString &text) {
            for (const QJsonObject &message : withDirection(b.messages(), true))
                if (message.value(QStringLiteral("text")).toString() == text)
                    return message.value(QStringLiteral("messageId")).toString();
            return QString();
        };
        const auto clear = [](const Instance &instance, const QString &peer, bool forEveryone) {
            return instance
                .command({{QStringLiteral("cmd"), QStringLiteral("clear")},
                          {QStringLiteral("to"), peer},
                          {QStringLiteral("forEveryone"), forEveryone}})
                .value(QStringLiteral("ok"))
                .toBool();
        };

        sendAndWait(QStringLiteral("one"));
        sendAndWait(QStringLiteral("two"));
        QVERIFY(clear(a, b.pkHash(), true));
        QVERIFY2(QTest::qWaitFor([&] { return textsAtB().isEmpty(); }, kDeliveryTimeoutMs),
                 qPrintable(b.run().log().right(3000)));
        sendAndWait(QStringLiteral("three"));
        QVERIFY(b.command({{QStringLiteral("cmd"), QStringLiteral("removeLocal")},
                           {QStringLiteral("id"), idAtB(QStringLiteral("three"))}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(textsAtB().isEmpty());
        sendAndWait(QStringLiteral("four"));
        QVERIFY(clear(b, a.pkHash(), false));
        QVERIFY(textsAtB().isEmpty());
        sendAndWait(QStringLiteral("five"));

        QVERIFY(b.run().stop());
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        // Items are read in the server's order: once the last one is in, the rest was read.
        sendAndWait(QStringLiteral("six"));
        QCOMPARE(textsAtB(), (QStringList {QStringLiteral("five"), QStringLiteral("six")}));
    }

    // Refusals stop neither queue. B blocks A: A's read receipt to B is refused for good, and
    // A's edit of a message to C, queued behind it, reaches C. A's message to an account the
    // server no longer knows is refused for good, and A's message to B after it reaches B.
    void refusalsDoNotHoldTheQueues()
    {
        Instance a(QStringLiteral("RefusedA"), m_servers.url());
        Instance b(QStringLiteral("RefusedB"), m_servers.url());
        Instance c(QStringLiteral("RefusedC"), m_servers.url());
        QVERIFY2(a.startAndLogIn(), qPrintable(a.run().log().right(3000)));
        QVERIFY2(b.startAndLogIn(), qPrintable(b.run().log().right(3000)));
        QVERIFY2(c.startAndLogIn(), qPrintable(c.run().log().right(3000)));
        const auto textsOf = [](const Instance &instance, bool incoming) {
            QStringList texts;
            for (const QJsonObject &message : withDirection(instance.messages(), incoming))
                texts.append(message.value(QStringLiteral("text")).toString());
            return texts;
        };
        const auto statusAtA = [&](const QString &id) {
            for (const QJsonObject &message : withDirection(a.messages(), false))
                if (message.value(QStringLiteral("messageId")).toString() == id)
                    return message.value(QStringLiteral("status")).toString();
            return QString();
        };

        // An account whose key the server still hands out but which it no longer knows.
        const QString vanished = vanishedAccount();
        QVERIFY(!vanished.isEmpty());
        const QString lost = a.send(vanished, {QStringLiteral("to nobody"), QString()});
        QVERIFY(!a.send(b.pkHash(), {QStringLiteral("after nobody"), QString()}).isEmpty());
        QVERIFY2(QTest::qWaitFor(
                     [&] { return textsOf(b, true).contains(QStringLiteral("after nobody")); },
                     kDeliveryTimeoutMs),
                 qPrintable(a.run().log().right(3000)));
        QCOMPARE(statusAtA(lost), QStringLiteral("error"));

        QVERIFY(!b.send(a.pkHash(), {QStringLiteral("from b"), QString()}).isEmpty());
        const QString toC = a.send(c.pkHash(), {QStringLiteral("to c"), QString()});
        QVERIFY(QTest::qWaitFor(
            [&] {
                return textsOf(a, true).contains(QStringLiteral("from b"))
                    && textsOf(c, true).contains(QStringLiteral("to c"));
            },
            kDeliveryTimeoutMs));
        const int since = lastSeq();
        QVERIFY(b.command({{QStringLiteral("cmd"), QStringLiteral("block")},
                           {QStringLiteral("hash"), a.pkHash()}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        controlCall(m_servers.serverUrl(), "GET",
                    QStringLiteral("/requests?path=/api/block&method=POST&min_count=1&timeout_ms="
                                   "20000&since=%1")
                        .arg(since));
        QString fromB;
        for (const QJsonObject &message : withDirection(a.messages(), true))
            if (message.value(QStringLiteral("text")).toString() == QLatin1String("from b"))
                fromB = message.value(QStringLiteral("messageId")).toString();
        QVERIFY(a.command({{QStringLiteral("cmd"), QStringLiteral("read")},
                           {QStringLiteral("id"), fromB}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(a.command({{QStringLiteral("cmd"), QStringLiteral("edit")},
                           {QStringLiteral("id"), toC},
                           {QStringLiteral("text"), QStringLiteral("edited for c")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY2(QTest::qWaitFor(
                     [&] { return textsOf(c, true).contains(QStringLiteral("edited for c")); },
                     kDeliveryTimeoutMs),
                 qPrintable(a.run().log().right(6000)));
        // The server hands the edit to C before A has read the answer to its post: A's row
        // leaves "sending" only then. Every row ends, the refused one as an error.
        const auto signalRows = [&] {
            return a.command({{QStringLiteral("cmd"), QStringLiteral("signals")}})
                .value(QStringLiteral("rows"))
                .toArray();
        };
        const auto withStatus = [](const QJsonArray &rows, QLatin1String status) {
            return std::any_of(rows.begin(), rows.end(), [status](const QJsonValue &row) {
                return row.toObject().value(QStringLiteral("status")).toString() == status;
            });
        };
        QJsonArray rows;
        QVERIFY(QTest::qWaitFor(
            [&] {
                rows = signalRows();
                return !withStatus(rows, QLatin1String("sending"));
            },
            kDeliveryTimeoutMs));
        QVERIFY(withStatus(rows, QLatin1String("error")));
    }

private:
    // The key hash of a fresh key pair the server hands out as that hash's key, with no account
    // behind it: a post to it is refused as to an unknown user.
    QString vanishedAccount()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("openssl genrsa 2048 2>/dev/null | openssl rsa -pubout "
                                      "-outform DER 2>/dev/null")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return {};
        const QByteArray der = openssl.readAllStandardOutput();
        const QString hash
            = QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding));
        controlCall(
            m_servers.serverUrl(), "POST", QStringLiteral("/config"),
            {{QStringLiteral("forged_pubkeys"),
              QJsonObject {
                  {hash, QString::fromLatin1(der.toBase64(QByteArray::Base64UrlEncoding))}}}});
        return hash;
    }

    int lastSeq() const
    {
        const QJsonArray all
            = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/requests"))
                  .object()
                  .value(QStringLiteral("requests"))
                  .toArray();
        return all.isEmpty() ? 0 : all.last().toObject().value(QStringLiteral("seq")).toInt();
    }

    // A post fails one way or another on about one in five: 5xx, a dropped connection, an answer
    // cut after the server stored the message, a slow answer.
    void addPostFaults()
    {
        const QList<QJsonObject> rules {
            {{QStringLiteral("kind"), QStringLiteral("status")}, {QStringLiteral("status"), 503}},
            {{QStringLiteral("kind"), QStringLiteral("drop")}},
            {{QStringLiteral("kind"), QStringLiteral("cut")}, {QStringLiteral("size"), 10}},
            {{QStringLiteral("kind"), QStringLiteral("delay")}, {QStringLiteral("delay_ms"), 1500}},
        };
        for (QJsonObject rule : rules) {
            rule.insert(QStringLiteral("path"), QStringLiteral("/api/message"));
            rule.insert(QStringLiteral("method"), QStringLiteral("POST"));
            rule.insert(QStringLiteral("count"), 1);
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), rule);
        }
    }

    void clearFaults() { controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults")); }

    void pauseNginx()
    {
        QVERIFY(m_servers.pauseNginx());
        QTest::qWait(3000);
        QVERIFY(m_servers.resumeNginx());
    }

    bool waitDelivered(const Instance &a, const Instance &b, int count)
    {
        return QTest::qWaitFor(
            [&] {
                if (withDirection(b.messages(), true).size() < count)
                    return false;
                const QList<QJsonObject> own = withDirection(a.messages(), false);
                return std::all_of(own.begin(), own.end(), [](const QJsonObject &message) {
                    return message.value(QStringLiteral("status")).toString()
                        != QLatin1String("persisted");
                });
            },
            kDeliveryTimeoutMs);
    }

    void checkServerRecord(const Instance &a, const Instance &b, int count)
    {
        const auto inbox = [this](const QString &hash) {
            return controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/messages/") + hash)
                .object()
                .value(QStringLiteral("messages"))
                .toArray();
        };
        const QJsonObject spec {{QStringLiteral("receiver_inbox"), inbox(b.pkHash())},
                                {QStringLiteral("sender_inbox"), inbox(a.pkHash())},
                                {QStringLiteral("receiver_key"), b.keyFile()},
                                {QStringLiteral("sender_key"), a.keyFile()},
                                {QStringLiteral("receiver_hash"), b.pkHash()},
                                {QStringLiteral("sender_hash"), a.pkHash()}};
        const PythonScript::Result result
            = PythonScript::run({QStringLiteral(VORLANE_TESTS_DIR "/program/inbox_oracle.py")},
                                QJsonDocument(spec).toJson());
        QVERIFY2(result.ok, qPrintable(result.error));
        const QJsonObject record = QJsonDocument::fromJson(result.output).object();
        QCOMPARE(record.value(QStringLiteral("received")).toInt(), count);
        QCOMPARE(record.value(QStringLiteral("own_copies")).toInt(), count);
        QCOMPARE(record.value(QStringLiteral("unopened")).toInt(), 0);
        QCOMPARE(record.value(QStringLiteral("different")).toInt(), 0);
    }

    EventServers m_servers;
};

VORLANE_TEST_MAIN(RoadTest)
#include "RoadTest.moc"
