// The role of a desktop and the state it starts in, the login reactions that need no server,
// and the reset of a secondary device (what it leaves in the account folder, that it never
// touches a main device, that repeated resets keep one login reaction).
#include "LinkingFixture.h"
#include "api/NetworkManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "foundation/config/JsonConfig.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/chat.qpb.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;
using vorlane::SyncManager;

namespace {

const QString kNowhere = QStringLiteral("http://127.0.0.1:9");

QStringList sortedEntries(const QString &folder, QDir::Filters filters)
{
    QStringList names = QDir(folder).entryList(filters | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

class RoleTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SyncManager::setLaunchArguments({}); }

    // The last argument "master" or the setting "mode" makes a main device; the argument writes
    // the setting, so the next start without it is one too.
    void role_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("modeAfter");
        const QString program = QStringLiteral("vorlane-desktop");
        QTest::newRow("argument") << QStringList {program, QStringLiteral("master")} << QString()
                                  << true << QStringLiteral("master");
        QTest::newRow("setting") << QStringList {program} << QStringLiteral("master") << true
                                 << QStringLiteral("master");
        QTest::newRow("neither") << QStringList {program} << QString() << false << QString();
        QTest::newRow("not the last argument")
            << QStringList {program, QStringLiteral("master"), QStringLiteral("other")} << QString()
            << false << QString();
        QTest::newRow("letter case")
            << QStringList {program, QStringLiteral("Master")} << QStringLiteral("MASTER") << false
            << QStringLiteral("MASTER");
    }

    void role()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mode);
        QFETCH(bool, master);
        QFETCH(QString, modeAfter);
        QTemporaryDir root;
        dwel::config::JsonConfig config(root.filePath(QStringLiteral("settings.json")));
        if (!mode.isEmpty())
            config.setValue(QStringLiteral("mode"), mode);
        AppSettings settings(&config);
        SyncManager::setLaunchArguments(arguments);
        LinkingFixture desktop(kNowhere, &settings);
        QVERIFY(desktop.isValid());
        QCOMPARE(desktop.sync()->isMaster(), master);
        QCOMPARE(desktop.sync()->status(), master ? SyncManager::Completed : SyncManager::Null);
        QCOMPARE(config.value(QStringLiteral("mode")).toString(), modeAfter);
        QCOMPARE(desktop.sync()->syncFolder().isEmpty(), master);

        // A later start without the argument keeps the role.
        SyncManager::setLaunchArguments({program()});
        desktop.restart(&settings);
        QCOMPARE(desktop.sync()->isMaster(), master);
    }

    // A desktop whose keys of a linking are all there starts linked; one piece missing and it
    // starts unlinked.
    void linkedStart_data()
    {
        QTest::addColumn<bool>("privateKey");
        QTest::addColumn<QString>("syncId");
        QTest::addColumn<QString>("syncPkHash");
        QTest::addColumn<int>("status");
        QTest::newRow("linked") << true << QStringLiteral("sync-1") << QStringLiteral("hash")
                                << int(SyncManager::Completed);
        QTest::newRow("no key file") << false << QStringLiteral("sync-1") << QStringLiteral("hash")
                                     << int(SyncManager::Null);
        QTest::newRow("no sync id")
            << true << QString() << QStringLiteral("hash") << int(SyncManager::Null);
        QTest::newRow("no key hash")
            << true << QStringLiteral("sync-1") << QString() << int(SyncManager::Null);
    }

    void linkedStart()
    {
        QFETCH(bool, privateKey);
        QFETCH(QString, syncId);
        QFETCH(QString, syncPkHash);
        QFETCH(int, status);
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        const QString folder = desktop.sync()->syncFolder();
        if (privateKey)
            QVERIFY(QFile::copy(desktop.account()->path(QStringLiteral("user.key")),
                                QDir(folder).filePath(QStringLiteral("private"))));
        desktop.account()->setSyncId(syncId);
        desktop.account()->setSyncPkHash(syncPkHash);
        desktop.restart();
        QCOMPARE(int(desktop.sync()->status()), status);
        if (status == SyncManager::Completed)
            QCOMPARE(desktop.sync()->getSyncId(), syncId);
    }

    void loginErrors()
    {
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy changed(sync, &SyncManager::haveLoginErrorChanged);
        sync->onLoginError();
        sync->onLoginError();
        QCOMPARE(changed.count(), 1);
        QVERIFY(sync->getHaveLoginError());
        sync->tryLogin();
        sync->tryLogin();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!sync->getHaveLoginError());
    }

    void statusOnce()
    {
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        QSignalSpy changed(desktop.sync(), &SyncManager::statusChanged);
        desktop.sync()->setStatus(SyncManager::Ready);
        desktop.sync()->setStatus(SyncManager::Ready);
        QCOMPARE(changed.count(), 1);
    }

    // Only a linked secondary device (Finished or Completed) resets when the server no longer
    // knows it as linked.
    void wantKeyIsSlave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("isSlave");
        QTest::addColumn<bool>("reset");
        QTest::newRow("completed, not linked") << int(SyncManager::Completed) << false << true;
        QTest::newRow("finished, not linked") << int(SyncManager::Finished) << false << true;
        QTest::newRow("completed, linked") << int(SyncManager::Completed) << true << false;
        QTest::newRow("error, not linked") << int(SyncManager::Error) << false << false;
        QTest::newRow("ready, not linked") << int(SyncManager::Ready) << false << false;
    }

    void wantKeyIsSlave()
    {
        QFETCH(int, status);
        QFETCH(bool, isSlave);
        QFETCH(bool, reset);
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        desktop.sync()->setStatus(SyncManager::Status(status));
        desktop.sync()->onWantKeyIsSlave(isSlave);
        QCOMPARE(desktop.sync()->status() == SyncManager::NotReady, reset);
    }

    // The reset keeps the account's own files (with new keys the engine holds) and its folders,
    // empties the tables, files/ and the sync folder, and forgets the profile; the tables are
    // wiped and the keys made off the calling thread, and the reset ends with
    // slaveDataCleared.
    void reset()
    {
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        Account *account = desktop.account();
        DatabaseManager *db = desktop.messenger()->db();
        const QString root = account->path(QString());
        const QByteArray oldKey = readFile(account->path(QStringLiteral("user.key")));
        const QByteArray oldHash = desktop.messenger()->net()->cryptoEngine()->pkHash();
        QVERIFY(writeFile(account->path(QStringLiteral("stray.tmp")), "x"));
        QVERIFY(QDir(root).mkpath(QStringLiteral("files/sub")));
        QVERIFY(writeFile(account->path(QStringLiteral("files/sub/a.bin")), "x"));
        const QString sync = desktop.sync()->syncFolder();
        QVERIFY(writeFile(QDir(sync).filePath(QStringLiteral("private")), "x"));
        Proto::Chat chat;
        chat.setChatId(7);
        chat.setName(QStringLiteral("Linked account's chat"));
        QVERIFY(db->wchats()->persist({QProtobufPersistObject::create(chat)}, -1));
        account->setSyncId(QStringLiteral("sync-1"));
        account->setSyncPkHash(QStringLiteral("hash"));
        account->setUserName(QStringLiteral("Someone"));

        QSignalSpy cleared(desktop.sync(), &SyncManager::slaveDataCleared);
        desktop.sync()->clearSlaveData();
        QCOMPARE(desktop.sync()->status(), SyncManager::NotReady);
        // The linked account's key goes at once.
        QVERIFY(sortedEntries(sync, QDir::Files).isEmpty());
        QVERIFY(cleared.wait(60000));
        const QStringList files = sortedEntries(root, QDir::Files | QDir::Hidden);
        for (const QString &name : files)
            QVERIFY2(QStringList({QStringLiteral("account.json"), QStringLiteral("vorlane.sqlite"),
                                  QStringLiteral("vorlane.sqlite-wal"),
                                  QStringLiteral("vorlane.sqlite-shm"),
                                  QStringLiteral("database_version"), QStringLiteral("user.crt"),
                                  QStringLiteral("user.key"), QStringLiteral("userpub.key")})
                         .contains(name),
                     qPrintable(name));
        QVERIFY(files.contains(QStringLiteral("user.key")));
        QVERIFY(readFile(account->path(QStringLiteral("user.key"))) != oldKey);
        verifyKeysMatchFiles(desktop, oldHash);
        QCOMPARE(db->chats()->loadCount(), 0);
        QVERIFY(sortedEntries(account->path(QStringLiteral("files")), QDir::AllEntries).isEmpty());
        QVERIFY(account->syncId().isEmpty());
        QVERIFY(account->syncPkHash().isEmpty());
        QCOMPARE(account->userName(), QStringLiteral("My contact"));
    }

    // A reset asked again before the first one's keys are there: the first one's end is
    // dropped, so the device ends once, with the keys of the last reset in the engine and in
    // its files.
    void resetTwice()
    {
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        const QByteArray oldHash = desktop.messenger()->net()->cryptoEngine()->pkHash();
        QSignalSpy cleared(desktop.sync(), &SyncManager::slaveDataCleared);
        desktop.sync()->clearSlaveData();
        desktop.sync()->clearSlaveData();
        QVERIFY(cleared.wait(60000));
        QTest::qWait(500);
        QCOMPARE(cleared.count(), 1);
        verifyKeysMatchFiles(desktop, oldHash);
    }

    // A main device holds the account itself: a reset asked of it changes nothing.
    void resetOnMainDevice()
    {
        SyncManager::setLaunchArguments({program(), QStringLiteral("master")});
        LinkingFixture desktop(kNowhere);
        QVERIFY(desktop.isValid());
        Account *account = desktop.account();
        const QByteArray key = readFile(account->path(QStringLiteral("user.key")));
        QVERIFY(writeFile(account->path(QStringLiteral("keep.me")), "x"));
        desktop.sync()->clearSlaveData();
        QCOMPARE(desktop.sync()->status(), SyncManager::Completed);
        QCOMPARE(readFile(account->path(QStringLiteral("user.key"))), key);
        QVERIFY(QFile::exists(account->path(QStringLiteral("keep.me"))));
    }

private:
    static QString program() { return QStringLiteral("vorlane-desktop"); }

    // The engine's key is new, the one of the saved files, and the certificate is of it.
    static void verifyKeysMatchFiles(const LinkingFixture &desktop, const QByteArray &oldHash)
    {
        Account *account = desktop.account();
        vorlane::CryptoEngine *engine = desktop.messenger()->net()->cryptoEngine();
        QVERIFY(engine->pkHash() != oldHash);
        vorlane::CryptoEngine reread;
        QVERIFY(reread.loadKeys(account->path(QStringLiteral("user.key")),
                                account->path(QStringLiteral("userpub.key"))));
        QCOMPARE(reread.pkHash(), engine->pkHash());
        QVERIFY(reread.loadCert(account->path(QStringLiteral("user.crt"))));
        QCOMPARE(reread.getCertBase64(), engine->getCertBase64());
    }
};

VORLANE_TEST_MAIN(RoleTest)
#include "RoleTest.moc"
