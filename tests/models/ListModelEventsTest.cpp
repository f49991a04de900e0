// Every list model follows a table of database events: the mirror built from its change signals
// alone must equal both a fresh read of the model and a model built anew over the same inputs (a
// brute-force reload of the same query). QAbstractItemModelTester checks each announcement.
#include "ChangeRecorder.h"
#include "ModelRecords.h"
#include "ModelTestDatabase.h"
#include "MoreScenarios.h"

#include "messenger/parsing/Peer.h"
#include "models/ChatListModel.h"
#include "models/ContactListModel.h"
#include "models/GlobalMessageSearchListModel.h"
#include "models/MessageListModel.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>
#include <memory>

using namespace ModelRecords;
using Table = DatabaseManager::PersistorId;

namespace {

// Times are in milliseconds. The number divides by nine without a remainder, so the step kDay / 9
// of the message scenario is exactly 9600000, or 2 h 40 min.
constexpr qint64 kDay = 86400000;
constexpr qint64 kBase = 1700000000000; // 2023-11-14 22:13:20 UTC

const QString kOwn = ModelTestDatabase::kOwnKeyHash;

// A chat with one person, stored among messages of other chats. The models are given the address
// of the peer member, so the scenario has to outlive every model it makes.
class MessagesScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        QList<Proto::Message> messages;
        // A chat of alternating runs of senders across three UTC days, with messages of other
        // chats around it.
        for (int i = 0; i < 24; ++i) {
            // Runs of three: i = 0 to 2 come from the peer, 3 to 5 from the own key, 6 to 8 from
            // the peer again. The ids follow i, so message 107 is the middle of the peer's run 106
            // to 108.
            const bool fromPeer = (i / 3) % 2 == 0;
            const qint64 time = kBase + i * (kDay / 9);
            messages.append(message(100 + i, time, fromPeer ? m_peerKey : kOwn,
                                    fromPeer ? kOwn : m_peerKey, QStringLiteral("m%1").arg(i)));
        }
        // None of these three belongs to the chat as first set up: 300 goes to another key, 301
        // and 302 carry a group id. By time all of them fall between messages 100 and 101, so a
        // query that let one through would show it inside the list. The group pair is what the
        // "filter" event switches to.
        messages.append(message(300, kBase + 5, kOwn, keyHash(9), QStringLiteral("other chat")));
        messages.append(
            message(301, kBase + 6, m_peerKey, kOwn, QStringLiteral("in group"), m_group));
        messages.append(
            message(302, kBase + 7, kOwn, QStringLiteral(""), QStringLiteral("group"), m_group));
        // One millisecond after message 103, so a record with a system type, sent by the peer,
        // stands inside the own run 103 to 105.
        Proto::Message call
            = message(130, kBase + 3 * (kDay / 9) + 1, m_peerKey, kOwn, QStringLiteral("call"));
        call.setSystemType(10012);
        messages.append(call);
        return db.store(Table::PersistorMessages, records(messages));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        // The persistor goes in last, so environment and peer are already set when the model gets
        // a table to query.
        auto model = std::make_unique<MessageListModel>();
        model->setEnvironment(&db);
        model->setPeer(&m_peer);
        model->setPersistor(db.db()->messages());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        // Gives a copy to edit; the database changes only when the copy is stored. The id has to
        // be in the table still, so an event that loads a record must run before one that removes
        // it.
        const auto load = [&db](qint64 id) {
            return *dwel::persistor::QProtobufPersistObject::cast<Proto::Message>(
                db.db()->wmessages()->loadById(id));
        };
        // Message 200 lands 7 ms after 101 and splits the peer's run 100 to 102 with one from the
        // own key.
        if (event == u"insert") {
            // Between two messages of one sender: both neighbours' avatar roles change.
            return db.store(
                Table::PersistorMessages,
                records(QList<Proto::Message> {
                    message(200, kBase + kDay / 9 + 7, kOwn, m_peerKey, QStringLiteral("new"))}));
        }
        // Message 123, the last one seeded, lies about two and a half days after kBase, so ten
        // days is past every other row of the chat.
        if (event == u"insert newest") {
            return db.store(
                Table::PersistorMessages,
                records(QList<Proto::Message> {
                    message(201, kBase + 10 * kDay, kOwn, m_peerKey, QStringLiteral("latest"))}));
        }
        if (event == u"insert system") {
            // Two milliseconds after message 104, so again inside the own run 103 to 105 but sent
            // by the peer.
            Proto::Message system
                = message(202, kBase + 4 * (kDay / 9) + 2, m_peerKey, kOwn, QStringLiteral("sys"));
            system.setSystemType(3);
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {system}));
        }
        if (event == u"update") {
            // Text, edit time and status change while the time stays: a change of contents in
            // place, where "move" is a change of position.
            Proto::Message edited = load(110);
            edited.setText(QStringLiteral("edited"));
            edited.setEditTime(kBase + 2 * kDay);
            edited.setStatus(QStringLiteral("read"));
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {edited}));
        }
        if (event == u"update sender") {
            // The middle of the peer's run 106 to 108 gets a third key as its sender, so the rows
            // on both sides lose a neighbour with the same sender. The peer becomes the receiver.
            Proto::Message changed = load(107);
            changed.setSenderPkHash(keyHash(7));
            changed.setReceiverPkHash(m_peerKey);
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {changed}));
        }
        if (event == u"move") {
            Proto::Message moved = load(104);
            // Later even than the ten days of "insert newest", so the row ends up newest both
            // alone and after the other events.
            moved.setTime(kBase + 20 * kDay);
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {moved}));
        }
        if (event == u"remove")
            return db.remove(Table::PersistorMessages, records(QList<Proto::Message> {load(112)}));
        // Message 123 is the chat's newest only when this event runs alone. In a row, 201 and the
        // moved 104 are newer by then, and the removal hits a row further in.
        if (event == u"remove newest")
            return db.remove(Table::PersistorMessages, records(QList<Proto::Message> {load(123)}));
        // Stored in the model's table and, by time, between messages 100 and 101, but addressed to
        // another key: a change the model hears of that must leave its rows alone.
        if (event == u"outsider") {
            return db.store(Table::PersistorMessages,
                            records(QList<Proto::Message> {message(203, kBase + 9, kOwn, keyHash(9),
                                                                   QStringLiteral("elsewhere"))}));
        }
        if (event == u"clear")
            return db.clear(Table::PersistorMessages);
        if (event == u"filter") {
            // The member itself changes, so a model made afterwards for the reload comparison is
            // set up for the group too.
            m_peer.setType(vorlane::PeerData::PeerTypeGroup);
            m_peer.setPeerId(m_group);
            // The model reads the peer at each set-up; setting it again runs one.
            auto *messages = static_cast<MessageListModel *>(model);
            // The address is the same as before, so null goes in between to make the second call a
            // change of value.
            messages->setPeer(nullptr);
            messages->setPeer(&m_peer);
            return true;
        }
        if (event == u"suppression") {
            db.endSuppression();
            return true;
        }
        // A name that no branch knows ends here, and the tests then fail with that name rather
        // than pass over an event that did nothing.
        return false;
    }

private:
    // Has to stand before m_peer, whose initializer reads it: members are initialized in the order
    // of their declaration.
    const QString m_peerKey = keyHash(1);
    const QString m_group = QStringLiteral("{5c8e2a94-0000-4000-8000-000000000001}");
    vorlane::Peer m_peer {vorlane::PeerData {vorlane::PeerData::PeerTypeUser, m_peerKey}};
};

// Chats whose place depends on flags, on time and on ties. The name filter and the hidden switch
// are kept here as well as in the model, so that make can give a new model the same inputs the
// followed one has reached.
class ChatsScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        // Bob and Carol share a time, which brings the tie rule into play. Dave's 0 keeps him out
        // of the expected list, while Favourites comes first in it with the same 0.
        QList<Proto::Chat> chats {
            chat(1, keyHash(1), QStringLiteral("Alice"), kBase + 10),
            chat(2, keyHash(2), QStringLiteral("Bob"), kBase + 20),
            chat(3, keyHash(3), QStringLiteral("Carol"), kBase + 20),
            chat(4, keyHash(4), QStringLiteral("Dave"), 0),
            chat(5, keyHash(5), QStringLiteral("Alina"), kBase + 5),
            chat(6, kOwn, QStringLiteral("Favourites"), 0),
        };
        // Index 5 is the Favourites chat; a chat added to the list above before it would take the
        // flag instead.
        chats[5].setFavorites(true);
        // Alfred has the latest time and a name in "Al", so both the plain list and the name
        // search would show him if the hidden flag were ignored.
        Proto::Chat hidden = chat(7, keyHash(7), QStringLiteral("Alfred"), kBase + 30);
        hidden.setHidden(true);
        // At +1 this chat is older than Alina at +5 and still expected ahead of her, so its place
        // comes from the flag and not from the time.
        Proto::Chat support = chat(8, keyHash(8), QStringLiteral("Support"), kBase + 1);
        support.setIsSupport(true);
        chats << hidden << support;
        return db.store(Table::PersistorChats, records(chats));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<ChatListModel>();
        model->setEnvironment(&db);
        model->setNameFilter(m_nameFilter);
        model->setShowHidden(m_showHidden);
        model->setPersistor(db.db()->chats());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *chats = static_cast<ChatListModel *>(model);
        const auto load = [&db](qint64 id) {
            return *dwel::persistor::QProtobufPersistObject::cast<Proto::Chat>(
                db.db()->wchats()->loadById(id));
        };
        // Erin at +15 falls between Bob at +20 and Alice at +10, in the middle of the list.
        if (event == u"insert")
            return db.store(Table::PersistorChats,
                            records(QList<Proto::Chat> {
                                chat(9, keyHash(9), QStringLiteral("Erin"), kBase + 15)}));
        // Neither the name nor the time changes, so the row should keep its place and only its
        // data be announced.
        if (event == u"update") {
            Proto::Chat changed = load(2);
            changed.setUnreadCount(5);
            changed.setLmText(QStringLiteral("news"));
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {changed}));
        }
        // From +10 to +99 takes Alice past Bob and Carol, but not past the two flagged chats.
        if (event == u"move") {
            Proto::Chat changed = load(1);
            changed.setLmTime(kBase + 99);
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {changed}));
        }
        // Dave goes from unlisted to listed: the database reports an update of a stored record,
        // and the model has to announce a new row.
        if (event == u"first message") {
            Proto::Chat changed = load(4);
            changed.setLmTime(kBase + 12);
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {changed}));
        }
        // The reverse of "first message": an updated record whose row has to go.
        if (event == u"hide") {
            Proto::Chat changed = load(3);
            changed.setHidden(true);
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {changed}));
        }
        // Run alone, this takes a shown row away. In a row chat 3 is hidden already, so its record
        // goes without a row to remove.
        if (event == u"remove")
            return db.remove(Table::PersistorChats, records(QList<Proto::Chat> {load(3)}));
        if (event == u"clear")
            return db.clear(Table::PersistorChats);
        if (event == u"filter") {
            // Kept in the member too, or the model made for the reload comparison would list chats
            // without the filter.
            m_nameFilter = QStringLiteral("Al");
            chats->setNameFilter(m_nameFilter);
            return true;
        }
        if (event == u"show hidden") {
            m_showHidden = true;
            chats->setShowHidden(true);
            return true;
        }
        if (event == u"suppression") {
            db.endSuppression();
            return true;
        }
        return false;
    }

    // The same set goes to the recorder, the fresh read and the reload, so avatarUrl is treated
    // alike on both sides of each comparison.
    QSet<QByteArray> volatileRoles() const override { return {"avatarUrl"}; }

private:
    QString m_nameFilter;
    bool m_showHidden = false;
};

// One set of contacts for two scenarios, which differ only in whether the model is asked for the
// own account's row.
class ContactsScenario : public Scenario
{
public:
    explicit ContactsScenario(bool showMyContact) : m_showMyContact(showMyContact) { }

    bool seed(ModelTestDatabase &db) override
    {
        QList<Proto::Contact> contacts;
        const QStringList names {QStringLiteral("Mila"),  QStringLiteral("Anton"),
                                 QStringLiteral("Zoe"),   QStringLiteral("Milan"),
                                 QStringLiteral("Boris"), QStringLiteral("Anton")};
        // i * 7 % 5 runs 0, 2, 4, 1, 3, 0, so the order by activity is neither that of the ids nor
        // that of the names. Contacts 10 and 15 tie at 0, and 11 and 15 are both called Anton,
        // which gives each sort order a tie to settle.
        for (int i = 0; i < names.size(); ++i)
            contacts.append(contact(10 + i, keyHash(10 + i), names[i], kBase + (i * 7 % 5)));
        // Stored like the others but absent from each expected list of contacts in shows_data.
        Proto::Contact hidden = contact(30, keyHash(30), QStringLiteral("Hidden"), kBase);
        hidden.setHidden(true);
        contacts.append(hidden);
        return db.store(Table::PersistorContacts, records(contacts));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        // Each input comes from a member, so a model made after "sort", "exclude" or "filter"
        // starts from the state those events left.
        auto model = std::make_unique<ContactListModel>();
        model->setEnvironment(&db);
        model->setShowMyContact(m_showMyContact);
        model->setNameFilter(m_nameFilter);
        model->setSortOrder(m_sortOrder);
        model->setExcludeContacts(m_exclude);
        model->setPersistor(db.db()->contacts());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *contacts = static_cast<ContactListModel *>(model);
        const auto load = [&db](qint64 id) {
            return *dwel::persistor::QProtobufPersistObject::cast<Proto::Contact>(
                db.db()->wcontacts()->loadById(id));
        };
        // Carl's +3 equals the time of Boris, so the new row has to find its place within a tie.
        if (event == u"insert")
            return db.store(Table::PersistorContacts,
                            records<Proto::Contact>(
                                {contact(40, keyHash(40), QStringLiteral("Carl"), kBase + 3)}));
        // The changed field is neither the name, the activity time nor the key, so no sort order
        // or filter of this scenario moves the row.
        if (event == u"update") {
            Proto::Contact changed = load(12);
            changed.setPinPass(QStringLiteral("hash"));
            return db.store(Table::PersistorContacts, records(QList<Proto::Contact> {changed}));
        }
        // Both sort keys change at once: +100 makes the contact first by activity, and "Yann" puts
        // it between Milan and Zoe by name. The row moves under either sort order.
        if (event == u"move") {
            Proto::Contact changed = load(11);
            changed.setName(QStringLiteral("Yann"));
            changed.setLastSeen(kBase + 100);
            return db.store(Table::PersistorContacts, records(QList<Proto::Contact> {changed}));
        }
        if (event == u"remove")
            return db.remove(Table::PersistorContacts, records(QList<Proto::Contact> {load(13)}));
        if (event == u"clear")
            return db.clear(Table::PersistorContacts);
        // Alone, the filter keeps Mila and Milan. In a row Milan is removed and Mila excluded by
        // now, so no contact is left to show and "clear" follows on that.
        if (event == u"filter") {
            m_nameFilter = QStringLiteral("Mil");
            contacts->setNameFilter(m_nameFilter);
            return true;
        }
        if (event == u"sort") {
            m_sortOrder = ContactListModel::ByName;
            contacts->setSortOrder(m_sortOrder);
            return true;
        }
        if (event == u"exclude") {
            // Only the first entry is a contact's key. The quotes in the second would end a string
            // literal if the text were pasted into the query; bound as a value it equals no key
            // and excludes nobody.
            m_exclude = {keyHash(10), QStringLiteral("x' OR '1'='1")};
            contacts->setExcludeContacts(m_exclude);
            return true;
        }
        return false;
    }

    QSet<QByteArray> volatileRoles() const override { return {"avatarUrl"}; }

private:
    bool m_showMyContact;
    QString m_nameFilter;
    ContactListModel::SortOrder m_sortOrder = ContactListModel::ByActivityTime;
    QVariantList m_exclude;
};

// A search across chats whose hits depend on two tables: the messages for the text and the chats
// for the hidden flag. Only key 2 gets a chat record, the one that "hide" changes.
class GlobalSearchScenario : public Scenario
{
public:
    bool seed(ModelTestDatabase &db) override
    {
        QList<Proto::Message> messages;
        const QStringList texts {QStringLiteral("project plan"), QStringLiteral("lunch plans"),
                                 QStringLiteral("the planet"), QStringLiteral("nothing here"),
                                 QStringLiteral("plan B")};
        // The receivers are keys 1, 2, 3, 1, 2 in turn, so key 2 gets messages 501 and 504. Those
        // are the two that vanish once its chat is hidden.
        for (int i = 0; i < texts.size(); ++i)
            messages.append(message(500 + i, kBase + i * 1000, kOwn, keyHash(i % 3 + 1), texts[i]));
        // Sent by key 2, but in a group. It is expected to stay when the chat of key 2 is hidden,
        // which shows that the sender alone does not decide.
        messages.append(message(520, kBase + 50, keyHash(2), kOwn, QStringLiteral("plan in group"),
                                QStringLiteral("{g1}")));
        Proto::Chat chat2 = chat(2, keyHash(2), QStringLiteral("Two"), kBase);
        return db.store(Table::PersistorMessages, records(messages))
            && db.store(Table::PersistorChats, records(QList<Proto::Chat> {chat2}));
    }

    std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) override
    {
        auto model = std::make_unique<GlobalMessageSearchListModel>();
        model->setEnvironment(&db);
        model->setTextFilter(m_text);
        model->setPersistor(db.db()->messages());
        return model;
    }

    bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) override
    {
        auto *search = static_cast<GlobalMessageSearchListModel *>(model);
        const auto load = [&db](qint64 id) {
            return *dwel::persistor::QProtobufPersistObject::cast<Proto::Message>(
                db.db()->wmessages()->loadById(id));
        };
        // At +2500 this falls between the hits 502 at +2000 and 504 at +4000.
        if (event == u"insert")
            return db.store(Table::PersistorMessages,
                            records(QList<Proto::Message> {message(
                                530, kBase + 2500, keyHash(1), kOwn, QStringLiteral("planning"))}));
        // "dinner" no longer matches, so an update of the record has to take its row out.
        if (event == u"update") {
            Proto::Message changed = load(501);
            changed.setText(QStringLiteral("dinner"));
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {changed}));
        }
        // Message 500 goes from the oldest hit to the newest, as +9000 is past 504 at +4000.
        if (event == u"move") {
            Proto::Message changed = load(500);
            changed.setTime(kBase + 9000);
            return db.store(Table::PersistorMessages, records(QList<Proto::Message> {changed}));
        }
        if (event == u"remove")
            return db.remove(Table::PersistorMessages, records(QList<Proto::Message> {load(502)}));
        if (event == u"clear")
            return db.clear(Table::PersistorMessages);
        // Each stored text with a word in "pla" has one in "plan" as well, so the query changes
        // while the rows should come out the same.
        if (event == u"filter") {
            m_text = QStringLiteral("pla");
            search->setTextFilter(m_text);
            return true;
        }
        // This goes to the chats table, although the model's persistor is the one for messages, so
        // the model has to follow both. Id 2 is that of the seeded chat.
        if (event == u"hide") {
            Proto::Chat hidden = chat(2, keyHash(2), QStringLiteral("Two"), kBase);
            hidden.setHidden(true);
            return db.store(Table::PersistorChats, records(QList<Proto::Chat> {hidden}));
        }
        return false;
    }

private:
    QString m_text = QStringLiteral("plan");
};

// The scenario's event, or one every model answers: its resets to either end, which run its
// last query again.
bool applyEvent(Scenario &cases, ModelTestDatabase &db, BaseListModel *model, const QString &event)
{
    // Both resets are tested before the scenario is asked, so a scenario cannot give these two
    // names a meaning of its own.
    if (event == u"reset to end") {
        model->resetToEnd();
        return true;
    }
    if (event == u"reset to beginning") {
        model->resetToBeginning();
        return true;
    }
    return cases.apply(db, model, event);
}

// Turns the first column of the data tables into a scenario. Names not matched here go on to
// makeMoreScenario, so a new scenario has to be known to one of the two functions; the tests check
// the result for null before they use it.
std::unique_ptr<Scenario> makeScenario(const QString &name)
{
    if (name == u"messages")
        return std::make_unique<MessagesScenario>();
    if (name == u"chats")
        return std::make_unique<ChatsScenario>();
    if (name == u"contacts")
        return std::make_unique<ContactsScenario>(false);
    if (name == u"contacts with own row")
        return std::make_unique<ContactsScenario>(true);
    if (name == u"global search")
        return std::make_unique<GlobalSearchScenario>();
    return makeMoreScenario(name);
}

} // namespace

// Two data-driven tests that complete each other. followsEvents compares the model with itself and
// with a new model, which would also agree if the query were wrong; shows therefore compares one
// role of the rows with lists written out by hand.
class ListModelEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void followsEvents_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("events");
        // The order within a list matters for the row that applies all its events to one database:
        // "clear" comes last, since after it there is no record left to load and change.
        QList<QPair<QString, QStringList>> table {
            {QStringLiteral("messages"),
             {QStringLiteral("insert"), QStringLiteral("insert newest"),
              QStringLiteral("insert system"), QStringLiteral("update"),
              QStringLiteral("update sender"), QStringLiteral("move"), QStringLiteral("remove"),
              QStringLiteral("remove newest"), QStringLiteral("outsider"),
              QStringLiteral("suppression"), QStringLiteral("filter"), QStringLiteral("clear")}},
            {QStringLiteral("chats"),
             {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("move"),
              QStringLiteral("first message"), QStringLiteral("hide"), QStringLiteral("remove"),
              QStringLiteral("suppression"), QStringLiteral("filter"),
              QStringLiteral("show hidden"), QStringLiteral("clear")}},
            {QStringLiteral("contacts"),
             {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("move"),
              QStringLiteral("remove"), QStringLiteral("sort"), QStringLiteral("exclude"),
              QStringLiteral("filter"), QStringLiteral("clear")}},
            {QStringLiteral("contacts with own row"),
             {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("move"),
              QStringLiteral("remove"), QStringLiteral("sort"), QStringLiteral("exclude"),
              QStringLiteral("filter"), QStringLiteral("clear")}},
            {QStringLiteral("global search"),
             {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("move"),
              QStringLiteral("remove"), QStringLiteral("hide"), QStringLiteral("filter"),
              QStringLiteral("clear")}},
            {QStringLiteral("in-chat search"),
             {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("remove"),
              QStringLiteral("filter"), QStringLiteral("clear search"), QStringLiteral("clear")}},
            {QStringLiteral("media"),
             {QStringLiteral("insert"), QStringLiteral("remove"), QStringLiteral("filter")}},
            {QStringLiteral("group members"),
             {QStringLiteral("insert"), QStringLiteral("move"), QStringLiteral("remove"),
              QStringLiteral("clear")}},
            {QStringLiteral("calls"),
             {QStringLiteral("insert"), QStringLiteral("end call"), QStringLiteral("hide chat"),
              QStringLiteral("missed"), QStringLiteral("filter"), QStringLiteral("show hidden"),
              QStringLiteral("clear")}},
        };
        // The fourth text differs from the first only in its capital letter, and shows expects a
        // different list for it.
        for (const QString &status : {QStringLiteral("incoming"), QStringLiteral("outgoing"),
                                      QStringLiteral("rejected"), QStringLiteral("Incoming")})
            table.append(
                {QStringLiteral("requests ") + status,
                 {QStringLiteral("insert"), QStringLiteral("accept"), QStringLiteral("seen"),
                  QStringLiteral("filter"), QStringLiteral("clear")}});
        // The twelve message events, for example, give twelve rows of one event and a thirteenth
        // with all twelve. addRow formats the name within the statement, while the temporaries
        // behind qPrintable still live.
        for (const auto &[scenario, events] : table) {
            // Each event alone from the seeded state, then all of them in a row.
            for (const QString &event : events)
                QTest::addRow("%s: %s", qPrintable(scenario), qPrintable(event))
                    << scenario << QStringList {event};
            QTest::addRow("%s: all in a row", qPrintable(scenario)) << scenario << events;
        }
    }

    // What each model lists for its inputs: the query itself, which the event table only checks
    // for consistency.
    void shows_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QStringList>("expected");
        // Ids are written as numbers but compared as text, since shows collects each cell through
        // toString.
        const auto ids = [](std::initializer_list<int> values) {
            QStringList list;
            for (int value : values)
                list.append(QString::number(value));
            return list;
        };
        const QString chats = QStringLiteral("chats");
        const QString contacts = QStringLiteral("contacts");
        const QString calls = QStringLiteral("calls");
        // After the two flagged chats come the times +20, +20, +10 and +5. At the tie Carol, chat
        // 3, stands ahead of Bob, chat 2.
        QTest::newRow("chats: favourites, support, then by time and name")
            << chats << QStringList {} << QByteArray("chatId") << ids({6, 8, 3, 2, 1, 5});
        QTest::newRow("chats: name search") << chats << QStringList {QStringLiteral("filter")}
                                            << QByteArray("chatId") << ids({1, 5});
        QTest::newRow("chats: hidden only") << chats << QStringList {QStringLiteral("show hidden")}
                                            << QByteArray("chatId") << ids({7});
        // Without a name filter the switch shows hidden chats alone; with one, the visible matches
        // 1 and 5 stay and the hidden match 7 joins them.
        QTest::newRow("chats: hidden and name matches")
            << chats << QStringList {QStringLiteral("filter"), QStringLiteral("show hidden")}
            << QByteArray("chatId") << ids({7, 1, 5});
        // The offsets read 4, 3, 2, 1, 0, 0; at the tie Anton, contact 15, comes before Mila,
        // contact 10.
        QTest::newRow("contacts: by activity")
            << contacts << QStringList {} << QByteArray("contactId")
            << ids({12, 14, 11, 13, 15, 10});
        // Of the two Antons the higher id comes first, 15 before 11.
        QTest::newRow("contacts: by name, equal names by id")
            << contacts << QStringList {QStringLiteral("sort")} << QByteArray("contactId")
            << ids({15, 11, 14, 10, 13, 12});
        QTest::newRow("contacts: excluded, hostile text bound")
            << contacts << QStringList {QStringLiteral("exclude")} << QByteArray("contactId")
            << ids({12, 14, 11, 13, 15});
        QTest::newRow("contacts: name search") << contacts << QStringList {QStringLiteral("filter")}
                                               << QByteArray("contactId") << ids({13, 10});
        QTest::newRow("global search: prefix, newest first")
            << QStringLiteral("global search") << QStringList {} << QByteArray("messageId")
            << ids({504, 502, 501, 520, 500});
        QTest::newRow("global search: hidden chat left out")
            << QStringLiteral("global search") << QStringList {QStringLiteral("hide")}
            << QByteArray("messageId") << ids({502, 520, 500});
        QTest::newRow("in-chat search: text and file name, oldest first")
            << QStringLiteral("in-chat search") << QStringList {} << QByteArray("messageId")
            << ids({700, 710, 701, 703});
        QTest::newRow("in-chat search: another word")
            << QStringLiteral("in-chat search") << QStringList {QStringLiteral("filter")}
            << QByteArray("messageId") << ids({700, 704});
        QTest::newRow("in-chat search: cleared search shows no hits")
            << QStringLiteral("in-chat search") << QStringList {QStringLiteral("clear search")}
            << QByteArray("messageId") << QStringList {};
        // Read by key hash, because what matters for the first row is the alphabet of its key. The
        // contacts after it keep the order by activity.
        QTest::newRow("contacts: own row first, standard alphabet")
            << QStringLiteral("contacts with own row") << QStringList {} << QByteArray("pkHash")
            << QStringList {ModelTestDatabase::kOwnKeyHashStandard,
                            keyHash(12),
                            keyHash(14),
                            keyHash(11),
                            keyHash(13),
                            keyHash(15),
                            keyHash(10)};
        QTest::newRow("contacts: a search drops the own row")
            << QStringLiteral("contacts with own row") << QStringList {QStringLiteral("filter")}
            << QByteArray("contactId") << ids({13, 10});
        QTest::newRow("group members: friends, last seen, key hash; not own, not main device")
            << QStringLiteral("group members") << QStringList {} << QByteArray("groupMemberId")
            << ids({1, 3, 6, 2});
        // The resets run the model's own query again, not the whole table.
        QTest::newRow("group members: reset to the end keeps the group and leaves out own")
            << QStringLiteral("group members") << QStringList {QStringLiteral("reset to end")}
            << QByteArray("groupMemberId") << ids({1, 3, 6, 2});
        QTest::newRow("group members: reset to the beginning likewise")
            << QStringLiteral("group members") << QStringList {QStringLiteral("reset to beginning")}
            << QByteArray("groupMemberId") << ids({1, 3, 6, 2});
        QTest::newRow("media: a window of five around the message")
            << QStringLiteral("media") << QStringList {} << QByteArray("messageId")
            << ids({804, 807, 806, 809, 808});
        // The first five end at 805, just where the window around the message begins with 804. The
        // ids do not rise row by row, so the expected order is not that of the ids.
        QTest::newRow("media: reset to the beginning keeps the chat and the kinds")
            << QStringLiteral("media") << QStringList {QStringLiteral("reset to beginning")}
            << QByteArray("messageId") << ids({801, 800, 803, 802, 805});
        // Shares 806, 809 and 808 with the window around the message and adds 811 and 810 after
        // them.
        QTest::newRow("media: reset to the end likewise")
            << QStringLiteral("media") << QStringList {QStringLiteral("reset to end")}
            << QByteArray("messageId") << ids({806, 809, 808, 811, 810});
        QTest::newRow("calls: reset keeps the hidden chat out")
            << calls << QStringList {QStringLiteral("hide chat"), QStringLiteral("reset to end")}
            << QByteArray("callId") << ids({6, 3, 1});
        QTest::newRow("calls: ended, newest first, session on ties")
            << calls << QStringList {} << QByteArray("callId") << ids({6, 4, 3, 2, 1});
        QTest::newRow("calls: missed") << calls << QStringList {QStringLiteral("missed")}
                                       << QByteArray("callId") << ids({4, 1});
        // Calls 4 and 2 belong to the chat being hidden. This list and the one for the hidden chat
        // only make up the full 6, 4, 3, 2, 1 between them.
        QTest::newRow("calls: hidden chat left out")
            << calls << QStringList {QStringLiteral("hide chat")} << QByteArray("callId")
            << ids({6, 3, 1});
        QTest::newRow("calls: hidden chat only")
            << calls << QStringList {QStringLiteral("hide chat"), QStringLiteral("show hidden")}
            << QByteArray("callId") << ids({4, 2});
        // With no chat hidden the list is expected to be empty, not to fall back to the visible
        // calls.
        QTest::newRow("calls: show hidden without hidden chats")
            << calls << QStringList {QStringLiteral("show hidden")} << QByteArray("callId")
            << QStringList {};
        QTest::newRow("calls: chat name search") << calls << QStringList {QStringLiteral("filter")}
                                                 << QByteArray("callId") << ids({3, 1});
        QTest::newRow("requests: incoming") << QStringLiteral("requests incoming") << QStringList {}
                                            << QByteArray("friendRequestId") << ids({5, 1});
        QTest::newRow("requests: outgoing, pending and rejected")
            << QStringLiteral("requests outgoing") << QStringList {}
            << QByteArray("friendRequestId") << ids({4, 3});
        QTest::newRow("requests: rejected") << QStringLiteral("requests rejected") << QStringList {}
                                            << QByteArray("friendRequestId") << ids({2});
        // The five ids are those of the three lists above taken together: 5 and 1, 4 and 3, and 2.
        QTest::newRow("requests: other status text lists every shown request")
            << QStringLiteral("requests Incoming") << QStringList {}
            << QByteArray("friendRequestId") << ids({5, 4, 3, 2, 1});
        QTest::newRow("requests: name search")
            << QStringLiteral("requests incoming") << QStringList {QStringLiteral("filter")}
            << QByteArray("friendRequestId") << ids({1});
    }

    void shows()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, events);
        QFETCH(QByteArray, role);
        QFETCH(QStringList, expected);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        // Declared after the database and before the model, so that at the end the model goes
        // first, then the scenario whose members it was given, then the database.
        const auto cases = makeScenario(scenario);
        QVERIFY(cases);
        QVERIFY(cases->seed(db));
        const auto model = cases->make(db);
        for (const QString &event : events)
            QVERIFY2(applyEvent(*cases, db, model.get(), event), qPrintable(event));
        // Looks the role up by its name, so the rows need no role numbers. The default of -1 turns
        // a misspelt name into a failure at the next check instead of a list of blank cells.
        const int roleNumber = model->roleNames().key(role, -1);
        QVERIFY(roleNumber >= 0);
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            // The type is checked on the QVariant itself, because toString would turn a QByteArray
            // into the same text and hide the difference.
            const QVariant value = model->data(model->index(row, 0), roleNumber);
            // A key hash reaches a document as text, the own row's too.
            if (role == "pkHash")
                QCOMPARE(value.metaType(), QMetaType::fromType<QString>());
            shown.append(value.toString());
        }
        QCOMPARE(shown, expected);
    }

    void followsEvents()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, events);
        ModelTestDatabase db;
        QVERIFY(db.isOpen());
        const auto cases = makeScenario(scenario);
        QVERIFY(cases);
        QVERIFY(cases->seed(db));

        // The tester and the recorder are attached before the first event: the recorder builds its
        // mirror from signals alone, so a change made earlier would be missing from it. Declared
        // after the model, they are also destroyed before it.
        const auto model = cases->make(db);
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeRecorder recorder(model.get(), cases->volatileRoles());
        // With no rows at the start, events that remove, move or update would have nothing to act
        // on, and the comparisons would hold without testing them.
        QVERIFY(model->rowCount() > 0);

        for (const QString &event : events) {
            QVERIFY2(applyEvent(*cases, db, model.get(), event), qPrintable(event));
            // Reads the followed model itself. A difference here means that its signals told
            // something else than its data: a row not announced, a wrong index, a role left out.
            // Checking after each event puts the name of the event at fault into the message.
            const auto fresh = ChangeRecorder::readAll(model.get(), cases->volatileRoles());
            QString difference = recorder.differenceFrom(fresh);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(event + QStringLiteral(": against the model: ") + difference));

            // Made over the current database and the scenario's current inputs. This catches what
            // the check above cannot: a model whose signals and data agree with each other but no
            // longer with the query.
            const auto reloaded = cases->make(db);
            const auto reload = ChangeRecorder::readAll(reloaded.get(), cases->volatileRoles());
            // Where the scenario says that a new model does not hold the whole window, equality
            // cannot be asked for, and the weaker missingFrom takes its place.
            difference = cases->reloadHoldsWholeWindow() ? recorder.differenceFrom(reload)
                                                         : recorder.missingFrom(reload);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(event + QStringLiteral(": against a reload: ") + difference));
        }
    }
};

// The class with Q_OBJECT stands in a .cpp, so the moc output is included at the end, after the
// class definition it needs.
VORLANE_TEST_MAIN(ListModelEventsTest)
#include "ListModelEventsTest.moc"
