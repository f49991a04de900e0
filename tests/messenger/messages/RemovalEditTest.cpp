// Removing, clearing and editing in a whole messenger against the stand-in server behind nginx:
// which rows go, which stay, and which service messages are queued for the peer.
#include "MessengerFixture.h"

#include "app/account/Account.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/MessageParser.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"
#include "proto/call.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

class RemovalEditTest : public MessengerRoadTest
{
    Q_OBJECT

public:
    RemovalEditTest() : MessengerRoadTest(true) { }

private slots:
    // For the user only nothing is queued; for everyone one removal per message, addressed to
    // the other party of each, naming the message's author, and stored with the removal.
    void removeMessages_data()
    {
        QTest::addColumn<bool>("forEveryone");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("group");
        QTest::newRow("for me") << false << false << QString();
        QTest::newRow("for everyone, sent") << true << false << QString();
        QTest::newRow("for everyone, received") << true << true << QString();
        QTest::newRow("for everyone, group") << true << false << QStringLiteral("g-1");
        QTest::newRow("for everyone, a member's in a group")
            << true << true << QStringLiteral("g-1");
    }

    void removeMessages()
    {
        QFETCH(bool, forEveryone);
        QFETCH(bool, incoming);
        QFETCH(QString, group);
        const qint64 first = nextId();
        const qint64 second = nextId();
        store(message(first, incoming, group));
        store(message(second, incoming, group));
        const qint64 mark = lastSignalId();

        messages()->removeMessages({QString::number(first), second, QStringLiteral("abc")},
                                   forEveryone);
        QVERIFY(!db()->messages()->loadById(first));
        QVERIFY(!db()->messages()->loadById(second));
        const auto queued = signalRowsAfter(mark, 7);
        QCOMPARE(queued.size(), forEveryone ? 2 : 0);
        for (const auto &row : queued) {
            QVERIFY(row.removeMessageId() == first + 1 || row.removeMessageId() == second + 1);
            QCOMPARE(row.remoteMessageId(), row.removeMessageId());
            QCOMPARE(row.groupUuid(), group);
            QCOMPARE(row.receiverPkHash(), group.isEmpty() ? m_peer : QString());
            QVERIFY(!row.incoming());
            QCOMPARE(row.removeMessageAuthor(),
                     Utils::normalizePkHash(incoming ? m_peer : m_fixture->pkHash()));
        }
    }

    // An attachment shared with a forwarded copy stays until its last message goes; a call
    // message takes its call record along.
    void sharedAttachmentAndCall()
    {
        const QString account = m_fixture->messenger()->account()->path(QString());
        const QString file = account + QStringLiteral("/files/shared.encrypt");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile(file).open(QIODevice::WriteOnly);
        const qint64 attachmentId = nextId();
        Proto::Attachment attachment;
        attachment.setAttachmentId(attachmentId);
        attachment.setEncryptedPath(file);
        attachment.setImage(Proto::AttachmentImage());
        QVERIFY(db()->wattachments()->persist({QProtobufPersistObject::create(attachment)}));
        const qint64 original = nextId();
        const qint64 copy = nextId();
        for (const qint64 id : {original, copy}) {
            auto m = message(id, true, QString());
            m.setAttachmentId(attachmentId);
            store(m);
        }
        messages()->removeMessages({original}, false);
        QVERIFY(db()->attachments()->loadById(attachmentId));
        QVERIFY(QFile::exists(file));
        messages()->removeMessages({copy}, false);
        QVERIFY(!db()->attachments()->loadById(attachmentId));
        QVERIFY(!QFile::exists(file));

        const qint64 callId = nextId();
        auto call = message(callId, true, QString());
        call.setMessageType(QStringLiteral("call"));
        store(call);
        Proto::Call record;
        record.setCallId(callId);
        QVERIFY(db()->wcalls()->persist({QProtobufPersistObject::create(record)}));
        messages()->removeMessages({callId}, false);
        QVERIFY(!db()->messages()->loadById(callId));
        QVERIFY(!db()->calls()->loadById(QString::number(callId)));
    }

    // Clearing a one-to-one chat leaves the peer's group messages; removing the chat keeps its
    // record at last-message time 0; the service message queued names the chat.
    void clearChat_data()
    {
        QTest::addColumn<bool>("forEveryone");
        QTest::addColumn<bool>("removeChat");
        QTest::addColumn<int>("systemType");
        // Only for the user: the user's other devices are told instead of the peer.
        QTest::newRow("clear for me") << false << false << 10009;
        QTest::newRow("remove chat for me") << false << true << 10006;
        QTest::newRow("clear for everyone") << true << false << 8;
        QTest::newRow("remove chat for everyone") << true << true << 120;
    }

    void clearChat()
    {
        QFETCH(bool, forEveryone);
        QFETCH(bool, removeChat);
        QFETCH(int, systemType);
        const qint64 sent = nextId();
        const qint64 received = nextId();
        const qint64 inGroup = nextId();
        store(message(sent, false, QString()));
        store(message(received, true, QString()));
        store(message(inGroup, true, QStringLiteral("g-2")));
        const auto existing = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), m_peer));
        Proto::Chat chat = existing ? *existing : Proto::Chat();
        if (!existing) {
            chat.setChatId(nextId());
            chat.setContactPkHash(m_peer);
        }
        chat.setLmTime(12345);
        // An unchanged record writes nothing and answers false.
        db()->wchats()->persist({QProtobufPersistObject::create(chat)});
        const qint64 mark = lastSignalId();

        messages()->clearChat(m_peer, QString(), forEveryone, removeChat);
        QVERIFY(!db()->messages()->loadById(sent));
        QVERIFY(!db()->messages()->loadById(received));
        QVERIFY(db()->messages()->loadById(inGroup));
        const auto stored = QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), m_peer));
        QVERIFY(stored);
        QCOMPARE(stored->lmTime(), removeChat ? 0 : 12345);
        const auto queued = signalRowsAfter(mark, systemType);
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().receiverPkHash(), m_peer);
    }

    // A one-to-one chat is cleared by its conversation with the user: the favourites chat (the
    // user's own key hash) loses only what the user sent to the user, another chat only what
    // went between the user and that peer, whichever Base64 alphabet a row holds.
    void clearChatByConversation_data()
    {
        QTest::addColumn<bool>("favourites");
        QTest::newRow("peer") << false;
        QTest::newRow("favourites") << true;
    }
    void clearChatByConversation()
    {
        QFETCH(bool, favourites);
        const QString own = m_fixture->pkHash();
        const QString ownStandard = QString::fromLatin1(
            QByteArray::fromBase64(own.toLatin1(), QByteArray::Base64UrlEncoding).toBase64());
        const QString other = QStringLiteral("b3RoZXItcGVlci1rZXktaGFzaC1mb3ItY2xlYXJzLTA=");
        const auto row = [&](const QString &sender, const QString &receiver) {
            Proto::Message m = message(nextId(), sender != own, QString());
            m.setSenderPkHash(sender);
            m.setReceiverPkHash(receiver);
            store(m);
            return m.messageId();
        };
        const qint64 toPeer = row(own, m_peer);
        const qint64 fromPeer = row(m_peer, own);
        const qint64 toSelf = row(own, own);
        const qint64 toSelfStandard = row(ownStandard, own);
        const qint64 fromOther = row(other, own);
        const qint64 toOther = row(own, other);

        QVERIFY(messages()->clearChat(favourites ? own : m_peer, QString(), false));
        const QList<qint64> gone = favourites ? QList<qint64> {toSelf, toSelfStandard}
                                              : QList<qint64> {toPeer, fromPeer};
        for (const qint64 id : {toPeer, fromPeer, toSelf, toSelfStandard, fromOther, toOther})
            QVERIFY2(bool(db()->messages()->loadById(id)) != gone.contains(id),
                     qPrintable(QString::number(id)));
        // Nothing names no chat: no row goes.
        QVERIFY(!messages()->clearChat(QString(), QString(), false));
        QVERIFY(db()->messages()->loadById(fromOther));
        // The clearing markers left here are not the next test's.
        QVERIFY(db()->wsignalMessages()->remove(ConditionUtil::make(
            QStringLiteral("status"), QStringLiteral("clear"), ConditionUtil::Equal)));
    }

    // A local clear keeps what is still to go out (receipts, edits) and the removal markers that
    // keep removed messages away, drops the chat's applied service rows, and leaves a clearing
    // marker no further ahead than the parser's skew, whatever the time of a stored message.
    void clearKeepsWhatIsStillToGo()
    {
        const auto row = [&](const QString &status, int systemType, bool incoming) {
            Proto::SignalMessage signal;
            signal.setMessageId(nextId());
            signal.setTime(signal.messageId());
            signal.setRemoteMessageId(signal.messageId() + 1);
            signal.setSenderPkHash(incoming ? m_peer : m_fixture->pkHash());
            signal.setReceiverPkHash(incoming ? m_fixture->pkHash() : m_peer);
            signal.setStatus(status);
            signal.setSystemType(systemType);
            signal.setIncoming(incoming);
            if (systemType == 0)
                signal.setReadMessageId(QString::number(signal.remoteMessageId()));
            const auto transaction = db()->beginWritableTransaction();
            db()->endWritableTransaction(
                transaction,
                db()->wsignalMessages()->persist({QProtobufPersistObject::create(signal)}));
            return signal.messageId();
        };
        const QList<qint64> kept {row(QStringLiteral("sending"), 0, false),
                                  row(QStringLiteral("sending"), 6, false),
                                  row(QStringLiteral("delete"), 7, true)};
        const qint64 applied = row(QStringLiteral("delivered"), 0, true);
        Proto::Message ahead = message(nextId(), true, QString());
        ahead.setTime(QDateTime(QDate(9999, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
        store(ahead);

        messages()->clearChat(m_peer, QString(), false, false);
        // The queue may have posted the receipt and the edit since: the rows stay all the same.
        for (const qint64 id : kept)
            QVERIFY2(db()->signalMessages()->loadById(id), qPrintable(QString::number(id)));
        QVERIFY(!db()->signalMessages()->loadById(applied));
        QVERIFY(!db()->messages()->loadById(ahead.messageId()));
        const auto markers = db()->signalMessages()->load(ConditionUtil::make(
            QStringLiteral("status"), QStringLiteral("clear"), ConditionUtil::Equal));
        QCOMPARE(markers.size(), 1);
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(markers.first());
        QVERIFY(marker->time()
                <= messages()->getCurrentMSecs() + vorlane::MessageParser::kClearSkewMs);
    }

    // Only the user's own messages are edited; the edit carries the full new text and its links
    // replace the old ones.
    void editMessage_data()
    {
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("group");
        QTest::newRow("own one-to-one") << false << QString();
        QTest::newRow("own group") << false << QStringLiteral("g-3");
        QTest::newRow("incoming") << true << QString();
    }

    void editMessage()
    {
        QFETCH(bool, incoming);
        QFETCH(QString, group);
        const qint64 id = nextId();
        auto original = message(id, incoming, group);
        original.setText(QStringLiteral("see https://old.example"));
        original.setLinks(QStringLiteral("https://old.example"));
        original.setStatus(QStringLiteral("persisted"));
        store(original);
        const qint64 mark = lastSignalId();

        messages()->editMessage(QString::number(id), QStringLiteral("plain words"));
        const auto stored
            = QProtobufPersistObject::cast<Proto::Message>(db()->messages()->loadById(id));
        QVERIFY(stored);
        const auto queued = signalRowsAfter(mark, 6);
        if (incoming) {
            QCOMPARE(stored->text(), original.text());
            QVERIFY(queued.isEmpty());
            return;
        }
        QCOMPARE(stored->text(), QStringLiteral("plain words"));
        QCOMPARE(stored->links(), QString());
        QVERIFY(stored->editTime() > 0);
        QCOMPARE(stored->status(), QStringLiteral("persisted"));
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().editMessageId(), id + 1);
        QCOMPARE(queued.first().editText(), QStringLiteral("plain words"));
        QCOMPARE(queued.first().groupUuid(), group);
        QCOMPARE(queued.first().receiverPkHash(), group.isEmpty() ? m_peer : QString());
    }

    void findChatByMessageId()
    {
        const qint64 id = nextId();
        store(message(id, true, QString()));
        QCOMPARE(messages()->findChatByMessageId(QString::number(id + 1)), m_peer);
        // A local id is not a remote one.
        QCOMPARE(messages()->findChatByMessageId(QString::number(id)), QString());
    }

    // Remote ids are each author's clock: another contact's message may hold the same one. The
    // author tells the chats apart; without it neither is the original's.
    void findChatOfACollidingId_data()
    {
        QTest::addColumn<QString>("author"); // "", "peer", "other" or "own"
        QTest::addColumn<QString>("chat"); // "", "peer" or "other"
        QTest::newRow("no author") << QString() << QString();
        QTest::newRow("the peer's") << QStringLiteral("peer") << QStringLiteral("peer");
        QTest::newRow("the other contact's") << QStringLiteral("other") << QStringLiteral("other");
        QTest::newRow("the user wrote none") << QStringLiteral("own") << QString();
    }

    void findChatOfACollidingId()
    {
        QFETCH(QString, author);
        QFETCH(QString, chat);
        const QString other = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
        const auto hashOf = [&](const QString &who) {
            return who == QLatin1String("peer") ? m_peer
                : who == QLatin1String("other") ? other
                : who == QLatin1String("own")   ? m_fixture->pkHash()
                                                : QString();
        };
        const qint64 id = nextId();
        store(message(id, true, QString()));
        Proto::Message another = message(id + 2, true, QString());
        another.setRemoteMessageId(id + 1);
        another.setSenderPkHash(other);
        store(another);
        const QString remoteId = QString::number(id + 1);
        QCOMPARE(messages()->findChatByMessageId(remoteId, hashOf(author)), hashOf(chat));

        // A copy of it kept in the favourites names its original by the same id; the sender it
        // was forwarded from wrote it when the copy's source was no forward itself.
        Proto::Message kept = message(id + 4, false, QString());
        kept.setReceiverPkHash(m_fixture->pkHash());
        kept.setForwardMessageId(id + 1);
        kept.setForwardOriginalMessageId(id + 1);
        kept.setForwardFingerprint(hashOf(author));
        store(kept);
        QCOMPARE(messages()->findChatOfForwardOriginal(QString::number(id + 4)), hashOf(chat));
        kept.setForwardMessageId(id + 3);
        store(kept);
        QCOMPARE(messages()->findChatOfForwardOriginal(QString::number(id + 4)), QString());
    }

private:
    vorlane::MessageManager *messages() const { return m_fixture->messenger()->messages(); }
    DatabaseManager *db() const { return m_fixture->messenger()->db(); }
    qint64 nextId() { return m_nextId += 10; }

    // Remote id = local id + 1, so that the two are told apart.
    Proto::Message message(qint64 id, bool incoming, const QString &group) const
    {
        Proto::Message m;
        m.setMessageId(id);
        m.setRemoteMessageId(id + 1);
        m.setTime(id);
        m.setIncoming(incoming);
        m.setGroupUuid(group);
        m.setSenderPkHash(incoming ? m_peer : m_fixture->pkHash());
        m.setReceiverPkHash(incoming ? m_fixture->pkHash() : m_peer);
        m.setMessageType(QStringLiteral("text"));
        m.setStatus(QStringLiteral("sent"));
        m.setExpiration(-1);
        return m;
    }

    void store(const Proto::Message &m)
    {
        QVERIFY(db()->wmessages()->persist({QProtobufPersistObject::create(m)}));
    }

    qint64 lastSignalId() const
    {
        const auto ids = db()->signalMessages()->loadField(
            QStringLiteral("messageId"), {},
            {dwel::persistor::OrderedColumn(QStringLiteral("messageId"),
                                            dwel::persistor::OrderedColumn::Desc)},
            1);
        return ids.isEmpty() ? 0 : ids.first().toLongLong();
    }

    // The service messages of this kind stored after the row with id mark.
    QList<Proto::SignalMessage> signalRowsAfter(qint64 mark, int systemType) const
    {
        QList<Proto::SignalMessage> rows;
        const auto records = db()->signalMessages()->load(
            ConditionUtil::make(QStringLiteral("messageId"), mark, ConditionUtil::Greater),
            {dwel::persistor::OrderedColumn(QStringLiteral("messageId"))});
        for (const auto &record : records) {
            const auto row = QProtobufPersistObject::cast<Proto::SignalMessage>(record);
            if (row && row->systemType() == systemType)
                rows.append(*row);
        }
        return rows;
    }

    qint64 m_nextId = 1700000000000;
};

VORLANE_TEST_MAIN(RemovalEditTest)
#include "RemovalEditTest.moc"
