// The messenger without the application: built over an account of its own, with a dummy
// notification back-end and a server override aimed at the stand-in server behind nginx; and
// the half-built states its callers check; the default names after a language switch.
#include "messenger/Messenger.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/ServerAddresses.h"
#include "app/account/Account.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "contacts/ChatManager.h"
#include "database/DatabaseManager.h"
#include "format/Format.h"
#include "messenger/ConnectionSequence.h"
#include "messenger/MonitorUrl.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/FixtureKeys.h"
#include "support/FixtureTexts.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "proto/chat.qpb.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using vorlane::Messenger;

namespace {

constexpr int kLoginTimeoutMs = 60000;

} // namespace

class MessengerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
    }

    void init()
    {
        QVERIFY(m_root.isValid());
        m_account.reset(AccountRegistrar(m_root.path(), &fixturekeys::next).create());
        QVERIFY(m_account);
    }

    void cleanup() { m_account.reset(); }

    // The given back-end is the one the interface sees; the network layer talks to the
    // override's server, logs in, and the connection sequence releases the request queue of
    // a desktop that is not linked. The login sees the same unlinked device: no profile
    // handover and no feature flags follow it.
    void builtMessengerLogsIn()
    {
        auto *backEnd = new notifications::NotificationManagerDummy;
        Messenger messenger(
            m_account.get(), nullptr, std::unique_ptr<notifications::INotificationManager>(backEnd),
            std::make_unique<ServerOverrideAccount>(m_account.get(), m_servers.url()));
        QCOMPARE(messenger.buildState(), Messenger::Built);
        QVERIFY(messenger.isBuilt());
        QCOMPARE(messenger.notifications(), backEnd);
        QVERIFY(messenger.db());
        QVERIFY(messenger.connection());
        for (const char *folder : {"pubkeys", "avatars", "avatars_public", "files"})
            QVERIFY(QDir(m_account->path(QLatin1String(folder))).exists());
        QCOMPARE(messenger.net()->api()->serverUrl(), m_servers.url());
        QCOMPARE(messenger.myPkHash(true).size(), 44);

        QSignalSpy states(&messenger, &Messenger::connectionStateChanged);
        QSignalSpy profiles(messenger.net()->api(), &vorlane::ApiClient::profileInfoReceived);
        LogCapture log;
        messenger.start();
        QTRY_COMPARE_WITH_TIMEOUT(messenger.connectionState(), Messenger::Connected,
                                  kLoginTimeoutMs);
        QCOMPARE(states.first().first().value<Messenger::ConnectionState>(), Messenger::Connecting);
        QVERIFY(messenger.net()->isReady());
        QVERIFY(log.contains(QStringLiteral("Auth completed. Sync status: Null")));
        // Past the 100 ms of a main device's handover and the queued feature flag fetch.
        QVERIFY(!profiles.wait(500));
        QVERIFY(!log.contains(QStringLiteral("updateFeatureFlags")));
    }

    void halfBuilt_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<Messenger::BuildState>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("no configuration")
            << "configuration" << Messenger::NoConfiguration << "Messenger Config not found";
        QTest::newRow("unreadable database version")
            << "database_version" << Messenger::DatabaseUnreadable
            << "Messenger The database version cannot be read";
        QTest::newRow("missing certificate") << "user.crt" << Messenger::KeysUnreadable
                                             << "Messenger Cannot load the account's keys";
    }

    // A half-built messenger names the step it stopped at, has nothing of the steps after
    // it, and does not log in.
    void halfBuilt()
    {
        QFETCH(QString, damage);
        QFETCH(Messenger::BuildState, state);
        QFETCH(QString, line);
        std::unique_ptr<Account> account;
        if (damage == QLatin1String("configuration")) {
            account = std::make_unique<Account>(m_root.filePath(QStringLiteral("empty")));
        } else if (damage == QLatin1String("database_version")) {
            account = std::move(m_account);
            QVERIFY(writeFile(account->path(QStringLiteral("vorlane.sqlite")), QByteArray()));
            QVERIFY(writeFile(account->path(damage), "not a number"));
        } else {
            account = std::move(m_account);
            QVERIFY(QFile::remove(account->path(damage)));
        }

        LogCapture log;
        Messenger messenger(account.get(), nullptr,
                            std::make_unique<notifications::NotificationManagerDummy>(), nullptr);
        QVERIFY2(log.contains(line), qPrintable(log.lines().join(u'\n')));
        QCOMPARE(messenger.buildState(), state);
        QVERIFY(!messenger.isBuilt());
        QVERIFY(!messenger.connection());
        QCOMPARE(messenger.db() != nullptr, state == Messenger::KeysUnreadable);
        QCOMPARE(messenger.net() != nullptr, state == Messenger::KeysUnreadable);
        QCOMPARE(messenger.notifications() != nullptr, state != Messenger::NoConfiguration);

        messenger.start();
        QVERIFY(log.contains(QStringLiteral("start The messenger is not built")));
        QCOMPARE(messenger.connectionState(), Messenger::Disconnected);
    }

    void monitorUrlMoves_data()
    {
        const QString legacy = QString::fromLatin1(vorlane::addresses::legacyMonitorUrl);
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("legacy page") << QVariant(legacy) << vorlane::MonitorUrl::versionEndpoint();
        QTest::newRow("legacy page in other letter case")
            << QVariant(legacy.toUpper()) << legacy.toUpper();
        QTest::newRow("legacy page with a longer path")
            << QVariant(legacy + QStringLiteral("x")) << legacy + QStringLiteral("x");
        QTest::newRow("own probe address") << QVariant(QStringLiteral("https://probe.test/ok"))
                                           << QStringLiteral("https://probe.test/ok");
        QTest::newRow("as the registrar writes it")
            << QVariant() << vorlane::MonitorUrl::versionEndpoint();
    }

    // Construction moves only the exact legacy probe page to the version endpoint, keeps it in
    // the account and names the value it left in the options line.
    void monitorUrlMoves()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        const QString key = QStringLiteral("network.monitor.url");
        if (stored.isValid())
            m_account->config()->setValue(key, stored);
        LogCapture log;
        Messenger messenger(
            m_account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
            std::make_unique<ServerOverrideAccount>(m_account.get(), m_servers.url()));
        QCOMPARE(messenger.buildState(), Messenger::Built);
        QCOMPARE(m_account->config(key).toString(), expected);
        const QString line = QStringLiteral("\"monitorUrl\": \"%1\"").arg(expected);
        QVERIFY2(log.contains(line), qPrintable(log.lines().join(u'\n')));
    }

    // A language switch writes the default names in the new language, the user's and the
    // favourites chat's, and keeps the names the user chose.
    void defaultNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("favorites");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedFavorites");
        QTest::newRow("defaults") << "My contact"
                                  << "Favorites"
                                  << "Мой контакт"
                                  << "Избранное";
        QTest::newRow("chosen") << "Dana"
                                << "Notes"
                                << "Dana"
                                << "Notes";
    }

    void defaultNamesFollowTheLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, favorites);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedFavorites);
        FixtureTexts texts({{"Defaults.MyContactName", {QStringLiteral("My contact")}},
                            {"Chat.Favorite", {QStringLiteral("Favorites")}}});
        Messenger messenger(
            m_account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
            std::make_unique<ServerOverrideAccount>(m_account.get(), m_servers.url()));
        messenger.setInterfaceTranslations([](const QString &id) {
            return id == QLatin1String("Chat.Favorite")
                ? QStringList {QStringLiteral("Favorites"), QStringLiteral("Избранное")}
                : QStringList {QStringLiteral("My contact"), QStringLiteral("Мой контакт")};
        });
        m_account->setUserName(name);
        messenger.chats()->createFavorites();
        messenger.chats()->updateFavoritesName(favorites, false);
        QSignalSpy retranslated(messenger.infoEvents(), &InfoEvents::retranslated);
        QSignalSpy link(&messenger, &Messenger::selfContactLinkChanged);

        texts.setTexts({{"Defaults.MyContactName", {QStringLiteral("Мой контакт")}},
                        {"Chat.Favorite", {QStringLiteral("Избранное")}}});
        Format::instance()->retranslate();
        QCOMPARE(m_account->userName(), expectedName);
        const auto chat = dwel::persistor::QProtobufPersistObject::cast<Proto::Chat>(
            messenger.db()->wchats()->loadByUnique(QStringLiteral("contactPkHash"),
                                                   messenger.myPkHash(true)));
        QVERIFY(chat);
        QCOMPARE(chat->name(), expectedFavorites);
        QCOMPARE(retranslated.size(), 1);
        // The contact link the user shares carries the name.
        QCOMPARE(link.isEmpty(), name == expectedName);
    }

    // An account named in another language than the one the program starts in takes the
    // default of the language in force.
    void defaultNameOfTheLanguageAtStart()
    {
        FixtureTexts texts({{"Defaults.MyContactName", {QStringLiteral("Мой контакт")}}});
        Messenger messenger(
            m_account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
            std::make_unique<ServerOverrideAccount>(m_account.get(), m_servers.url()));
        m_account->setUserName(QStringLiteral("My contact"));
        messenger.setInterfaceTranslations([](const QString &) {
            return QStringList {QStringLiteral("My contact"), QStringLiteral("Мой контакт")};
        });
        QCOMPARE(m_account->userName(), QStringLiteral("Мой контакт"));
    }

private:
    EventServers m_servers;
    QTemporaryDir m_root;
    std::unique_ptr<Account> m_account;
};

VORLANE_TEST_MAIN(MessengerTest)
#include "MessengerTest.moc"
