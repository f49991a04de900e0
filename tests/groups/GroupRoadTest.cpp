// Three accounts in one group, each a whole messenger of the test's process against the
// stand-in server behind nginx with nchan: creation, messages to every member, renaming, removal
// and ownership transfer, each reaching the others through the server's pushes.
#include "GroupFixture.h"

#include "api/StandInServer.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManager.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include "proto/group.qpb.h"

#include <QTest>

#include <memory>

namespace {

constexpr int kRoadTimeoutMs = 30000;

} // namespace

class GroupRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        for (int i = 0; i < 3; ++i) {
            m_accounts.push_back(std::make_unique<MessengerFixture>(m_servers));
            QVERIFY(m_accounts.back()->isValid());
            QVERIFY(m_accounts.back()->start());
        }
    }

    void threeAccounts()
    {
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
        GroupRows::send(c, uuid, QStringLiteral("refused"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return GroupRows::status(c, QStringLiteral("refused")) == QLatin1String("error");
            },
            kRoadTimeoutMs));
        c.messenger()->groups()->loadGroups(false);
        QVERIFY(
            QTest::qWaitFor([&] { return GroupRows::group(c, uuid).isNull(); }, kRoadTimeoutMs));
        // With the group gone, a message to it fails and the queue goes on.
        GroupRows::send(c, uuid, QStringLiteral("no group"));
        GroupRows::send(c, a.pkHash(), QStringLiteral("c to a"));
        QVERIFY(QTest::qWaitFor(
            [&] { return GroupRows::status(c, QStringLiteral("c to a")) == QLatin1String("sent"); },
            kRoadTimeoutMs));
        QCOMPARE(GroupRows::status(c, QStringLiteral("no group")), QStringLiteral("error"));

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

private:
    EventServers m_servers;
    std::vector<std::unique_ptr<MessengerFixture>> m_accounts;
};

VORLANE_TEST_MAIN(GroupRoadTest)
#include "GroupRoadTest.moc"
