// UserInfo over real contacts, users and chats tables: which row wins for each shown field, the
// changes of both tables, the own profile and the support account, and the editing operations.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "crypto/engine/PinHash.h"
#include "models/UserInfo.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/FixtureTexts.h"
#include "support/TestMain.h"

#include "proto/user.qpb.h"

#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace ModelRecords;

namespace {

// Picks the table change that one data row of followsRowChanges makes. The values travel through
// an int column and are cast back in the switch. The first two run the same store; what separates
// them is the nameEdited flag of the row the fixture starts with.
enum UserChange {
    PublicRename,
    PublicRenameOfEditedName,
    ContactRenameEdited,
    ContactRemoved,
    ContactPinSet,
    OtherPerson,
};

// Organisation is always "Public Org", so a test can tell a value taken from the users table from
// one taken from the contact row. Position and avatar are empty strings, not null ones.
Proto::User user(qint64 id, const QString &pkHash, const QString &name)
{
    Proto::User u;
    u.setUserId(id);
    u.setPkHash(pkHash);
    u.setName(name);
    u.setOrganisation(QStringLiteral("Public Org"));
    u.setPosition(QStringLiteral(""));
    u.setAvatar(QStringLiteral(""));
    return u;
}

// Gives the same id and key on each call, so storing the result again replaces the fixture's row
// and removing it hits that row. Its name differs from the public "Ann" on purpose: with
// nameEdited false a UserInfo shows "Ann", with true it shows "My name for Ann".
Proto::Contact contactRow(bool nameEdited)
{
    Proto::Contact c = contact(5, keyHash(1), QStringLiteral("My name for Ann"), 1700000000000);
    c.setNameEdited(nameEdited);
    c.setOrganization(QStringLiteral("Row Org"));
    c.setPosition(QStringLiteral(""));
    c.setHidePass(QStringLiteral(""));
    return c;
}

// One person, keyHash(1), with a row in each of the three tables and a UserInfo already pointed at
// them. The stores are chained with &&, so the first failure skips the rest and leaves ok false.
struct UserFixture
{
    explicit UserFixture(bool nameEdited = false)
    {
        const auto chatRow = chat(30, keyHash(1), QStringLiteral("Ann"), 0);
        ok = env.store(DatabaseManager::PersistorUsers,
                       records<Proto::User>({user(7, keyHash(1), QStringLiteral("Ann"))}))
            && env.store(DatabaseManager::PersistorContacts,
                         records<Proto::Contact>({contactRow(nameEdited)}))
            && env.store(DatabaseManager::PersistorChats, records<Proto::Chat>({chatRow}));
        // The rows are in place and the environment is set before the key, because setting the key
        // is what looks the person up and, for an unknown one, asks for the profile.
        info.setEnvironment(&env, &env);
        info.setPkHash(keyHash(1));
    }
    // Reads the table itself, so a test sees what was written and not what UserInfo holds in
    // memory. The row must exist, since the result is dereferenced unchecked; don't call it after
    // removing the contact.
    Proto::Contact storedContact() const
    {
        return *QProtobufPersistObject::cast<Proto::Contact>(
            env.db()->contacts()->loadByUnique(QStringLiteral("pkHash"), keyHash(1)));
    }
    // The chat is found through its contact's key, not through its own id, and has to exist as
    // well.
    Proto::Chat storedChat() const
    {
        return *QProtobufPersistObject::cast<Proto::Chat>(
            env.db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), keyHash(1)));
    }

    // Declared before info because members are destroyed in reverse order: info keeps pointers to
    // env and so has to go first.
    InfoTestEnvironment env;
    bool ok = false;
    UserInfo info;
};

} // namespace

// Qt Test runs the private slots by name. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and builds its objects anew, so no rows or signals
// carry over.
class UserInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void followsRowChanges_data()
    {
        QTest::addColumn<bool>("nameEdited");
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("userName");
        // Signals expected with both stored contact changes below, the rename and the PIN,
        // although neither touches the avatar.
        const QStringList contactApplied {QStringLiteral("avatarChanged"),
                                          QStringLiteral("avatarEditedChanged"),
                                          QStringLiteral("profileEditedChanged")};
        // The contact's name isn't marked edited, so the public name is the shown one and name and
        // userName move together from "Ann" to "Annie".
        QTest::newRow("public rename shows")
            << false << int(PublicRename)
            << QStringList {QStringLiteral("displayNameChanged"), QStringLiteral("nameChanged"),
                            QStringLiteral("publicAvatarChanged"),
                            QStringLiteral("userNameChanged")}
            << "Annie"
            << "Annie";
        // The edited name hides the public one: userName becomes "Annie", but name stays, and
        // neither nameChanged nor displayNameChanged may be emitted.
        QTest::newRow("public rename under an edited name")
            << true << int(PublicRenameOfEditedName)
            << QStringList {QStringLiteral("publicAvatarChanged"),
                            QStringLiteral("userNameChanged")}
            << "My name for Ann"
            << "Annie";
        // The users row is untouched, so userName stays "Ann" while the shown name switches to the
        // contact row's "Nickname".
        QTest::newRow("contact renamed and marked edited")
            << false << int(ContactRenameEdited)
            << (QStringList(contactApplied)
                << QStringLiteral("displayNameChanged") << QStringLiteral("nameChanged"))
            << "Nickname"
            << "Ann";
        // A removed contact row makes the object invalid; its values stay.
        QTest::newRow("contact removed")
            << false << int(ContactRemoved) << QStringList {QStringLiteral("validChanged")} << "Ann"
            << "Ann";
        QTest::newRow("PIN set on the row")
            << false << int(ContactPinSet)
            << (QStringList(contactApplied) << QStringLiteral("pinPassChanged")) << "Ann"
            << "Ann";
        QTest::newRow("another person") << false << int(OtherPerson) << QStringList() << "Ann"
                                        << "Ann";
    }
    void followsRowChanges()
    {
        QFETCH(bool, nameEdited);
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        // The comparison below is on sorted names, so the data rows may list signals in any order;
        // what counts is which were emitted, not their sequence.
        expected.sort();
        QFETCH(QString, name);
        QFETCH(QString, userName);
        UserFixture f(nameEdited);
        QVERIFY(f.ok);
        QVERIFY(f.info.valid());
        QCOMPARE(f.info.name(),
                 nameEdited ? QStringLiteral("My name for Ann") : QStringLiteral("Ann"));
        // Attached after the fixture has loaded, so the signals of the first load aren't counted.
        SignalLog log(&f.info);
        // Starts equal to the stored row, so the field set in the switch is the only difference
        // UserInfo can react to.
        Proto::Contact row = contactRow(nameEdited);
        switch (UserChange(change)) {
        case PublicRename:
        case PublicRenameOfEditedName:
            // The person's own profile arrives under the other alphabet's form of the key.
            QVERIFY(f.env.store(DatabaseManager::PersistorUsers,
                                records<Proto::User>({user(7, standardAlphabet(keyHash(1)),
                                                           QStringLiteral("Annie"))})));
            break;
        case ContactRenameEdited:
            row.setName(QStringLiteral("Nickname"));
            row.setNameEdited(true);
            QVERIFY(
                f.env.store(DatabaseManager::PersistorContacts, records<Proto::Contact>({row})));
            break;
        case ContactRemoved:
            QVERIFY(
                f.env.remove(DatabaseManager::PersistorContacts, records<Proto::Contact>({row})));
            break;
        case ContactPinSet:
            row.setPinPass(QStringLiteral("stored-hash"));
            QVERIFY(
                f.env.store(DatabaseManager::PersistorContacts, records<Proto::Contact>({row})));
            break;
        // Rows under a different key go into both tables; an object following keyHash(1) must stay
        // silent for either.
        case OtherPerson:
            QVERIFY(
                f.env.store(DatabaseManager::PersistorUsers,
                            records<Proto::User>({user(8, keyHash(2), QStringLiteral("Bob"))})));
            QVERIFY(f.env.store(
                DatabaseManager::PersistorContacts,
                records<Proto::Contact>({contact(6, keyHash(2), QStringLiteral("Bob"), 0)})));
            break;
        }
        // Read straight after the store with no event loop in between, so UserInfo has to react
        // within the store or remove call itself.
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(f.info.name(), name);
        QCOMPARE(f.info.userName(), userName);
        QCOMPARE(f.info.valid(), change != ContactRemoved);
    }

    // A removed contact row makes its person's object invalid (the page closes) and no other;
    // the row stored again makes it valid again.
    void validFollowsTheContactRow()
    {
        // Three objects share one environment, so a removal meant for one person could be seen by
        // the others if keys weren't compared.
        UserFixture f;
        QVERIFY(f.ok);
        UserInfo other;
        other.setEnvironment(&f.env, &f.env);
        QVERIFY(f.env.store(
            DatabaseManager::PersistorContacts,
            records<Proto::Contact>({contact(6, keyHash(2), QStringLiteral("Bob"), 0)})));
        other.setPkHash(keyHash(2));
        UserInfo own;
        own.setEnvironment(&f.env, &f.env);
        own.setPkHash(ModelTestDatabase::kOwnKeyHash);
        QVERIFY(other.valid() && own.valid() && f.info.valid());

        QVERIFY(f.env.remove(DatabaseManager::PersistorContacts,
                             records<Proto::Contact>({contactRow(false)})));
        // The users row for this key is still there, yet the object turns invalid: losing the
        // contact row outweighs having a public profile.
        QVERIFY(!f.info.valid());
        QVERIFY(other.valid());
        QVERIFY(own.valid());
        // The last values remain readable after the removal, so the name doesn't blank out while
        // the object is invalid.
        QCOMPARE(f.info.displayName(), QStringLiteral("Ann"));

        QVERIFY(f.env.store(DatabaseManager::PersistorContacts,
                            records<Proto::Contact>({contactRow(false)})));
        QVERIFY(f.info.valid());
        // A second removal shows that the object still follows its row after having become valid
        // again.
        QVERIFY(f.env.remove(DatabaseManager::PersistorContacts,
                             records<Proto::Contact>({contactRow(false)})));
        QVERIFY(!f.info.valid());
    }

    // A key given in the standard alphabet is converted on the way in, so it matches the rows and
    // reads back in the form keyHash() gives.
    void keyIsKeptUrlSafe()
    {
        UserFixture f;
        UserInfo info;
        info.setEnvironment(&f.env, &f.env);
        info.setPkHash(standardAlphabet(keyHash(1)));
        QCOMPARE(info.pkHash(), keyHash(1));
        QVERIFY(info.valid());
        SignalLog log(&info);
        // The same key in its other form is no change, so nothing may be emitted.
        info.setPkHash(keyHash(1));
        QVERIFY(log.emitted().isEmpty());
    }

    void unknownPersonAsksForProfile()
    {
        UserFixture f;
        UserInfo info;
        info.setEnvironment(&f.env, &f.env);
        info.setPkHash(keyHash(3));
        QVERIFY(!info.valid());
        // Setting the key makes exactly one request, and it's out by the time setPkHash returns.
        QCOMPARE(f.env.requestedProfiles, QStringList {keyHash(3)});
        QCOMPARE(info.displayName(), QStringLiteral("AppMainController.UnknownContact"));
        // The answer makes the object valid.
        QVERIFY(f.env.store(DatabaseManager::PersistorUsers,
                            records<Proto::User>({user(9, keyHash(3), QStringLiteral("Cid"))})));
        // For a person with no contact row the users row alone is enough to be valid.
        QVERIFY(info.valid());
        QCOMPARE(info.name(), QStringLiteral("Cid"));
    }

    void ownAndSupportKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shownKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isSupport");
        QTest::newRow("own") << ModelTestDatabase::kOwnKeyHash << ModelTestDatabase::kOwnKeyHash
                             << "Defaults.MyContactName" << false;
        QTest::newRow("support") << InfoTestEnvironment::kSupportKeyHash
                                 << InfoTestEnvironment::kSupportKeyHash
                                 << "ChatListViewController.SupportNameVorlane" << true;
    }
    // Neither key gets a row from this test, yet both are valid at once and no profile is
    // requested for them.
    void ownAndSupportKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, shownKey);
        QFETCH(QString, name);
        QFETCH(bool, isSupport);
        InfoTestEnvironment env;
        UserInfo info;
        info.setEnvironment(&env, &env);
        info.setPkHash(key);
        QVERIFY(info.valid());
        QCOMPARE(info.pkHash(), shownKey);
        QCOMPARE(info.name(), name);
        QCOMPARE(info.isSupport(), isSupport);
        QVERIFY(env.requestedProfiles.isEmpty());
        if (isSupport)
            QCOMPARE(info.avatar(), QStringLiteral("image://avatar/support"));
    }

    // The texts that stand in for a name are the interface's: after a language switch they read
    // in the new language, and the display name is announced again.
    void standInNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("own, no account name")
            << ModelTestDatabase::kOwnKeyHash << QByteArray("Defaults.MyContactName");
        QTest::newRow("support") << InfoTestEnvironment::kSupportKeyHash
                                 << QByteArray("ChatListViewController.SupportNameVorlane");
        QTest::newRow("unknown person")
            << keyHash(3) << QByteArray("AppMainController.UnknownContact");
    }
    void standInNamesFollowTheLanguage()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, id);
        // Loaded before the key is set, so that the first name read is already the English one.
        FixtureTexts texts({{id, {QStringLiteral("English")}}});
        InfoTestEnvironment env;
        UserInfo info;
        info.setEnvironment(&env, &env);
        info.setPkHash(key);
        QCOMPARE(info.displayName(), QStringLiteral("English"));
        QSignalSpy shown(&info, &UserInfo::displayNameChanged);
        // The new texts must be in place before retranslated is emitted, because that signal is
        // the cue to read them again.
        texts.setTexts({{id, {QStringLiteral("Русский")}}});
        emit env.infoEvents()->retranslated();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(info.displayName(), QStringLiteral("Русский"));
        if (!info.name().isEmpty())
            QCOMPARE(info.name(), QStringLiteral("Русский"));
        QVERIFY(env.publishedProfiles.isEmpty());
    }

    void renameWritesContactAndChat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contactName");
        QTest::addColumn<QString>("chatName");
        QTest::newRow("name") << "Nick"
                              << "Nick"
                              << "Nick";
        QTest::newRow("empty") << ""
                               << "AppMainController.UnknownContact"
                               << "";
    }
    void renameWritesContactAndChat()
    {
        QFETCH(QString, name);
        QFETCH(QString, contactName);
        QFETCH(QString, chatName);
        UserFixture f;
        f.info.updateName(name);
        // The write may finish after updateName returns, hence the wait. The chat is then compared
        // without one, so its row must be written by the time the contact's new name is visible.
        QTRY_COMPARE(f.storedContact().name(), contactName);
        QVERIFY(f.storedContact().nameEdited());
        QCOMPARE(f.storedChat().name(), chatName);
        QTRY_COMPARE(f.info.name(), contactName);
    }

    // The contact page saves name, organization and position one call after another.
    void editsInARowKeepEachOther()
    {
        // The calls follow without waiting for the earlier writes. If one started from the row as
        // first loaded, saving the position would bring back "My name for Ann" and drop the "Nick"
        // just set.
        UserFixture f;
        f.info.updateName(QStringLiteral("Nick"));
        f.info.updateOrganization(QStringLiteral("Org"));
        f.info.updatePosition(QStringLiteral("Lead"));
        QTRY_COMPARE(f.info.position(), QStringLiteral("Lead"));
        const Proto::Contact stored = f.storedContact();
        QCOMPARE(stored.name(), QStringLiteral("Nick"));
        QCOMPARE(stored.organization(), QStringLiteral("Org"));
        QVERIFY(stored.nameEdited() && stored.organizationEdited() && stored.positionEdited());
    }

    void fieldEditsAndPin()
    {
        UserFixture f;
        // Clearing counts as an edit: the flag is set and the empty value wins over both "Public
        // Org" and "Row Org".
        f.info.updateOrganization(QString());
        QTRY_VERIFY(f.storedContact().organizationEdited());
        QTRY_COMPARE(f.info.organization(), QString()); // the public one no longer shows
        f.info.updatePinPass(QStringLiteral("1357"));
        QTRY_VERIFY(!f.info.pinPass().isEmpty());
        QVERIFY(f.info.checkPinPass(QStringLiteral("1357")));
        QVERIFY(!f.info.checkPinPass(QStringLiteral("7531")));
        f.info.updatePinPass(QString());
        QTRY_VERIFY(f.info.pinPass().isEmpty());
        // With no PIN set, an empty entry must not pass as a match.
        QVERIFY(!f.info.checkPinPass(QString()));
        // A PIN kept in the clear by earlier data is accepted and then stored hashed.
        Proto::Contact plain = f.storedContact();
        // Built on the stored row, so the organization edit made above survives this store.
        plain.setPinPass(QStringLiteral("2468"));
        QVERIFY(f.env.store(DatabaseManager::PersistorContacts, records<Proto::Contact>({plain})));
        // The check must run on the new row, so wait until the object has taken it over.
        QTRY_COMPARE(f.info.pinPass(), QStringLiteral("2468"));
        QVERIFY(f.info.checkPinPass(QStringLiteral("2468")));
        // A successful check writes here: checkPinPass replaces the plain value in the contact row
        // with its hash.
        QTRY_VERIFY(PinHash::isHashed(f.storedContact().pinPass()));
        f.info.updateHidden(true);
        QTRY_VERIFY(f.info.hidden());
        // Hiding a person also marks the chat row hidden, not just the contact.
        QVERIFY(f.storedChat().hidden());
    }

    void editsWithoutKnownKeyDoNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << keyHash(4);
        QTest::newRow("support") << InfoTestEnvironment::kSupportKeyHash;
    }
    void editsWithoutKnownKeyDoNothing()
    {
        QFETCH(QString, key);
        // The fixture's rows serve as a witness: an edit that went to the wrong person would show
        // in them.
        UserFixture f;
        UserInfo info;
        info.setEnvironment(&f.env, &f.env);
        info.setPkHash(key);
        info.updateName(QStringLiteral("X"));
        info.resetProfile();
        info.resetAvatar();
        info.notifyClients();
        // Edits and updates can take effect after the call returns, so checking at once would pass
        // even if something were still pending.
        QTest::qWait(150);
        QVERIFY(f.env.editedFieldsCleared.isEmpty());
        QVERIFY(f.env.editedAvatarsCleared.isEmpty());
        QVERIFY(f.env.sentContacts.isEmpty());
        QVERIFY(f.env.sentAvatars.isEmpty());
        QCOMPARE(f.storedContact().name(), QStringLiteral("My name for Ann"));
    }

    void resetProfileReturnsToPublicNames()
    {
        UserFixture f(true);
        f.info.resetProfile();
        // Starts from an edited name, so reaching "Ann" means the public name was copied from the
        // users row into the contact row.
        QTRY_COMPARE(f.storedContact().name(), QStringLiteral("Ann"));
        QCOMPARE(f.env.editedFieldsCleared, QStringList {keyHash(1)});
        QCOMPARE(f.env.sentContacts.size(), 1);
        QCOMPARE(f.env.sentContacts.first().value(QStringLiteral("pkHash")).toString(), keyHash(1));
        // The message carries a null name instead of "Ann", while the stored row does hold the
        // public name.
        QVERIFY(f.env.sentContacts.first().value(QStringLiteral("name")).isNull());
        QCOMPARE(f.env.sentAvatars.size(), 1);
    }

    void notifyClients()
    {
        UserFixture f;
        f.info.notifyClients();
        QVERIFY(f.env.sentContacts.isEmpty()); // a contact's update waits for its rows
        QTRY_COMPARE(f.env.sentContacts.size(), 1);
        // The unedited contact is sent under its public name, not under the "My name for Ann" kept
        // in its row.
        QCOMPARE(f.env.sentContacts.first().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Ann"));
        {
            // Destroyed while its update is still waiting. That update must die with it, which the
            // unchanged count of 1 further down confirms.
            UserInfo gone;
            gone.setEnvironment(&f.env, &f.env);
            gone.setPkHash(keyHash(1));
            gone.notifyClients();
        }
        // The own profile goes to the server at once, and to no device: they read it there.
        UserInfo own;
        own.setEnvironment(&f.env, &f.env);
        own.setPkHash(ModelTestDatabase::kOwnKeyHashStandard);
        own.setName(QStringLiteral("Me"));
        own.notifyClients();
        QCOMPARE(f.env.publishedProfiles.size(), 1);
        QCOMPARE(f.env.sentContacts.size(), 1);
        // Long enough to let a delayed update arrive, either from the destroyed object or for the
        // own profile; without the wait the repeated count would prove nothing.
        QTest::qWait(200);
        QCOMPARE(f.env.sentContacts.size(), 1);
        QCOMPARE(f.env.sentAvatars.size(), 0);
    }
};

VORLANE_TEST_MAIN(UserInfoTest)
#include "UserInfoTest.moc"
