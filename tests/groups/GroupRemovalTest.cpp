// A member's removal of its own group message reaches every other member, however the group and
// its member list reached them: by the invitation push, by the load of the group that its first
// message asks for, with the server failing those loads first.
#include "GroupFixture.h"

#include "api/StandInServer.h"
#include "messenger/messages/MessageManager.h"
#include "support/EventServers.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

constexpr int kRemovalTimeoutMs = 90000;

} // namespace

class GroupRemovalTest : public QObject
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

    void cleanup() { controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults")); }

    void removalReachesEveryMember_data()
    {
        QTest::addColumn<bool>("offlineAtCreation");
        QTest::addColumn<QString>("failedPath");
        QTest::addColumn<int>("failures");
        QTest::newRow("invitation pushed") << false << QString() << 0;
        QTest::newRow("member list fails twice") << false << QStringLiteral("/api/v2/group") << 2;
        // B learns of the group from its messages after its start; the loads they ask for fail.
        QTest::newRow("offline at creation, group loads fail")
            << true << QStringLiteral("/api/v2/invite") << 3;
        QTest::newRow("offline at creation, member list fails")
            << true << QStringLiteral("/api/v2/group") << 2;
    }

    void removalReachesEveryMember()
    {
        QFETCH(bool, offlineAtCreation);
        QFETCH(QString, failedPath);
        QFETCH(int, failures);
        MessengerFixture &a = *m_accounts.at(0);
        MessengerFixture &b = *m_accounts.at(1);
        MessengerFixture &c = *m_accounts.at(2);
        const QString bHash = b.pkHash();
        if (offlineAtCreation)
            b.stop();
        if (failures > 0)
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                        {{QStringLiteral("kind"), QStringLiteral("status")},
                         {QStringLiteral("status"), 503},
                         {QStringLiteral("path"), failedPath},
                         {QStringLiteral("method"), QStringLiteral("GET")},
                         {QStringLiteral("count"), failures}});
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QString uuid = GroupRows::createGroup(a, {bHash, c.pkHash()}, name);
        QVERIFY(!uuid.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !GroupRows::group(c, uuid).isNull(); },
                                kRemovalTimeoutMs));
        const QString text = name + QStringLiteral(": removed later");
        GroupRows::send(c, uuid, text);
        QVERIFY(QTest::qWaitFor([&] { return GroupRows::status(c, text) == QLatin1String("sent"); },
                                kRemovalTimeoutMs));
        // What B missed while it was away comes with its login's own fetch.
        if (offlineAtCreation)
            QVERIFY(b.start());

        for (MessengerFixture *member : {&a, &b}) {
            QVERIFY(QTest::qWaitFor([&] { return GroupRows::texts(*member, uuid).contains(text); },
                                    kRemovalTimeoutMs));
            // Received, however late its group came: delivered, and never sent on as the
            // receiver's own.
            QVERIFY(QTest::qWaitFor(
                [&] { return GroupRows::status(*member, text) == QLatin1String("delivered"); },
                kRemovalTimeoutMs));
            // The member list comes from the server's record of the group, without a request
            // of the test.
            QVERIFY2(QTest::qWaitFor([&] { return GroupRows::members(*member, uuid).size() == 3; },
                                     kRemovalTimeoutMs),
                     qPrintable(QStringList(GroupRows::members(*member, uuid).keys())
                                    .join(QStringLiteral(", "))));
            QCOMPARE(GroupRows::members(*member, uuid).value(a.pkHash()), QStringLiteral("owner"));
            QCOMPARE(GroupRows::members(*member, uuid).value(c.pkHash()), QStringLiteral("member"));
        }

        c.messenger()->messages()->removeMessages({GroupRows::messageId(c, text)}, true);
        const QList<QPair<const char *, MessengerFixture *>> everyone {
            {"C", &c}, {"A", &a}, {"B", &b}};
        for (const auto &[who, member] : everyone) {
            MessengerFixture *const fixture = member;
            QVERIFY2(
                QTest::qWaitFor([&] { return !GroupRows::texts(*fixture, uuid).contains(text); },
                                kRemovalTimeoutMs),
                who);
        }
    }

private:
    EventServers m_servers;
    std::vector<std::unique_ptr<MessengerFixture>> m_accounts;
};

VORLANE_TEST_MAIN(GroupRemovalTest)
#include "GroupRemovalTest.moc"
