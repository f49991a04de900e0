// Three accounts in one group, each a whole messenger of the test's process against the
// stand-in server behind nginx with nchan: creation, messages to every member, renaming, removal
// and ownership transfer, each reaching the others through the server's pushes; a member added
// later, and one who leaves; one group for a structure given twice; an owner who leaves only a
// group it is alone in, the server's refusal reported otherwise.
#include "GroupFixture.h"

#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "crypto/engine/CryptoEngine.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include "proto/group.qpb.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <memory>

namespace {

constexpr int kRoadTimeoutMs = 30000;

using namespace vorlane::GroupPermissions;
// The stand-in server's rights of an owner (every one but leaving) and of an invited member.
constexpr int kOwnerRights = PermissionRemoveMember | PermissionInviteMember
    | PermissionChangeGroupInfo | PermissionSendMessage | PermissionDeleteGroup
    | PermissionDeleteOthersMessageForAll | PermissionDeleteSelfMessageForAll
    | PermissionClearChatForAll;
constexpr int kMemberRights = PermissionInviteMember | PermissionSendMessage | PermissionLeaveGroup
    | PermissionDeleteSelfMessageForAll;

} // namespace

class GroupRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        // The alphabets differ only in "+", "/" and "-", "_": at least one hash holds one, so
        // that a hash kept as the server wrote it shows.
        const auto differs = [this] {
            return std::any_of(m_accounts.begin(), m_accounts.end(), [](const auto &account) {
                return account->pkHash().contains(u'-') || account->pkHash().contains(u'_');
            });
        };
        for (int made = 0; m_accounts.size() < 3 || (!differs() && made < 12); ++made) {
            if (m_accounts.size() == 3)
                m_accounts.pop_back();
            m_accounts.push_back(std::make_unique<MessengerFixture>(m_servers));
            QVERIFY(m_accounts.back()->isValid());
            QVERIFY(m_accounts.back()->start());
        }
        QVERIFY(differs());
        // A is a friend of B and of C, who are none of each other.
        QVERIFY(GroupRows::befriend(*m_accounts.at(1), *m_accounts.at(0)));
        QVERIFY(GroupRows::befriend(*m_accounts.at(2), *m_accounts.at(0)));
    }

    // The server may write members' key hashes in the standard alphabet: they are stored in the
    // one form, so roles, friends and the account's own rights are found under it.
    void threeAccounts_data()
    {
        QTest::addColumn<QString>("groupHashes");
        QTest::newRow("hashes as stored") << QStringLiteral("url");
        QTest::newRow("hashes in the standard alphabet") << QStringLiteral("standard");
    }

    void threeAccounts()
    {
        QFETCH(QString, groupHashes);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("group_hashes"), groupHashes}});
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        MessengerFixture &c = *m_accounts.at(2);
        const QString uuid
            = GroupRows::createGroup(a, {b.pkHash(), c.pkHash()}, QStringLiteral("Team"));
        QVERIFY(!uuid.isEmpty());
        // The invitation pushes store the group, its chat and its key at the members.
        for (MessengerFixture *member : {&a, &b, &c}) {
            QVERIFY(QTest::qWaitFor([&] { return !GroupRows::group(*member, uuid).isNull(); },
                                    kRoadTimeoutMs));
            QCOMPARE(GroupRows::group(*member, uuid)->name(), QStringLiteral("Team"));
            QCOMPARE(GroupRows::chatName(*member, uuid), QStringLiteral("Team"));
            member->messenger()->groups()->getGroupInfo(uuid);
        }
        for (MessengerFixture *member : {&a, &b, &c}) {
            QVERIFY(QTest::qWaitFor([&] { return GroupRows::members(*member, uuid).size() == 3; },
                                    kRoadTimeoutMs));
            QCOMPARE(GroupRows::members(*member, uuid).value(a.pkHash()), QStringLiteral("owner"));
            QCOMPARE(GroupRows::members(*member, uuid).value(c.pkHash()), QStringLiteral("member"));
            QCOMPARE(GroupRows::members(*member, uuid).value(b.pkHash()), QStringLiteral("member"));
            // Friends: A with each, and everyone with itself.
            for (MessengerFixture *other : {&a, &b, &c}) {
                const auto row = GroupRows::member(*member, uuid, other->pkHash());
                QVERIFY(row);
                const bool friends = other == member || other == &a || member == &a;
                QVERIFY2(row->isFriend() == friends, qPrintable(other->pkHash()));
            }
            const auto own = GroupRows::member(*member, uuid, member->pkHash());
            QCOMPARE(own->permissions(), member == &a ? kOwnerRights : kMemberRights);
        }

        // Each member's message reaches every member once, the sender holding its own once.
        const QStringList said {QStringLiteral("from a"), QStringLiteral("from b"),
                                QStringLiteral("from c")};
        GroupRows::send(a, uuid, said.at(0));
        GroupRows::send(b, uuid, said.at(1));
        GroupRows::send(c, uuid, said.at(2));
        for (MessengerFixture *member : {&a, &b, &c}) {
            QVERIFY2(QTest::qWaitFor([&] { return GroupRows::texts(*member, uuid).size() >= 3; },
                                     kRoadTimeoutMs),
                     qPrintable(GroupRows::texts(*member, uuid).join(QStringLiteral(", "))));
            QTest::qWait(500);
            QStringList texts = GroupRows::texts(*member, uuid);
            texts.sort();
            QCOMPARE(texts, said);
        }

        // Renaming reaches the others through the update push.
        a.messenger()->groups()->updateGroupName(uuid, QStringLiteral("Renamed"));
        for (MessengerFixture *member : {&a, &b, &c})
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return GroupRows::group(*member, uuid)->name() == QLatin1String("Renamed")
                        && GroupRows::chatName(*member, uuid) == QLatin1String("Renamed");
                },
                kRoadTimeoutMs));

        // C is removed: the others lose its row, and C's next load of the groups drops the group.
        a.messenger()->groups()->removeGroupMember(uuid, c.pkHash());
        for (MessengerFixture *member : {&a, &b})
            QVERIFY(QTest::qWaitFor(
                [&] { return !GroupRows::members(*member, uuid).contains(c.pkHash()); },
                kRoadTimeoutMs));
        QVERIFY(QTest::qWaitFor([&] { return !GroupRows::members(c, uuid).contains(c.pkHash()); },
                                kRoadTimeoutMs));
        // What C still sends to the group is refused by the server: it fails at once instead of
        // being retried ahead of everything C sends later.
        // Texts looked up by status name their row: the rows before are stored too.
        const QString refused = QStringLiteral("refused, ") + groupHashes;
        GroupRows::send(c, uuid, refused);
        QVERIFY(
            QTest::qWaitFor([&] { return GroupRows::status(c, refused) == QLatin1String("error"); },
                            kRoadTimeoutMs));
        c.messenger()->groups()->loadGroups(false);
        QVERIFY(
            QTest::qWaitFor([&] { return GroupRows::group(c, uuid).isNull(); }, kRoadTimeoutMs));
        // With the group gone, a message to it fails and the queue goes on.
        const QString noGroup = QStringLiteral("no group, ") + groupHashes;
        const QString toA = QStringLiteral("c to a, ") + groupHashes;
        GroupRows::send(c, uuid, noGroup);
        GroupRows::send(c, a.pkHash(), toA);
        // Sent, or already further when A's receipt came first.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString status = GroupRows::status(c, toA);
                return !status.isEmpty() && status != QLatin1String("persisted")
                    && status != QLatin1String("error");
            },
            kRoadTimeoutMs));
        QCOMPARE(GroupRows::status(c, noGroup), QStringLiteral("error"));

        // The ownership goes to B, at A and at B.
        a.messenger()->groups()->transferOwnership(uuid, b.pkHash());
        for (MessengerFixture *member : {&a, &b})
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto roles = GroupRows::members(*member, uuid);
                    return roles.value(b.pkHash()) == QLatin1String("owner")
                        && roles.value(a.pkHash()) == QLatin1String("member");
                },
                kRoadTimeoutMs));

        // C receives no group message any more.
        const int beforeAtC = GroupRows::texts(c, uuid).size();
        GroupRows::send(b, uuid, QStringLiteral("after c left"));
        QVERIFY(QTest::qWaitFor(
            [&] { return GroupRows::texts(a, uuid).contains(QStringLiteral("after c left")); },
            kRoadTimeoutMs));
        c.messenger()->messages()->getMessages(false, true);
        QTest::qWait(1500);
        QCOMPARE(GroupRows::texts(c, uuid).size(), beforeAtC);
    }

    // A member is added to a group: an account whose key the owner does not hold yet has it
    // fetched first, then gets the invitation, the group and its key; the owner's member list
    // holds it, and its messages reach the others.
    void addedMember()
    {
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("group_hashes"), QStringLiteral("url")}});
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        MessengerFixture d(m_servers);
        QVERIFY(d.isValid() && d.start());
        QVERIFY(!a.messenger()->net()->cryptoEngine()->isHavePubkey(d.pkHash().toLatin1()));
        const QString uuid = GroupRows::createGroup(a, {b.pkHash()}, QStringLiteral("Grown"));
        QVERIFY(!uuid.isEmpty());
        QVERIFY(
            QTest::qWaitFor([&] { return !GroupRows::group(b, uuid).isNull(); }, kRoadTimeoutMs));

        a.messenger()->groups()->addGroupMembers(uuid, {d.pkHash()});
        QVERIFY(
            QTest::qWaitFor([&] { return !GroupRows::group(d, uuid).isNull(); }, kRoadTimeoutMs));
        QCOMPARE(GroupRows::group(d, uuid)->publicKey(), GroupRows::group(a, uuid)->publicKey());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return GroupRows::members(a, uuid).value(d.pkHash()) == QLatin1String("member");
            },
            kRoadTimeoutMs));
        GroupRows::send(d, uuid, QStringLiteral("from d"));
        for (MessengerFixture *member : {&a, &b})
            QVERIFY(QTest::qWaitFor(
                [&] { return GroupRows::texts(*member, uuid).contains(QStringLiteral("from d")); },
                kRoadTimeoutMs));
    }

    // A member leaves: the others drop its row at the server's update push and store its notice
    // all the same, however the push and the notice are ordered; the group is gone at the one who
    // left.
    void leaveNotice()
    {
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("group_hashes"), QStringLiteral("url")}});
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        MessengerFixture &c = *m_accounts.at(2);
        const QString uuid
            = GroupRows::createGroup(a, {b.pkHash(), c.pkHash()}, QStringLiteral("Left"));
        QVERIFY(!uuid.isEmpty());
        for (MessengerFixture *member : {&a, &b, &c}) {
            QVERIFY(QTest::qWaitFor([&] { return !GroupRows::group(*member, uuid).isNull(); },
                                    kRoadTimeoutMs));
            member->messenger()->groups()->getGroupInfo(uuid);
        }
        for (MessengerFixture *member : {&a, &b})
            QVERIFY(QTest::qWaitFor([&] { return GroupRows::members(*member, uuid).size() == 3; },
                                    kRoadTimeoutMs));

        c.messenger()->groups()->removeGroupMember(uuid, c.pkHash());
        QVERIFY(
            QTest::qWaitFor([&] { return GroupRows::group(c, uuid).isNull(); }, kRoadTimeoutMs));
        const QString left = QStringLiteral("leave ") + Utils::normalizePkHash(c.pkHash());
        for (MessengerFixture *member : {&a, &b}) {
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return GroupRows::notices(*member, uuid).contains(left)
                                 && !GroupRows::members(*member, uuid).contains(c.pkHash());
                         },
                         kRoadTimeoutMs),
                     qPrintable(GroupRows::notices(*member, uuid).join(QStringLiteral(", "))));
            QCOMPARE(GroupRows::notices(*member, uuid).count(left), 1);
        }
    }

    // The same structure given twice while its request is out (two Returns on the new group
    // page) makes one group: one request, one report.
    void oneGroupPerStructure()
    {
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        vorlane::GroupManager *groups = a.messenger()->groups();
        NewGroupStructure structure;
        structure.setName(QStringLiteral("Once"));
        structure.setParticipants({b.pkHash()});
        QSignalSpy created(groups, &vorlane::GroupManager::groupCreated);
        const int since = lastRecordedSeq(m_servers);
        groups->createGroup(&structure);
        groups->createGroup(&structure);
        QVERIFY(created.wait(kRoadTimeoutMs));
        QTest::qWait(1000);
        QCOMPARE(created.count(), 1);
        QVERIFY(created.first().at(1).toBool());
        const QJsonArray posts = recordedRequests(m_servers, QStringLiteral("/api/group"),
                                                  QStringLiteral("POST"), since);
        QCOMPARE(posts.size(), qsizetype(1));
    }

    // The owner may not leave a group others are in: the server's refusal reaches the
    // interface and nothing changes. Once alone, the owner leaves.
    void ownerLeavesOnlyAlone()
    {
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        vorlane::GroupManager *groups = a.messenger()->groups();
        const QString uuid = GroupRows::createGroup(a, {b.pkHash()}, QStringLiteral("Kept"));
        QVERIFY(!uuid.isEmpty());
        QVERIFY(
            QTest::qWaitFor([&] { return !GroupRows::group(b, uuid).isNull(); }, kRoadTimeoutMs));
        QVERIFY(QTest::qWaitFor([&] { return GroupRows::members(a, uuid).size() == 2; },
                                kRoadTimeoutMs));

        QSignalSpy failed(groups, &vorlane::GroupManager::groupChangeFailed);
        groups->removeGroupMember(uuid, a.pkHash());
        QVERIFY(failed.wait(kRoadTimeoutMs));
        QCOMPARE(failed.first().at(0).toString(), uuid);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("leave"));
        QVERIFY(!failed.first().at(2).toString().isEmpty());
        QVERIFY(!GroupRows::group(a, uuid).isNull());
        QCOMPARE(GroupRows::members(a, uuid).size(), 2);

        b.messenger()->groups()->removeGroupMember(uuid, b.pkHash());
        QVERIFY(QTest::qWaitFor([&] { return GroupRows::members(a, uuid).size() == 1; },
                                kRoadTimeoutMs));
        groups->removeGroupMember(uuid, a.pkHash());
        QVERIFY(
            QTest::qWaitFor([&] { return GroupRows::group(a, uuid).isNull(); }, kRoadTimeoutMs));
        QCOMPARE(failed.count(), 1);
    }

private:
    EventServers m_servers;
    std::vector<std::unique_ptr<MessengerFixture>> m_accounts;
};

VORLANE_TEST_MAIN(GroupRoadTest)
#include "GroupRoadTest.moc"
