// Service messages as the intake applies them: edits, removals and clearings from each kind of
// sender (the chat partner, the user's own devices, a stranger, a group member, a non-member),
// for their own chat and a foreign one, with the stored rows checked afterwards; receipts as the
// records the intake returns; and clearings whose time lies in the future.

#include "ParserFixture.h"

#include "messenger/parsing/GroupPermissions.h"
#include "messenger/parsing/MessageTime.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

// Key hashes of people who hold no key of the test: a contact of another chat, a stranger and
// a second group member.
const QString kOther = u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="_s;
const QString kIntakeStranger = u"HxwdGhsYGRYXFBUSExAREA8ODQwLCgkIBwYFBAMCAQA="_s;
const QString kMember = u"ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8="_s;

constexpr qint64 kPeerId = 100;
constexpr qint64 kOtherId = 200;
constexpr qint64 kGroupId = 300;
// A note to self in the favourites chat, keyed by the user's own hash.
constexpr qint64 kNoteId = 500;
constexpr qint64 kTime = 1700000000000 - 60000;
const QString kGroup = u"{group}"_s;

Proto::Message storedMessage(qint64 id, const QString &sender, const QString &receiver,
                             const QString &group, qint64 time = kTime)
{
    Proto::Message m;
    m.setMessageId(id);
    m.setRemoteMessageId(id);
    m.setTime(time);
    m.setSenderPkHash(ParserFixture::stored(sender));
    m.setReceiverPkHash(ParserFixture::stored(receiver));
    m.setGroupUuid(group);
    m.setIncoming(true);
    m.setStatus(u"delivered"_s);
    m.setText(u"old"_s);
    m.setEditTime(-1);
    return m;
}

QJsonObject changeRequest(int systemType, qint64 target, const QString &sendTime)
{
    QJsonObject request {{u"requestType"_s, u"message"_s},
                         {u"messageid"_s, u"9"_s},
                         {u"sendtime"_s, sendTime},
                         {u"systemType"_s, systemType}};
    if (systemType == 6) {
        request.insert(u"body"_s, u"new"_s);
        request.insert(u"replymessageid"_s, QString::number(target));
        request.insert(u"expirationInterval"_s, -1);
    } else if (systemType == 7) {
        request.insert(u"replymessageid"_s, QString::number(target));
    } else {
        request.insert(u"body"_s, QString());
        request.insert(u"silent"_s, true);
        request.insert(u"expirationInterval"_s, -1);
    }
    return request;
}

// A group change notice {"action", "actor", "target"} under remote id messageId.
QJsonObject noticeRequest(qint64 messageId, const QString &action, const QString &actor,
                          const QString &target)
{
    const QJsonObject body {{u"action"_s, action}, {u"actor"_s, actor}, {u"target"_s, target}};
    return {{u"requestType"_s, u"message"_s},
            {u"messageid"_s, QString::number(messageId)},
            {u"sendtime"_s, u"2024-02-29 23:00:00.000"_s},
            {u"systemType"_s, 9},
            {u"body"_s, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
}

const Proto::Message *byId(const QList<Proto::Message> &messages, qint64 id)
{
    for (const Proto::Message &m : messages) {
        if (m.messageId() == id)
            return &m;
    }
    return nullptr;
}

template<typename Record>
void persistRecord(const dwel::persistor::PersistorPtr &persistor, const Record &record)
{
    QVERIFY(persistor->persist({QProtobufPersistObject::create(record)}));
}

} // namespace

class SignalIntakeTest : public QObject
{
    Q_OBJECT

private slots:
    void change_data()
    {
        QTest::addColumn<int>("systemType");
        // "peer", "own", "self", "stranger", "member", "nonmember"
        QTest::addColumn<QString>("sender");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<bool>("applied");

        const struct
        {
            const char *name;
            int systemType;
        } kinds[] = {{"edit", 6}, {"removal", 7}};
        for (const auto &kind : kinds) {
            const int t = kind.systemType;
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s, %s", kind.name, what) << t;
            };
            row("partner, own chat") << u"peer"_s << kPeerId << true;
            row("partner, another contact's chat") << u"peer"_s << kOtherId << false;
            row("partner's one-to-one item naming a group message")
                << u"peer"_s << kGroupId << false;
            row("stranger naming the partner's message") << u"stranger"_s << kPeerId << false;
            row("stranger naming a group message") << u"stranger"_s << kGroupId << false;
            row("group member who wrote it") << u"member"_s << kGroupId << true;
            row("group item naming a one-to-one message") << u"member"_s << kPeerId << false;
            row("non-member of the group") << u"nonmember"_s << kGroupId << false;
        }
        // A member removes and edits only its own messages; the user's own devices may remove
        // any message of the chat but edit only the user's.
        QTest::newRow("removal, another group member")
            << 7 << u"othermember"_s << kGroupId << false;
        QTest::newRow("edit, another group member") << 6 << u"othermember"_s << kGroupId << false;
        QTest::newRow("removal, own device") << 7 << u"own"_s << kPeerId << true;
        QTest::newRow("edit, own device of the partner's message")
            << 6 << u"own"_s << kPeerId << false;
    }

    void change()
    {
        QFETCH(int, systemType);
        QFETCH(QString, sender);
        QFETCH(qint64, target);
        QFETCH(bool, applied);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeChats(f);

        const auto item
            = itemFrom(f, sender, changeRequest(systemType, target, u"2023-11-14 22:13:00.000"_s));
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());

        const QList<Proto::Message> after = f.messages();
        for (const qint64 id : {kPeerId, kOtherId, kGroupId}) {
            const Proto::Message *m = byId(after, id);
            const bool changed = applied && id == target;
            if (systemType == 7) {
                QVERIFY2((m == nullptr) == changed, qPrintable(QString::number(id)));
            } else {
                QVERIFY(m);
                QCOMPARE(m->text(), changed ? u"new"_s : u"old"_s);
            }
        }
    }

    // A change the user made to its own group message on another device comes back as an own
    // copy, sealed for the account rather than for the group.
    void ownCopyOfGroupChange_data()
    {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<bool>("linked");
        QTest::newRow("edit") << 6 << false;
        QTest::newRow("removal") << 7 << false;
        QTest::newRow("edit on a linked device") << 6 << true;
        QTest::newRow("removal on a linked device") << 7 << true;
    }

    void ownCopyOfGroupChange()
    {
        QFETCH(int, systemType);
        QFETCH(bool, linked);
        ParserFixture f(linked);
        QVERIFY(f.isValid());
        constexpr qint64 kOwnId = 301;
        Proto::Message mine = storedMessage(kOwnId, f.hashes().own, {}, kGroup);
        mine.setIncoming(false);
        mine.setStatus(u"sent"_s);
        persistRecord(f.db->wmessages(), mine);

        LogCapture log;
        const auto item
            = f.sealedItem(changeRequest(systemType, kOwnId, u"2023-11-14 22:13:00.000"_s),
                           f.hashes().own, kGroup, true, {}, linked ? u"sync"_s : u"own"_s);
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        QVERIFY(!log.contains(u"Can't unpack message"_s));
        const QList<Proto::Message> after = f.messages();
        const Proto::Message *m = byId(after, kOwnId);
        if (systemType == 7) {
            QVERIFY(!m);
        } else {
            QVERIFY(m);
            QCOMPARE(m->text(), u"new"_s);
        }
    }

    void clearing_data()
    {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QList<qint64>>("removed");
        QTest::addColumn<qint64>("chatTime");
        QTest::addColumn<int>("rights"); // the partner's in the group
        QTest::addColumn<QString>("refusal"); // the warning that names the sender, if any

        using Ids = QList<qint64>;
        constexpr int none = vorlane::GroupPermissions::PermissionNotSet;
        constexpr int clearRight = vorlane::GroupPermissions::PermissionClearChatForAll;
        for (const int t : {8, 120}) {
            const char *name = t == 8 ? "clear" : "delete";
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s %s", name, what) << t;
            };
            row("by the partner: only that chat")
                << u"peer"_s << false << Ids {kPeerId} << kTime << none << QString();
            row("by a stranger: only the stranger's (empty) chat")
                << u"stranger"_s << false << Ids {} << kTime << none << QString();
            row("of the group by a member with the right to clear it")
                << u"member"_s << true << Ids {kGroupId} << kTime << clearRight << QString();
            row("of the group by a member without the right")
                << u"member"_s << true << Ids {} << kTime << none << u"without the right"_s;
            row("of the group by a member with every right but that one")
                << u"member"_s << true << Ids {} << kTime << (511 & ~clearRight)
                << u"without the right"_s;
            row("of the group by a non-member")
                << u"nonmember"_s << true << Ids {} << kTime << none << u"non-member"_s;
            row("by the user's own device")
                << u"own"_s << false << Ids {kPeerId} << kTime << none << QString();
            // What the user cleared for everyone elsewhere; the window offers it with the right.
            row("of the group by the user's own device")
                << u"own"_s << true << Ids {kGroupId} << kTime << none << QString();
        }
        // The own copy of a clearing of the favourites names the user as "from".
        QTest::newRow("clear of the favourites by the user's own device")
            << 8 << u"self"_s << false << Ids {kNoteId} << kTime << none << QString();
        // The chat's last-message time is 0 already: leaving it so is no failure.
        QTest::newRow("delete of a chat deleted before")
            << 120 << u"peer"_s << false << Ids {kPeerId} << qint64(0) << none << QString();
    }

    void clearing()
    {
        QFETCH(int, systemType);
        QFETCH(QString, sender);
        QFETCH(bool, group);
        QFETCH(QList<qint64>, removed);
        QFETCH(qint64, chatTime);
        QFETCH(int, rights);
        QFETCH(QString, refusal);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeChats(f, rights);
        Proto::Chat chat;
        chat.setChatId(1);
        chat.setContactPkHash(group ? kGroup : ParserFixture::stored(f.hashes().peer));
        chat.setLmTime(chatTime);
        persistRecord(f.db->wchats(), chat);

        LogCapture log;
        QSignalSpy cleared(f.parser.get(), &vorlane::MessageParser::chatCleared);
        const auto item = itemFrom(
            f, sender, changeRequest(systemType, 0, u"2023-11-14 22:13:00.000"_s), group);
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        if (!refusal.isEmpty()) {
            const QStringList warnings = log.matching(refusal);
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(
                warnings.first().contains(ParserFixture::stored(QString::fromLatin1(item.from))),
                qPrintable(warnings.first()));
            QCOMPARE(cleared.size(), 0);
            QVERIFY(f.markers().isEmpty());
        }

        const QList<Proto::Message> after = f.messages();
        for (const qint64 id : {kPeerId, kOtherId, kGroupId, kNoteId})
            QVERIFY2((byId(after, id) == nullptr) == removed.contains(id),
                     qPrintable(QString::number(id)));
        const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(
            f.db->chats()->loadByUnique(u"contactPkHash"_s, chat.contactPkHash()));
        QVERIFY(storedChat);
        QCOMPARE(storedChat->lmTime(), systemType == 120 && !removed.isEmpty() ? 0 : chatTime);
    }

    // The user's other device clears or deletes a chat; the same document from anyone else is
    // ignored. The favourites chat, named by an own hash (the device's or the main device's),
    // holds only the notes to self, although that hash is a party of every one-to-one message.
    void ownDeviceClearing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("peer"); // "peer", "group", "own", "sync"
        QTest::addColumn<bool>("fromAccount");
        QTest::addColumn<QList<qint64>>("removed");
        QTest::newRow("clear_chat of the partner")
            << u"clear_chat"_s << u"peer"_s << true << QList<qint64> {kPeerId};
        QTest::newRow("delete_chat of the group")
            << u"delete_chat"_s << u"group"_s << true << QList<qint64> {kGroupId};
        QTest::newRow("clear_chat from a stranger")
            << u"clear_chat"_s << u"peer"_s << false << QList<qint64> {};
        QTest::newRow("clear_chat of the favourites by the device's hash")
            << u"clear_chat"_s << u"own"_s << true << QList<qint64> {kNoteId};
        QTest::newRow("delete_chat of the favourites by the main device's hash")
            << u"delete_chat"_s << u"sync"_s << true << QList<qint64> {kNoteId};
    }

    void ownDeviceClearing()
    {
        QFETCH(QString, type);
        QFETCH(QString, peer);
        QFETCH(bool, fromAccount);
        QFETCH(QList<qint64>, removed);
        ParserFixture f(true);
        QVERIFY(f.isValid());
        storeChats(f);
        const QString named = peer == u"group"_s ? kGroup
            : peer == u"own"_s                   ? f.hashes().own
            : peer == u"sync"_s                  ? f.hashes().sync
                                                 : f.hashes().peer;
        const QJsonObject document {{u"type"_s, type}, {u"peer"_s, named}, {u"time"_s, kTime}};
        const QJsonObject spec {{u"key"_s, u"sync"_s}, {u"document"_s, document}};
        const auto item = ParserFixture::item(fromAccount ? f.hashes().sync : kIntakeStranger,
                                              f.seal({spec}).value(0));
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        const QList<Proto::Message> after = f.messages();
        for (const qint64 id : {kPeerId, kOtherId, kGroupId, kNoteId})
            QVERIFY2((byId(after, id) == nullptr) == removed.contains(id),
                     qPrintable(QString::number(id)));
    }

    // A marker dated a year ahead is held to now plus the skew: later messages stay and arrive.
    void clearingInTheFuture()
    {
        ParserFixture f;
        QVERIFY(f.isValid());
        const QString peer = f.hashes().peer;
        const QString own = f.hashes().own;
        const qint64 now = f.clock.now;
        const qint64 skew = vorlane::MessageParser::kClearSkewMs;
        persistRecord(f.db->wmessages(), storedMessage(1, peer, own, {}, now));
        persistRecord(f.db->wmessages(), storedMessage(2, peer, own, {}, now + skew + 1));

        const qint64 yearAhead = now + 365LL * 24 * 3600 * 1000;
        const auto item
            = f.sealedItem(changeRequest(8, 0, vorlane::MessageTime::format(yearAhead)), peer);
        f.parser->parseSignalMessage(item);
        QList<Proto::Message> after = f.messages();
        QVERIFY(!byId(after, 1));
        QVERIFY(byId(after, 2));
        bool marked = false;
        for (const Proto::SignalMessage &marker : f.markers()) {
            if (marker.status() == u"clear"_s) {
                QCOMPARE(marker.time(), now + skew);
                marked = true;
            }
        }
        QVERIFY(marked);

        // A message sent after the skew still arrives.
        const qint64 stored = f.parser->parseMessage(
            f.sealedItem(
                textRequest(77, u"later"_s, vorlane::MessageTime::format(now + skew + 1000)), peer),
            false);
        QVERIFY(stored > 0);
    }

    // Every start hands a clearing over again: it changes nothing then. The chat a peer deleted
    // and wrote to again keeps its last-message time, and its calls (chatCleared takes them)
    // stay.
    void clearingHandedOverAgain_data()
    {
        QTest::addColumn<int>("systemType");
        QTest::newRow("clear") << 8;
        QTest::newRow("delete") << 120;
    }

    void clearingHandedOverAgain()
    {
        QFETCH(int, systemType);
        ParserFixture f;
        QVERIFY(f.isValid());
        const QString peer = f.hashes().peer;
        const qint64 cleared = f.clock.now - 30000;
        Proto::Chat chat;
        chat.setChatId(1);
        chat.setContactPkHash(ParserFixture::stored(peer));
        chat.setLmTime(cleared - 1000);
        persistRecord(f.db->wchats(), chat);
        QSignalSpy clearings(f.parser.get(), &vorlane::MessageParser::chatCleared);
        const auto clearing = f.sealedItem(
            changeRequest(systemType, 0, vorlane::MessageTime::format(cleared)), peer);
        f.parser->parseSignalMessage(clearing);
        QCOMPARE(clearings.size(), 1);
        // A later message, and the chat's last-message time with it.
        QVERIFY(
            f.parser->parseMessage(
                f.sealedItem(
                    textRequest(2, u"after"_s, vorlane::MessageTime::format(cleared + 5000)), peer),
                false)
            > 0);
        chat.setLmTime(cleared + 5000);
        persistRecord(f.db->wchats(), chat);

        f.parser->parseSignalMessage(clearing);
        QCOMPARE(clearings.size(), 1);
        QCOMPARE(f.messages().size(), 1);
        const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(
            f.db->chats()->loadByUnique(u"contactPkHash"_s, chat.contactPkHash()));
        QVERIFY(storedChat);
        QCOMPARE(storedChat->lmTime(), cleared + 5000);
    }

    // A group change notice keeps the sender's time in its own field; its id comes from the
    // clock, so a sender's clock never moves the ids (and with them the times) of what the user
    // writes next. Only members and the user's own devices write such notices, and a former
    // member the one of its own leaving (its row is gone once the server dropped it). A member
    // writes its own changes: a notice whose actor is not its sender is refused, and the
    // account's devices write theirs under the account's key (a linked device's posts come
    // under a key of its own).
    void groupChangeNotice_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal"); // the warning that names the sender; "" stored

        const QString nonMember = u"from a non-member"_s;
        const QString forged = u"in another member's name"_s;
        const auto row = [](const char *name, bool linked = false) -> QTestData & {
            return QTest::newRow(name) << linked;
        };
        row("member") << u"member"_s << u"invite"_s << u"peer"_s << u"member"_s << QString();
        row("member, its hash in the other alphabet without padding")
            << u"member"_s << u"invite"_s << u"peer, url-safe"_s << u"member"_s << QString();
        row("own device") << u"own"_s << u"invite"_s << u"own"_s << u"member"_s << QString();
        // A group action is posted with the group's copy alone, which the server hands back to
        // the account's devices.
        row("own action, the group's copy")
            << u"own, group copy"_s << u"invite"_s << u"own"_s << u"member"_s << QString();
        row("linked device's own action under the account's key", true)
            << u"own, group copy"_s << u"invite"_s << u"sync"_s << u"member"_s << QString();
        row("main device's action, on a linked device", true)
            << u"sync"_s << u"invite"_s << u"sync"_s << u"member"_s << QString();
        row("non-member") << u"nonmember"_s << u"invite"_s << u"peer"_s << u"member"_s << nonMember;
        row("former member, own leaving")
            << u"nonmember"_s << u"leave"_s << u"stranger"_s << u"stranger"_s << QString();
        row("former member, a member's leaving")
            << u"nonmember"_s << u"leave"_s << u"member"_s << u"member"_s << nonMember;
        row("former member, leaving in another's name")
            << u"nonmember"_s << u"leave"_s << u"member"_s << u"stranger"_s << nonMember;
        row("former member, removing itself")
            << u"nonmember"_s << u"remove"_s << u"stranger"_s << u"stranger"_s << nonMember;
        row("member, another member's leaving")
            << u"member"_s << u"leave"_s << u"member"_s << u"member"_s << forged;
        row("member, in another member's name")
            << u"member"_s << u"invite"_s << u"member"_s << u"stranger"_s << forged;
        row("member, in the user's name")
            << u"member"_s << u"remove"_s << u"own"_s << u"member"_s << forged;
        row("member, its hash with bytes after it")
            << u"member"_s << u"invite"_s << u"peer, trailing bytes"_s << u"member"_s << forged;
        row("member, naming no actor")
            << u"member"_s << u"invite"_s << u"none"_s << u"member"_s << forged;
        row("own device, in a member's name")
            << u"own"_s << u"invite"_s << u"peer"_s << u"member"_s << forged;
    }

    void groupChangeNotice()
    {
        QFETCH(bool, linked);
        QFETCH(QString, sender);
        QFETCH(QString, action);
        QFETCH(QString, actor);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        ParserFixture f(linked);
        QVERIFY(f.isValid());
        storeChats(f);
        const auto hashOf = [&](const QString &who) {
            return who == u"peer"_s          ? f.hashes().peer
                : who == u"peer, url-safe"_s ? QString::fromLatin1(
                      QByteArray::fromBase64(f.hashes().peer.toLatin1())
                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
                : who == u"member"_s               ? kMember
                : who == u"own"_s                  ? f.hashes().own
                : who == u"peer, trailing bytes"_s ? f.hashes().peer + QStringLiteral("\0\0\x01")
                : who == u"sync"_s                 ? f.hashes().sync
                : who == u"none"_s                 ? QString()
                                                   : kIntakeStranger;
        };
        const QString farAhead = u"9999-12-31 23:59:59.000"_s;
        const QJsonObject body {
            {u"action"_s, action}, {u"actor"_s, hashOf(actor)}, {u"target"_s, hashOf(target)}};
        const QJsonObject request {
            {u"requestType"_s, u"message"_s},
            {u"messageid"_s, u"42"_s},
            {u"sendtime"_s, farAhead},
            {u"systemType"_s, 9},
            {u"body"_s, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
        LogCapture log;
        // The account's own copy of a group post is sealed for the account.
        const QString ownKey = linked ? u"sync"_s : u"own"_s;
        const auto item = sender == u"own"_s
            ? f.sealedItem(request, f.hashes().own, kGroup, true, {}, ownKey)
            : sender == u"own, group copy"_s
            ? f.sealedItem(request, f.hashes().own, kGroup, true, {}, u"group"_s)
            : sender == u"sync"_s
            ? f.sealedItem(request, f.hashes().sync, kGroup, false, {}, u"group"_s)
            : itemFrom(f, sender, request, true);
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        // Every start fetches the item again.
        QVERIFY(f.parser->parseSignalMessage(item).isEmpty());
        QList<Proto::Message> notices;
        for (const Proto::Message &m : f.messages())
            if (m.systemType() == 9)
                notices.append(m);
        QCOMPARE(notices.size(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(notices.first().time(), *vorlane::MessageTime::parse(farAhead));
            QCOMPARE(notices.first().text(), action);
            QCOMPARE(notices.first().senderPkHash(), ParserFixture::stored(hashOf(actor)));
            const bool own = actor == u"own"_s || actor == u"sync"_s;
            QCOMPARE(notices.first().status(), own ? u"read"_s : u"delivered"_s);
            QVERIFY(notices.first().messageId() < f.clock.now + 1000);
            for (const LogCapture::Entry &entry : log.entries())
                QVERIFY2(entry.type == QtDebugMsg || entry.type == QtInfoMsg,
                         qPrintable(entry.category + u' ' + entry.message));
        } else {
            const QStringList warnings = log.matching(refusal);
            QCOMPARE(warnings.size(), 2);
            QVERIFY2(
                warnings.first().contains(ParserFixture::stored(QString::fromLatin1(item.from))),
                qPrintable(warnings.first()));
        }
        // What the user composes next takes an id (and a time) near the clock.
        QVERIFY(f.ids.next(vorlane::LocalIds::Messages, f.clock.now) < f.clock.now + 1000);
    }

    // A notice under another member's name takes nothing of that member's: its message with
    // the notice's id comes and stays, and its removal or edit of it reaches it.
    void forgedNoticeTakesNothing_data()
    {
        QTest::addColumn<int>("change"); // the member's removal (7) or edit (6); 0 none
        QTest::addColumn<QString>("text"); // its message's afterwards, "" gone
        QTest::newRow("its message comes after the notice") << 0 << u"hello"_s;
        QTest::newRow("it removes its message") << 7 << QString();
        QTest::newRow("it edits its message") << 6 << u"new"_s;
    }

    void forgedNoticeTakesNothing()
    {
        QFETCH(int, change);
        QFETCH(QString, text);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeMembers(f);
        constexpr qint64 kNext = 4242;
        const auto message = itemFrom(f, u"othermember"_s, textRequest(kNext, u"hello"_s));
        if (change != 0)
            QVERIFY(f.parser->parseMessage(message, false) > 0);
        // The partner, a member without any right, leaves in the other member's name.
        f.parser->parseSignalMessage(
            itemFrom(f, u"member"_s, noticeRequest(kNext, u"leave"_s, kMember, kMember)));
        if (change == 0) {
            QVERIFY(f.parser->parseMessage(message, false) > 0);
        } else {
            QJsonObject request = changeRequest(change, kNext, u"2024-03-01 00:00:00.000"_s);
            request.insert(u"replymessageauthor"_s, ParserFixture::stored(kMember));
            f.parser->parseSignalMessage(itemFrom(f, u"othermember"_s, request));
        }
        const QList<Proto::Message> after = f.messages();
        QCOMPARE(after.size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            QCOMPARE(after.first().systemType(), 0);
            QCOMPARE(after.first().senderPkHash(), ParserFixture::stored(kMember));
            QCOMPARE(after.first().text(), text);
        }
    }

    // A member's own notice and its message may hold one id (both come from its clock): neither
    // is taken for the other. The rows: the member's notice of another member (local id
    // noticeId, 0 none) and its message (local id 20), both under remote id 4242. The other
    // member's hash is the lowest there is: the notice is the first row of the chat's index.
    void noticeKeepsItsIds_data()
    {
        QTest::addColumn<qint64>("noticeId");
        QTest::addColumn<bool>("messageStored");
        // "message": its message comes; "notice": its notice comes; "removal", "edit": the
        // member changes its message; "removed here": the user removed the notice on this
        // device, then its message comes.
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QString>("text"); // its message's afterwards, "" none

        QTest::newRow("its message comes after its notice")
            << qint64(10) << false << u"message"_s << 1 << u"hello"_s;
        QTest::newRow("its notice comes again")
            << qint64(10) << true << u"notice"_s << 1 << u"old"_s;
        QTest::newRow("it removes its message, the notice the newer row")
            << qint64(30) << true << u"removal"_s << 1 << QString();
        QTest::newRow("it edits its message, the notice the first row")
            << qint64(10) << true << u"edit"_s << 1 << u"new"_s;
        QTest::newRow("the user removed the notice here; its message comes")
            << qint64(10) << false << u"removed here"_s << 0 << u"hello"_s;
    }

    void noticeKeepsItsIds()
    {
        QFETCH(qint64, noticeId);
        QFETCH(bool, messageStored);
        QFETCH(QString, incoming);
        QFETCH(int, notices);
        QFETCH(QString, text);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeMembers(f);
        constexpr qint64 kShared = 4242;
        const QString peer = f.hashes().peer;
        const QString own = f.hashes().own;
        const QString target
            = ParserFixture::stored(QString::fromLatin1(QByteArray(32, 0).toBase64()));
        Proto::Message notice = storedMessage(noticeId, peer, target, kGroup);
        notice.setRemoteMessageId(kShared);
        notice.setSystemType(9);
        notice.setMessageType(u"group_member_change"_s);
        notice.setText(u"invite"_s);
        if (noticeId != 0)
            persistRecord(f.db->wmessages(), notice);
        if (messageStored) {
            Proto::Message message = storedMessage(20, peer, own, kGroup);
            message.setRemoteMessageId(kShared);
            persistRecord(f.db->wmessages(), message);
        }

        const auto messageItem = itemFrom(f, u"member"_s, textRequest(kShared, u"hello"_s));
        if (incoming == u"message"_s) {
            QVERIFY(f.parser->parseMessage(messageItem, false) > 0);
        } else if (incoming == u"notice"_s) {
            f.parser->parseSignalMessage(
                itemFrom(f, u"member"_s,
                         noticeRequest(kShared, u"invite"_s, ParserFixture::stored(peer), target)));
        } else if (incoming == u"removed here"_s) {
            QVERIFY(f.db->wmessages()->removeById(noticeId));
            QVERIFY(f.parser->markRemoved({QSharedPointer<Proto::Message>::create(notice)}));
            QVERIFY(f.parser->parseMessage(messageItem, false) > 0);
        } else {
            const int type = incoming == u"removal"_s ? 7 : 6;
            QJsonObject request = changeRequest(type, kShared, u"2024-03-01 00:00:00.000"_s);
            request.insert(u"replymessageauthor"_s, ParserFixture::stored(peer));
            f.parser->parseSignalMessage(itemFrom(f, u"member"_s, request));
        }
        QList<Proto::Message> storedNotices;
        QStringList texts;
        for (const Proto::Message &m : f.messages()) {
            if (m.systemType() == 9)
                storedNotices.append(m);
            else
                texts.append(m.text());
        }
        QCOMPARE(storedNotices.size(), notices);
        for (const Proto::Message &m : storedNotices)
            QCOMPARE(m.text(), u"invite"_s);
        QCOMPARE(texts, text.isEmpty() ? QStringList() : QStringList {text});
    }

    // A clearing marker outlives the newer messages of its chat: every start fetches the items
    // again, and a copy of a cleared message after a newer one stays away.
    void clearingMarkerStays()
    {
        ParserFixture f;
        QVERIFY(f.isValid());
        const QString peer = f.hashes().peer;
        const qint64 cleared = f.clock.now - 30000;
        f.parser->parseSignalMessage(
            f.sealedItem(changeRequest(8, 0, vorlane::MessageTime::format(cleared)), peer));
        const auto textAt = [&](qint64 id, qint64 time) {
            return f.parser->parseMessage(
                f.sealedItem(textRequest(id, u"text"_s, vorlane::MessageTime::format(time)), peer),
                false);
        };
        QCOMPARE(textAt(1, cleared - 5000), 0);
        QVERIFY(textAt(2, cleared + 5000) > 0);
        QCOMPARE(textAt(1, cleared - 5000), 0);
        QCOMPARE(textAt(3, cleared), 0);
        QCOMPARE(f.messages().size(), 1);
        int markers = 0;
        for (const Proto::SignalMessage &marker : f.markers())
            markers += marker.status() == u"clear"_s ? 1 : 0;
        QCOMPARE(markers, 1);
    }

    // The account's own clearing leaves a marker that the chat's items fetched again respect;
    // it replaces the chat's earlier clearing and pending edit markers, and no other chat's.
    void ownClearingMarker()
    {
        ParserFixture f;
        QVERIFY(f.isValid());
        const QString peer = f.hashes().peer;
        const qint64 now = f.clock.now;
        f.parser->parseSignalMessage(
            f.sealedItem(changeRequest(8, 0, vorlane::MessageTime::format(now - 60000)), peer));
        f.parser->parseSignalMessage(
            f.sealedItem(changeRequest(6, 555, vorlane::MessageTime::format(now - 50000)), peer));
        f.parser->parseSignalMessage(
            f.sealedItem(changeRequest(6, 556, vorlane::MessageTime::format(now - 50000)), kOther));
        QCOMPARE(f.markers().size(), 3);
        QVERIFY(f.parser->markCleared(peer, {}, now));
        QStringList left;
        for (const Proto::SignalMessage &marker : f.markers())
            left.append(marker.status() + u' ' + QString::number(marker.time()));
        left.sort();
        QCOMPARE(left,
                 (QStringList {u"clear "_s + QString::number(now),
                               u"edit "_s + QString::number(now - 50000)}));
        QCOMPARE(
            f.parser->parseMessage(
                f.sealedItem(textRequest(7, u"old"_s, vorlane::MessageTime::format(now)), peer),
                false),
            0);
        QVERIFY(
            f.parser->parseMessage(
                f.sealedItem(textRequest(8, u"new"_s, vorlane::MessageTime::format(now + 1)), peer),
                false)
            > 0);
        QVERIFY(!f.parser->markCleared(u"not a hash"_s, {}, now));
    }

    void receipts_data()
    {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<bool>("outgoing");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("delivered");

        const QJsonObject ids {{u"11"_s, u"x"_s}, {u"12"_s, u"y"_s}, {u"13"_s, u"z"_s}};
        const auto receipt = [](const QString &type, const QJsonObject &messageIds) {
            return QJsonObject {{u"requestType"_s, type},
                                {u"messageid"_s, u"5"_s},
                                {u"sendtime"_s, u"2023-11-14 22:13:00.000"_s},
                                {u"messageids"_s, messageIds}};
        };
        QTest::newRow("delivery pack of three")
            << receipt(u"packDeliveryTimestamped"_s, ids) << false << QStringList {}
            << QStringList {u"11"_s, u"12"_s, u"13"_s};
        QTest::newRow("read pack, letter case ignored")
            << receipt(u"PACKREADTIMESTAMPED"_s, {{u"11"_s, u""_s}}) << false
            << QStringList {u"11"_s} << QStringList {};
        QTest::newRow("single read names messageid")
            << receipt(u"read"_s, {}) << false << QStringList {u"5"_s} << QStringList {};
        QTest::newRow("single delivered acknowledges nothing")
            << receipt(u"delivered"_s, ids) << false << QStringList {} << QStringList {};
        QTest::newRow("empty pack")
            << receipt(u"packReadTimestamped"_s, {}) << false << QStringList {} << QStringList {};
        QTest::newRow("read on the user's other device")
            << receipt(u"packReadTimestamped"_s, {{u"11"_s, u""_s}}) << true
            << QStringList {u"11"_s} << QStringList {};
    }

    void receipts()
    {
        QFETCH(QJsonObject, request);
        QFETCH(bool, outgoing);
        QFETCH(QStringList, read);
        QFETCH(QStringList, delivered);
        ParserFixture f;
        QVERIFY(f.isValid());
        const auto records = f.parser->parseSignalMessage(f.sealedItem(request, {}, {}, outgoing));
        QStringList readIds;
        QStringList deliveredIds;
        QSet<qint64> recordIds;
        for (const auto &record : records) {
            const auto r = QProtobufPersistObject::cast<Proto::SignalMessage>(record);
            QVERIFY(r);
            recordIds.insert(r->messageId());
            QCOMPARE(r->remoteMessageId(), 5);
            QCOMPARE(r->incoming(), !outgoing);
            const QString own = ParserFixture::stored(f.hashes().own);
            const QString peer = ParserFixture::stored(f.hashes().peer);
            QCOMPARE(ParserFixture::stored(r->senderPkHash()), outgoing ? own : peer);
            QCOMPARE(ParserFixture::stored(r->receiverPkHash()), outgoing ? peer : own);
            if (!r->readMessageId().isEmpty())
                readIds.append(r->readMessageId());
            if (!r->deliverMessageId().isEmpty())
                deliveredIds.append(r->deliverMessageId());
        }
        QCOMPARE(recordIds.size(), records.size());
        QCOMPARE(readIds, read);
        QCOMPARE(deliveredIds, delivered);
        QVERIFY(f.markers().isEmpty());
    }

    // A removal leaves its marker whether the message was stored or not there yet, so the message
    // handed over again later (an overlapping fetch, the fetch from the start after a restart) is
    // not stored again however often it comes; the removal coming again leaves no second marker.
    void removedMessageComesAgain_data()
    {
        QTest::addColumn<bool>("storedFirst");
        QTest::addColumn<QString>("sender"); // "peer" or "member"
        QTest::newRow("one-to-one, stored when removed") << true << u"peer"_s;
        QTest::newRow("one-to-one, removed before it came") << false << u"peer"_s;
        QTest::newRow("group, stored when removed") << true << u"member"_s;
        QTest::newRow("group, removed before it came") << false << u"member"_s;
    }

    void removedMessageComesAgain()
    {
        QFETCH(bool, storedFirst);
        QFETCH(QString, sender);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeChats(f);
        constexpr qint64 kNew = 400;
        const auto message = itemFrom(f, sender, textRequest(kNew, u"hello"_s));
        if (storedFirst)
            QVERIFY(f.parser->parseMessage(message, false) > 0);
        const auto removal
            = itemFrom(f, sender, changeRequest(7, kNew, u"2023-11-14 22:13:00.000"_s));
        for (int i = 0; i < 2; ++i)
            QVERIFY(f.parser->parseSignalMessage(removal).isEmpty());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.parser->parseMessage(message, false), 0);

        const QList<Proto::Message> after = f.messages();
        QCOMPARE(after.size(), 4); // those of storeChats
        QVERIFY(!byId(after, kNew));
        int markers = 0;
        for (const Proto::SignalMessage &marker : f.markers())
            markers += marker.status() == u"delete" && marker.remoteMessageId() == kNew;
        QCOMPARE(markers, 1);
    }

    // The rows of the report of a removal that took the user's messages, one-to-one and in a
    // group: the partner's 777 (local 1001), the user's 777 (local 777), the partner's 5555
    // (local 888) and the user's 1500 (local 1500). A removal takes at most one message, of an
    // author its sender may remove: the partner its own and, one-to-one, the user's; a group
    // member another's only with the permission to delete others' messages for all; the
    // user's own devices any. A removal naming the author takes that author's message; one of
    // an older build takes its sender's own first. Each removal leaves a marker per message
    // removed, or for the message not stored yet, whose copy coming later is dropped.
    void removalNamesOneMessage_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("remover"); // as itemFrom takes it
        QTest::addColumn<bool>("permitted"); // the partner may delete others' group messages
        QTest::addColumn<QString>("author"); // "" (not named), or as hashOf takes it
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QList<qint64>>("removed"); // local ids
        QTest::addColumn<int>("markers"); // removal markers afterwards
        QTest::addColumn<QString>("arriving"); // whose message with the target id comes later
        QTest::addColumn<bool>("dropped"); // and is dropped

        using Ids = QList<qint64>;
        for (const bool group : {false, true}) {
            const QString partner = group ? u"member"_s : u"peer"_s;
            for (const bool permitted : {false, true}) {
                // One-to-one the permission means nothing: one pass.
                if (!group && permitted)
                    continue;
                const auto row = [&](const char *what) -> QTestData & {
                    return QTest::addRow("%s: %s",
                                         group ? (permitted ? "group, permitted" : "group")
                                               : "one-to-one",
                                         what)
                        << group;
                };
                const auto byPartner = [&](const char *what) -> QTestData & {
                    return row(what) << partner << permitted;
                };
                const auto byOwnDevice = [&](const char *what) -> QTestData & {
                    return row(what) << u"own"_s << permitted;
                };
                const bool mayTakeUsers = !group || permitted;
                const Ids users1500 = mayTakeUsers ? Ids {1500} : Ids {};
                const Ids users777 = mayTakeUsers ? Ids {777} : Ids {};

                // An older build's removal names no author.
                byPartner("the partner removes its 777")
                    << QString() << qint64(777) << Ids {1001} << 1 << partner << true;
                byPartner("the partner removes its 888, not stored yet")
                    << QString() << qint64(888) << Ids {} << 1 << partner << true;
                byPartner("the partner removes its 5555")
                    << QString() << qint64(5555) << Ids {888} << 1 << partner << true;
                // Without a message of its own under the id, one of the user's it may remove.
                byPartner("the partner names the user's 1500")
                    << QString() << qint64(1500) << users1500 << 1 << partner << !mayTakeUsers;
                byOwnDevice("the user's device removes the user's 1500")
                    << QString() << qint64(1500) << Ids {1500} << 1 << QString() << false;
                byOwnDevice("the user's device removes the partner's 5555")
                    << QString() << qint64(5555) << Ids {888} << 1 << QString() << false;
                byOwnDevice("the user's device names 777, which both hold")
                    << QString() << qint64(777) << Ids {} << 0 << QString() << false;
                byOwnDevice("the user's device names 888, a local id only")
                    << QString() << qint64(888) << Ids {} << (group ? 1 : 2) << partner << true;
                row("someone else names the partner's 777")
                    << (group ? u"othermember"_s : u"stranger"_s) << permitted << QString()
                    << qint64(777) << Ids {} << 1 << (group ? u"othermember"_s : u"stranger"_s)
                    << true;

                // This build names the author.
                byPartner("the partner names its 777")
                    << u"peer"_s << qint64(777) << Ids {1001} << 1 << partner << true;
                byPartner("the partner names the user's 777")
                    << u"own"_s << qint64(777) << users777 << (mayTakeUsers ? 1 : 0)
                    << (mayTakeUsers ? u"own"_s : QString()) << mayTakeUsers;
                // Written on another of the user's devices, its copy not here yet.
                byPartner("the partner names the user's 888, not stored yet")
                    << u"own"_s << qint64(888) << Ids {} << (mayTakeUsers ? 1 : 0) << u"own"_s
                    << mayTakeUsers;
                byOwnDevice("the user's device names the partner's 777")
                    << u"peer"_s << qint64(777) << Ids {1001} << 1 << QString() << false;
                byOwnDevice("the user's device names the user's 777")
                    << u"own"_s << qint64(777) << Ids {777} << 1 << QString() << false;
                byOwnDevice("the user's device names the partner's 888, not stored yet")
                    << u"peer"_s << qint64(888) << Ids {} << 1 << partner << true;
                if (group) {
                    byPartner("the partner names another member's 3333, not stored yet")
                        << u"othermember"_s << qint64(3333) << Ids {} << (permitted ? 1 : 0)
                        << u"othermember"_s << permitted;
                    byPartner("the partner names another member's 3333; its own comes")
                        << u"othermember"_s << qint64(3333) << Ids {} << (permitted ? 1 : 0)
                        << partner << false;
                } else {
                    byPartner("the partner names a stranger's 777")
                        << u"stranger"_s << qint64(777) << Ids {} << 0 << QString() << false;
                    byPartner("the partner names an author that is no key hash")
                        << u"garbage"_s << qint64(777) << Ids {} << 0 << QString() << false;
                }
            }
        }
    }

    void removalNamesOneMessage()
    {
        QFETCH(bool, group);
        QFETCH(QString, remover);
        QFETCH(bool, permitted);
        QFETCH(QString, author);
        QFETCH(qint64, target);
        QFETCH(QList<qint64>, removed);
        QFETCH(int, markers);
        QFETCH(QString, arriving);
        QFETCH(bool, dropped);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeMembers(f,
                     permitted ? vorlane::GroupPermissions::PermissionDeleteOthersMessageForAll
                               : vorlane::GroupPermissions::PermissionNotSet);
        const QString peer = f.hashes().peer;
        const QString own = f.hashes().own;
        const QString chat = group ? kGroup : QString();
        const auto stored = [&](qint64 id, qint64 remoteId, bool mine) {
            Proto::Message m = storedMessage(id, mine ? own : peer,
                                             mine ? (group ? QString() : peer) : own, chat);
            m.setRemoteMessageId(remoteId);
            m.setIncoming(!mine);
            persistRecord(f.db->wmessages(), m);
        };
        stored(1001, 777, false);
        stored(777, 777, true);
        stored(888, 5555, false);
        stored(1500, 1500, true);

        QJsonObject request = changeRequest(7, target, u"2023-11-14 22:13:00.000"_s);
        if (!author.isEmpty())
            request.insert(u"replymessageauthor"_s,
                           author == u"garbage"_s ? u"not a hash"_s : hashOf(f, author));
        QVERIFY(f.parser->parseSignalMessage(itemFrom(f, remover, request, group)).isEmpty());
        const QList<Proto::Message> after = f.messages();
        for (const qint64 id : {1001, 777, 888, 1500})
            QVERIFY2((byId(after, id) == nullptr) == removed.contains(id),
                     qPrintable(QString::number(id)));
        int removals = 0;
        for (const Proto::SignalMessage &marker : f.markers())
            removals += marker.status() == u"delete"_s ? 1 : 0;
        QCOMPARE(removals, markers);

        if (arriving.isEmpty())
            return;
        // That author's message with the id, coming now for the first time or again.
        const auto later = itemFrom(f, arriving, textRequest(target, u"later"_s), group);
        QCOMPARE(f.parser->parseMessage(later, false) == 0, dropped);
        QCOMPARE(f.messages().size(), after.size() + (dropped ? 0 : 1));
    }

    // A marker of a message not stored yet names one message: that of the remover or editor,
    // or, from the user's own devices, any message of the chat with that id (edits: the user's
    // only). A copy of another author's message with the same id arrives as it is.
    void markerNamesOneMessage_data()
    {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("changer");
        QTest::addColumn<QString>("arriving");
        QTest::addColumn<bool>("applied");

        for (const int t : {7, 6}) {
            const char *kind = t == 7 ? "removal" : "edit";
            const auto row = [&](bool group, const char *what) -> QTestData & {
                return QTest::addRow("%s, %s: %s", kind, group ? "group" : "one-to-one", what)
                    << t << group;
            };
            row(false, "the partner's, its message comes") << u"peer"_s << u"peer"_s << true;
            row(false, "the partner's, the user's copy comes") << u"peer"_s << u"own"_s << false;
            row(false, "the user's device's, the user's copy comes")
                << u"own"_s << u"own"_s << true;
            row(false, "the user's device's, the partner's message comes")
                << u"own"_s << u"peer"_s << (t == 7);
            row(false, "a stranger's, the partner's message comes")
                << u"stranger"_s << u"peer"_s << false;
            row(true, "a member's, its message comes") << u"member"_s << u"member"_s << true;
            row(true, "a member's, the user's copy comes") << u"member"_s << u"own"_s << false;
            row(true, "a member's, another member's message comes")
                << u"member"_s << u"othermember"_s << false;
            row(true, "the user's device's, the user's copy comes") << u"own"_s << u"own"_s << true;
            row(true, "the user's device's, a member's message comes")
                << u"own"_s << u"member"_s << (t == 7);
        }
    }

    void markerNamesOneMessage()
    {
        QFETCH(int, systemType);
        QFETCH(bool, group);
        QFETCH(QString, changer);
        QFETCH(QString, arriving);
        QFETCH(bool, applied);
        ParserFixture f;
        QVERIFY(f.isValid());
        storeMembers(f);
        constexpr qint64 kTarget = 999;
        const auto change = itemFrom(
            f, changer, changeRequest(systemType, kTarget, u"2023-11-14 22:13:00.000"_s), group);
        QVERIFY(f.parser->parseSignalMessage(change).isEmpty());
        QVERIFY(f.messages().isEmpty());

        const qint64 id = f.parser->parseMessage(
            itemFrom(f, arriving, textRequest(kTarget, u"old"_s), group), false);
        if (systemType == 7) {
            QCOMPARE(id == 0, applied);
            QCOMPARE(f.messages().size(), applied ? 0 : 1);
        } else {
            QVERIFY(id > 0);
            QCOMPARE(f.messages().value(0).text(), applied ? u"new"_s : u"old"_s);
        }
    }

private:
    // The partner, with partnerPermissions, and kMember, members of kGroup.
    static void storeMembers(ParserFixture &f, int partnerPermissions = 0)
    {
        qint64 memberId = 1;
        for (const QString &member : {f.hashes().peer, kMember}) {
            Proto::GroupMember m;
            m.setGroupMemberId(memberId++);
            m.setGroupUuid(kGroup);
            m.setContactPkHash(ParserFixture::stored(member));
            m.setPermissions(member == f.hashes().peer ? partnerPermissions : 0);
            persistRecord(f.db->wgroupMembers(), m);
        }
    }

    // "own", "peer", "othermember" or "stranger" as a key hash.
    static QString hashOf(ParserFixture &f, const QString &who)
    {
        return who == u"own"_s        ? f.hashes().own
            : who == u"peer"_s        ? f.hashes().peer
            : who == u"othermember"_s ? kMember
                                      : kIntakeStranger;
    }

    // A one-to-one message from the partner, one from another contact, and a group message by
    // the partner, who is a member of the group beside kMember.
    static void storeChats(ParserFixture &f, int partnerPermissions = 0)
    {
        const QString peer = f.hashes().peer;
        const QString own = f.hashes().own;
        persistRecord(f.db->wmessages(), storedMessage(kPeerId, peer, own, {}));
        persistRecord(f.db->wmessages(), storedMessage(kOtherId, kOther, own, {}));
        persistRecord(f.db->wmessages(), storedMessage(kGroupId, peer, own, kGroup));
        Proto::Message note = storedMessage(kNoteId, own, own, {});
        note.setIncoming(false);
        note.setStatus(u"sent"_s);
        persistRecord(f.db->wmessages(), note);
        storeMembers(f, partnerPermissions);
    }

    // sender "member" is the partner acting in the group (the author of the group message).
    static vorlane::GetMessageResponse::Message itemFrom(ParserFixture &f, const QString &sender,
                                                         const QJsonObject &request,
                                                         std::optional<bool> inGroup = std::nullopt)
    {
        const QString peer = f.hashes().peer;
        const bool group = inGroup
            ? *inGroup
            : (sender == u"member"_s || sender == u"nonmember"_s || sender == u"othermember"_s);
        const QString key = group ? u"group"_s : u"own"_s;
        const QString groupUuid = group ? kGroup : QString();
        // An own-device copy names the chat partner as "from", in a group the user; it is sealed
        // for the account.
        if (sender == u"own"_s)
            return f.sealedItem(request, group ? f.hashes().own : peer, groupUuid, true, {},
                                u"own"_s);
        if (sender == u"self"_s) // an own-device copy of a change to the notes to self
            return f.sealedItem(request, f.hashes().own, groupUuid, true, {}, key);
        const QString from = sender == u"peer"_s || sender == u"member"_s ? peer
            : sender == u"othermember"_s                                  ? kMember
                                                                          : kIntakeStranger;
        return f.sealedItem(request, from, groupUuid, false, {}, key);
    }
};

VORLANE_TEST_MAIN(SignalIntakeTest)
#include "SignalIntakeTest.moc"
