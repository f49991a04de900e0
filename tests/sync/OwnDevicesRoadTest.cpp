// Two running test builds of one account against the stand-in server behind nginx with nchan: a
// main desktop and a desktop linked to it through a snapshot of the main one's keys. A contact
// added, the own profile, the favourites chat's name and the friend-request text changed on
// either reach the other (the own profile through the server's profile, the others as own-device
// posts); no change comes back to the device it started on, none is applied twice, and neither
// device posts more than its own changes.
#include "LinkingFixture.h"

#include "api/StandInServer.h"
#include "program/ProgramInstance.h"
#include "support/EventServers.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"
#include "sync/SyncManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using vorlane::SyncManager;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRoadStepTimeoutMs = 120000;
// Long enough for an echo to make its round through the server and the other device.
constexpr int kEchoWaitMs = 5000;
const QString kRoadPassword = u"main device password"_s;

// The own-device writers' system types of the rows each device writes: the contact added (added,
// then updated when its profile arrives), the favourites chat's name and the friend-request
// text. The own profile writes none.
const QStringList kChangesMade {u"10001 sent"_s, u"10002 sent"_s, u"10010 sent"_s, u"10011 sent"_s};

class Device : public ProgramInstance
{
public:
    using ProgramInstance::ProgramInstance;

    QJsonObject call(const QString &name, QJsonObject arguments = {}) const
    {
        arguments.insert(u"cmd"_s, name);
        return command(arguments);
    }

    int syncStatus() const { return call(u"sync"_s).value(u"status"_s).toInt(-1); }
    QJsonObject held() const { return call(u"ownDevices"_s); }

    QString contactName(const QString &pkHash) const
    {
        for (const QJsonValue &contact : held().value(u"contacts"_s).toArray())
            if (contact[u"pkHash"_s].toString() == pkHash)
                return contact[u"name"_s].toString();
        return QString();
    }

    QStringList rowsWritten() const
    {
        QStringList rows;
        for (const QJsonValue &row : held().value(u"ownDeviceRows"_s).toArray())
            rows.append(row.toString());
        rows.sort();
        return rows;
    }

    // The four changes, each named after tag.
    void change(const QString &contact, const QString &tag) const
    {
        QVERIFY(call(u"addContact"_s, {{u"pkHash"_s, contact}, {u"name"_s, u"Contact "_s + tag}})
                    .value(u"ok"_s)
                    .toBool());
        call(u"ownProfile"_s,
             {{u"name"_s, u"User "_s + tag},
              {u"organization"_s, u"Org "_s + tag},
              {u"position"_s, u"Position "_s + tag}});
        call(u"favoritesName"_s, {{u"name"_s, u"Favourites "_s + tag}});
        call(u"requestText"_s, {{u"text"_s, u"Hello from "_s + tag}});
    }

    // Whether the device holds every change named after tag.
    bool holds(const QString &contact, const QString &tag) const
    {
        const QJsonObject state = held();
        return state[u"name"_s].toString() == u"User "_s + tag
            && state[u"organization"_s].toString() == u"Org "_s + tag
            && state[u"position"_s].toString() == u"Position "_s + tag
            && state[u"favorites"_s].toString() == u"Favourites "_s + tag
            && state[u"requestText"_s].toString() == u"Hello from "_s + tag
            && contactName(contact) == u"Contact "_s + tag;
    }
};

} // namespace

class OwnDevicesRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void bothDirections()
    {
        Device main(u"VorlaneOwnMain"_s, m_servers.url());
        main.run().addArgument(u"master"_s);
        QVERIFY(main.startAndLogIn());
        QVERIFY(main.call(u"sync"_s).value(u"master"_s).toBool());
        // The documents see the role too.
        QVERIFY(main.call(u"rootContext"_s).value(u"isMaster"_s).toBool());
        Device desktop(u"VorlaneOwnLinked"_s, m_servers.url());
        QVERIFY(desktop.startAndLogIn());
        const QJsonObject linkedContext = desktop.call(u"rootContext"_s);
        QVERIFY(linkedContext.value(u"ok"_s).toBool());
        QVERIFY(!linkedContext.value(u"isMaster"_s).toBool());
        link(main, desktop);
        if (QTest::currentTestFailed())
            return;
        main.call(u"createFavorites"_s);
        desktop.call(u"createFavorites"_s);
        // The desktop made a favourites chat under its own key while it showed its link; once
        // linked it keeps one, as the main device has.
        QCOMPARE(desktop.held()[u"favoritesChats"_s].toInt(), 1);
        QCOMPARE(main.held()[u"favoritesChats"_s].toInt(), 1);
        // The users' public names are the cards' names, so that their profiles change nothing.
        const QString first = newUser(u"Contact main"_s);
        const QString second = newUser(u"Contact desktop"_s);

        main.change(first, u"main"_s);
        QVERIFY(
            QTest::qWaitFor([&] { return desktop.holds(first, u"main"_s); }, kRoadStepTimeoutMs));
        desktop.change(second, u"desktop"_s);
        QVERIFY(
            QTest::qWaitFor([&] { return main.holds(second, u"desktop"_s); }, kRoadStepTimeoutMs));

        // Nothing comes back: the last change of each kind stands on both, each device wrote
        // its own four rows only, and the account's inbox holds those eight and no more.
        QTest::qWait(kEchoWaitMs);
        QVERIFY(main.holds(second, u"desktop"_s));
        QVERIFY(desktop.holds(second, u"desktop"_s));
        QCOMPARE(main.contactName(first), u"Contact main"_s);
        QCOMPARE(desktop.contactName(first), u"Contact main"_s);
        QCOMPARE(main.rowsWritten(), kChangesMade);
        QCOMPARE(desktop.rowsWritten(), kChangesMade);
        QCOMPARE(
            ownDevicePosts(main.pkHash(), desktop.pkHash()),
            (QStringList {main.pkHash(), main.pkHash(), main.pkHash(), main.pkHash(),
                          desktop.pkHash(), desktop.pkHash(), desktop.pkHash(), desktop.pkHash()}));
    }

private:
    // Links desktop to main as the main device's hand-over would: the snapshot of main's keys.
    void link(Device &main, const Device &desktop)
    {
        // The link is complete once the password drawn at the login is in place.
        QJsonObject sync;
        QVERIFY(QTest::qWaitFor(
            [&] {
                sync = desktop.call(u"sync"_s);
                return sync[u"status"_s].toInt() == SyncManager::Ready
                    && !sync[u"syncLink"_s].toString().isEmpty();
            },
            kRoadStepTimeoutMs));
        const QString syncId = sync[u"syncId"_s].toString();
        controlCall(m_servers.serverUrl(), "POST", u"/syncs/%1/state"_s.arg(syncId),
                    {{u"state"_s, u"mobile_uploading"_s}});
        // The push arrived: the status went through Uploading (a login of the desktop meanwhile
        // takes it back to its link, which a look at the status alone could miss).
        QJsonObject after;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         after = desktop.call(u"sync"_s);
                         return after[u"passed"_s].toArray().contains(int(SyncManager::Uploading));
                     },
                     kRoadStepTimeoutMs),
                 QJsonDocument(after).toJson().constData());
        QTemporaryDir work;
        QString error;
        const QString folder = main.run().accountFolder();
        const QString archive = makeMainDeviceSnapshot(
            folder + u"/user.key"_s, folder + u"/user.crt"_s, work.filePath(u"snapshot.zip"_s),
            {u"--password="_s + kRoadPassword, u"--general-password="_s + kRoadPassword,
             u"--archive=aes"_s, u"--archive-password="_s + sync[u"syncPass"_s].toString()},
            &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        QVERIFY(controlCall(m_servers.serverUrl(), "POST", u"/syncs/%1/snapshot"_s.arg(syncId),
                            {{u"data"_s, QString::fromLatin1(readFile(archive).toBase64())},
                             {u"main"_s, main.pkHash()}})
                    .object()
                    .contains(u"file_uuid"_s));
        QVERIFY(QTest::qWaitFor([&] { return desktop.syncStatus() == SyncManager::Completed; },
                                kRoadStepTimeoutMs));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QJsonObject state = desktop.call(u"state"_s);
                return state[u"loggedIn"_s].toBool() && state[u"wsConnected"_s].toBool()
                    && desktop.call(u"sync"_s)[u"identity"_s].toString() == main.pkHash();
            },
            kRoadStepTimeoutMs));
    }

    QString newUser(const QString &name)
    {
        return controlCall(m_servers.serverUrl(), "POST", u"/users"_s, {{u"name"_s, name}})
            .object()
            .value(u"pk_hash"_s)
            .toString();
    }

    // The writers of the account's own-device posts (those whose copy names one of its two
    // devices), in the order the server filed them.
    QStringList ownDevicePosts(const QString &account, const QString &linked)
    {
        QStringList writers;
        const QJsonArray items = controlCall(m_servers.serverUrl(), "GET",
                                             u"/messages/%1?kind=signalmessage"_s.arg(account), {})
                                     .object()
                                     .value(u"messages"_s)
                                     .toArray();
        for (const QJsonValue &item : items)
            if (const QString from = item[u"from"_s].toString();
                item[u"outgoing"_s].toBool() && (from == account || from == linked))
                writers.append(from);
        return writers;
    }

    EventServers m_servers;
};

VORLANE_TEST_MAIN(OwnDevicesRoadTest)
#include "OwnDevicesRoadTest.moc"
