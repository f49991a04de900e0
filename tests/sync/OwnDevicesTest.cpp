// Two devices of one account in the test's process, against the stand-in server behind nginx
// with nchan: a main desktop and a desktop linked to it. What changes on the main one (a contact
// added, the own profile, the favourites chat's name) reaches the linked one through own-device
// service messages; a stranger's forged own-device message changes nothing.
#include "LinkingFixture.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/StandInServer.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "contacts/ChatManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/packet/MessagePacket.h"
#include "database/DatabaseManager.h"
#include "foundation/config/JsonConfig.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using vorlane::SyncManager;
using namespace Qt::StringLiterals;

namespace {

constexpr int kDevicesStepTimeoutMs = 90000;
const QString kPassword = u"main device password"_s;
const QString kContact = u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="_s;
const QString kForgedContact = u"HxwdGhsYGRYXFBUSExAREA8ODQwLCgkIBwYFBAMCAQA="_s;

QString contactName(vorlane::Messenger *messenger, const QString &pkHash)
{
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        messenger->db()->contacts()->loadByUnique(u"pkHash"_s, pkHash));
    return contact ? contact->name() : QString();
}

// The favourites chat is keyed by the account's key hash, on a linked desktop the main's.
QString favoritesName(vorlane::Messenger *messenger, const QString &accountHash)
{
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
        messenger->db()->chats()->loadByUnique(u"contactPkHash"_s, accountHash));
    return chat ? chat->name() : QString();
}

} // namespace

class OwnDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        QVERIFY(m_main.isValid());
    }

    void mainToLinked()
    {
        // The main desktop over the main device's account, whose keys the snapshot carries.
        QTemporaryDir root;
        dwel::config::JsonConfig config(root.filePath(u"settings.json"_s));
        config.setValue(u"mode"_s, u"master"_s);
        AppSettings settings(&config);
        vorlane::Messenger main(
            m_main.account(), &settings,
            std::make_unique<notifications::NotificationManagerDummy>(),
            std::make_unique<ServerOverrideAccount>(m_main.account(), m_servers.url()));
        QVERIFY(main.isBuilt());
        QVERIFY(main.sync()->isMaster());
        main.start();
        QVERIFY(
            QTest::qWaitFor([&] { return main.connectionState() == vorlane::Messenger::Connected; },
                            kDevicesStepTimeoutMs * 2));
        const QString mainHash = QString::fromLatin1(main.selfPkHash(true));

        LinkingFixture linked(m_servers.url());
        QVERIFY(linked.isValid());
        SyncManager *sync = linked.sync();
        QVERIFY(linked.start());
        // The link is complete once the password drawn at the login is in place.
        QVERIFY(QTest::qWaitFor(
            [sync] { return sync->status() == SyncManager::Ready && !sync->syncLink().isEmpty(); },
            kDevicesStepTimeoutMs));
        controlCall(m_servers.serverUrl(), "POST", u"/syncs/%1/state"_s.arg(sync->getSyncId()),
                    {{u"state"_s, u"mobile_uploading"_s}});
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Uploading, kDevicesStepTimeoutMs);
        QVERIFY(handSnapshot(sync->getSyncId(), sync->getSyncPass(), mainHash));
        // The import of the snapshot's database completes the linking by itself.
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Completed,
                                  kDevicesStepTimeoutMs * 2);
        vorlane::Messenger *desktop = linked.messenger();
        QVERIFY(desktop->isMyPkHash(mainHash));
        main.chats()->createFavorites();
        desktop->chats()->createFavorites();

        // A stranger's forged copy first: what follows from the main device arrives after it.
        const QString stranger
            = controlCall(m_servers.serverUrl(), "POST", u"/users"_s, {{u"name"_s, u"stranger"_s}})
                  .object()
                  .value(u"pk_hash"_s)
                  .toString();
        const QJsonObject forged {
            {u"type"_s, u"contact_update"_s},
            {u"contact"_s, QJsonObject {{u"pkHash"_s, kForgedContact}, {u"name"_s, u"Forged"_s}}},
            {u"sendTime"_s, 1}};
        vorlane::CryptoEngine *crypto = main.net()->cryptoEngine();
        const QByteArray sealed = main.net()->api()->encryptMessage(
            MessagePacket(QJsonDocument(forged), {}).pack(), crypto->getPubkey(crypto->pkHash()));
        QVERIFY(!sealed.isEmpty());
        controlCall(m_servers.serverUrl(), "POST", u"/messages"_s,
                    {{u"kind"_s, u"signalmessage"_s},
                     {u"to"_s, mainHash},
                     {u"from"_s, stranger},
                     {u"message"_s, QString::fromLatin1(sealed.toBase64())},
                     {u"outgoing"_s, false}});

        main.messages()->sendContact({{u"pkHash"_s, kContact}, {u"name"_s, u"Ann"_s}}, false);
        main.messages()->sendContact({{u"pkHash"_s, mainHash}, {u"name"_s, u"Main user"_s}});
        main.chats()->updateFavoritesName(u"Kept for later"_s);

        QTRY_COMPARE_WITH_TIMEOUT(favoritesName(desktop, mainHash), u"Kept for later"_s,
                                  kDevicesStepTimeoutMs);
        QCOMPARE(contactName(desktop, Utils::normalizePkHash(kContact)), u"Ann"_s);
        QCOMPARE(linked.account()->userName(), u"Main user"_s);
        QVERIFY(!desktop->db()->contacts()->loadByUnique(u"pkHash"_s,
                                                         Utils::normalizePkHash(kForgedContact)));
    }

private:
    bool handSnapshot(const QString &syncId, const QString &archivePassword, const QString &main)
    {
        QTemporaryDir work;
        QString error;
        const QString archive = m_main.makeSnapshot(
            work.filePath(u"snapshot.zip"_s),
            {u"--password="_s + kPassword, u"--general-password="_s + kPassword, u"--archive=aes"_s,
             u"--archive-password="_s + archivePassword},
            &error);
        if (archive.isEmpty()) {
            qWarning() << error;
            return false;
        }
        return controlCall(m_servers.serverUrl(), "POST", u"/syncs/%1/snapshot"_s.arg(syncId),
                           {{u"data"_s, QString::fromLatin1(readFile(archive).toBase64())},
                            {u"main"_s, main}})
            .object()
            .contains(u"file_uuid"_s);
    }

    EventServers m_servers;
    MainDevice m_main;
};

VORLANE_TEST_MAIN(OwnDevicesTest)
#include "OwnDevicesTest.moc"
