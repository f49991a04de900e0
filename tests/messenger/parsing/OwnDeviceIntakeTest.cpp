// Service messages from the account's own devices as the intake applies them: each type from an
// own device and from another device of the account (a linked desktop, known only by the
// server's outgoing mark), and the same document from a stranger (also when the server files it
// outgoing under a contact), with the changes handed up and the stored rows checked afterwards.
// History rows named by another device's ids never take the place of an unrelated local row.

#include "ParserFixture.h"

#include "messenger/parsing/OwnDeviceChanges.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/contact.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

// The sender of both the Stranger and the ContactMarkedOutgoing items, so those two cases differ
// only in the outgoing mark and in the contact row stored for the second.
const QString kOwnIntakeStranger = u"HxwdGhsYGRYXFBUSExAREA8ODQwLCgkIBwYFBAMCAQA="_s;
// A second chat partner, neither the account nor the fixture's peer. Rows of this hash print as
// "other" in messageLines and serve to show that ids shared between two chats are not mixed up.
const QString kOtherPeer = u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="_s;
// The calls() rows expect this text literally, as in "70 70 ->own {group} read conference", so a
// change here has to be made there too.
const QString kOwnGroup = u"{group}"_s;
// The fixture's clock, and a time a damaged or hostile device may give.
constexpr qint64 kClockNow = 1700000000000;
// In milliseconds like kClockNow, and so far ahead that an id taken over from it would show at
// once in the ids given out afterwards.
constexpr qint64 kYear9999 = 253402300799000;
// A linked desktop of the account: its own key hash, which no other device learns.
const QString kOtherDevice = u"EBESExQVFhcYGRobHB0eHwABAgMEBQYHCAkKCwwNDg8="_s;

// Every change handed up, one line each.
class RecordedChanges : public vorlane::OwnDeviceChanges
{
public:
    // An absent field prints as "-" and a present but empty one as nothing. This is how the
    // expected lines tell "leave it alone" from "set it to empty": "contact PEER |-|Boss" has an
    // edited empty name and an untouched organization.
    static QString field(const Field &f) { return f.present ? f.value : u"-"_s; }

    // Takes plain strings rather than Field, so a part the document leaves out arrives empty here:
    // a document with only the name gives "profile Me||".
    void setOwnProfile(const QString &name, const QString &organization,
                       const QString &position) override
    {
        calls.append(u"profile %1|%2|%3"_s.arg(name, organization, position));
    }
    void updateContact(const QString &pkHash, const Field &name, const Field &organization,
                       const Field &position) override
    {
        calls.append(u"contact %1 %2|%3|%4"_s.arg(pkHash, field(name), field(organization),
                                                  field(position)));
    }
    // With a present but empty file the line ends in a space ("avatar PEER "), and without a file
    // it ends in "-". The trailing space in the expected rows is therefore meaningful.
    void updateContactAvatar(const QString &pkHash, const Field &fileUuid) override
    {
        calls.append(u"avatar %1 %2"_s.arg(pkHash, field(fileUuid)));
    }
    void removeContact(const QString &pkHash, qint64 time) override
    {
        calls.append(u"remove %1 %2"_s.arg(pkHash).arg(time));
    }
    // There is no Field here or in setFavoritesName, so an absent member has no form of its own.
    // The rows expect no call at all for it.
    void setFavoritesAvatar(const QString &fileUuid) override
    {
        calls.append(u"favorites avatar %1"_s.arg(fileUuid));
    }
    void setFavoritesName(const QString &name) override
    {
        calls.append(u"favorites name %1"_s.arg(name));
    }
    void setFriendRequestTemplate(const QString &text) override
    {
        calls.append(u"template %1"_s.arg(text));
    }

    // Kept in the order of the calls and compared as a whole list, so an extra call or a swapped
    // pair fails a row as much as a wrong value does.
    QStringList calls;
};

// ContactMarkedOutgoing: the stranger is a stored contact, and the copy is filed under it.
enum Sender { OwnDevice, OtherDevice, ThisDevice, Stranger, ContactMarkedOutgoing };

// An own-device document sealed for the account, as the server hands it out.
vorlane::GetMessageResponse::Message ownDeviceItem(ParserFixture &f, const QJsonObject &document,
                                                   Sender sender)
{
    // The sealed content is the same for each sender. Only the outer item differs, so a refusal
    // can come from nothing but who sent it and how the server marked it.
    const QJsonObject spec {{u"key"_s, u"sync"_s}, {u"document"_s, document}};
    // Stranger and ContactMarkedOutgoing both end in the last branch. OwnDevice uses the sync
    // hash, the one that "MAIN" stands for in changes(), while ThisDevice uses the hash that
    // stored messages show as "own".
    const QString from = sender == OwnDevice ? f.hashes().sync
        : sender == ThisDevice               ? f.hashes().own
        : sender == OtherDevice              ? kOtherDevice
                                             : kOwnIntakeStranger;
    // The contact row stays in the fixture's database for the senders that follow. Loops that use
    // both cases therefore run Stranger first, while the sender is still unknown here.
    if (sender == ContactMarkedOutgoing) {
        Proto::Contact contact;
        contact.setPkHash(ParserFixture::stored(kOwnIntakeStranger));
        contact.setName(u"Stranger"_s);
        f.db->wcontacts()->persist({QProtobufPersistObject::create(contact)});
    }
    // The last argument is the server's outgoing mark. Stranger alone goes without it;
    // ContactMarkedOutgoing has it and must still be refused, which shows that the mark by itself
    // does not make a sender one of the account's devices.
    return ParserFixture::item(from, f.seal({spec}).value(0), {}, sender != Stranger);
}

// The document with the placeholder texts (whole JSON strings such as "PEER") replaced.
QJsonObject substituted(const QJsonObject &document, const QList<QPair<QString, QString>> &names)
{
    // The replacement works on the JSON text, so it reaches nested objects without walking them.
    // The quotes are part of the search, which leaves a longer string that merely contains PEER
    // alone. Values go in unescaped and must hold no quote or backslash; base64 hashes have
    // neither.
    QString json = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
    for (const auto &[name, value] : names)
        json.replace(u'"' + name + u'"', u'"' + value + u'"');
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// An incoming, delivered row older than the fixture's clock, with the text "kept", so a row that
// was overwritten shows in its printed line. The local id and the author's id are separate
// parameters because the tests let one row's local id equal another row's remote id.
Proto::Message historyMessage(qint64 id, qint64 remoteId, const QString &sender,
                              const QString &receiver)
{
    Proto::Message m;
    m.setMessageId(id);
    m.setRemoteMessageId(remoteId);
    m.setSenderPkHash(ParserFixture::stored(sender));
    m.setReceiverPkHash(ParserFixture::stored(receiver));
    m.setTime(1600000000000);
    m.setIncoming(true);
    m.setStatus(u"delivered"_s);
    m.setText(u"kept"_s);
    return m;
}

// The return type has to be void because QVERIFY leaves the function with a plain return. A
// failure here ends only this helper: the test is marked failed, but its caller goes on.
template<typename Record>
void persist(const dwel::persistor::PersistorPtr &persistor, const Record &record)
{
    QVERIFY(persistor->persist({QProtobufPersistObject::create(record)}));
}

// Records come in the order the store loads them. Callers that expect several sort their lines
// before comparing.
QList<Proto::Call> storedCalls(const ParserFixture &f)
{
    QList<Proto::Call> calls;
    for (const auto &row : f.db->calls()->load())
        calls.append(*QProtobufPersistObject::cast<Proto::Call>(row));
    return calls;
}

// One line per stored message, ordered by id: "id remote sender>receiver group status type text".
QStringList messageLines(const ParserFixture &f)
{
    // The map orders by the numeric id, so 60 comes before 500, which sorting the finished lines
    // as text would reverse. history() relies on this order, and on the id being the first word of
    // each line.
    QMap<qint64, QString> lines;
    // Compares with the stored form of the hashes, since that is what the rows hold. An empty hash
    // prints as "-", which is why a group call without a sender reads "->own".
    const auto who = [&](const QString &hash) {
        if (hash.isEmpty())
            return u"-"_s;
        if (hash == ParserFixture::stored(f.hashes().own))
            return u"own"_s;
        if (hash == ParserFixture::stored(f.hashes().peer))
            return u"peer"_s;
        return u"other"_s;
    };
    // The two ids fill %1 and %2, the call with six strings fills %3 to %8, and the time fills %9.
    // The line thus ends with the time after a "t", as in "70 70 peer>own - delivered call -
    // t1000". Empty group, type and text print as "-", which keeps the number of columns fixed.
    for (const Proto::Message &m : f.messages())
        lines.insert(m.messageId(),
                     u"%1 %2 %3>%4 %5 %6 %7 %8 t%9"_s.arg(m.messageId())
                         .arg(m.remoteMessageId())
                         .arg(who(m.senderPkHash()), who(m.receiverPkHash()),
                              m.groupUuid().isEmpty() ? u"-"_s : m.groupUuid(), m.status(),
                              m.messageType().isEmpty() ? u"-"_s : m.messageType(),
                              m.text().isEmpty() ? u"-"_s : m.text())
                         .arg(m.time()));
    return lines.values();
}

} // namespace

class OwnDeviceIntakeTest : public QObject
{
    Q_OBJECT

private slots:
    // The changes of contacts, the own profile, the favourites chat and the request text.
    void changes_data()
    {
        QTest::addColumn<QJsonObject>("document"); // "PEER" and "MAIN" stand for those hashes
        QTest::addColumn<QStringList>("expected");

        // Each contact document carries sendTime 5, but only contact_remove hands a time up, so
        // the 5 appears in that row's expected line alone.
        const auto contact = [](const QString &type, const QJsonObject &c) {
            return QJsonObject {{u"type"_s, type}, {u"contact"_s, c}, {u"sendTime"_s, 5}};
        };
        // The key hash decides the call: the account's own hash leads to setOwnProfile, another
        // one to updateContact. The organization and position missing here come out empty, not as
        // "-".
        QTest::newRow("contact_update of the main account: the own profile, absent empty")
            << contact(u"contact_update"_s, {{u"pkHash"_s, u"MAIN"_s}, {u"name"_s, u"Me"_s}})
            << QStringList {u"profile Me||"_s};
        // A JSON null counts as absent. The null organization and the missing position both print
        // as "-", and only the name is handed up as a value.
        QTest::newRow("contact_update: present and null fields told apart")
            << contact(u"contact_update"_s,
                       {{u"pkHash"_s, u"PEER"_s},
                        {u"name"_s, u"Ann"_s},
                        {u"organization"_s, QJsonValue::Null}})
            << QStringList {u"contact PEER Ann|-|-"_s};
        QTest::newRow("contact_add: an empty name counts as edited")
            << contact(u"contact_add"_s,
                       {{u"pkHash"_s, u"PEER"_s}, {u"name"_s, u""_s}, {u"position"_s, u"Boss"_s}})
            << QStringList {u"contact PEER |-|Boss"_s};
        QTest::newRow("contact change without a key hash")
            << contact(u"contact_update"_s, {{u"name"_s, u"Ann"_s}}) << QStringList {};
        QTest::newRow("contact_avatar_update with an empty file")
            << contact(u"contact_avatar_update"_s,
                       {{u"pkHash"_s, u"PEER"_s}, {u"fileUuid"_s, u""_s}})
            << QStringList {u"avatar PEER "_s};
        QTest::newRow("contact_avatar_update without a file")
            << contact(u"contact_avatar_update"_s, {{u"pkHash"_s, u"PEER"_s}})
            << QStringList {u"avatar PEER -"_s};
        QTest::newRow("contact_remove with its time")
            << contact(u"contact_remove"_s, {{u"pkHash"_s, u"PEER"_s}})
            << QStringList {u"remove PEER 5"_s};
        QTest::newRow("contact_remove without sendTime: 0")
            << QJsonObject {{u"type"_s, u"contact_remove"_s},
                            {u"contact"_s, QJsonObject {{u"pkHash"_s, u"PEER"_s}}}}
            << QStringList {u"remove PEER 0"_s};
        // Differs from contact_update, where the account's own hash is valid and means the
        // profile. A removal of that hash must produce no change at all.
        QTest::newRow("contact_remove of the account itself")
            << contact(u"contact_remove"_s, {{u"pkHash"_s, u"MAIN"_s}}) << QStringList {};
        QTest::newRow("contact document without contact")
            << QJsonObject {{u"type"_s, u"contact_update"_s}} << QStringList {};
        QTest::newRow("favorites_update: name only")
            << QJsonObject {{u"type"_s, u"favorites_update"_s}, {u"name"_s, u"Saved"_s}}
            << QStringList {u"favorites name Saved"_s};
        // The order is part of the expectation: the avatar first, then the name. An empty file is
        // still handed up, whereas the row before, which has no fileUuid, expects no avatar call.
        QTest::newRow("favorites_update: empty file and name")
            << QJsonObject {{u"type"_s, u"favorites_update"_s},
                            {u"fileUuid"_s, u""_s},
                            {u"name"_s, u"Saved"_s}}
            << QStringList {u"favorites avatar "_s, u"favorites name Saved"_s};
        QTest::newRow("favorites_update: nothing")
            << QJsonObject {{u"type"_s, u"favorites_update"_s}} << QStringList {};
        QTest::newRow("user_request_text_update")
            << QJsonObject {{u"type"_s, u"user_request_text_update"_s}, {u"text"_s, u"Hi"_s}}
            << QStringList {u"template Hi"_s};
        QTest::newRow("user_request_text_update without text")
            << QJsonObject {{u"type"_s, u"user_request_text_update"_s}} << QStringList {};
        // A type the intake does not know is dropped without any change, even though the item
        // comes from one of the account's devices.
        QTest::newRow("unknown type")
            << QJsonObject {{u"type"_s, u"contact_rename"_s}} << QStringList {};
    }

    void changes()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QStringList, expected);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        RecordedChanges changes;
        f.parser->setOwnDeviceChanges(&changes);
        // Hashes in the standard alphabet, as another client may write them.
        const QJsonObject sealed
            = substituted(document, {{u"PEER"_s, f.hashes().peer}, {u"MAIN"_s, f.hashes().sync}});
        // The expected lines carry the hash in its stored form while the document carries the
        // other one, so a row naming PEER passes only if the hash is handed up as the database
        // keeps it.
        for (QString &line : expected)
            line.replace(u"PEER"_s, ParserFixture::stored(f.hashes().peer));

        // The refused senders go first, against an empty recorder, so anything found in it can
        // only come from them. ThisDevice is among them: a document that carries this device's own
        // hash as its sender must change nothing.
        for (const Sender stranger : {Stranger, ContactMarkedOutgoing, ThisDevice}) {
            QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, stranger)).isEmpty());
            QCOMPARE(changes.calls, QStringList());
        }
        // Both devices deliver the same document to the same fixture, and each must produce the
        // full list. Without the clear, the second pass would compare against the lines of both.
        for (const Sender device : {OwnDevice, OtherDevice}) {
            changes.calls.clear();
            QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, device)).isEmpty());
            QCOMPARE(changes.calls, expected);
        }
    }

    // The history types, each over the same stored rows: a message of the peer's chat (local id
    // 500, its author's id 77), an unrelated incoming message whose local id is 77 (its author's
    // id 900), and two messages of different chats that share their author's id 88.
    void history_data()
    {
        QTest::addColumn<QJsonObject>("document"); // "PEER" stands for the peer's hash
        // "NEW" at the start of a line stands for an id that can only be known at run time;
        // history() fills it in.
        QTest::addColumn<QStringList>("added"); // rows besides the fixture's, by id
        QTest::addColumn<QList<qint64>>("removed");

        const QStringList none;
        // 77 is the remote id of row 500 and also the local id of an unrelated row. Only row 500
        // may go. The list mixes a string and a number, and 1234 matches no row, which must not
        // stop the other removal.
        QTest::newRow("delete_message_self: by the author's id only, not a local id")
            << QJsonObject {{u"type"_s, u"delete_message_self"_s},
                            {u"messages"_s, QJsonArray {u"77"_s, 1234}}}
            << none << QList<qint64> {500};
        // Rows 600 and 601 both carry the remote id 88 in different chats, and the document names
        // no chat. With no way to tell which one is meant, both stay.
        QTest::newRow("delete_message_self: an id of two chats removes neither")
            << QJsonObject {{u"type"_s, u"delete_message_self"_s},
                            {u"messages"_s, QJsonArray {u"88"_s}}}
            << none << QList<qint64> {};
        // The local id 77 belongs to the other peer's row, so the answer gets a new one and keeps
        // 77 as its remote id. Row 500 also has remote id 77 but was sent by the peer; this entry
        // is the account's own, so it is not the same message.
        QTest::newRow("quick_call_answer, outgoing, whose id is taken here")
            << QJsonObject {{u"type"_s, u"quick_call_answer"_s},
                            {u"message"_s,
                             QJsonObject {{u"remoteMessageId"_s, 77},
                                          {u"text"_s, u"later"_s},
                                          {u"sendTime"_s, 42},
                                          {u"from"_s, u"PEER"_s},
                                          {u"incoming"_s, false}}}}
            << QStringList {u"NEW 77 own>peer - read text later t42"_s} << QList<qint64> {};
        // The same id as above, but now incoming. The peer as sender together with remote id 77 is
        // exactly what row 500 holds, so the answer is dropped and the stored text stays "kept".
        QTest::newRow("quick_call_answer whose key a text message holds: not stored")
            << QJsonObject {{u"type"_s, u"quick_call_answer"_s},
                            {u"message"_s,
                             QJsonObject {{u"remoteMessageId"_s, 77},
                                          {u"text"_s, u"later"_s},
                                          {u"from"_s, u"PEER"_s},
                                          {u"incoming"_s, true}}}}
            << none << QList<qint64> {};
        // Nothing here uses 60, so the remote id becomes the local id as well. The status is
        // "read" although the entry is incoming.
        QTest::newRow("quick_call_answer, incoming, id free")
            << QJsonObject {{u"type"_s, u"quick_call_answer"_s},
                            {u"message"_s,
                             QJsonObject {{u"remoteMessageId"_s, 60},
                                          {u"text"_s, u"later"_s},
                                          {u"sendTime"_s, 42},
                                          {u"from"_s, u"PEER"_s},
                                          {u"incoming"_s, true}}}}
            << QStringList {u"60 60 peer>own - read text later t42"_s} << QList<qint64> {};
        const QJsonObject accepted {
            {u"remoteMessageId"_s, 61}, {u"from"_s, u"PEER"_s}, {u"sendTime"_s, 62}};
        // The local id is taken from sendTime (62), not from remoteMessageId (61). The receiver
        // stays empty, hence "peer>-".
        const QStringList notice {u"62 61 peer>- - delivered friend_request_accepted - t62"_s};
        QTest::newRow("friend_request_accepted, nested")
            << QJsonObject {{u"type"_s, u"friend_request_accepted"_s}, {u"message"_s, accepted}}
            << notice << QList<qint64> {};
        // The same fields placed beside the type instead of inside "message" must give the
        // identical row.
        QJsonObject flat = accepted;
        flat.insert(u"type"_s, u"friend_request_accepted"_s);
        QTest::newRow("friend_request_accepted, top level") << flat << notice << QList<qint64> {};
        // The local id would be the time, 500, but the peer's message holds it. The notice moves
        // to a new id and keeps 500 both as its remote id and as its time.
        QTest::newRow("friend_request_accepted at a time that is a local id here")
            << QJsonObject {{u"type"_s, u"friend_request_accepted"_s},
                            {u"message"_s,
                             QJsonObject {{u"remoteMessageId"_s, 500},
                                          {u"from"_s, u"PEER"_s},
                                          {u"sendTime"_s, 500}}}}
            << QStringList {u"NEW 500 peer>- - delivered friend_request_accepted - t500"_s}
            << QList<qint64> {};
        QTest::newRow("friend_request_accepted without a party")
            << QJsonObject {{u"type"_s, u"friend_request_accepted"_s},
                            {u"message"_s, QJsonObject {{u"sendTime"_s, 62}}}}
            << none << QList<qint64> {};
    }

    void history()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QStringList, added);
        QFETCH(QList<qint64>, removed);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        const QString own = f.hashes().own;
        const QString peer = f.hashes().peer;
        persist(f.db->wmessages(), historyMessage(500, 77, peer, own));
        persist(f.db->wmessages(), historyMessage(77, 900, kOtherPeer, own));
        persist(f.db->wmessages(), historyMessage(600, 88, peer, own));
        persist(f.db->wmessages(), historyMessage(601, 88, kOtherPeer, own));
        // Taken before anything is parsed. It is the reference for the refused senders and the
        // base from which the expected rows are built.
        const QStringList before = messageLines(f);

        const QJsonObject sealed = substituted(document, {{u"PEER"_s, peer}});
        for (const Sender stranger : {Stranger, ContactMarkedOutgoing}) {
            QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, stranger)).isEmpty());
            QCOMPARE(messageLines(f), before);
        }
        // Asking for an id also uses it up, so the one the intake draws next is next + 1. This has
        // to stand right before the accepted item: an id drawn in between would shift the value
        // that replaces "NEW".
        const qint64 next = f.ids.next(vorlane::LocalIds::Messages, f.clock.now);
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, OwnDevice)).isEmpty());

        QStringList expected;
        for (const QString &line : before) {
            // The first word of a line is the local id, so the removed rows are dropped by it and
            // the others must come back unchanged in every column.
            if (!removed.contains(line.section(u' ', 0, 0).toLongLong()))
                expected.append(line);
        }
        for (QString line : added)
            expected.append(line.replace(u"NEW"_s, QString::number(next + 1)));
        // Sorted by the id as a number to match messageLines. As text, "500" would come before
        // "60".
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.section(u' ', 0, 0).toLongLong() < b.section(u' ', 0, 0).toLongLong();
        });
        QCOMPARE(messageLines(f), expected);
    }

    // Ids and times of another device's history entries against the clock (the fixture's, at
    // kClockNow): an id near it is the entry's local id and later ids go above it; one further
    // ahead (an hour, 9999-12-31) stays as the remote id and the time only, and the entry takes a
    // new id at the clock, as its call record does.
    void idsFromOutside_data()
    {
        QTest::addColumn<QJsonObject>("document"); // "PEER" stands for the peer's hash
        QTest::addColumn<qint64>("localId"); // 0: a new one
        QTest::addColumn<qint64>("remoteId");
        QTest::addColumn<qint64>("time");

        const qint64 now = kClockNow;
        const qint64 hourAhead = now + 3600 * 1000;
        // The id and the time are the same number, so each row shows separately what becomes of
        // the local id, the remote id and the time.
        const auto answer = [](qint64 id) {
            return QJsonObject {{u"type"_s, u"quick_call_answer"_s},
                                {u"message"_s,
                                 QJsonObject {{u"remoteMessageId"_s, id},
                                              {u"text"_s, u"later"_s},
                                              {u"sendTime"_s, id},
                                              {u"from"_s, u"PEER"_s},
                                              {u"incoming"_s, true}}}};
        };
        // 600 ms ahead of the clock is within what the intake accepts, so the value serves as
        // local id, remote id and time alike.
        QTest::newRow("quick answer just ahead: kept")
            << answer(now + 600) << now + 600 << now + 600 << now + 600;
        QTest::newRow("quick answer an hour ahead")
            << answer(hourAhead) << qint64(0) << hourAhead << hourAhead;
        // For this type the local id would come from the time, not from the remote id 61. A time
        // that far ahead is still stored as the time but gives no id.
        QTest::newRow("friend request accepted 9999-12-31")
            << QJsonObject {{u"type"_s, u"friend_request_accepted"_s},
                            {u"message"_s,
                             QJsonObject {{u"remoteMessageId"_s, 61},
                                          {u"from"_s, u"PEER"_s},
                                          {u"sendTime"_s, kYear9999}}}}
            << qint64(0) << qint64(61) << kYear9999;
        // Here messageId is the part too far ahead, while the times are ordinary. The history
        // entry takes endTime as its time, so now - 1000 is expected.
        QTest::newRow("call of id 9999-12-31")
            << QJsonObject {{u"type"_s, u"call"_s},       {u"messageId"_s, kYear9999},
                            {u"callId"_s, u"S1"_s},       {u"peer"_s, u"PEER"_s},
                            {u"startTime"_s, now - 5000}, {u"endTime"_s, now - 1000},
                            {u"incoming"_s, true},        {u"conference"_s, false}}
            << qint64(0) << kYear9999 << now - 1000;
    }

    void idsFromOutside()
    {
        QFETCH(QJsonObject, document);
        QFETCH(qint64, localId);
        QFETCH(qint64, remoteId);
        QFETCH(qint64, time);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        // The data rows are built from kClockNow before any fixture exists. If the fixture's clock
        // differed, "ahead" would mean something else in the rows than in the parser.
        QCOMPARE(f.clock.now, kClockNow);
        const qint64 now = f.clock.now;
        const QJsonObject sealed = substituted(document, {{u"PEER"_s, f.hashes().peer}});
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, OwnDevice)).isEmpty());

        const QList<Proto::Message> stored = f.messages();
        QCOMPARE(stored.size(), 1);
        const Proto::Message &entry = stored.first();
        QCOMPARE(entry.remoteMessageId(), remoteId);
        QCOMPARE(entry.time(), time);
        // A new id must sit at the clock, either now or now + 1. An id derived from the document's
        // far value would be well outside this range.
        if (localId != 0)
            QCOMPARE(entry.messageId(), localId);
        else
            QVERIFY2(entry.messageId() >= now && entry.messageId() <= now + 1,
                     qPrintable(QString::number(entry.messageId())));
        // Only stored call records are checked here; where a document creates none, the loop has
        // nothing to compare.
        for (const Proto::Call &call : storedCalls(f))
            QCOMPARE(call.callId(), entry.messageId());
        // Two bounds on the id given out next. It must lie above the entry, so after one kept at
        // now + 600 it is at least now + 601. It must also stay within the tolerance of the clock,
        // so an id from the year 9999 cannot drag all later ids along with it.
        const qint64 next = f.ids.next(vorlane::LocalIds::Messages, now);
        QVERIFY2(next > entry.messageId(), qPrintable(QString::number(next)));
        QVERIFY2(next <= now + vorlane::LocalIds::kAheadTolerance + 1,
                 qPrintable(QString::number(next)));
    }

    // Calls: the history message and the call record, sharing one id.
    void calls_data()
    {
        QTest::addColumn<QJsonObject>("call");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("record"); // "session contact group start voice end duration in"

        // An end equal to the start of 1000 stands for a call that never connected. For a
        // conference the "peer" member carries the group instead of a key hash.
        const auto call = [](bool incoming, bool conference, qint64 end) {
            return QJsonObject {
                {u"type"_s, u"call"_s},    {u"messageId"_s, 70},
                {u"callId"_s, u"S1"_s},    {u"peer"_s, conference ? kOwnGroup : u"PEER"_s},
                {u"startTime"_s, 1000},    {u"endTime"_s, end},
                {u"incoming"_s, incoming}, {u"conference"_s, conference}};
        };
        // Never connected, so the voice start and the duration are 0, and the message stays
        // "delivered", not "read", as the mark of a missed call.
        QTest::newRow("missed incoming call")
            << call(true, false, 1000) << u"70 70 peer>own - delivered call - t1000"_s
            << u"S1 peer - 1000 0 1000 0 in"_s;
        // Connected: the voice start is the call's start (1000) and the duration is 4000 - 1000 =
        // 3000. The message carries the end time, hence t4000.
        QTest::newRow("answered incoming call")
            << call(true, false, 4000) << u"70 70 peer>own - read call - t4000"_s
            << u"S1 peer - 1000 1000 4000 3000 in"_s;
        // Also never connected, but outgoing. There is nothing to notice here, so the message is
        // "read" at once.
        QTest::newRow("outgoing call never connected")
            << call(false, false, 1000) << u"70 70 own>peer - read call - t1000"_s
            << u"S1 peer - 1000 0 1000 0 out"_s;
        // Unlike the missed call from a peer, this one is "read" with a duration of 0. The group
        // replaces the contact in the record and the sender in the message, and the type becomes
        // "conference".
        QTest::newRow("incoming group call")
            << call(true, true, 1000) << u"70 70 ->own {group} read conference - t1000"_s
            << u"S1 - {group} 1000 0 1000 0 in"_s;
    }

    void calls()
    {
        QFETCH(QJsonObject, call);
        QFETCH(QString, message);
        QFETCH(QString, record);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        const QString peer = ParserFixture::stored(f.hashes().peer);
        const QJsonObject sealed = substituted(call, {{u"PEER"_s, f.hashes().peer}});

        // Runs against empty stores, so a stranger's call that left only one half behind, the
        // message or the record, would be seen.
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, Stranger)).isEmpty());
        QVERIFY(f.messages().isEmpty());
        QVERIFY(storedCalls(f).isEmpty());
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, sealed, OwnDevice)).isEmpty());
        QCOMPARE(messageLines(f), QStringList {message});
        const QList<Proto::Call> calls = storedCalls(f);
        QCOMPARE(calls.size(), 1);
        const Proto::Call &c = calls.first();
        // The same 70 that begins the expected message line. This shared id is the link between
        // the two rows, and callKnownHere() looks messages up by it.
        QCOMPARE(c.callId(), 70);
        // The "?" stands for a contact that is neither the peer nor empty. No expected record
        // contains it, so a wrong party fails the comparison visibly.
        QCOMPARE(u"%1 %2 %3 %4 %5 %6 %7 %8"_s
                     .arg(c.sessionId(),
                          c.contactPkHash() == peer         ? u"peer"_s
                              : c.contactPkHash().isEmpty() ? u"-"_s
                                                            : u"?"_s,
                          c.groupUuid().isEmpty() ? u"-"_s : c.groupUuid())
                     .arg(c.startedAt())
                     .arg(c.voiceStartedAt())
                     .arg(c.endTime())
                     .arg(c.duration())
                     .arg(c.incoming() ? u"in"_s : u"out"_s),
                 record);
    }

    // The bodies are logged on their way in, without the texts they carry.
    void logsHoldNoTexts_data()
    {
        QTest::addColumn<QJsonObject>("document");
        QTest::newRow("quick answer") << QJsonObject {{u"type"_s, u"quick_call_answer"_s},
                                                      {u"message"_s,
                                                       QJsonObject {{u"remoteMessageId"_s, 5},
                                                                    {u"text"_s, u"secret words"_s},
                                                                    {u"from"_s, kOtherPeer}}}};
        QTest::newRow("request text") << QJsonObject {{u"type"_s, u"user_request_text_update"_s},
                                                      {u"text"_s, u"secret words"_s}};
        QTest::newRow("contact") << QJsonObject {
            {u"type"_s, u"contact_update"_s},
            {u"contact"_s,
             QJsonObject {{u"pkHash"_s, kOtherPeer},
                          {u"name"_s, u"secret words"_s},
                          {u"organization"_s, u"secret words"_s}}}};
    }

    void logsHoldNoTexts()
    {
        QFETCH(QJsonObject, document);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        RecordedChanges changes;
        f.parser->setOwnDeviceChanges(&changes);
        // Sealed before the capture starts, so the log holds only what the parser writes on the
        // way in.
        const auto item = ownDeviceItem(f, document, OwnDevice);
        LogCapture log;
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        // Proves that the body really was logged and captured. Without it, the check for the
        // missing text would also pass on an empty log.
        QVERIFY(log.contains(u"SignalingMessagePacket:"_s));
        QVERIFY(!log.contains(u"secret"_s));
    }

    // A session this device still holds open is replaced by the completed one; a session
    // already complete here only takes the other device's id; a call id taken here by another
    // session gives the record and its message a new id.
    void callKnownHere_data()
    {
        QTest::addColumn<qint64>("localId");
        QTest::addColumn<QString>("session");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QStringList>("expected"); // "callId session end | message id remote"

        // An end time of 0 marks the session as still open. The local id 31 gives way to the other
        // device's 70, and the end becomes 4000.
        QTest::newRow("open here")
            << qint64(31) << u"S1"_s << qint64(0) << QStringList {u"70 S1 4000 | 70 70"_s};
        // Already ended at 3000, so neither the id 31 nor the end changes, although the document
        // says 4000. Only the message's remote id goes from 31 to 70.
        QTest::newRow("complete here")
            << qint64(31) << u"S1"_s << qint64(3000) << QStringList {u"31 S1 3000 | 31 70"_s};
        // S2 keeps 70 and its message. S1 is stored beside it under a new id, used by both its
        // record and its message, with 70 kept as the remote id.
        QTest::newRow("another session holds the id")
            << qint64(70) << u"S2"_s << qint64(3000)
            << QStringList {u"70 S2 3000 | 70 70"_s, u"NEW S1 4000 | NEW 70"_s};
    }

    void callKnownHere()
    {
        QFETCH(qint64, localId);
        QFETCH(QString, session);
        QFETCH(qint64, end);
        QFETCH(QStringList, expected);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        Proto::Call local;
        local.setCallId(localId);
        local.setSessionId(session);
        local.setContactPkHash(ParserFixture::stored(f.hashes().peer));
        local.setStartedAt(1000);
        local.setEndTime(end);
        persist(f.db->wcalls(), local);
        // Another session's entry is of another chat: only the id is shared.
        const QString party = session == u"S2"_s ? kOtherPeer : f.hashes().peer;
        persist(f.db->wmessages(), historyMessage(localId, localId, party, f.hashes().own));

        const QJsonObject call {{u"type"_s, u"call"_s}, {u"messageId"_s, 70},
                                {u"callId"_s, u"S1"_s}, {u"peer"_s, f.hashes().peer},
                                {u"startTime"_s, 1000}, {u"endTime"_s, 4000},
                                {u"incoming"_s, true},  {u"conference"_s, false}};
        // The call to next uses up one id, and the + 1 names the one the intake will draw, so it
        // has to come directly before the parse.
        const qint64 next = f.ids.next(vorlane::LocalIds::Messages, f.clock.now) + 1;
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, call, OwnDevice)).isEmpty());

        QStringList lines;
        for (const Proto::Call &c : storedCalls(f)) {
            // The message is looked up by the call's id, so each line also tests that the two rows
            // share it. A missing message prints as -1 -1, which no expected line contains.
            const auto m = QProtobufPersistObject::cast<Proto::Message>(
                f.db->messages()->loadById(c.callId()));
            lines.append(u"%1 %2 %3 | %4 %5"_s.arg(c.callId())
                             .arg(c.sessionId())
                             .arg(c.endTime())
                             .arg(m ? m->messageId() : -1)
                             .arg(m ? m->remoteMessageId() : -1));
        }
        for (QString &line : expected)
            line.replace(u"NEW"_s, QString::number(next));
        // Sorted only after "NEW" has become a number, because its digits decide the line's place.
        // The order itself means nothing; both lists just need the same one.
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
    }

    // Messages another device removed take their attachments along, announced for their files
    // only once the removal is committed (a rolled back one keeps rows and files); an attachment
    // that a forwarded copy still uses stays with its record.
    void removalAnnouncesAttachments_data()
    {
        QTest::addColumn<bool>("sharedWithCopy");
        QTest::addColumn<bool>("committed");
        QTest::newRow("own attachment, committed") << false << true;
        QTest::newRow("own attachment, rolled back") << false << false;
        QTest::newRow("shared with a forwarded copy") << true << true;
    }

    void removalAnnouncesAttachments()
    {
        QFETCH(bool, sharedWithCopy);
        QFETCH(bool, committed);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        Proto::Attachment attachment;
        attachment.setAttachmentId(40);
        attachment.setEncryptedPath(u"files/40.encrypt"_s);
        attachment.setImage(Proto::AttachmentImage());
        persist(f.db->wattachments(), attachment);
        // Row 500 is known to its author as 77, the id the removal document names, and it is the
        // row that ties attachment 40 to the deletion.
        Proto::Message removed = historyMessage(500, 77, f.hashes().peer, f.hashes().own);
        removed.setAttachmentId(40);
        persist(f.db->wmessages(), removed);
        if (sharedWithCopy) {
            // The forwarded copy is another message in another chat with the same attachment id.
            // Its remote id is 501, so the removal of 77 does not touch it.
            Proto::Message copy = historyMessage(501, 501, f.hashes().own, kOtherPeer);
            copy.setIncoming(false);
            copy.setAttachmentId(40);
            persist(f.db->wmessages(), copy);
        }
        QSignalSpy announced(f.parser.get(), &vorlane::MessageParser::attachmentsRemoved);

        // Opened before the parse so that the intake's deletions are still undecided when it
        // returns. The second argument of endWritableTransaction then chooses between commit and
        // rollback.
        const auto transaction = f.db->beginWritableTransaction();
        const QJsonObject removal {{u"type"_s, u"delete_message_self"_s},
                                   {u"messages"_s, QJsonArray {u"77"_s}}};
        QVERIFY(f.parser->parseSignalMessage(ownDeviceItem(f, removal, OwnDevice)).isEmpty());
        // The rows are deleted inside the transaction by now, but a listener that removed the
        // files at this point could not bring them back after a rollback.
        QCOMPARE(announced.count(), 0);
        f.db->endWritableTransaction(transaction, committed);

        QCOMPARE(bool(f.db->wmessages()->loadById(500)), !committed);
        // The record stays in two cases: the rollback restored it, or the copy still refers to it.
        // It goes only when the removal was committed and no other message uses it.
        QCOMPARE(bool(f.db->wattachments()->loadById(40)), !committed || sharedWithCopy);
        QCOMPARE(announced.count(), committed && !sharedWithCopy ? 1 : 0);
        if (!announced.isEmpty()) {
            // The signal hands over the whole record, not just its id. The row is already gone
            // from the database, so the path of the file has to travel with the announcement.
            const auto records = announced.first().first().value<QList<Proto::Attachment>>();
            QCOMPARE(records.size(), 1);
            QCOMPARE(records.first().encryptedPath(), u"files/40.encrypt"_s);
        }
    }
};

// The test class is declared with Q_OBJECT in a .cpp file, so the generated moc code has to be
// included at the end of this same file for it to link.
VORLANE_TEST_MAIN(OwnDeviceIntakeTest)
#include "OwnDeviceIntakeTest.moc"
