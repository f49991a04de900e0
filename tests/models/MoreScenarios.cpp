/*
 * Supplies scenarios that drive list models over the test database: chat search, media, group
 * members, calls and friend requests. A scenario seeds its table, makes a configured model and
 * applies events by name, either by writing to the database or by calling the model's setters.
 * Settings that an event changes are kept in the scenario as well, so a model made by make() after
 * the event starts with the same settings as the one that lived through it. makeMoreScenario()
 * selects the scenario; an unknown event gives false and an unknown name a null pointer.
 */
#include "MoreScenarios.h"

#include "ModelRecords.h"

#include "messenger/parsing/Peer.h"
#include "models/CallListModel.h"
#include "models/FriendRequestListModel.h"
#include "models/GroupMemberListModel.h"
#include "models/MediaMessageListModel.h"
#include "models/MessageSearchListModel.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/friendrequest.qpb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

using namespace ModelRecords;
using dwel::persistor::QProtobufPersistObject;
using Table = DatabaseManager::PersistorId;

namespace {

// Record times are written as small offsets from this base, so their order, and any ties, can be
// read off the seed data.
constexpr qint64 kStart = 1700000000000;
const QString kOwn = ModelTestDatabase::kOwnKeyHash;
const QString kGroup = QStringLiteral("{7a1c0000-0000-4000-8000-00000000000a}");

// Reads a stored record back so that an event can change one field and store the rest as it was.
// If the cast gives no record, the result is a default T without an id, not an error, so the ids
// used by events must match those seeded.
template<typename T>
T loadRecord(const dwel::persistor::PersistorPtr &persistor, const QVariant &id)
{
    const auto record = QProtobufPersistObject::cast<T>(persistor->loadById(id));
    return record ? *record : T();
}

// Searches one chat, first for "appl". Seed and events are chosen so that rows enter and leave the
// result in the middle as well as at the ends.
class SearchScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        QList<Proto::Message> messages;
        const QStringList texts {QStringLiteral("apples and pears"), QStringLiteral("apple pie"),
                                 QStringLiteral("bananas"), QStringLiteral("applesauce"),
                                 QStringLiteral("pear")};
        // Gives messages 700 to 704, ten apart in time, the even ones sent by the own key and the
        // odd ones by the peer. With the filter "appl", the texts of 700, 701 and 703 match; 702
        // and 704 do not.
        for (int i = 0; i < texts.size(); ++i)
            messages.append(message(700 + i, kStart + i * 10, i % 2 ? m_peerKey : kOwn,
                                    i % 2 ? kOwn : m_peerKey, texts[i]));
        // Two special cases placed between 700 and 701 in time: 710 has the search text in its
        // attachment name only, and 711 has it in the text but belongs to a group, not to this
        // chat.
        Proto::Message file = message(710, kStart + 3, kOwn, m_peerKey, QStringLiteral(""));
        file.setAttachmentFileName(QStringLiteral("apple-report.pdf"));
        messages << file
                 << message(711, kStart + 4, m_peerKey, kOwn, QStringLiteral("apple in group"),
                            kGroup);
        return db.store(Table::PersistorMessages, records(messages));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<MessageSearchListModel>();
        model->setEnvironment(&db);
        model->setPeer(&m_peer);
        model->setTextFilter(m_text);
        // The table comes last, when environment, peer and filter are already set, so the model
        // does not have to start from incomplete settings. The other make() methods keep this
        // order too.
        model->setPersistor(db.db()->messages());
        return model;
    }

    // The result tells whether the event was carried out, not whether the model reacted correctly.
    // Database events change the stored records and leave it to the model to notice; filter events
    // call the setter directly.
    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *search = static_cast<MessageSearchListModel *>(model);
        const auto load = [&db](qint64 id) {
            return loadRecord<Proto::Message>(db.db()->wmessages(), id);
        };
        // Message 720 at +25 lies between 701 (+10) and 703 (+30), so the new match belongs inside
        // the list and not at its end.
        if (event == u"insert")
            return db.store(Table::PersistorMessages,
                            records(QList<Proto::Message> {message(
                                720, kStart + 25, kOwn, m_peerKey, QStringLiteral("apple tart"))}));
        if (event == u"update") {
            // "apple pie" becomes "cherry pie": the record stays in the table but no longer
            // matches, so a plain update has to take a row out.
            Proto::Message changed = load(701);
            changed.setText(QStringLiteral("cherry pie"));
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {changed}));
        }
        if (event == u"remove")
            return db.remove(Table::PersistorMessages, records(QList<Proto::Message> {load(703)}));
        if (event == u"filter") {
            // "pear" matches 700 ("apples and pears") and 704 ("pear"). 700 matched before too, so
            // the old and new results overlap in one row.
            m_text = QStringLiteral("pear");
            search->setTextFilter(m_text);
            return true;
        }
        if (event == u"clear search") {
            m_text.clear();
            // The spy must exist before the setter runs. No event loop turns before the count is
            // read, so clearing the filter has to emit searchCompleted during the call, and
            // exactly once.
            QSignalSpy completed(search, &MessageSearchListModel::searchCompleted);
            search->setTextFilter(m_text);
            return completed.count() == 1;
        }
        if (event == u"clear")
            return db.clear(Table::PersistorMessages);
        return false;
    }

private:
    // Has to be declared before m_peer: members are initialised in declaration order, and the
    // initialiser of m_peer reads this key.
    const QString m_peerKey = keyHash(1);
    QString m_text = QStringLiteral("appl");
    vorlane::Peer m_peer {vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peerKey}};
};

// Shows the images and videos of one chat around a given message, at first 806. The events work
// next to that message, where a mistake in keeping the position would show.
class MediaScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        QList<Proto::Message> messages;
        // Dividing by two gives the messages equal times in pairs: 800 and 801 at +0, 802 and 803
        // at +10, up to 810 and 811 at +50. Time alone therefore does not settle the order. Every
        // third one, 800, 803, 806 and 809, is a video and the rest are images.
        for (int i = 0; i < 12; ++i) {
            Proto::Message m = message(800 + i, kStart + (i / 2) * 10, i % 2 ? m_peerKey : kOwn,
                                       i % 2 ? kOwn : m_peerKey, QStringLiteral(""));
            m.setMessageType(i % 3 == 0 ? QStringLiteral("video") : QStringLiteral("image"));
            messages.append(m);
        }
        // Outside the strip: another chat's images before and after it, a text of the chat.
        Proto::Message before = message(850, kStart - 100, keyHash(5), kOwn, QStringLiteral(""));
        before.setMessageType(QStringLiteral("image"));
        Proto::Message after = message(851, kStart + 900, kOwn, keyHash(5), QStringLiteral(""));
        after.setMessageType(QStringLiteral("image"));
        messages << before << after
                 << message(852, kStart + 950, m_peerKey, kOwn, QStringLiteral("words"));
        return db.store(Table::PersistorMessages, records(messages));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<MediaMessageListModel>();
        model->setEnvironment(&db);
        model->setPeer(&m_peer);
        model->setMessageTypes(m_types);
        model->setMessageId(m_messageId);
        model->setPersistor(db.db()->messages());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *media = static_cast<MediaMessageListModel *>(model);
        if (event == u"insert") {
            // At +25 this image falls between 805 (+20) and 806 (+30), directly before the message
            // the model was opened on.
            Proto::Message m = message(830, kStart + 25, kOwn, m_peerKey, QStringLiteral(""));
            m.setMessageType(QStringLiteral("image"));
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {m}));
        }
        // 805 is the image directly before 806 in the seeded data, so the removal shifts the row
        // of the message the model was opened on.
        if (event == u"remove")
            return db.remove(Table::PersistorMessages,
                             records(QList<Proto::Message> {
                                 loadRecord<Proto::Message>(db.db()->wmessages(), 805)}));
        if (event == u"filter") {
            // The type filter and the message change together, and 803 is itself a video, so the
            // new position still passes the new filter.
            m_types = {QStringLiteral("video")};
            m_messageId = 803;
            media->setMessageTypes(m_types);
            media->setMessageId(m_messageId);
            return true;
        }
        return false;
    }

    bool reloadHoldsWholeWindow() const override { return false; }

private:
    const QString m_peerKey = keyHash(1);
    QStringList m_types {QStringLiteral("image"), QStringLiteral("video")};
    QVariant m_messageId = 806;
    vorlane::Peer m_peer {vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peerKey}};
};

Proto::GroupMember member(qint64 id, const QString &key, bool isFriend, qint64 lastSeen)
{
    Proto::GroupMember m;
    m.setGroupMemberId(id);
    m.setGroupUuid(kGroup);
    m.setContactPkHash(key);
    m.setIsFriend(isFriend);
    m.setLastSeen(lastSeen);
    m.setRole(QStringLiteral("member"));
    return m;
}

// Belongs to another group but is a friend with the latest time of all (+99), so it would be hard
// to miss if the model did not limit itself to its own group.
Proto::GroupMember otherGroupsMember()
{
    Proto::GroupMember m = member(9, keyHash(9), true, kStart + 99);
    m.setGroupUuid(QStringLiteral("{7a1c0000-0000-4000-8000-00000000000b}"));
    return m;
}

class MembersScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        // The data has a tie, 2 and 6 both at +11 and neither a friend. Members 4 and 5 carry the
        // own key and the sync key; both are friends and have the latest time within the group
        // (+50).
        return db.store(
            Table::PersistorGroupMembers,
            records(QList<Proto::GroupMember> {
                member(1, keyHash(1), true, kStart + 10), member(2, keyHash(2), false, kStart + 11),
                member(3, keyHash(3), true, kStart + 9), member(4, kOwn, true, kStart + 50),
                member(5, ModelTestDatabase::kSyncKeyHash, true, kStart + 50),
                member(6, keyHash(6), false, kStart + 11), otherGroupsMember()}));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<GroupMemberListModel>();
        model->setEnvironment(&db);
        model->setPeer(&m_peer);
        model->setPersistor(db.db()->groupMembers());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *, const QString &event) override
    {
        const auto load = [&db](qint64 id) {
            return loadRecord<Proto::GroupMember>(db.db()->wgroupMembers(), id);
        };
        // Member 7 has the same friend flag and the same time (+9) as member 3, so the place of
        // the new row depends on how the model breaks ties.
        if (event == u"insert")
            return db.store(
                Table::PersistorGroupMembers,
                records(QList<Proto::GroupMember> {member(7, keyHash(7), true, kStart + 9)}));
        if (event == u"move") {
            // Only the friend flag changes. With its +11, member 2 is then seen later than friends
            // 1 (+10) and 3 (+9), so the row has to change place and not just its contents.
            Proto::GroupMember changed = load(2);
            changed.setIsFriend(true);
            return db.store(Table::PersistorGroupMembers,
                            records(QList<Proto::GroupMember> {changed}));
        }
        if (event == u"remove")
            return db.remove(Table::PersistorGroupMembers,
                             records(QList<Proto::GroupMember> {load(3)}));
        if (event == u"clear")
            return db.clear(Table::PersistorGroupMembers);
        return false;
    }

private:
    vorlane::Peer m_peer {vorlane::PeerData {vorlane::PeerData::PeerTypeGroup, kGroup}};
};

// An answered call differs from an unanswered one only in the voice start, which is 0 when nobody
// answered. The end is always set here; a call still running needs it put back to 0 by the caller.
Proto::Call call(qint64 id, const QString &key, qint64 startedAt, bool incoming, bool answered,
                 const QString &chatName)
{
    Proto::Call c;
    c.setCallId(id);
    c.setSessionId(QStringLiteral("session-%1").arg(id));
    c.setGroupUuid(QStringLiteral(""));
    c.setContactPkHash(key);
    c.setStartedAt(startedAt);
    c.setVoiceStartedAt(answered ? startedAt + 5 : 0);
    c.setEndTime(startedAt + 60000);
    c.setIncoming(incoming);
    c.setChatName(chatName);
    return c;
}

class CallsScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        // End time 0 marks call 5 as still running; the event "end call" later fills the time in.
        Proto::Call running = call(5, keyHash(1), kStart + 50, true, false, QStringLiteral("Ann"));
        running.setEndTime(0);
        // A group call has an empty contact key and is tied to its group by the uuid instead.
        Proto::Call inGroup
            = call(6, QStringLiteral(""), kStart + 60, true, false, QStringLiteral("Team"));
        inGroup.setGroupUuid(kGroup);
        // Calls 3 and 4 share the time +30. Of the finished one-to-one calls, 1 and 4 are incoming
        // and unanswered, 2 is outgoing and 3 was answered, so "missed" has something to keep and
        // something to drop. The chat is stored only if the calls were, and the event "hide chat"
        // relies on it.
        return db.store(Table::PersistorCalls,
                        records(QList<Proto::Call> {
                            call(1, keyHash(1), kStart + 10, true, false, QStringLiteral("Ann")),
                            call(2, keyHash(2), kStart + 20, false, false, QStringLiteral("Ben")),
                            call(3, keyHash(3), kStart + 30, true, true, QStringLiteral("Anders")),
                            call(4, keyHash(2), kStart + 30, true, false, QStringLiteral("Ben")),
                            running, inGroup}))
            && db.store(
                Table::PersistorChats,
                records(QList<Proto::Chat> {chat(2, keyHash(2), QStringLiteral("Ben"), kStart)}));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<vorlane::CallListModel>();
        model->setEnvironment(&db);
        model->setCallFilter(m_filter);
        model->setSearchFilter(m_search);
        model->setShowHidden(m_showHidden);
        model->setPersistor(db.db()->calls());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *calls = static_cast<vorlane::CallListModel *>(model);
        if (event == u"insert")
            return db.store(Table::PersistorCalls,
                            records(QList<Proto::Call> {call(7, keyHash(4), kStart + 25, true,
                                                             false, QStringLiteral("Dora"))}));
        if (event == u"end call") {
            Proto::Call ended = loadRecord<Proto::Call>(db.db()->wcalls(), QStringLiteral("5"));
            ended.setEndTime(kStart + 99);
            return db.store(Table::PersistorCalls, records(QList<Proto::Call> {ended}));
        }
        if (event == u"hide chat") {
            // The chat is rebuilt with the seeded id 2, so storing it updates the existing record.
            // Only the chats table changes, yet calls 2 and 4 are with that contact: the model has
            // to follow this table as well as the calls.
            Proto::Chat hidden = chat(2, keyHash(2), QStringLiteral("Ben"), kStart);
            hidden.setHidden(true);
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {hidden}));
        }
        if (event == u"missed") {
            m_filter = vorlane::CallListModel::Missed;
            calls->setCallFilter(m_filter);
            return true;
        }
        if (event == u"filter") {
            // Fits the chat names of calls 1, 3 and 5, but not those of 2, 4 and 6.
            m_search = QStringLiteral("An");
            calls->setSearchFilter(m_search);
            return true;
        }
        // No seeded chat is hidden, so this makes a difference to the calls only after "hide chat"
        // has been applied.
        if (event == u"show hidden") {
            m_showHidden = true;
            calls->setShowHidden(true);
            return true;
        }
        if (event == u"clear")
            return db.clear(Table::PersistorCalls);
        return false;
    }

private:
    vorlane::CallListModel::CallStatusFilter m_filter = vorlane::CallListModel::None;
    QString m_search;
    bool m_showHidden = false;
};

// Every request starts out as new, which gives the event "seen" a flag to clear.
Proto::FriendRequest request(qint64 id, const QString &inviter, const QString &receiver,
                             const QString &name, const QString &status, qint64 time)
{
    Proto::FriendRequest r;
    r.setFriendRequestId(id);
    r.setInviterPkHash(inviter);
    r.setReceiverPkHash(receiver);
    r.setName(name);
    r.setStatus(status);
    r.setTimeUpdated(time);
    r.setIsNew(true);
    return r;
}

// Lists the friend requests of one status. The status is fixed when the scenario is made, so the
// same seed and events serve each status, with different rows affected.
class RequestsScenario : public Scenario
{
public:
    explicit RequestsScenario(const QString &status) : m_status(status) { }

    bool seed(ModelTestDatabase &db) override
    {
        // Fits the pending status like its neighbours and differs by the temporary hiding alone.
        Proto::FriendRequest hidden = request(6, keyHash(6), kOwn, QStringLiteral("Hid"),
                                              QStringLiteral("pending"), kStart + 6);
        hidden.setTemporarilyHidden(true);
        // Requests 1, 2 and 5 come in and 3 and 4 go out. 3 and 4 share the time +3 but differ in
        // status, so they do not meet in a list of one status.
        return db.store(Table::PersistorFriendRequests,
                        records(QList<Proto::FriendRequest> {
                            request(1, keyHash(1), kOwn, QStringLiteral("Paula"),
                                    QStringLiteral("pending"), kStart + 1),
                            request(2, keyHash(2), kOwn, QStringLiteral("Pavel"),
                                    QStringLiteral("rejected"), kStart + 2),
                            request(3, kOwn, keyHash(3), QStringLiteral("Quinn"),
                                    QStringLiteral("pending"), kStart + 3),
                            request(4, kOwn, keyHash(4), QStringLiteral("Rita"),
                                    QStringLiteral("rejected"), kStart + 3),
                            request(5, keyHash(5), kOwn, QStringLiteral("Sam"),
                                    QStringLiteral("pending"), kStart + 5),
                            hidden}));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<FriendRequestListModel>();
        model->setEnvironment(&db);
        model->setStatus(m_status);
        model->setNameFilter(m_name);
        model->setPersistor(db.db()->friendRequests());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *requests = static_cast<FriendRequestListModel *>(model);
        // One store brings an incoming and an outgoing request with the same time, +4, which falls
        // between requests 3 and 5.
        if (event == u"insert")
            return db.store(Table::PersistorFriendRequests,
                            records(QList<Proto::FriendRequest> {
                                request(7, keyHash(7), kOwn, QStringLiteral("Petra"),
                                        QStringLiteral("pending"), kStart + 4),
                                request(8, kOwn, keyHash(8), QStringLiteral("Ola"),
                                        QStringLiteral("pending"), kStart + 4)}));
        // Two pending requests change in one store: 1 becomes accepted and 3 rejected. By status,
        // a pending list loses both, while a rejected list gains request 3.
        if (event == u"accept") {
            auto accepted = loadRecord<Proto::FriendRequest>(db.db()->wfriendRequests(), 1);
            accepted.setStatus(QStringLiteral("accepted"));
            auto rejected = loadRecord<Proto::FriendRequest>(db.db()->wfriendRequests(), 3);
            rejected.setStatus(QStringLiteral("rejected"));
            return db.store(Table::PersistorFriendRequests,
                            records(QList<Proto::FriendRequest> {accepted, rejected}));
        }
        if (event == u"seen") {
            // Through the model's own writable role; the row follows the stored record.
            for (int row = 0; row < model->rowCount(); ++row) {
                // Only the first row that is still new is handled: the loop passes over rows
                // already seen and returns once it has dealt with one. If no row is new, the event
                // counts as done.
                const QModelIndex index = model->index(row, 0);
                if (!model->data(index, FriendRequestListModel::IsNewRole).toBool())
                    continue;
                if (!model->setData(index, false, FriendRequestListModel::IsNewRole))
                    return false;
                // A successful setData() does not mean the row has changed yet. Events are
                // processed until the role reads false, for at most five seconds; the flag is then
                // read once more, so running out of time is reported as a failure.
                QDeadlineTimer deadline(5000);
                while (model->data(index, FriendRequestListModel::IsNewRole).toBool()
                       && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                return !model->data(index, FriendRequestListModel::IsNewRole).toBool();
            }
            return true;
        }
        if (event == u"filter") {
            // Fits request 1, which is pending, and request 2, which is rejected, so a list of
            // either status keeps one seeded row.
            m_name = QStringLiteral("Pa");
            requests->setNameFilter(m_name);
            return true;
        }
        if (event == u"clear")
            return db.clear(Table::PersistorFriendRequests);
        return false;
    }

private:
    QString m_status;
    QString m_name;
};

} // namespace

std::unique_ptr<Scenario> makeMoreScenario(const QString &name)
{
    if (name == u"in-chat search")
        return std::make_unique<SearchScenario>();
    if (name == u"media")
        return std::make_unique<MediaScenario>();
    if (name == u"group members")
        return std::make_unique<MembersScenario>();
    if (name == u"calls")
        return std::make_unique<CallsScenario>();
    // The rest of the name is the status: the prefix with its space has nine characters, so
    // "requests pending" passes on "pending". The status is not checked here.
    if (name.startsWith(u"requests "))
        return std::make_unique<RequestsScenario>(name.mid(9));
    return {};
}
