// The writers of own-device service messages in a whole messenger against the stand-in server:
// the stored row of each operation, its body as the account's other device opens it from the
// account's inbox, rows of one millisecond kept apart, and the chat entries of quick answers,
// accepted friend requests and calls with their own-device copies.
#include "MessengerFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/call.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

// This is only an upper bound. The wait in writers() polls and returns as soon as the row is sent,
// so a long limit costs time only when the test fails.
constexpr int kOwnDrainTimeoutMs = 60000;
// Stands for the other side of each chat and call here. This class starts no messenger for it, so
// the checks look only at the account's own rows and its own inbox.
const QString kPeer = u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="_s;

} // namespace

// Slots take the set of row ids before an operation and subtract it from the set afterwards. Rows
// left by an earlier slot or data row therefore do not disturb the count, and a slot must take its
// snapshot before it calls the writer.
class OwnDeviceMessagesTest : public MessengerRoadTest
{
    Q_OBJECT

private slots:
    // Each operation stores one "sending" row for the own devices and posts it; the body is what
    // the other device reads.
    void writers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("systemType");
        QTest::addColumn<QString>("receiver"); // "own" or "peer"
        QTest::addColumn<QString>("group");
        QTest::addColumn<qint64>("time"); // 0: now
        QTest::addColumn<QJsonObject>("body"); // "sendTime": 0 stands for the row's time

        const QJsonObject contact {{u"pkHash"_s, kPeer}, {u"name"_s, u"Ann"_s}};
        // Builds the expected body that the three contact operations share, so they differ only in
        // type. The lambda captures contact by reference and is used only inside this function.
        const auto contactBody = [&](const QString &type) {
            return QJsonObject {{u"type"_s, type}, {u"contact"_s, contact}, {u"sendTime"_s, 0}};
        };
        QTest::newRow("sendContact, one argument: an update")
            << u"contact"_s << 10002 << u"own"_s << QString() << qint64(0)
            << contactBody(u"contact_update"_s);
        QTest::newRow("sendContact of a new contact")
            << u"new contact"_s << 10001 << u"own"_s << QString() << qint64(0)
            << contactBody(u"contact_add"_s);
        QTest::newRow("sendContactAvatar") << u"avatar"_s << 10007 << u"own"_s << QString()
                                           << qint64(0) << contactBody(u"contact_avatar_update"_s);
        // The expected contact holds the hash alone. Bodies are compared whole, so a name sent
        // along with a removal would fail the row.
        const QJsonObject removed {{u"type"_s, u"contact_remove"_s},
                                   {u"contact"_s, QJsonObject {{u"pkHash"_s, kPeer}}},
                                   {u"sendTime"_s, 0}};
        QTest::newRow("sendContactRemoved at a given time")
            << u"removed at 12345"_s << 10003 << u"own"_s << QString() << qint64(12345) << removed;
        // The time column is 0 although the call passes -5. That sends writers() into its "now"
        // branch, so a negative time must be replaced by the current one and not stored.
        QTest::newRow("sendContactRemoved with a negative time: now")
            << u"removed at -5"_s << 10003 << u"own"_s << QString() << qint64(0) << removed;
        // The row is addressed to the peer, yet its copy is still looked for in the account's own
        // inbox. This body carries its time under "time", where the contact bodies use "sendTime".
        QTest::newRow("sendDeleteClearSelf, two arguments: clearing the peer's chat")
            << u"clear"_s << 10009 << u"peer"_s << QString() << qint64(0)
            << QJsonObject {{u"type"_s, u"clear_chat"_s}, {u"peer"_s, kPeer}, {u"time"_s, 0}};
        // The body's "peer" becomes the group id, while the row's receiver stays kPeer and the
        // group id is also kept in the row's groupUuid.
        QTest::newRow("sendDeleteClearSelf deleting a group chat")
            << u"delete group"_s << 10006 << u"peer"_s << u"{g}"_s << qint64(0)
            << QJsonObject {{u"type"_s, u"delete_chat"_s}, {u"peer"_s, u"{g}"_s}, {u"time"_s, 0}};
        // This body and the next have no time key, so writers() compares them exactly as written
        // here.
        QTest::newRow("sendFavoritesUpdate")
            << u"favorites"_s << 10010 << u"own"_s << QString() << qint64(0)
            << QJsonObject {{u"type"_s, u"favorites_update"_s}, {u"name"_s, u"Saved"_s}};
        QTest::newRow("sendFriendRequestTemplateUpdate")
            << u"template"_s << 10011 << u"own"_s << QString() << qint64(0)
            << QJsonObject {{u"type"_s, u"user_request_text_update"_s}, {u"text"_s, u"Hi"_s}};
    }

    // Runs one operation, finds the single row it added, checks the row's fields, waits until it
    // is sent, then opens the newest inbox item and compares the body. The stored time is read
    // from the row, because the expected body can only be completed once that time is known.
    void writers()
    {
        QFETCH(QString, operation);
        QFETCH(int, systemType);
        QFETCH(QString, receiver);
        QFETCH(QString, group);
        QFETCH(qint64, time);
        QFETCH(QJsonObject, body);
        vorlane::MessageManager *messages = m_fixture->messenger()->messages();
        const QJsonObject contact {{u"pkHash"_s, kPeer}, {u"name"_s, u"Ann"_s}};
        const QSet<qint64> before = rowIds();
        const int inboxBefore = int(ownInbox().size());
        // Read before the call so that it is a lower bound for both the row's id and, where no
        // time is given, its time.
        const qint64 start = messages->getCurrentMSecs();
        // The strings must match the operation column. A name that matches no branch calls no
        // writer, so the check for exactly one added row fails.
        if (operation == u"contact")
            messages->sendContact(contact);
        else if (operation == u"new contact")
            messages->sendContact(contact, false);
        else if (operation == u"avatar")
            messages->sendContactAvatar(contact);
        else if (operation == u"removed at 12345")
            messages->sendContactRemoved(kPeer, 12345);
        else if (operation == u"removed at -5")
            messages->sendContactRemoved(kPeer, -5);
        else if (operation == u"clear")
            messages->sendDeleteClearSelf(kPeer, QString());
        else if (operation == u"delete group")
            messages->sendDeleteClearSelf(kPeer, u"{g}"_s, true);
        else if (operation == u"favorites")
            messages->sendFavoritesUpdate({{u"name"_s, u"Saved"_s}});
        else if (operation == u"template")
            messages->sendFriendRequestTemplateUpdate(u"Hi"_s);

        const QList<qint64> added = (rowIds() - before).values();
        // QCOMPARE leaves the function on failure, so added.first() below is reached only when
        // there is a row.
        QCOMPARE(added.size(), 1);
        const auto row = signalRow(added.first());
        QVERIFY(row);
        QCOMPARE(row->systemType(), systemType);
        // The id must not come from the time argument. With a removal at 12345 the row's time is
        // 12345, but its id still has to be at or after start.
        QVERIFY(row->messageId() >= start);
        QCOMPARE(row->remoteMessageId(), row->messageId());
        QCOMPARE(row->senderPkHash(), m_fixture->pkHash());
        QCOMPARE(row->receiverPkHash(), receiver == u"own" ? m_fixture->pkHash() : kPeer);
        QCOMPARE(row->groupUuid(), group);
        QVERIFY(!row->incoming());
        if (time > 0)
            QCOMPARE(row->time(), time);
        else
            QVERIFY(row->time() >= start && row->time() <= messages->getCurrentMSecs());

        // Each poll loads the row again, since the status changes after the operation has
        // returned. The inbox is read only after this wait, when the post has gone out.
        QVERIFY(QTest::qWaitFor([&] { return signalRow(added.first())->status() == u"sent"; },
                                kOwnDrainTimeoutMs));
        // The server files the post under the account as its own devices' (outgoing) copy.
        const QJsonArray inbox = ownInbox();
        // Only growth is required, not exactly one new item, but the last item is the one opened,
        // so this operation's post has to be the newest.
        QVERIFY(inbox.size() > inboxBefore);
        QVERIFY(inbox.last().toObject().value(u"outgoing"_s).toBool());
        // Swaps the placeholder 0 for the row's real time, and only under a key the body already
        // has. For the removal at 12345, "sendTime" turns from 0 into 12345, while "time" is
        // absent and is not added.
        for (const char *key : {"sendTime", "time"}) {
            if (body.contains(QLatin1String(key)))
                body.insert(QLatin1String(key), row->time());
        }
        QCOMPARE(opened(inbox.last().toObject()), body);
    }

    // Rows made in one millisecond (a profile reset sends both at once) keep their own keys.
    void sameMillisecond()
    {
        vorlane::MessageManager *messages = m_fixture->messenger()->messages();
        const QSet<qint64> before = rowIds();
        const QJsonObject profile {{u"pkHash"_s, m_fixture->pkHash()}};
        messages->sendContact(profile);
        messages->sendContactAvatar(profile);
        messages->sendFriendRequestTemplateUpdate(u"A"_s);
        // The ids are gathered in a set, so two writes that shared an id would leave fewer than 3.
        // Nothing waits between the calls, which lets them fall into the same millisecond.
        QCOMPARE((rowIds() - before).size(), 3);
    }

    // Local ids become the author's ids in the body; an id not stored is left out with a warning.
    void messagesRemovedSelf()
    {
        DatabaseManager *db = m_fixture->messenger()->db();
        // Local and author's ids differ on purpose of the check: 9000001 maps to 11 and 9000002 to
        // 12, so the stored list shows which of the two was written. 9000003 is never stored.
        for (const auto &[id, remote] : {std::pair {9000001, 11}, std::pair {9000002, 12}}) {
            Proto::Message m;
            m.setMessageId(id);
            m.setRemoteMessageId(remote);
            m.setSenderPkHash(kPeer);
            QVERIFY(db->wmessages()->persist({QProtobufPersistObject::create(m)}));
        }
        const QSet<qint64> before = rowIds();
        LogCapture log;
        // One id is passed as a number and two as strings, and both forms have to be found.
        m_fixture->messenger()->messages()->sendMessagesRemovedSelf(
            {qlonglong(9000001), u"9000002"_s, u"9000003"_s});
        QCOMPARE(log.matching(u"Couldn't find message with id"_s).size(), 1);
        const QList<qint64> added = (rowIds() - before).values();
        QCOMPARE(added.size(), 1);
        const auto row = signalRow(added.first());
        QCOMPARE(row->systemType(), 10005);
        // The ids are kept in editText as a JSON array of strings, in the order they were passed.
        // The unknown third id leaves no gap or empty entry.
        QCOMPARE(QJsonDocument::fromJson(row->editText().toUtf8()).array(),
                 (QJsonArray {u"11"_s, u"12"_s}));
    }

    // A call's entry and its own-device row are keyed by the call: the same call ending twice
    // leaves one of each. A missed call is "delivered" and lasts no time in the body.
    void callMessage_data()
    {
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<qint64>("voiceStartedAt");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry"); // "sender>receiver status type"
        // The end time expected in the own-device body, which can differ from the end time of the
        // chat entry.
        QTest::addColumn<qint64>("bodyEnd");

        // A voiceStartedAt of 0 marks a call nobody answered. The call starts at 1000 and ends at
        // 5000, but the body's end is expected to be 1000, so 1000 - 1000 gives a length of 0.
        QTest::newRow("missed incoming call")
            << true << qint64(0) << QString() << u"peer>own delivered call"_s << qint64(1000);
        QTest::newRow("answered incoming call")
            << true << qint64(1500) << QString() << u"peer>own read call"_s << qint64(5000);
        QTest::newRow("outgoing call")
            << false << qint64(1500) << QString() << u"own>peer read call"_s << qint64(5000);
        // The group changes the entry's type to "conference", but its sender and receiver remain
        // the two accounts.
        QTest::newRow("missed group call")
            << true << qint64(0) << u"{g}"_s << u"peer>own read conference"_s << qint64(1000);
    }

    void callMessage()
    {
        QFETCH(bool, incoming);
        QFETCH(qint64, voiceStartedAt);
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(qint64, bodyEnd);
        auto call = QSharedPointer<Proto::Call>::create();
        // Each data row needs a fresh call id, because the entry is stored under it and a reused
        // id would meet the rows of the call before.
        call->setCallId(m_nextCallId++);
        call->setSessionId(u"session-%1"_s.arg(call->callId()));
        call->setContactPkHash(kPeer);
        call->setGroupUuid(group);
        call->setStartedAt(1000);
        call->setVoiceStartedAt(voiceStartedAt);
        call->setEndTime(5000);
        call->setIncoming(incoming);
        const QSet<qint64> before = rowIds();
        vorlane::MessageManager *messages = m_fixture->messenger()->messages();
        messages->sendCallMessage(call);
        // The repeat must update or leave what the first call stored. The row count below would be
        // 2 if it added another.
        messages->sendCallMessage(call);

        const auto stored = QProtobufPersistObject::cast<Proto::Message>(
            m_fixture->messenger()->db()->messages()->loadById(call->callId()));
        QVERIFY(stored);
        // Turns the two known hashes into short words for the one-line comparison. Any other hash
        // is passed through, so it shows up in the failure text.
        const auto who = [&](const QString &hash) {
            return hash == kPeer ? u"peer"_s : hash == m_fixture->pkHash() ? u"own"_s : hash;
        };
        QCOMPARE(u"%1>%2 %3 %4"_s.arg(who(stored->senderPkHash()), who(stored->receiverPkHash()),
                                      stored->status(), stored->messageType()),
                 entry);
        // The entry keeps the real end, 5000, even for a missed call whose body says 1000.
        QCOMPARE(stored->time(), 5000);
        QVERIFY(
            m_fixture->messenger()->messages()->removeCallMessage(QString::number(call->callId())));
        QVERIFY(!m_fixture->messenger()->db()->messages()->loadById(call->callId()));

        // Counted after the chat entry was removed, so this also shows that removeCallMessage()
        // neither deletes the own-device row nor adds another.
        const QList<qint64> added = (rowIds() - before).values();
        QCOMPARE(added.size(), 1);
        const auto row = signalRow(added.first());
        QCOMPARE(row->systemType(), 10012);
        QCOMPARE(row->remoteMessageId(), call->callId());
        // For a group call the group id travels as the body's peer, and the row's own groupUuid
        // stays empty.
        QVERIFY(row->groupUuid().isEmpty());
        QCOMPARE(row->callMessage().peer(), group.isEmpty() ? kPeer : group);
        QCOMPARE(row->callMessage().callId(), call->sessionId());
        QCOMPARE(row->callMessage().endTime(), bodyEnd);
        QCOMPARE(row->callMessage().conference(), !group.isEmpty());
    }

    // A quick answer is an incoming read text; an accepted friend request at one time is one
    // entry, and never takes the row of an unrelated message whose id is that time.
    void quickAnswerAndAcceptedRequest()
    {
        DatabaseManager *db = m_fixture->messenger()->db();
        vorlane::MessageManager *messages = m_fixture->messenger()->messages();
        const QSet<qint64> before = rowIds();
        messages->sendQuickCallAnswer(u"Call you later"_s, kPeer);
        const QList<qint64> added = (rowIds() - before).values();
        QCOMPARE(added.size(), 1);
        const auto answerRow = signalRow(added.first());
        QCOMPARE(answerRow->systemType(), 10004);
        // Unlike the rows checked in writers(), this one is marked incoming and names the peer as
        // its sender.
        QVERIFY(answerRow->incoming());
        QCOMPARE(answerRow->senderPkHash(), kPeer);
        // The own-device row points to the chat entry through remoteMessageId, which is the
        // entry's local id.
        const auto answer = QProtobufPersistObject::cast<Proto::Message>(
            db->messages()->loadById(answerRow->remoteMessageId()));
        QVERIFY(answer);
        QCOMPARE(answer->text(), u"Call you later"_s);
        QCOMPARE(answer->status(), u"read"_s);
        QVERIFY(answer->incoming());
        QCOMPARE(answer->messageType(), u"text"_s);

        // Used both as the acceptance time and as the local id of the unrelated message, which
        // forces the two to collide.
        constexpr qint64 kAcceptedAt = 9100000;
        Proto::Message unrelated;
        unrelated.setMessageId(kAcceptedAt);
        unrelated.setRemoteMessageId(1); // its author's id
        unrelated.setSenderPkHash(kPeer);
        unrelated.setText(u"kept"_s);
        QVERIFY(db->wmessages()->persist({QProtobufPersistObject::create(unrelated)}));
        // Scans all stored messages by type, since the notice's local id is not known here. The
        // count of 1 holds because no other slot of this class creates such entries.
        const auto notices = [&] {
            QList<Proto::Message> found;
            for (const auto &object : db->messages()->load()) {
                const auto m = QProtobufPersistObject::cast<Proto::Message>(object);
                if (m->messageType() == u"friend_request_accepted")
                    found.append(*m);
            }
            return found;
        };
        messages->sendFriendRequestAcceptedMessage(kPeer, kAcceptedAt);
        messages->sendFriendRequestAcceptedMessage(kPeer, kAcceptedAt);
        const QList<Proto::Message> found = notices();
        QCOMPARE(found.size(), 1);
        // The acceptance time is the notice's remote id, which is what lets the second call be
        // recognised as a repeat. Its local id has to be another one, as 9100000 is taken.
        QCOMPARE(found.first().remoteMessageId(), kAcceptedAt);
        QCOMPARE(found.first().time(), kAcceptedAt);
        QCOMPARE(found.first().status(), u"delivered"_s);
        const auto kept
            = QProtobufPersistObject::cast<Proto::Message>(db->messages()->loadById(kAcceptedAt));
        QCOMPARE(kept->text(), u"kept"_s);
    }

private:
    QSet<qint64> rowIds() const
    {
        QSet<qint64> ids;
        for (const auto &object : m_fixture->messenger()->db()->wsignalMessages()->load())
            ids.insert(QProtobufPersistObject::cast<Proto::SignalMessage>(object)->messageId());
        return ids;
    }

    QSharedPointer<Proto::SignalMessage> signalRow(qint64 id) const
    {
        return QProtobufPersistObject::cast<Proto::SignalMessage>(
            m_fixture->messenger()->db()->wsignalMessages()->loadById(id));
    }

    QJsonArray ownInbox() const
    {
        return serverInbox(m_servers, m_fixture->pkHash(), u"signalmessage"_s);
    }

    // The item's document, opened with the account's key as its other device would.
    QJsonObject opened(const QJsonObject &item) const
    {
        const QByteArray sealed
            = QByteArray::fromBase64(item.value(u"message"_s).toString().toLatin1());
        vorlane::CryptoEngine *crypto = m_fixture->messenger()->net()->cryptoEngine();
        const MessagePacket packet(crypto->decryptMessage(sealed, nullptr));
        // An invalid packet gives an empty object. Each expected body has at least a "type", so a
        // failed opening cannot pass as a match.
        return packet.isValid() ? packet.document().object() : QJsonObject();
    }

    // Starts above 9000001, 9000002 and 9100000, the message ids other slots use, so calls do not
    // run into their rows.
    qint64 m_nextCallId = 9200000;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
VORLANE_TEST_MAIN(OwnDeviceMessagesTest)
#include "OwnDeviceMessagesTest.moc"
