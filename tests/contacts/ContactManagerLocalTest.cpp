// The local side of the contact manager over a real account database: contacts with their chats
// stored, removed and edited, the stored rows checked as records and through SQL.

#include "ContactsFixture.h"

#include "../database/DatabaseOracle.h"

#include "contacts/AvatarColor.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using dwel::persistor::QProtobufPersistObject;
using vorlane::ContactImportCard;
using vorlane::ContactManager;

namespace {

// Makes a card as a link would give it. The hash is neither checked nor brought to one alphabet,
// so tests can hand in a wrong length or the standard form and see what the manager makes of it.
ContactImportCard card(const QString &pkHash, const QString &name, const QString &organization = {},
                       const QString &position = {})
{
    ContactImportCard result;
    result.pkHash = pkHash.toLatin1();
    result.name = name;
    result.organization = organization;
    result.position = position;
    return result;
}

// Rewrites a hash with '+' and '/' where it has '-' and '_', padding included. A hash with neither
// of those characters comes back unchanged.
QString standardForm(const QString &urlSafe)
{
    return QString::fromLatin1(
        QByteArray::fromBase64(urlSafe.toLatin1(), QByteArray::Base64UrlEncoding).toBase64());
}

} // namespace

// Each test starts from an empty database of its own, while the key pair is shared by all of them.
// Tests call the manager, then read the rows back and count its signals; the signals stand for the
// requests that other parts would send.
class ContactManagerLocalTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DatabaseFixture> m_fixture;
    std::unique_ptr<vorlane::CryptoEngine> m_crypto;
    std::unique_ptr<vorlane::ChatManager> m_chats;
    std::unique_ptr<ContactManager> m_contacts;

    DatabaseManager *db() const { return m_fixture->db(); }

    // Loads the row anew on each call, so a pointer taken before a change keeps the old values. It
    // is null if there is no such contact. The hash has to be in the stored, URL-safe form.
    QSharedPointer<Proto::Contact> contact(const QString &pkHash)
    {
        return QProtobufPersistObject::cast<Proto::Contact>(
            db()->contacts()->loadByUnique(QStringLiteral("pkHash"), pkHash));
    }
    QSharedPointer<Proto::Chat> chat(const QString &pkHash)
    {
        return QProtobufPersistObject::cast<Proto::Chat>(
            db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), pkHash));
    }
    // Returns the first value of the query as a number, mostly a count. It opens the database by
    // its path rather than through the DatabaseManager, so it sees what was really written. A
    // missing value reads as 0.
    qint64 rows(const QString &sql, const QVariantList &params = {})
    {
        return DatabaseOracle::scalar(m_fixture->path(), sql, params).toVariant().toLongLong();
    }
    // The hash of the generated keys, which is the one the manager takes for its own.
    QString ownHash() const { return QString::fromLatin1(m_crypto->pkHash()); }

private slots:
    // One key pair serves the whole run. It has to exist before init, since each ContactManager is
    // given this engine and compares hashes with its own.
    void initTestCase()
    {
        m_crypto = std::make_unique<vorlane::CryptoEngine>();
        QVERIFY(m_crypto->generateKeys());
    }

    // The order matters: db() reads the fixture, and the contact manager needs the chat manager
    // before a contact is stored, because that one fills the new chat's last message and unread
    // count. Both managers share one database; the collaborators passed as null are not needed for
    // the local side.
    void init()
    {
        m_fixture = std::make_unique<DatabaseFixture>();
        m_chats = std::make_unique<vorlane::ChatManager>(nullptr, db(), nullptr, nullptr, nullptr);
        m_contacts = std::make_unique<ContactManager>(nullptr, db(), nullptr, m_crypto.get(),
                                                      nullptr, nullptr);
        m_contacts->setChatManager(m_chats.get());
    }

    // Runs against the order of init. Both managers hold a plain pointer to the database, and the
    // contact manager one to the chat manager, so each goes before what it points to.
    void cleanup()
    {
        m_contacts.reset();
        m_chats.reset();
        m_fixture.reset();
    }

    // Chats of groups hold ids around now: a contact's new chat, and its contact row, take ids
    // above the stored ones instead of replacing one.
    void contactChatTakesAFreeId()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Ids are compared with the time in milliseconds, so 3000 of them cover about three
        // seconds. A chat id taken straight from the clock during the test would hit a stored one.
        constexpr int count = 3000;
        const auto others = groupChats(now, count);
        Proto::Contact first;
        // Bob's contact row takes the id "now" as well, so the contacts table has a taken id of
        // its own to avoid.
        first.setContactId(now);
        first.setPkHash(TestHashes::bob());
        first.setName(u"Bob"_s);
        const auto transaction = db()->beginWritableTransaction();
        // Both writes share one transaction, and its second argument tells whether they succeeded.
        // If the chats fail, the contact is not tried.
        db()->endWritableTransaction(
            transaction,
            db()->wchats()->persist(others)
                && db()->wcontacts()->persist({QProtobufPersistObject::create(first)}));
        m_contacts->persistContactAndChat(card(TestHashes::alice(), u"Alice"_s), 0, false, false);
        // A new chat that took a stored id would replace that row and leave the count at 3000; the
        // free id makes it 3001. The contacts are checked the same way, with two rows and Bob's
        // name intact.
        QCOMPARE(rows(u"SELECT count(*) FROM chats"_s), count + 1);
        QCOMPARE(rows(u"SELECT count(*) FROM contacts"_s), 2);
        QVERIFY(chat(TestHashes::alice()));
        QVERIFY(chat(TestHashes::alice())->chatId() >= now + count);
        QVERIFY(contact(TestHashes::alice())->contactId() > now);
        QCOMPARE(contact(TestHashes::bob())->name(), u"Bob"_s);
    }

    void newContactIsRefreshedOnceAfterTheProfilesArrive()
    {
        // No profile of Alice is stored yet, so the manager keeps her card in mind and writes it
        // again when profiles arrive. It does so once: the second signal finds nothing waiting and
        // leaves later values alone.
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"Org"_s, u"Pos"_s), 0, false,
                                          false);
        // Writes to both tables past the manager, as a profile update would. The contact and its
        // chat must exist already, as the loaded rows are used without a null check.
        const auto overwrite = [&](const QString &pkHash, const QString &organization,
                                   const QString &chatName) {
            auto stored = contact(pkHash);
            stored->setOrganization(organization);
            QVERIFY(db()->wcontacts()->persist({QProtobufPersistObject::create(*stored)}, -1));
            auto storedChat = chat(pkHash);
            storedChat->setName(chatName);
            QVERIFY(db()->wchats()->persist({QProtobufPersistObject::create(*storedChat)}, -1));
        };
        // What a profile brought in the meantime gives way to the card once.
        overwrite(alice, u"Profile org"_s, u"Profile name"_s);
        // The spy starts after the contact was added, so it would catch the refresh if that were
        // announced as another new contact.
        QSignalSpy added(m_contacts.get(), &ContactManager::contactAdded);
        // The test emits the manager's own signal in place of a real arrival of profiles, and the
        // manager reacts to it.
        emit m_contacts->profilesPersisted();
        QCOMPARE(contact(alice)->organization(), QStringLiteral("Org"));
        QCOMPARE(chat(alice)->name(), QStringLiteral("Alice"));
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM contacts")), 1);
        QCOMPARE(added.size(), 0);
        overwrite(alice, u"Later org"_s, u"Later name"_s);
        emit m_contacts->profilesPersisted();
        QCOMPARE(contact(alice)->organization(), QStringLiteral("Later org"));
        QCOMPARE(chat(alice)->name(), QStringLiteral("Later name"));

        // With a stored profile nothing waits for one.
        const QString bob = TestHashes::bob();
        // The profile row is there before the contact is added, so no refresh is planned, and the
        // values written over the card survive the signal.
        Proto::User user;
        user.setPkHash(bob);
        user.setName(u"Bob"_s);
        QVERIFY(db()->wusers()->persist({QProtobufPersistObject::create(user)}, -1));
        m_contacts->persistContactAndChat(card(bob, u"Bob"_s, u"Org"_s), 0, false, false);
        overwrite(bob, u"Kept"_s, u"Kept"_s);
        emit m_contacts->profilesPersisted();
        QCOMPARE(contact(bob)->organization(), QStringLiteral("Kept"));
        QCOMPARE(chat(bob)->name(), QStringLiteral("Kept"));
    }

    void newContactWithChat()
    {
        const QString alice = TestHashes::alice();
        // Two incoming messages that came before the contact: 10 is delivered but not read, 11 is
        // read and newer. They give the new chat its last message and its unread count.
        QVERIFY(m_fixture->storeMessage(makeMessage(10, alice, TestHashes::own(), 500, true,
                                                    QStringLiteral("delivered"), u"hi"_s)));
        QVERIFY(m_fixture->storeMessage(makeMessage(11, alice, TestHashes::own(), 600, true,
                                                    QStringLiteral("read"), u"there"_s)));
        QSignalSpy added(m_contacts.get(), &ContactManager::contactAdded);
        QSignalSpy wanted(m_contacts.get(), &ContactManager::profileWanted);
        QSignalSpy own(m_contacts.get(), &ContactManager::ownDevicesContactChanged);
        // The standard alphabet is stored in the one form.
        m_contacts->persistContactAndChat(card(standardForm(alice), QString(), u"Org"_s, u"Pos"_s),
                                          5, true, false);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().first().toString(), alice);
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(own.size(), 1);
        // The flag tells the own devices whether the contact changed or is new: false here, true
        // in the refresh of an existing contact below.
        QCOMPARE(own.first().at(1).toBool(), false);
        const auto stored = contact(alice);
        QVERIFY(stored);
        // A card without a name gives the contact row a fallback name, while the chat's name stays
        // empty, as checked further down.
        QCOMPARE(stored->name(), QStringLiteral("Unknown contact"));
        QCOMPARE(stored->organization(), QStringLiteral("Org"));
        QVERIFY(vorlane::avatarColorPalette().contains(stored->color()));
        QVERIFY(stored->hasMessages());
        const auto storedChat = chat(alice);
        QVERIFY(storedChat);
        QCOMPARE(storedChat->name(), QString());
        // The chat manager filled the cache and the count from what is stored.
        QCOMPARE(storedChat->lmMessageId(), 11);
        // The card came with an unread count of 5, but the stored messages win: of 10 and 11 only
        // 10 is unread, which makes 1.
        QCOMPARE(storedChat->unreadCount(), 1);
        // The chat and the contact are stored in one go, yet their ids must differ.
        QVERIFY(storedChat->chatId() != stored->contactId());
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM contacts WHERE pkHash = ?"), {alice}),
                 1);
    }

    void existingContactRefreshed()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"Old"_s, u"Old"_s), 0, false,
                                          false);
        QSignalSpy added(m_contacts.get(), &ContactManager::contactAdded);
        QSignalSpy own(m_contacts.get(), &ContactManager::ownDevicesContactChanged);
        // The last argument true leaves an existing contact as it is: the organisation stays "Old"
        // and the own devices are not told. The same card with false is taken over.
        m_contacts->persistContactAndChat(card(alice, u"Other"_s, u"New"_s, QString()), 0, true,
                                          true);
        QCOMPARE(contact(alice)->organization(), QStringLiteral("Old"));
        m_contacts->persistContactAndChat(card(alice, u"Other"_s, u"New"_s, QString()), 0, true,
                                          false);
        QCOMPARE(added.size(), 0);
        // Counts both calls above, so the one that changed nothing also announced nothing.
        QCOMPARE(own.size(), 1);
        QCOMPARE(own.first().at(1).toBool(), true);
        // A card renames the chat but not the contact: the contact row keeps "Alice" while the
        // chat becomes "Other".
        QCOMPARE(contact(alice)->name(), QStringLiteral("Alice"));
        QCOMPARE(contact(alice)->organization(), QStringLiteral("New"));
        // An empty text in the card counts as a value and clears the stored "Old".
        QCOMPARE(contact(alice)->position(), QString());
        QCOMPARE(chat(alice)->name(), QStringLiteral("Other"));
    }

    // A row written beside the one that changes may already hold what is written (a group
    // membership, the chat's name, the contact itself): that row is stored, and the change
    // beside it is kept.
    void unchangedRowsBesideAChange_data()
    {
        // The text picks the branch in the test; the last row has no comparison of its own and
        // takes the final else.
        QTest::addColumn<QString>("what");
        QTest::newRow("adding a fellow group member") << u"member added"_s;
        QTest::newRow("a message from a fellow member who is no contact") << u"member wrote"_s;
        QTest::newRow("a card with a new organisation") << u"new organisation"_s;
        QTest::newRow("an own-device update of the organisation") << u"own device"_s;
        QTest::newRow("a card with another name") << u"new name"_s;
    }

    void unchangedRowsBesideAChange()
    {
        QFETCH(QString, what);
        const QString alice = TestHashes::alice();
        QVERIFY(m_fixture->storeMessage(makeMessage(10, alice, TestHashes::own(), 500, true,
                                                    QStringLiteral("delivered"), u"hi"_s)));
        // Membership and profile already hold Alice's hash, name and organisation, so writing the
        // same values beside the contact changes no row there. If "no row changed" were taken for
        // an error, the contact would be rolled back with it.
        Proto::GroupMember member;
        member.setGroupMemberId(1);
        member.setContactPkHash(alice);
        member.setGroupUuid(QStringLiteral("{g1}"));
        QVERIFY(db()->wgroupMembers()->persist({QProtobufPersistObject::create(member)}));
        Proto::User user;
        user.setUserId(1);
        user.setPkHash(alice);
        user.setName(u"Alice"_s);
        user.setOrganisation(u"Org"_s);
        QVERIFY(db()->wusers()->persist({QProtobufPersistObject::create(user)}));
        LogCapture log;
        QSignalSpy added(m_contacts.get(), &ContactManager::contactAdded);
        if (what == QLatin1String("member added") || what == QLatin1String("member wrote")) {
            // What adding by a link hands in, and what a message from an unknown sender does.
            const int unread = what == QLatin1String("member wrote") ? 1 : 0;
            m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"Org"_s), unread, false,
                                              false);
            QCOMPARE(added.size(), 1);
            QVERIFY(contact(alice));
            QVERIFY(contact(alice)->hasMessages());
            QVERIFY(chat(alice));
            QCOMPARE(chat(alice)->lmMessageId(), 10);
            // The count is 1 whether 0 or 1 was handed in, because it is taken from message 10,
            // the one unread message stored.
            QCOMPARE(chat(alice)->unreadCount(), 1);
            QVERIFY(!log.contains(QStringLiteral("Cannot store the contact")));
            // In these two rows the first adding is itself the change under test; the others start
            // from a contact that exists.
            return;
        }
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"Org"_s), 0, false, false);
        QVERIFY(contact(alice));
        if (what == QLatin1String("new organisation")) {
            m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"New org"_s), 0, false,
                                              false);
            QCOMPARE(contact(alice)->organization(), QStringLiteral("New org"));
        } else if (what == QLatin1String("own device")) {
            // The fields have to be marked as edited first. For an unmarked field
            // updateContactInfo takes the profile's value, which would be "Org" here, and the new
            // organisation would be lost.
            m_contacts->updateEditedFields(alice, true, true, false);
            m_contacts->updateContactInfo(alice, u"Alice"_s, u"New org"_s, QString());
            QCOMPARE(contact(alice)->organization(), QStringLiteral("New org"));
            QCOMPARE(chat(alice)->name(), QStringLiteral("Alice"));
        } else {
            // Here the chat is the row that changes and the contact the one written unchanged, the
            // reverse of the organisation rows.
            m_contacts->persistContactAndChat(card(alice, u"Ally"_s, u"Org"_s), 0, false, false);
            QCOMPARE(chat(alice)->name(), QStringLiteral("Ally"));
            QCOMPARE(contact(alice)->name(), QStringLiteral("Alice"));
        }
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM contacts")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM chats")), 1);
    }

    // The membership's time equals the new one already (the activity poll wrote it): the
    // contact's time is raised all the same.
    void lastSeenBesideAnUpToDateMembership()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        Proto::GroupMember member;
        member.setGroupMemberId(1);
        member.setContactPkHash(alice);
        member.setGroupUuid(QStringLiteral("{g1}"));
        member.setLastSeen(500);
        QVERIFY(db()->wgroupMembers()->persist({QProtobufPersistObject::create(member)}));
        // The membership is at 500 already, so its update touches nothing. The contact must still
        // reach 500 and not be skipped because of that.
        m_contacts->updateLastSeen(alice, 500);
        QCOMPARE(rows(QStringLiteral("SELECT lastSeen FROM contacts WHERE pkHash = ?"), {alice}),
                 500);
    }

    // The chat's cache already names the newest message: the contact is still marked as one
    // with messages.
    void hasMessagesBesideAnUpToDateChat()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        QVERIFY(m_fixture->storeMessage(makeMessage(10, alice, TestHashes::own(), 500, true,
                                                    QStringLiteral("delivered"), u"hi"_s)));
        vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, alice});
        // The first call stores message 10 in the chat's cache and marks the contact. The mark is
        // then taken away by hand, so the second call meets an up-to-date chat beside a contact
        // that still needs its change.
        m_chats->updateLastMessage(&peer, false);
        auto stored = contact(alice);
        stored->setHasMessages(false);
        QVERIFY(db()->wcontacts()->persist({QProtobufPersistObject::create(*stored)}, -1));
        m_chats->updateLastMessage(&peer, false);
        QVERIFY(contact(alice)->hasMessages());
    }

    void refusedCards_data()
    {
        QTest::addColumn<QString>("pkHash");
        QTest::addColumn<bool>("warned");
        // A key hash has 32 bytes; the rows miss that by one on either side, 31 and 33, so an
        // off-by-one in the length check would show.
        const QByteArray digest(32, 'k');
        QTest::newRow("31 bytes") << QString::fromLatin1(digest.left(31).toBase64()) << true;
        QTest::newRow("33 bytes") << QString::fromLatin1((digest + 'x').toBase64()) << true;
        QTest::newRow("empty") << QString() << true;
        // The test puts in the real hash here. The false in the second column is what tells this
        // row from the empty one, which has the same text.
        QTest::newRow("own") << QString() << false;
    }

    void refusedCards()
    {
        QFETCH(QString, pkHash);
        QFETCH(bool, warned);
        if (!warned)
            pkHash = ownHash();
        LogCapture log;
        QSignalSpy added(m_contacts.get(), &ContactManager::contactAdded);
        // The update for the own devices is asked for, but a refused card stores neither contact
        // nor chat and announces nothing.
        m_contacts->persistContactAndChat(card(pkHash, u"X"_s), 0, true, false);
        QCOMPARE(added.size(), 0);
        QCOMPARE(db()->contacts()->loadCount(), 0);
        QCOMPARE(db()->chats()->loadCount(), 0);
        // A malformed hash is logged; the own hash is turned down silently, since a user opening
        // their own link is no error.
        QCOMPARE(log.contains(QStringLiteral("Invalid pkHash")), warned);
        // The own hash counts as known although no contact row exists for it, so it is not offered
        // as a new contact.
        QVERIFY(!m_contacts->isNewContact(ownHash()));
    }

    void isNewContactInEitherAlphabet()
    {
        const QString alice = TestHashes::alice();
        QVERIFY(m_contacts->isNewContact(alice));
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        QVERIFY(!m_contacts->isNewContact(alice));
        // The hash is brought to the stored form before the search; compared as it stands, a
        // standard form with '+' or '/' would look like a stranger.
        QVERIFY(!m_contacts->isNewContact(standardForm(alice)));
    }

    void removal_data()
    {
        QTest::addColumn<qlonglong>("messageTime");
        QTest::addColumn<bool>("sendUpdate");
        QTest::addColumn<qint64>("messagesLeft");
        // Time 0 sets no limit: the direct messages of 100 and 300 both go, and the group message
        // is the 1 that is left. With 250 in the next row, the message of 300 is newer and stays
        // too, which makes 2.
        QTest::newRow("all history, told to own devices") << 0LL << true << qint64(1);
        QTest::newRow("up to a time, from an own device") << 250LL << false << qint64(2);
    }

    void removal()
    {
        QFETCH(qlonglong, messageTime);
        QFETCH(bool, sendUpdate);
        QFETCH(qint64, messagesLeft);
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        Proto::User user;
        user.setUserId(1);
        user.setPkHash(alice);
        QVERIFY(db()->wusers()->persist({QProtobufPersistObject::create(user)}));
        Proto::GroupMember member;
        member.setContactPkHash(alice);
        member.setGroupUuid(QStringLiteral("g1"));
        member.setLastSeen(77);
        QVERIFY(db()->wgroupMembers()->persist({QProtobufPersistObject::create(member)}));
        QVERIFY(m_fixture->storeMessage(
            makeMessage(10, alice, TestHashes::own(), 100, true, QStringLiteral("read"), u"a"_s)));
        QVERIFY(m_fixture->storeMessage(
            makeMessage(11, TestHashes::own(), alice, 300, false, QStringLiteral("sent"), u"b"_s)));
        // A group message from Alice whose time, 200, lies below the limit of 250. It stays in
        // both rows because it belongs to the group and not to her chat.
        QVERIFY(m_fixture->storeMessage(makeMessage(12, alice, QString(), 200, true,
                                                    QStringLiteral("read"), u"c"_s,
                                                    QStringLiteral("g1"))));
        // A signal message that came from Alice. It is removed with the contact, unlike the queued
        // ones to her in the next test.
        Proto::SignalMessage signal;
        signal.setMessageId(20);
        signal.setSenderPkHash(alice);
        signal.setTime(100);
        QVERIFY(db()->wsignalMessages()->persist({QProtobufPersistObject::create(signal)}));

        QSignalSpy removed(m_contacts.get(), &ContactManager::ownDevicesContactRemoved);
        QSignalSpy relation(m_contacts.get(), &ContactManager::friendRelationEndWanted);
        QSignalSpy profile(m_contacts.get(), &ContactManager::profileWanted);
        m_contacts->removeContact(alice, messageTime, sendUpdate);

        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM contacts")), 0);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM chats")), 0);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM users")), 0);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM signalMessages")), 0);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM messages")), messagesLeft);
        // Group history and memberships stay.
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM messages WHERE groupUuid = 'g1'")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM groupMember")), 1);
        // sendUpdate decides about the own devices only, so a removal that came from one of them
        // is not sent back. The end of the relation and the request for the profile follow in both
        // rows.
        QCOMPARE(removed.size(), sendUpdate ? 1 : 0);
        QCOMPARE(relation.size(), 1);
        QCOMPARE(profile.size(), 1);
        QVERIFY(m_contacts->isNewContact(alice));
    }

    // Clearing the chat for both sides right before the removal queues a clear (or delete) of
    // the chat for the contact: the removal leaves that row to be sent, and only that row.
    void removalSparesAQueuedClearOfTheChat()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        struct Row
        {
            qint64 id;
            int systemType;
            const char *status;
        };
        // Rows 20 and 21 are a clear and a delete still waiting to be sent, so they stay. Row 22
        // waits too but is of another type, and 23 is a clear already sent; both are removed.
        const QList<Row> queued {
            {20, 8, "sending"}, {21, 120, "sending"}, {22, 6, "sending"}, {23, 8, "sent"}};
        for (const Row &row : queued) {
            Proto::SignalMessage signal;
            signal.setMessageId(row.id);
            signal.setSenderPkHash(TestHashes::own());
            // Sent by the own side with Alice as the receiver, so the removal has to match signal
            // messages by receiver as well as by sender.
            signal.setReceiverPkHash(alice);
            signal.setTime(100);
            signal.setSystemType(row.systemType);
            signal.setStatus(QString::fromLatin1(row.status));
            QVERIFY(db()->wsignalMessages()->persist({QProtobufPersistObject::create(signal)}));
        }
        m_contacts->removeContact(alice);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM contacts")), 0);
        // The inner query sorts the ids before group_concat joins them, so the text can be
        // compared as a whole. One text shows both which rows stayed and that no other did.
        const QString left
            = DatabaseOracle::scalar(
                  m_fixture->path(),
                  QStringLiteral("SELECT group_concat(messageId) FROM (SELECT "
                                 "messageId FROM signalMessages ORDER BY messageId)"))
                  .toVariant()
                  .toString();
        QCOMPARE(left, QStringLiteral("20,21"));
    }

    void removalOfAStranger()
    {
        QVERIFY(m_fixture->storeMessage(makeMessage(10, TestHashes::bob(), TestHashes::own(), 100,
                                                    true, QStringLiteral("read"), u"a"_s)));
        QSignalSpy relation(m_contacts.get(), &ContactManager::friendRelationEndWanted);
        QSignalSpy removed(m_contacts.get(), &ContactManager::ownDevicesContactRemoved);
        // For a hash that is no contact the removal stops early: the message from Bob stays, and
        // neither the server nor the own devices are told.
        m_contacts->removeContact(TestHashes::bob());
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM messages")), 1);
        QCOMPARE(relation.size(), 0);
        QCOMPARE(removed.size(), 0);
    }

    void accessError_data()
    {
        QTest::addColumn<bool>("isContact");
        QTest::newRow("contact") << true;
        QTest::newRow("stranger") << false;
    }

    void accessError()
    {
        QFETCH(bool, isContact);
        if (isContact)
            m_contacts->persistContactAndChat(card(TestHashes::alice(), u"Alice"_s), 0, false,
                                              false);
        LogCapture log;
        QSignalSpy reload(m_contacts.get(), &ContactManager::friendListReloadWanted);
        // An access error about a known contact means that the friend list is out of step, so a
        // reload is wanted. For a stranger it is logged and nothing is asked.
        m_contacts->onAccessError(TestHashes::alice());
        QCOMPARE(reload.size(), isContact ? 1 : 0);
        QCOMPARE(log.contains(QStringLiteral("Contact not found by pkHash")), !isContact);
    }

    void editedFlags()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        m_contacts->updateEditedFields(alice, true, true, true);
        m_contacts->updateEditedAvatar(alice, true);
        // The call sets the three flags and does not merely add to them: false clears the name and
        // position marks set before. The avatar's flag has a call of its own and is not touched.
        m_contacts->updateEditedFields(alice, false, true, false);
        auto stored = contact(alice);
        QCOMPARE(stored->nameEdited(), false);
        QCOMPARE(stored->organizationEdited(), true);
        QCOMPARE(stored->positionEdited(), false);
        QCOMPARE(stored->avatarEdited(), true);
        m_contacts->updateEditedAvatar(alice, false);
        stored = contact(alice);
        QCOMPARE(stored->avatarEdited(), false);
        // The separation holds the other way round too: clearing the avatar's flag leaves the
        // organisation's mark.
        QCOMPARE(stored->organizationEdited(), true);

        LogCapture log;
        m_contacts->updateEditedFields(TestHashes::bob(), true, true, true);
        m_contacts->updateEditedAvatar(TestHashes::bob(), true);
        // One warning from each of the two calls. An unknown contact is reported and not created,
        // so the count below stays at 1.
        QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("contactmanager")).size(), 2);
        QCOMPARE(db()->contacts()->loadCount(), 1);
    }

    void contactInfoFromOwnDevice()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s, u"Org"_s, u"Pos"_s), 0, false,
                                          false);
        // Only the name is marked as edited. The update below therefore takes "Given" for the
        // name, but "PublicOrg" and "PublicPos" from the stored profile instead of the values
        // handed in.
        m_contacts->updateEditedFields(alice, true, false, false);
        Proto::User user;
        user.setUserId(1);
        user.setPkHash(alice);
        user.setName(QStringLiteral("Public"));
        user.setOrganisation(QStringLiteral("PublicOrg"));
        user.setPosition(QStringLiteral("PublicPos"));
        QVERIFY(db()->wusers()->persist({QProtobufPersistObject::create(user)}));
        m_contacts->updateContactInfo(alice, u"Given"_s, u"GivenOrg"_s, u"GivenPos"_s);
        const auto stored = contact(alice);
        QCOMPARE(stored->name(), QStringLiteral("Given"));
        QCOMPARE(stored->organization(), QStringLiteral("PublicOrg"));
        QCOMPARE(stored->position(), QStringLiteral("PublicPos"));
        QCOMPARE(chat(alice)->name(), QStringLiteral("Given"));
        // Unknown there: created with its chat.
        m_contacts->updateContactInfo(TestHashes::bob(), u"Bob"_s, QString(), QString());
        // Unlike the edit flags, contact info for an unknown hash creates the contact and its
        // chat, so a contact added on another device appears here as well.
        QCOMPARE(contact(TestHashes::bob())->name(), QStringLiteral("Bob"));
        QVERIFY(chat(TestHashes::bob()));
    }

    void lastSeen()
    {
        const QString alice = TestHashes::alice();
        m_contacts->persistContactAndChat(card(alice, u"Alice"_s), 0, false, false);
        Proto::GroupMember member;
        member.setContactPkHash(alice);
        member.setGroupUuid(QStringLiteral("g1"));
        QVERIFY(db()->wgroupMembers()->persist({QProtobufPersistObject::create(member)}));
        // The time is handed in under the standard form of the hash and must reach both the
        // contact and the membership, which are stored under the URL-safe one.
        m_contacts->updateLastSeen(standardForm(alice), 500);
        // An earlier time is ignored: after 500, the 400 changes neither row, so reports arriving
        // out of order cannot turn the time back.
        m_contacts->updateLastSeen(alice, 400);
        QCOMPARE(contact(alice)->lastSeen(), 500);
        const auto stored = QProtobufPersistObject::cast<Proto::GroupMember>(
            db()->groupMembers()->loadByUnique(QStringLiteral("contactPkHash"), alice));
        // Alice has a single membership here, so the load by her hash finds exactly that row.
        QCOMPARE(stored->lastSeen(), 500);
        LogCapture log;
        // Three ways to be refused, each with its own log line: the own hash, a text that is no
        // 32-byte hash, and a well-formed hash without a contact.
        m_contacts->updateLastSeen(ownHash(), 900);
        m_contacts->updateLastSeen(QStringLiteral("short"), 900);
        m_contacts->updateLastSeen(TestHashes::bob(), 900);
        QVERIFY(log.contains(QStringLiteral("Own pkHash")));
        QVERIFY(log.contains(QStringLiteral("Invalid pkHash")));
        QVERIFY(log.contains(QStringLiteral("Contact not found by pkHash")));
    }

    void importCard()
    {
        const ContactImportCard empty;
        const QVariantMap map = empty.toVariantMap();
        // A QVariantMap returns its keys sorted, so the expected list is alphabetical. lastSeen is
        // not among them and has to be read from the card itself.
        QCOMPARE(map.keys(),
                 (QStringList {u"name"_s, u"organization"_s, u"pkHash"_s, u"position"_s}));
        QCOMPARE(map.value(QStringLiteral("pkHash")).toByteArray(), QByteArray());
        QCOMPARE(empty.lastSeen, 0);
        const QVariantMap full = card(TestHashes::alice(), u"A"_s, u"O"_s, u"P"_s).toVariantMap();
        QCOMPARE(full.value(QStringLiteral("position")).toString(), QStringLiteral("P"));
    }
};

VORLANE_TEST_MAIN(ContactManagerLocalTest)
#include "ContactManagerLocalTest.moc"
