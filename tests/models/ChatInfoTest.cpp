// ChatInfo over a real chats table: record changes and the expected they bring, and the write
// operations, whose values come back through the table, PINs included.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "crypto/engine/PinHash.h"
#include "models/ChatInfo.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace ModelRecords;

namespace {

// Each value names one case of the switch in followsRecordChanges. It travels through the int
// column "change" of the data table and is cast back with Change(change) there.
enum Change { Mute, Rename, MarkUnread, OtherChat, Remove, RemoveAndReinsert, Reinsert };

// A chat keyed as the interface keys it, over a stored record.
struct ChatFixture
{
    // The record is stored before the key is set, because setPkHash is what points info at a chat.
    // followsRecordChanges requires valid() straight after construction, without waiting.
    ChatFixture()
    {
        stored = chat(10, keyHash(1), QStringLiteral("Ann"), 0);
        stored.setPinPass(QStringLiteral(""));
        stored.setDraft(QStringLiteral(""));
        // The result goes into ok because a QVERIFY here would at most leave the constructor, and
        // the test would run on with a half-built fixture.
        ok = env.store(DatabaseManager::PersistorChats, records<Proto::Chat>({stored}));
        info.setEnvironment(&env, &env);
        info.setPkHash(keyHash(1));
    }
    // Reads the row from the table by its key hash, past info, so a test can tell what is stored
    // from what info shows. A row for keyHash(1) must exist, since the result of the lookup is
    // dereferenced directly.
    Proto::Chat storedChat() const
    {
        return *QProtobufPersistObject::cast<Proto::Chat>(
            env.db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), keyHash(1)));
    }

    // Declared before info, so it is destroyed after it: info holds on to the environment pointers
    // it was given in the constructor.
    InfoTestEnvironment env;
    // The record as first written. Tests copy it and change single fields, so an update differs
    // from the row only where the test means it to.
    Proto::Chat stored;
    bool ok = false;
    ChatInfo info;
};

} // namespace

class ChatInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // "expected" is the full list of signals for one change, so a signal too many fails a row just
    // as a missing one does. The columns valid, muted and name give the state info must have
    // afterwards.
    void followsRecordChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("name");
        QTest::newRow("muted") << int(Mute) << QStringList {QStringLiteral("mutedChanged")} << true
                               << true << "Ann";
        QTest::newRow("renamed") << int(Rename) << QStringList {QStringLiteral("nameChanged")}
                                 << true << false << "Anna";
        QTest::newRow("unread") << int(MarkUnread)
                                << QStringList {QStringLiteral("unreadCountChanged")} << true
                                << false << "Ann";
        // Bob's record has another id and another key, so a model that reacted to whatever the
        // table announces would fail here with a signal too many.
        QTest::newRow("another chat") << int(OtherChat) << QStringList() << true << false << "Ann";
        // The values stay readable after a removal.
        QTest::newRow("removed") << int(Remove) << QStringList {QStringLiteral("validChanged")}
                                 << false << false << "Ann";
        // Neither mutedChanged nor nameChanged is listed, because the record stored back differs
        // from the first one only in its id. Validity is lost with the removal and regained with
        // the store.
        QTest::newRow("removed and stored again with another id")
            << int(RemoveAndReinsert) << QStringList {QStringLiteral("validChanged")} << true
            << false << "Ann";
        // An update whose key is the other alphabet's form of the same bytes.
        QTest::newRow("key in the other alphabet")
            << int(Reinsert)
            << QStringList {QStringLiteral("mutedChanged"), QStringLiteral("nameChanged"),
                            QStringLiteral("validChanged")}
            << true << true << "Other alphabet";
    }
    void followsRecordChanges()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        // The order in which a data row lists its signals therefore carries no meaning.
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(bool, muted);
        QFETCH(QString, name);
        ChatFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.info.valid());
        // Created only once info is valid, so the signals of the first load are not counted as
        // part of the change.
        SignalLog log(&f.info);
        const auto table = DatabaseManager::PersistorChats;
        // The copy keeps id 10 and the key, so Mute, Rename and MarkUnread each update the same
        // row in one field.
        Proto::Chat changed = f.stored;
        switch (Change(change)) {
        case Mute:
            changed.setMuted(true);
            QVERIFY(f.env.store(table, records<Proto::Chat>({changed})));
            break;
        case Rename:
            changed.setName(QStringLiteral("Anna"));
            QVERIFY(f.env.store(table, records<Proto::Chat>({changed})));
            break;
        case MarkUnread:
            changed.setUnreadCount(3);
            QVERIFY(f.env.store(table, records<Proto::Chat>({changed})));
            // Checked inside the case because the data table has no column for the unread count.
            QCOMPARE(f.info.unreadCount(), 3);
            break;
        case OtherChat:
            QVERIFY(f.env.store(
                table, records<Proto::Chat>({chat(11, keyHash(2), QStringLiteral("Bob"), 0)})));
            break;
        case Remove:
            QVERIFY(f.env.remove(table, records<Proto::Chat>({f.stored})));
            break;
        case RemoveAndReinsert:
            QVERIFY(f.env.remove(table, records<Proto::Chat>({f.stored})));
            // Only the id changes, from 10 to 12; the key hash stays. The key is what ties a
            // record to info, so the new row has to make it valid again.
            changed.setChatId(12);
            QVERIFY(f.env.store(table, records<Proto::Chat>({changed})));
            // The new id is the one whose removal counts now.
            f.env.db()->chats()->emitRemoved({QVariant(qint64(10))});
            // Id 10 was announced as removed once more while info already follows id 12. If
            // valid() turned false here, a late notice for the old row would have taken away the
            // new one.
            QVERIFY(f.info.valid());
            break;
        case Reinsert:
            // The old row goes first, then a record with a new id, name, muted flag and key
            // spelling arrives. Comparing the keys as plain strings would miss it and leave info
            // invalid, with only validChanged raised.
            QVERIFY(f.env.remove(table, records<Proto::Chat>({f.stored})));
            changed.setChatId(13);
            changed.setContactPkHash(standardAlphabet(keyHash(1)));
            changed.setName(QStringLiteral("Other alphabet"));
            changed.setMuted(true);
            QVERIFY(f.env.store(table, records<Proto::Chat>({changed})));
            break;
        }
        // Nothing waits here, so the signals must have been delivered by the time env.store and
        // env.remove returned.
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(f.info.valid(), valid);
        QCOMPARE(f.info.muted(), muted);
        QCOMPARE(f.info.name(), name);
    }

    // The favourites chat with no stored name reads the default one, and says so when it loads.
    void favouritesDefaultName()
    {
        // ChatFixture is of no use here: it sets the key in its constructor, before a spy could be
        // attached.
        InfoTestEnvironment env;
        Proto::Chat favourites = chat(11, keyHash(2), QStringLiteral(""), 0);
        favourites.setPinPass(QStringLiteral(""));
        favourites.setDraft(QStringLiteral(""));
        favourites.setFavorites(true);
        QVERIFY(env.store(DatabaseManager::PersistorChats, records<Proto::Chat>({favourites})));
        ChatInfo info;
        info.setEnvironment(&env, &env);
        // Attached before setPkHash, since the signal under test is the one the load itself
        // raises.
        QSignalSpy names(&info, &ChatInfo::nameChanged);
        info.setPkHash(keyHash(2));
        QTRY_VERIFY(info.valid());
        QCOMPARE(info.name(), qtTrId("Chat.Favorite"));
        QCOMPARE(names.count(), 1);
        // The signal's argument must carry the name as shown, so that a receiver using the
        // argument and one calling name() agree.
        QCOMPARE(names.first().first().toString(), qtTrId("Chat.Favorite"));
        // A stored text id is shown translated too; renaming shows the new name.
        favourites.setName(QStringLiteral("Chat.Favorite"));
        // No store call comes before this: the changed record reaches info through the emitted
        // update alone.
        env.db()->chats()->emitUpdated(records<Proto::Chat>({favourites}));
        // Still only the signal from the load. The text id is shown as the same translated text as
        // before, so the visible name did not change and must not be announced.
        QCOMPARE(names.count(), 1);
        favourites.setName(QStringLiteral("Notes"));
        env.db()->chats()->emitUpdated(records<Proto::Chat>({favourites}));
        QCOMPARE(info.name(), QStringLiteral("Notes"));
        // One signal from the load and one from the change to "Notes"; the update with the text id
        // added none.
        QCOMPARE(names.count(), 2);
    }

    // Both records carry the same id and key and arrive in one update. The first one wins, so a
    // loop that let later matches overwrite earlier ones would end with "second" and fail.
    void firstOfBatchApplies()
    {
        ChatFixture f;
        Proto::Chat first = f.stored;
        first.setName(QStringLiteral("first"));
        Proto::Chat second = f.stored;
        second.setName(QStringLiteral("second"));
        f.env.db()->chats()->emitUpdated(records<Proto::Chat>({first, second}));
        QCOMPARE(f.info.name(), QStringLiteral("first"));
    }

    // An update call writes to the table, and info changes only when the table reports the new
    // record. The value is therefore unchanged right after the call and has to be waited for.
    void writesComeBackThroughTheTable()
    {
        ChatFixture f;
        f.info.updateMuted(true);
        QVERIFY(!f.info.muted()); // not set by the operation itself
        QTRY_VERIFY(f.info.muted());
        QVERIFY(f.storedChat().muted());
        f.info.updateHidden(true);
        QTRY_VERIFY(f.info.hidden());
        // Writing the property changes nothing stored.
        f.info.setMuted(false);
        QVERIFY(f.storedChat().muted());
    }

    // Two objects have no chat to write to: one was never given a key, the other has a key without
    // a record. Their updates must not end up in the one chat that is stored.
    void writesIgnoredWhileInvalid()
    {
        ChatFixture f;
        // The fixture's row is replaced by one with the same key and id 20, not muted, which the
        // final check reads through storedChat().
        QVERIFY(f.env.remove(DatabaseManager::PersistorChats, records<Proto::Chat>({f.stored})));
        QVERIFY(
            f.env.store(DatabaseManager::PersistorChats,
                        records<Proto::Chat>({chat(20, keyHash(1), QStringLiteral("Ann"), 0)})));
        ChatInfo unkeyed;
        unkeyed.setEnvironment(&f.env, &f.env);
        unkeyed.updateMuted(true);
        ChatInfo unknown;
        unknown.setEnvironment(&f.env, &f.env);
        // keyHash(9) belongs to no stored record, so this object has a key but does not become
        // valid.
        unknown.setPkHash(keyHash(9));
        unknown.updateMuted(true);
        // Writes arrive later, as writesComeBackThroughTheTable shows. Checking at once could pass
        // before a wrong write had landed, so the event loop runs for 50 ms first.
        QTest::qWait(50);
        QVERIFY(!f.storedChat().muted());
    }

    // "pin" is the value that replaces an earlier 1111, "typed" is the entry tried against it. The
    // last row expects that a cleared PIN matches nothing, not even an empty entry.
    void pin_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "2580"
                               << "2580" << true;
        QTest::newRow("wrong") << "2580"
                               << "2581" << false;
        QTest::newRow("empty typed") << "2580"
                                     << "" << false;
        QTest::newRow("cleared") << ""
                                 << "" << false;
    }
    void pin()
    {
        QFETCH(QString, pin);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        ChatFixture f;
        f.info.updatePinPass(QStringLiteral("1111"));
        QTRY_VERIFY(!f.info.pinPass().isEmpty());
        // The stored form of 1111. It serves as the mark by which the arrival of the second write
        // is recognised.
        const QString before = f.info.pinPass();
        f.info.updatePinPass(pin);
        // Waiting for a non-empty value would not do: the old value already is non-empty, and in
        // the "cleared" row the new one is empty.
        QTRY_VERIFY(f.info.pinPass() != before);
        QCOMPARE(f.info.pinPass().isEmpty(), pin.isEmpty());
        QCOMPARE(f.storedChat().pinPass(), f.info.pinPass());
        QVERIFY(!f.info.pinPass().contains(QStringLiteral("1111")));
        QCOMPARE(f.info.checkPinPass(typed), matches);
        // The replaced PIN must stop working in each row, also after clearing.
        QVERIFY(!f.info.checkPinPass(QStringLiteral("1111")));
    }

    // A PIN earlier data kept in the clear: exactly four digits are taken as the PIN, accepted
    // once and then kept hashed; a wrong entry leaves the record as it was; anything else in the
    // clear guards nothing.
    void plainPin_data()
    {
        // The leading zero in 0407 matters, since a comparison as numbers would take 407 for the
        // same PIN. The last two rows type exactly what is stored and still expect false, because
        // only four digits count as a PIN.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "0407"
                               << "0407" << true;
        QTest::newRow("wrong") << "0407"
                               << "0408" << false;
        QTest::newRow("prefix") << "0407"
                                << "040" << false;
        QTest::newRow("five digits") << "04071"
                                     << "04071" << false;
        QTest::newRow("letters") << "abcd"
                                 << "abcd" << false;
    }
    void plainPin()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        ChatFixture f;
        Proto::Chat plain = f.stored;
        plain.setPinPass(stored);
        QVERIFY(f.env.store(DatabaseManager::PersistorChats, records<Proto::Chat>({plain})));
        // info must show the plain value first; otherwise checkPinPass would judge the record from
        // before the update.
        QTRY_COMPARE(f.info.pinPass(), stored);
        QCOMPARE(f.info.checkPinPass(typed), matches);
        if (!matches) {
            // A refused entry must cause no write. The pause gives an unwanted one time to reach
            // the table before the row is compared.
            QTest::qWait(50);
            QCOMPARE(f.storedChat().pinPass(), stored);
            return;
        }
        // The accepted entry causes a write of the hashed form, which arrives later. The row and
        // then info are polled in turn, because info follows the table.
        QTRY_VERIFY(PinHash::isHashed(f.storedChat().pinPass()));
        QTRY_COMPARE(f.info.pinPass(), f.storedChat().pinPass());
        // The same digits are now checked against the hash instead of the plain text, so this
        // covers the second path through checkPinPass.
        QVERIFY(f.info.checkPinPass(typed));
        QVERIFY(!f.info.checkPinPass(QStringLiteral("0408")));
    }

    // Two chats get the same PIN and must store different strings, so the stored form cannot
    // depend on the PIN alone. Each must still accept the PIN against its own string.
    void samePinStoresDifferentHashes()
    {
        ChatFixture f;
        QVERIFY(
            f.env.store(DatabaseManager::PersistorChats,
                        records<Proto::Chat>({chat(11, keyHash(2), QStringLiteral("Bob"), 0)})));
        ChatInfo other;
        other.setEnvironment(&f.env, &f.env);
        other.setPkHash(keyHash(2));
        f.info.updatePinPass(QStringLiteral("0000"));
        other.updatePinPass(QStringLiteral("0000"));
        // Both values stand in one condition because the two writes come back separately and in no
        // promised order.
        QTRY_VERIFY(!f.info.pinPass().isEmpty() && !other.pinPass().isEmpty());
        QVERIFY(f.info.pinPass() != other.pinPass());
        QVERIFY(f.info.checkPinPass(QStringLiteral("0000")));
        QVERIFY(other.checkPinPass(QStringLiteral("0000")));
    }
};

VORLANE_TEST_MAIN(ChatInfoTest)
#include "ChatInfoTest.moc"
