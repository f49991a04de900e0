// MessageInfo over a real messages table: which record changes reach the object, with which
// change expected and values, keyed by the local id or by the server's id.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "models/MessageInfo.h"
#include "support/TestMain.h"

#include <QTest>

using namespace ModelRecords;

namespace {

constexpr qint64 kLocalId = 100;
constexpr qint64 kRemoteId = kLocalId + 1000000; // as ModelRecords makes it

// The int column "change" carries these values from the data rows to the switch in
// followsRecordChanges(), which has no default: a value added here needs rows and a case, or the
// test would pass over it without touching the table.
enum MessageChange {
    EditText,
    MarkRead,
    SenderInOtherAlphabet,
    EditOther,
    MessageRemove,
    MessageRemoveAndReinsert,
    SameServerIdElsewhere,
    KeyAsAnotherLocalId,
};

// The record that the tests look up: local id 100, server id 1000100, sent by keyHash(1) to the
// own key. The double space in the text shows that text() hands the stored string on unaltered,
// while the preview folds white space (see derivedTexts_data()).
Proto::Message storedMessage()
{
    return message(kLocalId, 1700000000000, keyHash(1), ModelTestDatabase::kOwnKeyHash,
                   QStringLiteral("hello  there"));
}

} // namespace

// Qt Test runs a slot once per row of its _data twin, and each run builds its own environment and
// MessageInfo, so rows share no stored records. Where signals matter, the SignalLog is created
// after setMessageId(), which keeps the signals of the first lookup out of the result.
class MessageInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // Eight changes times two keys give sixteen rows. A change must have the same effect whichever
    // of the two ids the object was given, so the expected values do not depend on the key.
    void followsRecordChanges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        // These lists are sets of names: the test sorts the expected list before comparing, so a
        // row may append a signal in any position, as "marked read" does with statusChanged.
        const QStringList textSignals {QStringLiteral("messagePreviewChanged"),
                                       QStringLiteral("shortMessageStringChanged"),
                                       QStringLiteral("textChanged")};
        // The two computed texts are announced on any update of the followed record, even one that
        // leaves them equal. The sender row shows it: rewriting the key in the other alphabet
        // yields this pair and no senderPkHashChanged, because it is still the same key.
        const QStringList derived {QStringLiteral("messagePreviewChanged"),
                                   QStringLiteral("shortMessageStringChanged")};
        // Expected when the message goes away: the properties fall back together and validChanged
        // comes with them. messageIdChanged is not in the list, and the test also counts it
        // separately at its end.
        const QStringList reset {QStringLiteral("attachmentIdChanged"),
                                 QStringLiteral("editTimeChanged"),
                                 QStringLiteral("expirationChanged"),
                                 QStringLiteral("forwardMessageIdChanged"),
                                 QStringLiteral("messagePreviewChanged"),
                                 QStringLiteral("messageTypeChanged"),
                                 QStringLiteral("receiverPkHashChanged"),
                                 QStringLiteral("remoteMessageIdChanged"),
                                 QStringLiteral("replyMessageIdChanged"),
                                 QStringLiteral("senderPkHashChanged"),
                                 QStringLiteral("shortMessageStringChanged"),
                                 QStringLiteral("statusChanged"),
                                 QStringLiteral("textChanged"),
                                 QStringLiteral("timeChanged"),
                                 QStringLiteral("validChanged")};
        for (const QString &key : {QString::number(kLocalId), QString::number(kRemoteId)}) {
            // Keyed by the server's id, updates still arrive under the local id.
            const char *by = key == QString::number(kLocalId) ? "local" : "remote";
            QTest::addRow("%s: text edited", by)
                << key << int(EditText) << textSignals << true << "edited";
            QTest::addRow("%s: marked read", by)
                << key << int(MarkRead) << (QStringList(derived) << QStringLiteral("statusChanged"))
                << true << "hello  there";
            QTest::addRow("%s: sender in the other alphabet", by)
                << key << int(SenderInOtherAlphabet) << derived << true << "hello  there";
            QTest::addRow("%s: another message", by)
                << key << int(EditOther) << QStringList() << true << "hello  there";
            QTest::addRow("%s: removed", by) << key << int(MessageRemove) << reset << false << "";
            // A removal leaves the object without a key: the message stored again is not
            // picked up.
            QTest::addRow("%s: removed and stored again", by)
                << key << int(MessageRemoveAndReinsert) << reset << false << "";
            // Once the message is found the object follows it alone: server ids repeat across
            // chats, and the key's number may be another message's local id.
            QTest::addRow("%s: same server id in another chat", by)
                << key << int(SameServerIdElsewhere) << QStringList() << true << "hello  there";
            QTest::addRow("%s: the key as another message's local id", by)
                << key << int(KeyAsAnotherLocalId) << QStringList() << true << "hello  there";
        }
    }
    // The sequence matters: store the message, bind the object, start the log, make one change,
    // compare. The comparison comes straight after env.store() or env.remove() with no wait in
    // this method, so the notification has to be delivered by the time those calls return.
    void followsRecordChanges()
    {
        QFETCH(QString, key);
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(QString, text);
        InfoTestEnvironment env;
        const Proto::Message stored = storedMessage();
        QVERIFY(env.store(DatabaseManager::PersistorMessages, records<Proto::Message>({stored})));
        MessageInfo info;
        info.setEnvironment(&env, &env);
        info.setMessageId(key);
        QVERIFY(info.valid());
        // Whatever id was set, the object reports the local one: after setMessageId("1000100")
        // messageId() is "100". A caller cannot expect to read back the key it passed in.
        QCOMPARE(info.messageId(), QString::number(kLocalId));
        QCOMPARE(info.remoteMessageId(), QString::number(kRemoteId));
        SignalLog log(&info);

        // A copy that keeps local id 100, so storing it changes the existing record instead of
        // adding a second one.
        Proto::Message changed = stored;
        const auto table = DatabaseManager::PersistorMessages;
        switch (MessageChange(change)) {
        case EditText:
            changed.setText(QStringLiteral("edited"));
            QVERIFY(env.store(table, records<Proto::Message>({changed})));
            break;
        case MarkRead:
            changed.setStatus(QStringLiteral("read"));
            QVERIFY(env.store(table, records<Proto::Message>({changed})));
            // The record holds the status as a string and the object exposes it as an enum value,
            // so this checks the conversion besides the signal.
            QCOMPARE(info.status(), vorlane::MessageManager::MessageStatusRead);
            break;
        case SenderInOtherAlphabet:
            // Same key bytes, different string: the stored hash has "_" where the standard
            // alphabet has "/". A plain string comparison of the old and new sender would report a
            // change here.
            changed.setSenderPkHash(standardAlphabet(stored.senderPkHash()));
            QVERIFY(env.store(table, records<Proto::Message>({changed})));
            break;
        case EditOther: {
            // Message 101 is first added and then edited, so the object has to ignore both an
            // insert and an update of a record that is not its own.
            Proto::Message other = message(kLocalId + 1, 1700000000001, keyHash(2),
                                           ModelTestDatabase::kOwnKeyHash, QStringLiteral("x"));
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            other.setText(QStringLiteral("y"));
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            break;
        }
        case MessageRemove:
            QVERIFY(env.remove(table, records<Proto::Message>({stored})));
            break;
        case MessageRemoveAndReinsert:
            QVERIFY(env.remove(table, records<Proto::Message>({stored})));
            QVERIFY(env.store(table, records<Proto::Message>({stored})));
            break;
        case SameServerIdElsewhere: {
            // Message 102 gets server id 1000100, the same as message 100. For the rows keyed by
            // the server's id it fits the original key too, yet adding, editing and removing it
            // must all stay silent; in particular the removal must not reset the object.
            Proto::Message other = message(kLocalId + 2, 1700000000002, keyHash(3),
                                           ModelTestDatabase::kOwnKeyHash, QStringLiteral("x"));
            other.setRemoteMessageId(kRemoteId);
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            other.setText(QStringLiteral("y"));
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            QVERIFY(env.remove(table, records<Proto::Message>({other})));
            break;
        }
        case KeyAsAnotherLocalId: {
            // Here the other message has local id 1000100, the very number used as the remote key.
            // A fresh lookup would prefer it, as localIdBeforeServerId() shows, but this object
            // has already settled on message 100 and must not switch.
            Proto::Message other = message(kRemoteId, 1700000000003, keyHash(2),
                                           ModelTestDatabase::kOwnKeyHash, QStringLiteral("x"));
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            other.setText(QStringLiteral("y"));
            QVERIFY(env.store(table, records<Proto::Message>({other})));
            QVERIFY(env.remove(table, records<Proto::Message>({other})));
            break;
        }
        }
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(info.valid(), valid);
        QCOMPARE(info.text(), text);
        // Checked apart from the list so that a failure names this signal: the id is settled
        // before the log starts, and no later change, not even a removal, may announce a new one.
        QCOMPARE(log.count("messageIdChanged"), 0);
    }

    // A number that is one message's local id and another's server id names the first.
    void localIdBeforeServerId()
    {
        InfoTestEnvironment env;
        Proto::Message elsewhere = message(7, 1700000000000, keyHash(2),
                                           ModelTestDatabase::kOwnKeyHash, QStringLiteral("other"));
        // Message 7 now answers to server id 100. It also has the lower local id and comes first
        // in the batch, so a lookup that took the first record matching either id would return
        // "other".
        elsewhere.setRemoteMessageId(kLocalId);
        QVERIFY(env.store(DatabaseManager::PersistorMessages,
                          records<Proto::Message>({elsewhere, storedMessage()})));
        MessageInfo info;
        info.setEnvironment(&env, &env);
        info.setMessageId(QString::number(kLocalId));
        QCOMPARE(info.text(), QStringLiteral("hello  there"));
        // The same object is given a second key. No message has local id 1000100, so the lookup
        // goes on to the server ids and arrives at message 100 again.
        info.setMessageId(QString::number(kRemoteId));
        QCOMPARE(info.text(), QStringLiteral("hello  there"));
        QCOMPARE(info.messageId(), QString::number(kLocalId));
    }

    // Three keys that cannot name a message and one that could, but has no record when it is set.
    void keyWithoutMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("no number") << "abc";
        QTest::newRow("not stored yet") << "555";
    }
    // The object is bound before anything is stored, and a matching record is added afterwards. It
    // must stay invalid and silent: a key that found nothing is not kept waiting for a later
    // insert.
    void keyWithoutMessage()
    {
        QFETCH(QString, key);
        InfoTestEnvironment env;
        MessageInfo info;
        info.setEnvironment(&env, &env);
        info.setMessageId(key);
        QVERIFY(!info.valid());
        SignalLog log(&info);
        Proto::Message later = storedMessage();
        // toLongLong() gives 0 for "0", for the empty key and for "abc", so these rows store a
        // message with local id 0, and the last row stores 555. That is the record each key would
        // find if the object looked again.
        later.setMessageId(key.toLongLong());
        QVERIFY(env.store(DatabaseManager::PersistorMessages, records<Proto::Message>({later})));
        QVERIFY(!info.valid());
        QVERIFY(log.emitted().isEmpty());
    }

    // The expected short string and preview for a message type. They differ only in the plain text
    // row; the other types give both the same fixed string, or both an empty one.
    void derivedTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortString");
        QTest::addColumn<QString>("preview");
        // The short string keeps the text as it is, while the preview turns each run of white
        // space into one space: two line breaks, two spaces and a tab become three single spaces.
        QTest::newRow("text") << "text" << false << "a\n\nb  c\td"
                              << "a\n\nb  c\td"
                              << "a b c d";
        // The stored text "x" must not show through: an image is described by its type alone.
        QTest::newRow("image") << "image" << false << "x"
                               << "ReplyView.Photo"
                               << "ReplyView.Photo";
        // For screenshots the direction selects the string, hence the two rows that differ only in
        // the incoming flag.
        QTest::newRow("screenshot in") << "screenshot" << true << ""
                                       << "Message.madeScreenshot"
                                       << "Message.madeScreenshot";
        QTest::newRow("screenshot out") << "screenshot" << false << ""
                                        << "ChatViewController.ScreenshotMessage"
                                        << "ChatViewController.ScreenshotMessage";
        QTest::newRow("conference") << "conference" << false << ""
                                    << "CallType.ConferenceEnded"
                                    << "CallType.ConferenceEnded";
        // A type without a short form gives empty strings even though the record has a text; there
        // is no fallback to the text "t".
        QTest::newRow("member change") << "group_member_change" << false << "t"
                                       << ""
                                       << "";
        // Types are matched exactly: "Image" counts as an unknown type and gives empty strings,
        // not the result of "image".
        QTest::newRow("case matters") << "Image" << false << "t"
                                      << ""
                                      << "";
    }
    void derivedTexts()
    {
        QFETCH(QString, type);
        QFETCH(bool, incoming);
        QFETCH(QString, text);
        QFETCH(QString, shortString);
        QFETCH(QString, preview);
        InfoTestEnvironment env;
        Proto::Message stored = storedMessage();
        stored.setMessageType(type);
        // message() leaves this flag unset, so it is written for each row; the screenshot rows
        // depend on it.
        stored.setIncoming(incoming);
        stored.setText(text);
        QVERIFY(env.store(DatabaseManager::PersistorMessages, records<Proto::Message>({stored})));
        MessageInfo info;
        info.setEnvironment(&env, &env);
        info.setMessageId(QString::number(kLocalId));
        QCOMPARE(info.shortMessageString(), shortString);
        QCOMPARE(info.messagePreview(), preview);
        // The stored -1 of a message never edited is one millisecond before the epoch.
        QCOMPARE(info.editTime(), QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC));
    }
};

VORLANE_TEST_MAIN(MessageInfoTest)
#include "MessageInfoTest.moc"
