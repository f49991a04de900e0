// Drafts kept in the chat record, across a restart of the database, and the forwarding selection,
// over a real account database.
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageDraft.h"
#include "messenger/messages/MessageForwarding.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/FixtureTexts.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using dwel::persistor::QProtobufPersistObject;
using vorlane::MessageDraft;
using vorlane::MessageForwarding;
using vorlane::PeerData;

namespace {

// Hashes and ids shared by the records and the expectations. kMe stands for the user:
// storedChatMessage() marks its messages as outgoing, and senderInfo() recognises it as the own
// key.
const QString kAnn = u"ann"_s;
const QString kMe = u"me"_s;
const QString kTeam = u"team-uuid"_s;

// One number serves as local id, remote id and time, so a higher id is also a later message. The
// text is derived from it as well: id 10 gives "text 10", which forwardingSelection() expects
// back.
Proto::Message storedChatMessage(qint64 id, const QString &sender, const QString &group = {})
{
    Proto::Message message;
    message.setMessageId(id);
    message.setRemoteMessageId(id);
    message.setTime(id);
    message.setSenderPkHash(sender);
    message.setIncoming(sender != kMe);
    message.setGroupUuid(group);
    message.setMessageType(u"text"_s);
    message.setText(u"text %1"_s.arg(id));
    message.setExpiration(-1);
    return message;
}

} // namespace

// Runs drafts and the forwarding selection against a database file in a temporary directory.
// init() and cleanup() give each test a new file with one chat and two messages, so tests do not
// see each other's records. Results of a draft are read back from the chat record through
// storedChat(), not from the draft object. Tests that simulate a restart drop the database manager
// and open the same file again.
class DraftForwardingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. The directory has to exist before
    // open() builds a path in it. Message 9 is left out on purpose: forwardingSelection() selects
    // it as a missing record.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        open();
        Proto::Chat chat;
        chat.setChatId(1);
        chat.setContactPkHash(kAnn);
        chat.setLmMessageId(10);
        // The last-message time that emptiedDraftResets() expects to return after a draft is
        // cleared.
        chat.setLmTime(10);
        persist(m_db->wchats(), chat);
        persist(m_db->wmessages(), storedChatMessage(10, kAnn));
        persist(m_db->wmessages(), storedChatMessage(11, kMe));
        m_peer.setPeerId(kAnn);
        m_peer.setType(PeerData::PeerTypeUser);
    }

    void cleanup()
    {
        // The database goes first, so its file is closed before the directory holding it is
        // deleted.
        m_db.reset();
        m_dir.reset();
    }

    // A draft saved before a restart fills the composer after it; the chat list sees its text
    // and the save time; a reply to a message deleted meanwhile is dropped.
    void survivesRestart()
    {
        {
            // The inner block ends the life of this draft before the database is closed below, so
            // what the next draft shows can only come from the file.
            auto draft = makeDraft();
            draft->setText(u"half a sentence"_s);
            draft->setReply(u"11"_s);
            draft->setForward({u"10"_s});
            // Taken before save(): the chat started with time 10, so a time at or after this one
            // shows that saving wrote the current time.
            const qint64 before = QDateTime::currentMSecsSinceEpoch();
            draft->save();
            const auto chat = storedChat();
            QVERIFY(chat.hasDraft());
            QCOMPARE(chat.draftText(), u"half a sentence"_s);
            QVERIFY(chat.lmTime() >= before);
            const QJsonObject json = QJsonDocument::fromJson(chat.draft().toUtf8()).object();
            QCOMPARE(json.value(u"text"_s).toString(), u"half a sentence"_s);
            // The fallback is true, so a missing or non-boolean "updated" fails as well; the key
            // has to be present and false.
            QCOMPARE(json.value(u"updated"_s).toBool(true), false);
            QVERIFY(chat.draft().contains(QLatin1Char('\n'))); // indented
        }
        m_db.reset();
        open();
        auto reopened = makeDraft();
        QCOMPARE(reopened->text(), u"half a sentence"_s);
        QCOMPARE(reopened->reply(), u"11"_s);
        QCOMPARE(reopened->forward(), QStringList {u"10"_s});

        m_db->wmessages()->removeById(11);
        m_db.reset();
        open();
        auto afterRemoval = makeDraft();
        QCOMPARE(afterRemoval->reply(), QString());
        QCOMPARE(afterRemoval->text(), u"half a sentence"_s);
    }

    // Changes save themselves after the delay; an unchanged value neither signals nor postpones.
    void savesAfterDelayAndEditWins()
    {
        auto draft = makeDraft();
        QSignalSpy texts(draft.get(), &MessageDraft::textChanged);
        draft->setText(u"word"_s);
        draft->setText(u"word"_s);
        QCOMPARE(texts.count(), 1);
        draft->setEdit(u"11"_s);
        draft->setEditedText(u"fixed"_s);
        // The delay has not passed yet and save() was not called, so the record is still
        // untouched.
        QVERIFY(!storedChat().hasDraft());
        // The macro keeps the event loop running while it waits, which lets the delayed save fire.
        // It reloads the chat on each try and allows five seconds beyond the delay for slow
        // machines.
        QTRY_VERIFY_WITH_TIMEOUT(storedChat().hasDraft(), MessageDraft::kSaveDelayMs + 5000);
        // Both a text ("word") and an edited text ("fixed") are set; with an edit id present, the
        // edited text is the one the chat list gets.
        QCOMPARE(storedChat().draftText(), u"fixed"_s);
    }

    // Emptying a saved draft and saving resets the chat: no draft, last-message time back.
    void emptiedDraftResets()
    {
        auto draft = makeDraft();
        draft->setText(u"x"_s);
        draft->save();
        QVERIFY(storedChat().lmTime() > 10);
        draft->setText(QString());
        // No edit id is set here, so the edited text alone does not count and the draft is still
        // empty. Compare savesAfterDelayAndEditWins(), where setEdit() makes it count.
        draft->setEditedText(u"only an edited text"_s);
        QVERIFY(draft->empty());
        draft->save();
        const auto chat = storedChat();
        QVERIFY(!chat.hasDraft());
        QCOMPARE(chat.draft(), QString());
        // Saving "x" moved the time to the present; the reset brings it back to 10, although
        // message 11 in the same database has a later time.
        QCOMPARE(chat.lmTime(), 10);
        // The reset leaves the old draft text in the record, so readers must ask hasDraft() before
        // using draftText().
        QCOMPARE(chat.draftText(), u"x"_s);
    }

    void saveBeforeInitializeWritesNothing()
    {
        // Same steps as makeDraft() without initialize(). The text is not empty, so the missing
        // call is the only thing that keeps save() from writing.
        MessageDraft draft;
        draft.setPeer(&m_peer);
        draft.setDatabase(m_db.get());
        draft.setText(u"early"_s);
        draft.save();
        QVERIFY(!storedChat().hasDraft());
    }

    // Ids sort by value; the records load before other listeners hear of the ids; the same ids
    // again change nothing but still ask for receivers.
    void forwardingSelection()
    {
        MessageForwarding forwarding(m_db.get());
        // Starts at -1 so that a signal that never came differs from one that came with no
        // messages loaded.
        int loadedWhenIdsChanged = -1;
        // Qt calls slots in the order they were connected, so this outside listener runs after
        // those the object connected in its constructor. It records how many messages are loaded
        // at that moment.
        connect(&forwarding, &MessageForwarding::messageIdsChanged, this,
                [&] { loadedWhenIdsChanged = forwarding.messagesCount(); });
        QSignalSpy ids(&forwarding, &MessageForwarding::messageIdsChanged);
        QSignalSpy receivers(&forwarding, &MessageForwarding::needReceiversSelection);
        forwarding.selectMessages({u"9"_s, u"11"_s, u"10"_s});
        QCOMPARE(forwarding.messageIds(), (QStringList {u"9"_s, u"10"_s, u"11"_s}));
        QCOMPARE(loadedWhenIdsChanged, 3);
        // The missing message keeps its place as a null entry, so objects and ids line up by index
        // and the count is 3, not 2. Code walking the objects has to expect nulls.
        QVERIFY(forwarding.messageObjects().at(0).isNull()); // no message 9
        QCOMPARE(forwarding.senderInfoString(), QString());
        // The same three ids in another order sort to the same list, so messageIdsChanged stays at
        // 1 while the request for receivers rises to 2.
        forwarding.selectMessages({u"11"_s, u"9"_s, u"10"_s});
        QCOMPARE(ids.count(), 1);
        QCOMPARE(receivers.count(), 2);
        // With false as second argument the selection changes without asking for receivers, so
        // that count stays at 2.
        forwarding.selectMessages({u"10"_s}, false);
        QCOMPARE(receivers.count(), 2);
        QCOMPARE(forwarding.messageText(), u"text 10"_s);

        forwarding.selectReceivers(
            {PeerData {PeerData::PeerTypeUser, u"a"_s}, PeerData {PeerData::PeerTypeUser, u"b"_s}});
        // Two receivers name no single chat, so the hash is empty; with exactly one it is that
        // receiver's id.
        QCOMPARE(forwarding.chatHash(), QString());
        forwarding.selectReceivers({PeerData {PeerData::PeerTypeGroup, kTeam}});
        QCOMPARE(forwarding.chatHash(), kTeam);

        QSignalSpy counts(&forwarding, &MessageForwarding::messagesCountChanged);
        // The first reset takes the count from 1 to 0 and signals; the second finds nothing to
        // change and stays silent.
        forwarding.reset();
        QCOMPARE(counts.count(), 1);
        QCOMPARE(forwarding.messagesCount(), 0);
        forwarding.reset();
        QCOMPARE(counts.count(), 1);
    }

    // Selected ids keep the order of the chat: by numeric value, whatever their length.
    void sortedIds_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("12 before 9 as text")
            << QStringList {u"12"_s, u"9"_s} << QStringList {u"9"_s, u"12"_s};
        // The last id does not fit in 32 bits, so the comparison needs a wider integer type.
        QTest::newRow("lengths") << QStringList {u"100"_s, u"3"_s, u"20"_s, u"1000000000000"_s}
                                 << QStringList {u"3"_s, u"20"_s, u"100"_s, u"1000000000000"_s};
        // Ids that are not numbers go behind the numbers and are ordered among themselves as text:
        // x, 7, b becomes 7, b, x.
        QTest::newRow("not a number last")
            << QStringList {u"x"_s, u"7"_s, u"b"_s} << QStringList {u"7"_s, u"b"_s, u"x"_s};
        QTest::newRow("empty") << QStringList {} << QStringList {};
    }

    void sortedIds()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, sorted);
        QCOMPARE(MessageForwarding::sortedIds(ids), sorted);
        MessageForwarding forwarding(m_db.get());
        // Checks that a selection uses the same order. Most of these ids have no stored message,
        // and they are still kept in the list.
        forwarding.selectMessages(ids, false);
        QCOMPARE(forwarding.messageIds(), sorted);
    }

    // Who wrote the quoted messages: the user, a known contact, an unknown one; the group's name
    // after a bullet.
    void senderInfo_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("senders");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("suffix");
        // Ann wrote two of the three messages but is expected once: each sender is named a single
        // time.
        QTest::newRow("group") << kTeam << QStringList {kMe, kAnn, kAnn}
                               << QStringList {u"My contact"_s, u"Ann"_s} << u" • Team"_s;
        QTest::newRow("one-to-one") << QString() << QStringList {kMe, kAnn}
                                    << QStringList {u"My contact"_s, u"Ann"_s} << QString();
        QTest::newRow("unknown sender") << QString() << QStringList {u"nobody"_s}
                                        << QStringList {u"Unknown contact"_s} << QString();
    }

    void senderInfo()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, senders);
        QFETCH(QStringList, names);
        QFETCH(QString, suffix);
        Proto::Contact ann;
        ann.setContactId(1);
        ann.setPkHash(kAnn);
        ann.setName(u"Ann"_s);
        persist(m_db->wcontacts(), ann);
        Proto::Group team;
        team.setGroupId(1);
        team.setUuid(kTeam);
        team.setName(u"Team"_s);
        persist(m_db->wgroups(), team);
        QStringList ids;
        for (int i = 0; i < senders.size(); ++i) {
            // Ids start at 100 to stay clear of messages 10 and 11 from init().
            persist(m_db->wmessages(), storedChatMessage(100 + i, senders.at(i), group));
            ids.append(QString::number(100 + i));
        }
        MessageForwarding forwarding(m_db.get());
        // No contact is stored for kMe, so this check is what identifies the user's own messages.
        forwarding.setOwnKeyCheck([](const QString &pkHash) { return pkHash == kMe; });
        forwarding.selectMessages(ids, false);
        const QString info = forwarding.senderInfoString();
        QVERIFY2(info.endsWith(suffix), qPrintable(info));
        // Cuts the group suffix off the end and splits the rest into names. Both lists are then
        // sorted, because the test does not fix the order of the names. An empty suffix removes
        // nothing.
        QStringList shown = info.left(info.size() - suffix.size()).split(u", "_s);
        shown.sort();
        names.sort();
        QCOMPARE(shown, names);
    }

    // The names are joined with the language's own comma, each kept as it is written (a "%1"
    // in a name is no placeholder).
    void senderNamesJoinedWithTheLanguagesComma()
    {
        // The joining pattern uses the Arabic comma U+060C. It is set for two items while three
        // names follow, so the pattern has to be applied repeatedly.
        const FixtureTexts arabic({{"Format.ListOfTwo", {u"%1\u060C %2"_s}}});
        // Filling the pattern one argument at a time could replace the "%1" or "%2" inside a name
        // already inserted. The list is already in sorted order, so only the shown names are
        // sorted before the comparison.
        const QStringList names {u"Ann %1"_s, u"Bob %2"_s, u"Cy"_s};
        QStringList ids;
        for (int i = 0; i < names.size(); ++i) {
            Proto::Contact contact;
            contact.setContactId(i + 1);
            // The same hash goes into the message as its sender, which is how the name is found
            // for it.
            contact.setPkHash(u"sender-%1"_s.arg(i));
            contact.setName(names.at(i));
            persist(m_db->wcontacts(), contact);
            persist(m_db->wmessages(), storedChatMessage(200 + i, contact.pkHash()));
            ids.append(QString::number(200 + i));
        }
        MessageForwarding forwarding(m_db.get());
        forwarding.selectMessages(ids, false);
        const QString info = forwarding.senderInfoString();
        // No ASCII comma may remain, which shows that the separator comes from the pattern and is
        // not fixed in code.
        QVERIFY2(!info.contains(u','), qPrintable(info));
        QStringList shown = info.split(u"\u060C "_s);
        shown.sort();
        QCOMPARE(shown, names);
    }

private:
    // The new manager is built before the assignment destroys the old one. Callers therefore reset
    // m_db first, so that two managers never have the file open together.
    void open() { m_db = std::make_unique<DatabaseManager>(m_dir->filePath(u"db.sqlite"_s)); }

    // Peer and database are set before initialize(), which brings back a stored draft:
    // survivesRestart() reads the text right after this call. The draft gets plain pointers to
    // both.
    std::unique_ptr<MessageDraft> makeDraft()
    {
        auto draft = std::make_unique<MessageDraft>();
        draft->setPeer(&m_peer);
        draft->setDatabase(m_db.get());
        draft->initialize();
        return draft;
    }

    // Loads the record anew on each call and returns a copy, so a chat fetched earlier does not
    // show later saves. Chat 1 is the one init() stores; the result is dereferenced without a
    // check.
    Proto::Chat storedChat() const
    {
        return *QProtobufPersistObject::cast<Proto::Chat>(m_db->chats()->loadById(1));
    }

    // QVERIFY returns from this helper only: after a failed write the test is marked as failed,
    // but the calling function carries on.
    template<typename T>
    void persist(const dwel::persistor::PersistorPtr &table, const T &record)
    {
        QVERIFY(table->persist({QProtobufPersistObject::create(record)}));
    }

    // Declared before m_db, so even without cleanup() the database is destroyed before its
    // directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseManager> m_db;
    vorlane::Peer m_peer;
};

VORLANE_TEST_MAIN(DraftForwardingTest)
#include "DraftForwardingTest.moc"
