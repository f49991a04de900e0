// Group loading and invitation records against the stand-in server behind nginx: paging that
// ends when a page does not raise the mark, group keys that do not belong together, and the
// support chat created once.
#include "GroupFixture.h"

#include "api/ApiClient.h"
#include "api/Base64Text.h"
#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "api/requests/GroupRequests.h"
#include "app/account/Account.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using vorlane::GroupManager;

namespace {

constexpr int kTimeoutMs = 30000;

struct KeyPair
{
    QByteArray privateDer;
    QByteArray publicDer;
};

KeyPair makeKeyPair()
{
    unsigned char *privateBuffer = nullptr;
    unsigned char *publicBuffer = nullptr;
    int privateLength = 0;
    int publicLength = 0;
    vorlane::CryptoEngine::generateRsaKeypair(&privateBuffer, &privateLength, &publicBuffer,
                                              &publicLength);
    KeyPair pair {QByteArray(reinterpret_cast<char *>(privateBuffer), privateLength),
                  QByteArray(reinterpret_cast<char *>(publicBuffer), publicLength)};
    free(privateBuffer);
    free(publicBuffer);
    return pair;
}

} // namespace

class GroupLoadingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        const QJsonObject support = createServerUser(m_servers);
        m_support = support.value(QStringLiteral("pk_hash")).toString();
        m_supportKey = QByteArray::fromBase64(
            support.value(QStringLiteral("public_key")).toString().toLatin1(),
            QByteArray::Base64UrlEncoding);
        QVERIFY(!m_support.isEmpty());
        QVERIFY(!m_supportKey.isEmpty());
        m_defaultSupport = vorlane::SupportManager::supportPkHash();
    }

    void cleanup()
    {
        config({{QStringLiteral("invite_from"), QStringLiteral("exclusive")}});
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        vorlane::SupportManager::setSupportPkHash(m_defaultSupport);
    }

    // A server whose "from" also takes the records of that very time answers the last page
    // again: the load stops there instead of asking for it for ever.
    void pagingEnds_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("exclusive, an empty page ends") << QStringLiteral("exclusive");
        QTest::newRow("inclusive, the repeated page ends") << QStringLiteral("inclusive");
    }

    void pagingEnds()
    {
        QFETCH(QString, from);
        MessengerFixture a(m_servers);
        MessengerFixture b(m_servers);
        QVERIFY(a.start() && b.start());
        const QString uuid = GroupRows::createGroup(a, {b.pkHash()}, QStringLiteral("Paged"));
        QVERIFY(!uuid.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !GroupRows::group(b, uuid).isNull(); }, kTimeoutMs));
        config({{QStringLiteral("invite_from"), from}});
        b.messenger()->account()->setGroupsLastUpdate(0);
        const int before = inviteRequests(b.pkHash());
        GroupManager *groups = b.messenger()->groups();
        QSignalSpy loaded(groups, &GroupManager::groupsLoaded);
        groups->loadGroups(false);
        QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kTimeoutMs));
        QTest::qWait(1000);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(inviteRequests(b.pkHash()) - before, 2);
        QVERIFY(b.messenger()->account()->groupsLastUpdate() > 0);
    }

    // An invitation whose group key does not open to the group's public key stores nothing,
    // neither from the push nor from a load of that group.
    void keyPairChecked_data()
    {
        QTest::addColumn<bool>("matching");
        QTest::newRow("the keys belong together") << true;
        QTest::newRow("another public key") << false;
    }

    void keyPairChecked()
    {
        QFETCH(bool, matching);
        MessengerFixture a(m_servers);
        MessengerFixture b(m_servers);
        QVERIFY(a.start() && b.start());
        vorlane::ContactManager *contacts = a.messenger()->contacts();
        QSignalSpy saved(contacts, &vorlane::ContactManager::pubKeysSaved);
        QVERIFY(contacts->getPubkeys({b.pkHash().toLatin1()}));
        QVERIFY(QTest::qWaitFor([&] { return !saved.isEmpty(); }, kTimeoutMs));

        const KeyPair sealed = makeKeyPair();
        const KeyPair announced = matching ? sealed : makeKeyPair();
        vorlane::CryptoEngine *crypto = a.messenger()->net()->cryptoEngine();
        vorlane::GroupActionSignalMessage invitation
            = a.messenger()->groups()->createGroupActionContent(
                b.pkHash(), vorlane::GroupActionContent::Invite);
        invitation.invitation = vorlane::Base64Text::urlSafe(
            crypto->rsaEncryptAndPack(sealed.privateDer, b.pkHash().toLatin1()));
        auto *request = new vorlane::PostGroupRequest(
            QStringLiteral("Keys"), {invitation}, vorlane::Base64Text::urlSafe(announced.publicDer),
            false, QString());
        QString uuid;
        bool finished = false;
        request->onFinished([&] {
            vorlane::PostGroupResponse response;
            response.fromJson(a.messenger()->net()->api()->getJsonResponse(request, true));
            uuid = response.groupUuid();
            finished = true;
        });
        a.messenger()->net()->send(request, false);
        QVERIFY(QTest::qWaitFor([&] { return finished; }, kTimeoutMs));
        QVERIFY(!uuid.isEmpty());

        GroupManager *groups = b.messenger()->groups();
        QSignalSpy loaded(groups, &GroupManager::groupLoaded);
        groups->loadGroups(false, uuid);
        QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kTimeoutMs));
        QTest::qWait(500);
        const auto group = GroupRows::group(b, uuid);
        QCOMPARE(bool(group), matching);
        if (matching)
            QCOMPARE(group->publicKey(), vorlane::Base64Text::urlSafe(sealed.publicDer));
    }

    // The main device creates the support group once, however many loads of the groups come
    // while the creation is on its way; a creation the server refused, or one that never sent
    // its request because the support account's key was not to be had, is made again. One
    // waiting for the key goes out once when the key comes with another answer first.
    void supportCreatedOnce_data()
    {
        QTest::addColumn<bool>("firstRefused");
        QTest::addColumn<bool>("firstKeyless");
        QTest::addColumn<bool>("keyFromAProfile");
        QTest::addColumn<int>("creations");
        QTest::newRow("two quick loads") << false << false << false << 1;
        QTest::newRow("the first creation refused") << true << false << false << 2;
        QTest::newRow("the first without the account's key") << false << true << false << 1;
        QTest::newRow("the key filed from a profile while it is asked")
            << false << false << true << 1;
    }

    void supportCreatedOnce()
    {
        QFETCH(bool, firstRefused);
        QFETCH(bool, firstKeyless);
        QFETCH(bool, keyFromAProfile);
        QFETCH(int, creations);
        // A support account the server knows; the build's own is unknown there.
        vorlane::SupportManager::setSupportPkHash(firstKeyless ? m_defaultSupport : m_support);
        if (firstRefused)
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                        {{QStringLiteral("kind"), QStringLiteral("error")},
                         {QStringLiteral("path"), QStringLiteral("/api/group")},
                         {QStringLiteral("method"), QStringLiteral("POST")},
                         {QStringLiteral("count"), 1}});
        LogCapture log;
        MessengerFixture a(m_servers);
        QVERIFY(a.start());
        GroupManager *groups = a.messenger()->groups();
        vorlane::SupportManager *support = a.messenger()->support();
        if (firstRefused) {
            QSignalSpy created(groups, &GroupManager::groupCreated);
            // Read when the refusal comes: a load right after it may already make the group
            // again before the wait below looks.
            QString groupAtRefusal = QStringLiteral("unset");
            const auto connection = connect(groups, &GroupManager::groupCreated, this, [&] {
                if (created.size() == 1)
                    groupAtRefusal = support->supportGroup()->peerId();
            });
            emit groups->groupsLoaded();
            QVERIFY(QTest::qWaitFor([&] { return !created.isEmpty(); }, kTimeoutMs));
            disconnect(connection);
            QCOMPARE(created.first().at(1).toBool(), false);
            QCOMPARE(groupAtRefusal, QString());
        }
        if (firstKeyless) {
            // The server has no key for this support account: the creation waits, and ends
            // with a failure report once the key request has failed.
            QSignalSpy created(groups, &GroupManager::groupCreated);
            emit groups->groupsLoaded();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return requestsOf(QStringLiteral("/api/pubkey"), QStringLiteral("GET"),
                                      a.pkHash())
                        > 0;
                },
                kTimeoutMs));
            QVERIFY(QTest::qWaitFor([&] { return !created.isEmpty(); }, kTimeoutMs));
            QCOMPARE(created.first().at(1).toBool(), false);
            QTest::qWait(500);
            QVERIFY(support->supportGroup()->peerId().isEmpty());
            QCOMPARE(groupPosts(a.pkHash()), 0);
            vorlane::SupportManager::setSupportPkHash(m_support);
        }
        if (keyFromAProfile) {
            // The creation waits for the key it asked; a profile answer files the key before
            // that answer comes, and a load makes the creation at once.
            emit groups->groupsLoaded();
            QVERIFY(!a.messenger()->net()->cryptoEngine()->isHavePubkey(m_support.toLatin1()));
            a.messenger()->net()->cryptoEngine()->savePubkey(m_support.toLatin1(), m_supportKey);
            emit groups->groupsLoaded();
        }
        emit groups->groupsLoaded();
        emit groups->groupsLoaded();
        QVERIFY(QTest::qWaitFor([&] { return !support->supportGroup()->peerId().isEmpty(); },
                                kTimeoutMs));
        QTest::qWait(1500);
        QCOMPARE(groupPosts(a.pkHash()), creations);
        const QString uuid = support->supportGroup()->peerId();
        QVERIFY(GroupRows::group(a, uuid));
        QVERIFY(GroupRows::group(a, uuid)->isSupport());
        // A key not held yet is fetched, which is no failure of the lookup.
        QVERIFY2(!log.contains(QStringLiteral("Pubkey not found")),
                 qPrintable(log.matching(QStringLiteral("Pubkey")).join(u'\n')));
        // The favourites chat comes along with the support group.
        const auto chats = a.messenger()->db()->chats()->load({}, {}, -1, -1);
        QVERIFY(std::any_of(chats.cbegin(), chats.cend(), [](const auto &row) {
            const auto chat = dwel::persistor::QProtobufPersistObject::cast<Proto::Chat>(row);
            return chat && chat->favorites();
        }));

        // clear() forgets the group with a new, empty peer.
        QSignalSpy changed(support, &vorlane::SupportManager::supportGroupChanged);
        QPointer<vorlane::Peer> old = support->supportGroup();
        support->clear();
        QCOMPARE(changed.count(), 1);
        QVERIFY(support->supportGroup() != old.data());
        QVERIFY(support->supportGroup()->peerId().isEmpty());
        QTRY_VERIFY(old.isNull());
    }

    // The keys of a creation are kept while the server may hold the group. One whose request
    // never got through is dropped by the next full load, which finds no record of it; one still
    // on its way is not, and its group is stored when the answer comes.
    void keptKeysOfACreation_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("created");
        QTest::newRow("refused before the server") << QStringLiteral("status") << false;
        QTest::newRow("on its way during a load") << QStringLiteral("delay") << true;
    }

    void keptKeysOfACreation()
    {
        QFETCH(QString, fault);
        QFETCH(bool, created);
        MessengerFixture a(m_servers);
        MessengerFixture b(m_servers);
        QVERIFY(a.start() && b.start());
        GroupManager *groups = a.messenger()->groups();
        vorlane::ContactManager *contacts = a.messenger()->contacts();
        QSignalSpy saved(contacts, &vorlane::ContactManager::pubKeysSaved);
        QVERIFY(contacts->getPubkeys({b.pkHash().toLatin1()}));
        QVERIFY(QTest::qWaitFor([&] { return !saved.isEmpty(); }, kTimeoutMs));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), fault},
                     {QStringLiteral("status"), 503},
                     {QStringLiteral("delay_ms"), created ? 4000 : 0},
                     {QStringLiteral("path"), QStringLiteral("/api/group")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("count"), created ? 1 : -1}});
        const QString kept = a.messenger()->account()->path(QStringLiteral("pending_groups.json"));
        const auto keptKeys = [&] {
            QFile file(kept);
            return file.open(QIODevice::ReadOnly)
                ? int(QJsonDocument::fromJson(file.readAll()).array().size())
                : 0;
        };
        NewGroupStructure structure;
        structure.setName(QStringLiteral("Kept"));
        structure.setParticipants({b.pkHash()});
        // The reports of this structure alone (the support chat's creation reports too), read
        // as they are emitted.
        QList<bool> answered;
        const auto reports = connect(groups, &GroupManager::groupCreated, this,
                                     [&](NewGroupStructure *group, bool success) {
                                         if (group->operationId() == structure.operationId())
                                             answered.append(success);
                                     });
        groups->createGroup(&structure);
        QCOMPARE(keptKeys(), 1);
        if (!created) {
            QVERIFY(QTest::qWaitFor([&] { return !answered.isEmpty(); }, kTimeoutMs));
            QCOMPARE(answered.first(), false);
            controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        }
        QSignalSpy loaded(groups, &GroupManager::groupsLoaded);
        groups->loadGroups(false);
        QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kTimeoutMs));
        if (!created)
            QTRY_COMPARE_WITH_TIMEOUT(keptKeys(), 0, kTimeoutMs);
        if (created) {
            QCOMPARE(keptKeys(), 1);
            QVERIFY(QTest::qWaitFor([&] { return !answered.isEmpty(); }, kTimeoutMs));
            QVERIFY(answered.first());
            QCOMPARE(keptKeys(), 0);
        }
        disconnect(reports);
        const auto stored = a.messenger()->db()->groups()->load({}, {}, -1, -1);
        QCOMPARE(stored.size(), created ? 1 : 0);
    }

    // The members a group's answer names without a stored profile get their profiles loaded.
    void membersWithoutProfilesAreLoaded()
    {
        MessengerFixture a(m_servers);
        QVERIFY(a.start());
        const QString member
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        const QString uuid = GroupRows::createGroup(a, {member}, QStringLiteral("Members"));
        QVERIFY(!uuid.isEmpty());
        // The creation's own answer may already have brought it; the group's answer must.
        a.messenger()->groups()->getGroupInfo(uuid);
        QTRY_VERIFY_WITH_TIMEOUT(
            a.messenger()->db()->users()->loadByUnique(QStringLiteral("pkHash"), member),
            kTimeoutMs);
    }

    // A created group's member list is pending from its request until it is stored, through a
    // failed try and its retry: the own membership comes with it.
    void memberListPendingUntilStored_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("slow") << QStringLiteral("delay");
        QTest::newRow("failed once") << QStringLiteral("status");
    }
    void memberListPendingUntilStored()
    {
        QFETCH(QString, fault);
        MessengerFixture a(m_servers);
        QVERIFY(a.start());
        GroupManager *groups = a.messenger()->groups();
        const QString member
            = createServerUser(m_servers).value(QStringLiteral("pk_hash")).toString();
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), fault},
                     {QStringLiteral("status"), 503},
                     {QStringLiteral("delay_ms"), 1500},
                     {QStringLiteral("path"), QStringLiteral("/api/v2/group")},
                     {QStringLiteral("method"), QStringLiteral("GET")},
                     {QStringLiteral("count"), 1}});
        QList<bool> changes;
        QString uuid;
        connect(groups, &GroupManager::memberListPendingChanged, this,
                [&](const QString &groupUuid, bool pending) {
                    if (groupUuid == uuid)
                        changes.append(pending);
                });
        connect(groups, &GroupManager::groupCreated, this,
                [&](NewGroupStructure *group, bool) { uuid = group->uuid(); });
        uuid = GroupRows::createGroup(a, {member}, QStringLiteral("Pending"));
        QVERIFY(!uuid.isEmpty());
        const auto ownRow = [&] {
            const auto rows = a.messenger()->db()->groupMembers()->loadByField(
                QStringLiteral("groupUuid"), uuid);
            return std::any_of(rows.begin(), rows.end(), [&](const auto &row) {
                const auto member
                    = dwel::persistor::QProtobufPersistObject::cast<Proto::GroupMember>(row);
                return member && Utils::isSameBase64(member->contactPkHash(), a.pkHash());
            });
        };
        QVERIFY(groups->isMemberListPending(uuid));
        QVERIFY(!ownRow());
        QSignalSpy loaded(groups, &GroupManager::groupMembersLoaded);
        QVERIFY(QTest::qWaitFor([&] { return !groups->isMemberListPending(uuid); }, kTimeoutMs));
        QVERIFY(ownRow());
        QCOMPARE(changes, (QList<bool> {true, false}));
        QVERIFY(!loaded.isEmpty());
        QCOMPARE(loaded.last().at(0).toString(), uuid);
        QVERIFY(loaded.last().at(1).toBool());
    }

    // A creation waiting for a participant's key that the server does not have ends with a
    // failure report carrying the structure's operation id, and sends nothing; created again,
    // the same structure waits afresh.
    void creationWithAnUnknownParticipant()
    {
        MessengerFixture a(m_servers);
        QVERIFY(a.start());
        GroupManager *groups = a.messenger()->groups();
        const QString unknown = vorlane::Base64Text::urlSafe(QByteArray(32, 'u'));
        NewGroupStructure structure;
        structure.setName(QStringLiteral("Nobody"));
        structure.setParticipants({unknown});
        // Read as it is emitted: the reported copy goes once the report has been handled. The
        // support chat's creation reports too; only this structure's reports count.
        struct Report
        {
            uint operationId;
            bool copy;
            bool success;
        };
        QList<Report> reports;
        const auto connection = connect(
            groups, &GroupManager::groupCreated, this, [&](NewGroupStructure *group, bool success) {
                if (group->operationId() == structure.operationId())
                    reports.append({group->operationId(), group != &structure, success});
            });
        for (int attempt = 1; attempt <= 2; ++attempt) {
            groups->createGroup(&structure);
            QVERIFY(QTest::qWaitFor([&] { return reports.size() == attempt; }, kTimeoutMs));
            QCOMPARE(reports.last().operationId, structure.operationId());
            QVERIFY(reports.last().copy);
            QVERIFY(!reports.last().success);
        }
        disconnect(connection);
        QCOMPARE(groupPosts(a.pkHash()), 0);
    }

private:
    void config(const QJsonObject &values)
    {
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"), values);
    }

    int requestsOf(const QString &path, const QString &method, const QString &user) const
    {
        const QJsonArray requests
            = controlCall(m_servers.serverUrl(), "GET",
                          QStringLiteral("/requests?path=%1&method=%2").arg(path, method))
                  .object()
                  .value(QStringLiteral("requests"))
                  .toArray();
        int count = 0;
        for (const QJsonValue &entry : requests)
            if (entry.toObject().value(QStringLiteral("pk_hash")).toString() == user)
                ++count;
        return count;
    }

    int inviteRequests(const QString &user) const
    {
        return requestsOf(QStringLiteral("/api/v2/invite"), QStringLiteral("GET"), user);
    }

    int groupPosts(const QString &user) const
    {
        return requestsOf(QStringLiteral("/api/group"), QStringLiteral("POST"), user);
    }

    EventServers m_servers;
    QString m_support;
    QByteArray m_supportKey;
    QString m_defaultSupport;
};

VORLANE_TEST_MAIN(GroupLoadingTest)
#include "GroupLoadingTest.moc"
