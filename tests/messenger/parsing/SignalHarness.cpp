/*
 * Feeds one input at a time to the message parser over a fixed set of rows and reports the first
 * promise the result breaks. The constructor makes the keys, the database and the rows; after that
 * the two violation methods decode a flags byte, let parse() run the document, and compare the
 * rows before and after. parse() takes both snapshots inside a transaction that it rolls back, so
 * no input sees the changes of an earlier one. Promises about contacts are checked during the
 * parse instead, by CheckingChanges, which collects problems that ownDeviceViolation clears
 * beforehand and reads afterwards.
 */
#include "SignalHarness.h"

#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "messenger/parsing/HistoryEntries.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <utility>

using dwel::persistor::QProtobufPersistObject;

namespace SignalHarness {

namespace {

constexpr qint64 kNow = 1700000000000;
// One minute before the harness clock, 1699999940000, so the stored rows lie in the past for every
// parse.
constexpr qint64 kTime = kNow - 60000;
const QString kGroup = QStringLiteral("{00000000-0000-0000-0000-0000000000a1}");
// The member's rights: all but deleting others' messages and clearing the group for everyone.
constexpr int kMemberRights = 511
    & ~(vorlane::GroupPermissions::PermissionDeleteOthersMessageForAll
        | vorlane::GroupPermissions::PermissionClearChatForAll);

// Reports every sender as known and drops what it is told, so contacts carry no state from one
// input to the next.
class Contacts : public vorlane::IncomingContacts
{
public:
    bool isNewContact(const QString &) override { return false; }
    void addUnknownContact(const QString &, int) override { }
    void updateLastSeen(const QString &, qint64) override { }
};

// Stands still, so the same input meets the same time however often it is replayed.
class Clock : public vorlane::MessageClock
{
public:
    qint64 currentMSecs() const override { return kNow; }
};

// Makes a well-formed hash of 32 equal bytes for a party whose key is not needed. Different bytes
// give different parties, the same in every harness, unlike the account's own hashes.
QString hashOfByte(char byte)
{
    return Utils::normalizePkHash(QByteArray(32, byte).toBase64());
}

template<typename Record>
bool store(const dwel::persistor::PersistorPtr &persistor, const Record &record)
{
    return persistor->persist({QProtobufPersistObject::create(record)});
}

// Builds an incoming, delivered text. The time is kTime plus the local id, so rows with different
// ids have different times: id 100 gives 1699999940100. Callers adjust the fields for messages of
// the account itself.
Proto::Message message(qint64 id, qint64 remoteId, const QString &sender, const QString &receiver,
                       const QString &group = {})
{
    Proto::Message m;
    m.setMessageId(id);
    m.setRemoteMessageId(remoteId);
    m.setTime(kTime + id);
    m.setSenderPkHash(sender);
    m.setReceiverPkHash(receiver);
    m.setGroupUuid(group);
    m.setIncoming(true);
    m.setStatus(QStringLiteral("delivered"));
    m.setMessageType(QStringLiteral("text"));
    m.setText(QStringLiteral("old"));
    m.setEditTime(-1);
    return m;
}

Proto::Call call(qint64 id, const QString &session, const QString &peer, qint64 end)
{
    Proto::Call c;
    c.setCallId(id);
    c.setSessionId(session);
    c.setContactPkHash(peer);
    c.setStartedAt(kTime);
    c.setEndTime(end);
    return c;
}

// A value as the intake reads it: as text, then, where it wants one, as a decimal number.
QString textOf(const QJsonValue &value)
{
    // The number 7 and the text "7" both come out as "7", so either spelling of an id in a
    // document names the same row.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// Compares what identifies an entry: its kind, parties and group. Text, status and times are left
// out, because a history entry may update those on the message it belongs to.
bool sameEntry(const Proto::Message &a, const Proto::Message &b)
{
    return a.messageType() == b.messageType() && a.senderPkHash() == b.senderPkHash()
        && a.receiverPkHash() == b.receiverPkHash() && a.groupUuid() == b.groupUuid();
}

QString rowProblem(const char *what, const Proto::Message &row)
{
    return QStringLiteral("%1: message %2").arg(QLatin1String(what)).arg(row.messageId());
}

} // namespace

// The rows of the tables an intake may change, keyed by their ids, before and after one parse.
struct Harness::Outcome
{
    struct Rows
    {
        // Keyed by the local id. The remote id would not do, since the fixture repeats remote id
        // 100 in three chats.
        QHash<qint64, Proto::Message> messages;
        // Keyed by the session id, which is what a call document names.
        QHash<QString, Proto::Call> calls;
    };
    Rows before;
    Rows after;
    QList<QSharedPointer<dwel::persistor::PersistableObject>> returned;
    QJsonObject document; // as the harness reads it
};

void CheckingChanges::checkStored(const QString &pkHash)
{
    // Normalising a hash already in the stored form gives it back unchanged, so any difference
    // shows another form. The test for emptiness is separate because an empty text could pass that
    // comparison.
    if (pkHash.isEmpty() || Utils::normalizePkHash(pkHash) != pkHash)
        problems.append(QStringLiteral("key hash not in the stored form: ") + pkHash);
}

void CheckingChanges::checkContact(const QString &pkHash)
{
    checkStored(pkHash);
    // Avatar updates go through checkStored alone and so may name the account; the other contact
    // changes may not.
    if (pkHash == m_hashes->own || pkHash == m_hashes->sync)
        problems.append(QStringLiteral("the account's own key hash names a contact"));
}

// m_changes gets the address of m_hashes while the hashes are still empty; they are filled in
// before the parser learns of m_changes. Each failing step returns early and leaves m_valid false.
Harness::Harness()
    : m_contacts(std::make_unique<Contacts>()), m_clock(std::make_unique<Clock>()),
      m_changes(&m_hashes)
{
    if (!m_dir.isValid() || !m_crypto.generateKeys())
        return;
    const auto sync = vorlane::CryptoEngine::newKeyPair();
    QFile syncKey(m_dir.filePath(QStringLiteral("sync.key")));
    if (!syncKey.open(QIODevice::WriteOnly) || syncKey.write(sync.privateDer) <= 0)
        return;
    // Closing writes out buffered bytes, so that loadSyncKey reads the whole key from the path.
    syncKey.close();
    if (!m_crypto.loadSyncKey(syncKey.fileName()))
        return;
    // Filled by position: own, sync, peer, other, member, stranger. The first two exist only once
    // both keys are loaded.
    m_hashes = {QString::fromLatin1(m_crypto.pkHash()),
                QString::fromLatin1(m_crypto.pkHashSync()),
                hashOfByte('\x01'),
                hashOfByte('\x02'),
                hashOfByte('\x03'),
                hashOfByte('\x04')};
    m_db = std::make_unique<DatabaseManager>(m_dir.filePath(QStringLiteral("f.sqlite")));
    m_parser = std::make_unique<vorlane::MessageParser>(m_db.get(), m_contacts.get(), &m_crypto,
                                                        m_clock.get(), &m_ids);
    m_parser->setOwnDeviceChanges(&m_changes);
    m_valid = storeFixture();
    // Delivers what the setup posted before the first input is parsed, since the harness runs no
    // event loop of its own.
    QCoreApplication::sendPostedEvents();
}

Harness::~Harness() = default;

bool Harness::storeFixture()
{
    const Hashes &x = m_hashes;
    // Each later store is joined with ok first, so after one failure nothing more is written and
    // the harness ends up invalid.
    bool ok = true;
    for (const QString &pkHash : {x.peer, x.other}) {
        Proto::Contact contact;
        contact.setPkHash(pkHash);
        contact.setName(QStringLiteral("n"));
        Proto::Chat chat;
        chat.setChatId(m_ids.next(vorlane::LocalIds::Messages, kNow));
        chat.setContactPkHash(pkHash);
        chat.setLmTime(kTime);
        ok = ok && store(m_db->wcontacts(), contact) && store(m_db->wchats(), chat);
    }
    Proto::Group group;
    group.setUuid(kGroup);
    Proto::Chat groupChat;
    groupChat.setChatId(m_ids.next(vorlane::LocalIds::Messages, kNow));
    // The group's chat carries the group's uuid in the field where a one-to-one chat has the
    // contact's hash.
    groupChat.setContactPkHash(kGroup);
    groupChat.setGroupUuid(kGroup);
    groupChat.setLmTime(kTime);
    ok = ok && store(m_db->wgroups(), group) && store(m_db->wchats(), groupChat);
    // The other contact and the stranger are left out, so their group items come from non-members.
    // The account and the peer get all the rights, 511, and the member the reduced set.
    for (const QString &pkHash : {x.own, x.peer, x.member}) {
        Proto::GroupMember member;
        member.setGroupMemberId(m_ids.next(vorlane::LocalIds::Messages, kNow));
        member.setGroupUuid(kGroup);
        member.setContactPkHash(pkHash);
        member.setPermissions(pkHash == x.member ? kMemberRights : 511);
        ok = ok && store(m_db->wgroupMembers(), member);
    }
    // Remote id 100 in three chats: a change must find the one of its own chat.
    Proto::Message own = message(101, 101, x.own, x.peer);
    own.setIncoming(false);
    own.setStatus(QStringLiteral("read"));
    // The history entry of the finished call below: both use id 700 and the same peer.
    Proto::Message callEntry = message(700, 700, x.peer, x.own);
    vorlane::HistoryEntries::asCallMessage(&callEntry);
    // Local ids differ while remote ids may repeat. If the peer removes remote id 100 one-to-one,
    // local 100 may go, but local 200 (the other contact's) and local 300 (the group's) must stay.
    // Row 500 is a note to self, with the account on both sides.
    for (const Proto::Message &row :
         {message(100, 100, x.peer, x.own), own, message(200, 100, x.other, x.own),
          message(300, 100, x.member, QString(), kGroup),
          message(301, 301, x.peer, QString(), kGroup), message(302, 302, x.own, QString(), kGroup),
          message(500, 500, x.own, x.own), callEntry})
        ok = ok && store(m_db->wmessages(), row);
    // One call that ended a second after its start and one still open, with end time 0, so that
    // call documents can meet both states.
    return ok && store(m_db->wcalls(), call(700, QStringLiteral("s-done"), x.peer, kTime + 1000))
        && store(m_db->wcalls(), call(701, QStringLiteral("s-open"), x.peer, 0));
}

QByteArray Harness::named(QByteArray document) const
{
    // Saves the replacements for inputs without any name.
    if (!document.contains('$'))
        return document;
    const std::pair<const char *, const QString *> names[]
        = {{"$OWN", &m_hashes.own},       {"$SYNC", &m_hashes.sync},
           {"$PEER", &m_hashes.peer},     {"$OTHER", &m_hashes.other},
           {"$MEMBER", &m_hashes.member}, {"$STRANGER", &m_hashes.stranger}};
    // Replaces bytes wherever they occur, even inside a longer word: "$OWNER" becomes the own hash
    // followed by "ER". None of the six names begins with another, so their order does not matter.
    for (const auto &[name, hash] : names)
        document.replace(name, hash->toLatin1());
    return document;
}

// Hands the plaintext to the parser as an item already opened, so no encryption is involved and
// the input's bytes reach the document reader directly.
Harness::Outcome Harness::parse(const QString &from, bool group, bool outgoing,
                                const QByteArray &document)
{
    vorlane::GetMessageResponse::Message fetched;
    fetched.type = QStringLiteral("signal");
    fetched.from = from.toLatin1();
    fetched.groupudid = group ? kGroup : QString();
    fetched.outgoing = outgoing;
    vorlane::OpenedItem opened;
    // One part: the count byte, the offset of the document (5) and the document.
    const QByteArray text = named(document);
    // The explicit size keeps the zero bytes of the offset, at which a plain C string would end.
    opened.packed = QByteArray("\x01\x05\x00\x00\x00", 5) + text;

    // Loads whole tables through the writable persistors. Called inside the open transaction, it
    // also sees what the parse has written but not committed.
    const auto rows = [this] {
        Outcome::Rows rows;
        for (const auto &object : m_db->wmessages()->load())
            if (const auto m = QProtobufPersistObject::cast<Proto::Message>(object))
                rows.messages.insert(m->messageId(), *m);
        for (const auto &object : m_db->wcalls()->load())
            if (const auto c = QProtobufPersistObject::cast<Proto::Call>(object))
                rows.calls.insert(c->sessionId(), *c);
        return rows;
    };
    Outcome outcome;
    // Parsed from the text after the names are replaced, so the checks compare the same hashes the
    // parser saw. Input that is no JSON object gives an empty document, with no request and an
    // empty type.
    outcome.document = QJsonDocument::fromJson(text).object();
    const auto transaction = m_db->beginWritableTransaction();
    outcome.before = rows();
    outcome.returned = m_parser->parseSignalOpened(fetched, opened);
    // Must come before the transaction ends, because the rollback takes the parse's changes away.
    outcome.after = rows();
    m_db->endWritableTransaction(transaction, false);
    // Delivers events posted during the parse now, so that none is left over for the next input.
    QCoreApplication::sendPostedEvents();
    return outcome;
}

bool Harness::isInChat(const Proto::Message &row, const QString &contact,
                       const QString &groupUuid) const
{
    if (!groupUuid.isEmpty())
        return row.groupUuid() == groupUuid;
    // Without this, row 301, which the peer wrote in the group, would count as part of the
    // one-to-one chat with the peer.
    if (!row.groupUuid().isEmpty())
        return false;
    const auto isOwn = [this](const QString &pkHash) {
        return pkHash == m_hashes.own || pkHash == m_hashes.sync;
    };
    // The account is a party of every one-to-one message, so its own hash stands only for the
    // notes to self: row 500 matches, while row 100, from the peer to the account, does not.
    if (isOwn(contact))
        return isOwn(row.senderPkHash()) && isOwn(row.receiverPkHash());
    return row.senderPkHash() == contact || row.receiverPkHash() == contact;
}

QString Harness::signalViolation(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    // The low three bits index the list of eight below; 4, 6 and 7 all give the stranger. A flags
    // byte of 25 (16 + 8 + 1) is a group item from the own key, marked as an outgoing copy.
    const int sender = input.at(0) & 7;
    const QString from
        = QList<QString> {m_hashes.peer,     m_hashes.own,   m_hashes.sync,     m_hashes.member,
                          m_hashes.stranger, m_hashes.other, m_hashes.stranger, m_hashes.stranger}
              .at(sender);
    const bool group = input.at(0) & 8;
    const bool outgoing = input.at(0) & 16;
    const Outcome outcome = parse(from, group, outgoing, input.mid(1));
    const QString groupUuid = group ? kGroup : QString();
    const bool requestFamily = outcome.document.value(QStringLiteral("request")).isObject();
    // The server marks the copies of what the account sent as outgoing: the request family takes
    // them for the account's own; an own-device document only when filed under no contact.
    const bool account = sender == 1 || sender == 2
        || (outgoing
            && (requestFamily || (!group && from != m_hashes.peer && from != m_hashes.other)));

    // Runs before the exemption for the account's own documents, so whatever the parser returns
    // must be a receipt, whoever sent the item.
    for (const auto &record : outcome.returned) {
        const auto receipt = QProtobufPersistObject::cast<Proto::SignalMessage>(record);
        if (!receipt || receipt->status() != QLatin1String("delivered")
            || receipt->groupUuid() != groupUuid
            || (receipt->senderPkHash() != from && receipt->receiverPkHash() != from))
            return QStringLiteral("a record returned that is no receipt of the item's parties");
    }
    if (account && !requestFamily)
        return {}; // the account's own devices may change any chat
    // Only the partner holds the group rights to take others' messages.
    const bool takesOthers = !group || from == m_hashes.peer;
    // The chat is tested first and binds the account too. Inside the chat, others may not edit a
    // message they did not write, and may remove it only with the right. If the member's group
    // item makes row 301 vanish, that is a violation; from the peer it is allowed.
    for (const Proto::Message &row : outcome.before.messages) {
        const auto after = outcome.after.messages.constFind(row.messageId());
        const bool kept = after != outcome.after.messages.constEnd();
        if (!isInChat(row, from, groupUuid)) {
            if (!kept || *after != row)
                return rowProblem("a change outside the chat the item names", row);
        } else if (!account && row.senderPkHash() != from && kept && *after != row) {
            return rowProblem("an edit of another party's message", row);
        } else if (!account && row.senderPkHash() != from && !kept && !takesOthers) {
            return rowProblem("another party's message taken without the right", row);
        }
    }
    // Looks at rows the parse added; those stored before were judged above.
    for (const Proto::Message &row : outcome.after.messages) {
        if (!account && !outcome.before.messages.contains(row.messageId())
            && row.senderPkHash() != from)
            return rowProblem("a message stored under another author's name", row);
    }
    // Compares the whole tables, so an added, removed or altered record counts alike.
    if (!account && outcome.after.calls != outcome.before.calls)
        return QStringLiteral("a call record changed by a peer's item");
    return {};
}

QString Harness::ownDeviceViolation(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    // The cast keeps the remainder from going negative where char is signed: byte 0xFF gives 255 %
    // 3 = 0, but as -1 it would give -1 and fall through to the own key.
    const int sender = quint8(input.at(0)) % 3;
    const QString from = sender == 0 ? m_hashes.sync
        : sender == 1                ? m_hashes.stranger
                                     : m_hashes.own;
    // The list grows over parses, so it is emptied first; otherwise an earlier input's problem
    // would be reported for this one.
    m_changes.problems.clear();
    const Outcome outcome = parse(from, false, sender == 1, input.mid(1));
    if (!m_changes.problems.isEmpty())
        return m_changes.problems.join(QStringLiteral("; "));
    const QJsonObject &document = outcome.document;
    if (document.value(QStringLiteral("request")).isObject())
        return {}; // the request family: the signal target's
    if (!outcome.returned.isEmpty())
        return QStringLiteral("records returned for an own-device document");
    const QString type = document.value(QStringLiteral("type")).toString();
    const auto &before = outcome.before.messages;
    const auto &after = outcome.after.messages;
    // Takes a test for the rows the document may touch. Every other row stored before the parse
    // must still be there with all its fields equal.
    const auto unchangedBut = [&](const auto &mayChange) -> QString {
        for (const Proto::Message &row : before) {
            if (mayChange(row))
                continue;
            const auto kept = after.constFind(row.messageId());
            if (kept == after.constEnd() || *kept != row)
                return rowProblem("a message changed that the document does not name", row);
        }
        return {};
    };
    if (sender == 2 || type.startsWith(QLatin1String("contact_"))
        || type == QLatin1String("favorites_update")
        || type == QLatin1String("user_request_text_update")) {
        // No row may change here, so the test refuses them all.
        const QString changed = unchangedBut([](const Proto::Message &) { return false; });
        if (!changed.isEmpty() || outcome.after.calls != outcome.before.calls)
            return QStringLiteral("a %1 document changed messages or calls").arg(type);
        return {};
    }
    if (type == QLatin1String("delete_message_self")) {
        QSet<qint64> listed;
        // The document lists remote ids, as text or numbers. A listed 100 therefore frees rows
        // 100, 200 and 300 alike. An entry that is no number reads as 0, which no fixture row has.
        for (const QJsonValue &id : document.value(QStringLiteral("messages")).toArray())
            listed.insert(textOf(id).toLongLong());
        return unchangedBut(
            [&](const Proto::Message &row) { return listed.contains(row.remoteMessageId()); });
    }
    if (type == QLatin1String("clear_chat") || type == QLatin1String("delete_chat")) {
        const QString peer = document.value(QStringLiteral("peer")).toString();
        // A group is named by its uuid, which starts with a brace; anything else is taken as a key
        // hash.
        const bool groupChat = peer.startsWith(u'{');
        const QString contact = groupChat ? QString() : Utils::normalizePkHash(peer);
        return unchangedBut([&](const Proto::Message &row) {
            // A name that normalises to nothing frees no row. The peer's hash frees 100, 101 and
            // 700, and the account's own hash only 500.
            return (groupChat || !contact.isEmpty())
                && isInChat(row, contact, groupChat ? peer : QString());
        });
    }
    // Reached by the remaining types, calls and unknown ones among them. A row may get new
    // contents here, but it must remain and keep its kind, parties and group.
    for (const Proto::Message &row : before) {
        const auto kept = after.constFind(row.messageId());
        if (kept == after.constEnd() || !sameEntry(*kept, row))
            return rowProblem("a history entry took the place of another message", row);
    }
    // Empty for other types, so that the last loop then holds every fixture call to its old state.
    // With callId "s-open", only "s-done" has to stay equal.
    const QString session = type == QLatin1String("call")
        ? textOf(document.value(QStringLiteral("callId")))
        : QString();
    // Covers every record, the one of the named session included, which the next loop skips.
    for (const Proto::Call &record : outcome.after.calls) {
        if (record.duration() < 0)
            return QStringLiteral("a call record with a negative duration: ") + record.sessionId();
    }
    for (const Proto::Call &record : outcome.before.calls) {
        if (record.sessionId() == session)
            continue;
        const auto kept = outcome.after.calls.constFind(record.sessionId());
        if (kept == outcome.after.calls.constEnd() || *kept != record)
            return QStringLiteral("the call record of another session changed: ")
                + record.sessionId();
    }
    return {};
}

} // namespace SignalHarness
