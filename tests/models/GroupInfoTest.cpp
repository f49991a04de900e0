// GroupInfo over real groups, group members and chats tables: group row changes, the member
// count, and the writes of the group page.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "crypto/engine/PinHash.h"
#include "models/GroupInfo.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using namespace ModelRecords;

namespace {

// A fixture stores a group, its chat and three members, then opens GroupInfo on the group's uuid.
// The tests change the tables through the environment, or through the update methods of GroupInfo,
// and check which signals come out and what its properties and the stored rows then hold. The
// state of a group is spread over two tables: the muted flag and the PIN are checked against the
// group row, the hidden flag against the chat row. Rows are stored before GroupInfo is opened, so
// a test starts from a loaded group.
const QString kUuid = QStringLiteral("{6f1c2a52-7d7e-4f5e-9a43-0c1d2e3f4a5b}");
// Differs from kUuid in the first block alone, so a partial comparison of the two could mix the
// groups up.
const QString kOtherUuid = QStringLiteral("{00000000-7d7e-4f5e-9a43-0c1d2e3f4a5b}");

// Names the table change a data row asks for; it travels through the test data as an int.
enum GroupChange {
    GroupRename,
    GroupMute,
    GroupRemove,
    GroupRemoveAndReinsert,
    MemberJoins,
    MemberOfOtherGroupJoins,
    MemberRoleChanges,
    MemberOfOtherGroupLeaves,
};

// The id identifies the row: storing a member with an id already in use changes that member and
// adds none.
Proto::GroupMember member(qint64 id, const QString &uuid, const QString &pkHash)
{
    Proto::GroupMember m;
    m.setGroupMemberId(id);
    m.setGroupUuid(uuid);
    m.setContactPkHash(pkHash);
    m.setRole(QStringLiteral("member"));
    return m;
}

// Fresh tables for each test function and data row. A constructor can't report a failure to the
// test, so the outcome of the stores is kept in ok.
struct GroupFixture
{
    GroupFixture()
    {
        // Kept as the base for later changes: tests copy it, alter one field and store the copy,
        // so the other fields stay as they were.
        stored = group(40, kUuid, QStringLiteral("Team"));
        Proto::Chat groupChat = chat(41, kUuid, QStringLiteral("Team"), 0);
        groupChat.setGroupUuid(kUuid);
        // Two members belong to the group. The third has the same contact as the first but another
        // group, so counting by contact or counting all rows gives a wrong number.
        ok = env.store(DatabaseManager::PersistorGroups, records<Proto::Group>({stored}))
            && env.store(DatabaseManager::PersistorChats, records<Proto::Chat>({groupChat}))
            && env.store(DatabaseManager::PersistorGroupMembers,
                         records<Proto::GroupMember>({member(1, kUuid, keyHash(1)),
                                                      member(2, kUuid, keyHash(2)),
                                                      member(3, kOtherUuid, keyHash(1))}));
        info.setEnvironment(&env, &env);
        info.setUuid(kUuid);
    }
    template<typename T>
    T stored_(DatabaseManager::PersistorId table, const char *column) const
    {
        // Reads the row from its table and not from GroupInfo, to show what was really written.
        // The column is "uuid" for groups and "groupUuid" for chats. Use it just for rows the
        // fixture stored, since the result is dereferenced directly.
        return *QProtobufPersistObject::cast<T>(
            env.db()->persistor(table)->loadByUnique(QString::fromLatin1(column), kUuid));
    }

    // Declared before info, which holds on to it, so it is destroyed after it.
    InfoTestEnvironment env;
    Proto::Group stored;
    bool ok = false;
    GroupInfo info;
};

} // namespace

class GroupInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void followsRowChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("members");
        // Every applied row announces the avatar and the support flag again.
        const QStringList applied {QStringLiteral("avatarChanged"),
                                   QStringLiteral("isSupportChanged")};
        QTest::newRow("renamed") << int(GroupRename)
                                 << (QStringList(applied) << QStringLiteral("displayNameChanged")
                                                          << QStringLiteral("nameChanged"))
                                 << true << "Crew" << 2;
        QTest::newRow("muted") << int(GroupMute)
                               << (QStringList(applied) << QStringLiteral("mutedChanged")) << true
                               << "Team" << 2;
        // Removal announces the loss of validity alone; the name and the member count keep their
        // last values.
        QTest::newRow("removed") << int(GroupRemove) << QStringList {QStringLiteral("validChanged")}
                                 << false << "Team" << 2;
        // Checked after both writes: the group has to be valid again, with its old name and count.
        QTest::newRow("removed and stored again")
            << int(GroupRemoveAndReinsert)
            << (QStringList(applied) << QStringLiteral("validChanged")) << true << "Team" << 2;
        // The group row isn't touched, so neither the avatar nor the support flag is announced.
        QTest::newRow("a member joins")
            << int(MemberJoins) << QStringList {QStringLiteral("membersCountChanged")} << true
            << "Team" << 3;
        QTest::newRow("a member of another group joins")
            << int(MemberOfOtherGroupJoins) << QStringList() << true << "Team" << 2;
        QTest::newRow("a member's role changes")
            << int(MemberRoleChanges) << QStringList() << true << "Team" << 2;
        // Removed ids do not tell the group: the count is taken again, and stays.
        QTest::newRow("a member of another group leaves")
            << int(MemberOfOtherGroupLeaves) << QStringList() << true << "Team" << 2;
    }
    void followsRowChanges()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        // The lists are compared in order, so the expected names are sorted here and the data rows
        // may list them freely.
        expected.sort();
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(int, members);
        GroupFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.info.valid());
        // Makes sure that the start is 2, so that a later 3 or 2 says something about the change.
        QCOMPARE(f.info.membersCount(), 2);
        // Starts after loading, so the signals of opening the group are left out.
        SignalLog log(&f.info);
        Proto::Group changed = f.stored;
        const auto groups = DatabaseManager::PersistorGroups;
        // The trailing underscore keeps it apart from the expected count fetched above.
        const auto members_ = DatabaseManager::PersistorGroupMembers;
        switch (GroupChange(change)) {
        case GroupRename:
            changed.setName(QStringLiteral("Crew"));
            QVERIFY(f.env.store(groups, records<Proto::Group>({changed})));
            break;
        case GroupMute:
            changed.setMuted(true);
            QVERIFY(f.env.store(groups, records<Proto::Group>({changed})));
            break;
        case GroupRemove:
            QVERIFY(f.env.remove(groups, records<Proto::Group>({f.stored})));
            break;
        case GroupRemoveAndReinsert:
            QVERIFY(f.env.remove(groups, records<Proto::Group>({f.stored})));
            QVERIFY(f.env.store(groups, records<Proto::Group>({f.stored})));
            break;
        case MemberJoins:
            QVERIFY(
                f.env.store(members_, records<Proto::GroupMember>({member(4, kUuid, keyHash(3))})));
            break;
        case MemberOfOtherGroupJoins:
            QVERIFY(f.env.store(members_,
                                records<Proto::GroupMember>({member(4, kOtherUuid, keyHash(3))})));
            break;
        case MemberRoleChanges: {
            // Same id and group as the first member, with the role alone changed, so the count
            // must stay 2.
            Proto::GroupMember owner = member(1, kUuid, keyHash(1));
            owner.setRole(QStringLiteral("owner"));
            QVERIFY(f.env.store(members_, records<Proto::GroupMember>({owner})));
            break;
        }
        case MemberOfOtherGroupLeaves:
            QVERIFY(f.env.remove(members_,
                                 records<Proto::GroupMember>({member(3, kOtherUuid, keyHash(1))})));
            break;
        }
        // Compared without waiting: the signals have to be out by the time the store or remove
        // call returns.
        QCOMPARE(log.emitted(), expected);
        QCOMPARE(f.info.valid(), valid);
        QCOMPARE(f.info.name(), name);
        QCOMPARE(f.info.membersCount(), members);
    }

    // A uuid is looked up as the text it was stored as, not as a parsed value. Another spelling of
    // the same uuid finds no group, so callers must pass it on unchanged.
    void uuidIsExactText_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("upper case") << kUuid.toUpper();
        // Drops the first and last character, 38 down to 36.
        QTest::newRow("without braces") << kUuid.mid(1, kUuid.size() - 2);
    }
    void uuidIsExactText()
    {
        QFETCH(QString, uuid);
        GroupFixture f;
        // A second object on the same tables; the fixture's own one is already open with the right
        // spelling.
        GroupInfo info;
        info.setEnvironment(&f.env, &f.env);
        info.setUuid(uuid);
        QVERIFY(!info.valid());
    }

    void writes()
    {
        GroupFixture f;
        // Results are awaited, as a written value may reach GroupInfo after the call has returned.
        f.info.updateMuted(true);
        QTRY_VERIFY(f.info.muted());
        // Muting goes to the group row; the chat row has a muted flag of its own, which stays off.
        QVERIFY(!f.stored_<Proto::Chat>(DatabaseManager::PersistorChats, "groupUuid").muted());
        f.info.updateHidden(true);
        QTRY_VERIFY(f.info.hidden());
        // Hiding is the opposite case: it is kept in the chat row.
        QVERIFY(f.stored_<Proto::Chat>(DatabaseManager::PersistorChats, "groupUuid").hidden());
        f.info.updatePinPass(QStringLiteral("9876"));
        QTRY_VERIFY(!f.info.pinPass().isEmpty());
        QVERIFY(f.info.checkPinPass(QStringLiteral("9876")));
        // The right PIN with one more digit must fail, so a matching beginning isn't enough.
        QVERIFY(!f.info.checkPinPass(QStringLiteral("98765")));
        // An empty text removes the PIN.
        f.info.updatePinPass(QString());
        QTRY_VERIFY(f.info.pinPass().isEmpty());
        // With no PIN set, even an empty entry is refused, so a false result doesn't tell that a
        // PIN exists.
        QVERIFY(!f.info.checkPinPass(QString()));
        // A PIN kept in the clear by earlier data is accepted and then stored hashed.
        Proto::Group plain = f.stored;
        // Stored past updatePinPass, which is how a readable PIN gets into the row.
        plain.setPinPass(QStringLiteral("4455"));
        QVERIFY(f.env.store(DatabaseManager::PersistorGroups, records<Proto::Group>({plain})));
        // Waits until GroupInfo holds the readable PIN; checking earlier would test the removed
        // one.
        QTRY_COMPARE(f.info.pinPass(), QStringLiteral("4455"));
        QVERIFY(f.info.checkPinPass(QStringLiteral("4455")));
        // The successful check itself causes the rewrite, which is awaited in the table.
        QTRY_VERIFY(PinHash::isHashed(
            f.stored_<Proto::Group>(DatabaseManager::PersistorGroups, "uuid").pinPass()));
    }

    void supportAvatarAndColor()
    {
        GroupFixture f;
        QCOMPARE(f.info.avatar(), QString()); // no avatar storage, no image
        Proto::Group support = f.stored;
        support.setIsSupport(true);
        QVERIFY(f.env.store(DatabaseManager::PersistorGroups, records<Proto::Group>({support})));
        // The support flag alone gives a fixed image, even though this environment has no avatar
        // storage.
        QCOMPARE(f.info.avatar(), QStringLiteral("image://avatar/support"));
        // The colour itself is left open; it just has to be set.
        QVERIFY(f.info.color() != 0);
    }
};

VORLANE_TEST_MAIN(GroupInfoTest)
#include "GroupInfoTest.moc"
