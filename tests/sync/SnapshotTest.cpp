// What a desktop makes of a main device's snapshot once it is downloaded: archives made by the
// snapshot tool (Python's zipfile, `zip -P` with ZipCrypto, `7z` with WinZip AES), the password
// kept in the snapshot or typed by the user in each strength, damaged and missing key files,
// hostile entry names and the keys-only archive of a desktop main device. The messenger stays
// offline: nothing here needs the server.
#include "LinkingFixture.h"
#include "contacts/ChatManager.h"
#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/chat.qpb.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"
#include "sync/SnapshotArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;
using vorlane::SyncManager;

namespace {

// Nothing listens there: the messenger never gets online.
const QString kSnapshotNowhere = QStringLiteral("http://127.0.0.1:9");
const QString kSyncPass = QStringLiteral("k3Y!~(pass)*'with_odd-chars.&=%");
const QString kUserPassword = QStringLiteral("main device password");
const QString kFileUuid = QStringLiteral("0b5e3c1e-1f2a-4d3b-9c4e-5f6a7b8c9d0e");

QStringList plainFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

bool ownerOnly(const QString &path)
{
    return QFileInfo(path).permissions()
        == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace

class SnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_main.isValid()); }

    // A snapshot through its password check: the status it ends in, the files the sync folder
    // keeps, and (for a password to type) the answer to a wrong and then the right one.
    void unpacking_data()
    {
        QTest::addColumn<QStringList>("tool");
        QTest::addColumn<QString>("typed"); // typed when the status is Verifying
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("files"); // the sync folder afterwards
        QTest::addColumn<int>("strength");

        const QString archivePass = QStringLiteral("--archive-password=") + kSyncPass;
        const QStringList stored = {QStringLiteral("--password=") + kUserPassword,
                                    QStringLiteral("--general-password=") + kUserPassword};
        const QStringList typed
            = {QStringLiteral("--password=") + kUserPassword, QStringLiteral("--mode=2")};
        const QStringList linked = {QStringLiteral("certificate"), QStringLiteral("private")};

        // The archive password of an unencrypted archive is not checked at all.
        QTest::newRow("stored password, no archive encryption")
            << (stored + QStringList {QStringLiteral("--archive=none")}) << QString()
            << int(SyncManager::Importing) << linked << 0;
        QTest::newRow("stored password, ZipCrypto")
            << (stored + QStringList {QStringLiteral("--archive=zipcrypto"), archivePass})
            << QString() << int(SyncManager::Importing) << linked << 0;
        QTest::newRow("stored password, WinZip AES")
            << (stored + QStringList {QStringLiteral("--archive=aes"), archivePass}) << QString()
            << int(SyncManager::Importing) << linked << 0;
        QTest::newRow("typed free text")
            << (typed + QStringList {QStringLiteral("--archive=aes"), archivePass}) << kUserPassword
            << int(SyncManager::Importing) << linked << 0;
        QTest::newRow("typed four-digit PIN")
            << QStringList {QStringLiteral("--password=4711"), QStringLiteral("--mode=2"),
                            QStringLiteral("--strength=1"), QStringLiteral("--archive=zipcrypto"),
                            archivePass}
            << QStringLiteral("4711") << int(SyncManager::Importing) << linked << 1;
        QTest::newRow("typed six-digit PIN beyond ascii")
            << QStringList {QStringLiteral("--password=12\u00e434"), QStringLiteral("--mode=2"),
                            QStringLiteral("--strength=2"), QStringLiteral("--archive=none")}
            << QStringLiteral("12\u00e434") << int(SyncManager::Importing) << linked << 2;
        // The stored password does not open the key files: the user is asked.
        QTest::newRow("stored password refused")
            << QStringList {QStringLiteral("--password=") + kUserPassword,
                            QStringLiteral("--general-password=stale"),
                            QStringLiteral("--archive=none")}
            << kUserPassword << int(SyncManager::Importing) << linked << 0;
        // A key file missing or cut short is a file error, never a password prompt; the
        // folder is emptied, the snapshot database with it.
        QTest::newRow("main.cr missing")
            << (stored
                + QStringList {QStringLiteral("--archive=none"), QStringLiteral("--omit=main.cr")})
            << QString() << int(SyncManager::Error) << QStringList() << 0;
        QTest::newRow("up2p.cr missing")
            << (stored
                + QStringList {QStringLiteral("--archive=aes"), archivePass,
                               QStringLiteral("--omit=up2p.cr")})
            << QString() << int(SyncManager::Error) << QStringList() << 0;
        QTest::newRow("main.cr cut short")
            << (stored
                + QStringList {QStringLiteral("--archive=none"),
                               QStringLiteral("--truncate=main.cr")})
            << QString() << int(SyncManager::Error) << QStringList() << 0;
        QTest::newRow("up2p.cr cut short, typed")
            << (typed
                + QStringList {QStringLiteral("--archive=none"),
                               QStringLiteral("--truncate=up2p.cr")})
            << kUserPassword << int(SyncManager::Error) << QStringList() << 0;
        // Entries of another password do not open: nothing usable, Error.
        QTest::newRow("archive of another password")
            << (stored
                + QStringList {QStringLiteral("--archive=aes"),
                               QStringLiteral("--archive-password=other")})
            << QString() << int(SyncManager::Error) << QStringList() << 0;
        QTest::newRow("no snapshot database and no keys")
            << (stored
                + QStringList {QStringLiteral("--archive=none"),
                               QStringLiteral("--omit=database_snapshot.sqlite3")})
            << QString() << int(SyncManager::Error) << QStringList() << 0;
        // Names that climb out of the folder are skipped; the rest links.
        QTest::newRow("hostile entry names")
            << (stored
                + QStringList {QStringLiteral("--archive=none"),
                               QStringLiteral("--extra=../escaped=x"),
                               QStringLiteral("--extra=a/../../escaped=x"),
                               QStringLiteral("--extra=/tmp/escaped-absolute=x")})
            << QString() << int(SyncManager::Importing) << linked << 0;
        QTest::newRow("keys only")
            << QStringList {QStringLiteral("--keys-only"), QStringLiteral("--archive=aes"),
                            archivePass}
            << QString() << int(SyncManager::Completed)
            << QStringList {QStringLiteral("certificate"), QStringLiteral("private")} << 0;
        QTest::newRow("keys only without certificate")
            << QStringList {QStringLiteral("--keys-only"), QStringLiteral("--archive=none"),
                            QStringLiteral("--omit=certificate")}
            << QString() << int(SyncManager::Error) << QStringList() << 0;
    }

    void unpacking()
    {
        QFETCH(QStringList, tool);
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QStringList, files);
        QFETCH(int, strength);

        QTemporaryDir work;
        QString error;
        const QString archive
            = m_main.makeSnapshot(work.filePath(QStringLiteral("snapshot.zip")), tool, &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy passwordChanged(sync, &SyncManager::syncPassChanged);
        QVERIFY(passwordChanged.wait()); // the first password, drawn after the start
        sync->setSyncPassword(kSyncPass);
        QList<int> seen;
        QObject::connect(sync, &SyncManager::statusChanged, sync,
                         [&seen, sync] { seen << int(sync->status()); });
        QSignalSpy passwordErrors(sync, &SyncManager::passwordError);
        QSignalSpy imports(sync, &SyncManager::databaseImportRequested);
        QSignalSpy completed(sync, &SyncManager::syncCompleted);
        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));

        sync->testExtract(kFileUuid);
        if (!typed.isEmpty()) {
            if (status == SyncManager::Error) {
                QCOMPARE(sync->status(), SyncManager::Verifying);
            } else {
                QCOMPARE(sync->status(), SyncManager::Verifying);
                QCOMPARE(sync->getPasswordStrength(), strength);
                const int errorsBefore = passwordErrors.count();
                QVERIFY(!sync->verifyPassword(QStringLiteral("wrong")));
                QCOMPARE(passwordErrors.count(), errorsBefore + 1);
                QCOMPARE(sync->status(), SyncManager::Verifying);
            }
            sync->verifyPassword(typed);
        }

        QCOMPARE(int(sync->status()), status);
        // The import of the snapshot's database runs on and takes it away when it ends.
        if (status == SyncManager::Importing)
            QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Finished, 20000);
        const QString folder = sync->syncFolder();
        QCOMPARE(plainFiles(folder), files);
        for (const QString &name : files)
            QVERIFY2(ownerOnly(QDir(folder).filePath(name)), qPrintable(name));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("../escaped"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped-absolute")));
        if (status == SyncManager::Importing) {
            QCOMPARE(imports.count(), 1);
            QCOMPARE(imports.first().first().toString(),
                     QDir(folder).filePath(QStringLiteral("database_snapshot.sqlite3")));
        } else {
            QCOMPARE(imports.count(), 0);
        }
        // A keys-only linking completes at once, an imported database once the import ended.
        QCOMPARE(completed.count(),
                 status == SyncManager::Completed || status == SyncManager::Importing ? 1 : 0);
        // A file error is never followed by a password prompt.
        if (status == SyncManager::Error && typed.isEmpty())
            QVERIFY(!seen.contains(int(SyncManager::Verifying)));
        if (status == SyncManager::Completed)
            QVERIFY(!desktop.account()->syncPkHash().isEmpty());
    }

    // While it showed its link, the desktop made its favourites chat under its own key (its
    // support manager does, once its groups load); the keys-only archive makes it act under the
    // main device's key. One favourites chat is left, under that key, with the name it had.
    void keysOnlyLinkKeepsOneFavouritesChat()
    {
        QTemporaryDir work;
        QString error;
        const QString archive
            = m_main.makeSnapshot(work.filePath(QStringLiteral("snapshot.zip")),
                                  {QStringLiteral("--keys-only"), QStringLiteral("--archive=aes"),
                                   QStringLiteral("--archive-password=") + kSyncPass},
                                  &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy passwordChanged(sync, &SyncManager::syncPassChanged);
        QVERIFY(passwordChanged.wait());
        sync->setSyncPassword(kSyncPass);
        vorlane::Messenger *messenger = desktop.messenger();
        const QString own = messenger->myPkHash(true);
        messenger->chats()->createFavorites();
        messenger->chats()->updateFavoritesName(QStringLiteral("Notes"), false);

        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));
        sync->testExtract(kFileUuid);
        QCOMPARE(sync->status(), SyncManager::Completed);
        const QString identity = messenger->myPkHash(true);
        QVERIFY(identity != own);
        const auto favourites = messenger->db()->chats()->load(
            ConditionUtil::make(QStringLiteral("favorites"), true, ConditionUtil::Equal), {}, -1,
            -1);
        QCOMPARE(favourites.size(), 1);
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(favourites.first());
        QCOMPARE(chat->contactPkHash(), identity);
        QCOMPARE(chat->name(), QStringLiteral("Notes"));
        QVERIFY(!messenger->db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), own));

        // A desktop linked by an earlier build kept both: the own key's chat goes at the next
        // start, the linked one stays as it was.
        Proto::Chat leftover;
        leftover.setChatId(chat->chatId() + 1000);
        leftover.setContactPkHash(own);
        leftover.setName(QStringLiteral("Favorites"));
        leftover.setFavorites(true);
        QVERIFY(messenger->db()->wchats()->persist({QProtobufPersistObject::create(leftover)}, -1));
        messenger->chats()->createFavorites();
        const auto kept = messenger->db()->chats()->load(
            ConditionUtil::make(QStringLiteral("favorites"), true, ConditionUtil::Equal), {}, -1,
            -1);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QProtobufPersistObject::cast<Proto::Chat>(kept.first())->chatId(), chat->chatId());
        QCOMPARE(QProtobufPersistObject::cast<Proto::Chat>(kept.first())->name(),
                 QStringLiteral("Notes"));
    }

    // The end of the import takes the snapshot database away, whatever its result: a database
    // with the main device's tables (empty) is imported, one without them is not.
    void importEnd_data()
    {
        QTest::addColumn<QStringList>("database");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("done") << QStringList() << int(SyncManager::Finished)
                              << QStringList {QStringLiteral("certificate"),
                                              QStringLiteral("private")};
        QTest::newRow("failed") << QStringList {QStringLiteral("--bare-database")}
                                << int(SyncManager::Error) << QStringList();
    }

    void importEnd()
    {
        QFETCH(QStringList, database);
        QFETCH(int, status);
        QFETCH(QStringList, files);
        QTemporaryDir work;
        QString error;
        const QString archive = m_main.makeSnapshot(
            work.filePath(QStringLiteral("snapshot.zip")),
            QStringList {QStringLiteral("--password=") + kUserPassword,
                         QStringLiteral("--general-password=") + kUserPassword,
                         QStringLiteral("--archive=none")}
                + database,
            &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));
        sync->testExtract(kFileUuid);
        QCOMPARE(sync->status(), SyncManager::Importing);
        QTRY_COMPARE_WITH_TIMEOUT(int(sync->status()), status, 20000);
        QCOMPARE(plainFiles(sync->syncFolder()), files);
        QCOMPARE(desktop.account()->syncPkHash().isEmpty(), status != SyncManager::Finished);
    }

    // A password prompt left unanswered: the snapshot database and key files stay while the
    // prompt is up, also over a login, and go at the next start, or at a login once the linking
    // went back to its link.
    void abandonedPrompt_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        QTest::newRow("login at the prompt") << "login" << int(SyncManager::Verifying) << true;
        QTest::newRow("next start") << "restart" << int(SyncManager::Null) << false;
        QTest::newRow("login after the main device started over")
            << "uploading, login" << int(SyncManager::Null) << false;
    }

    void abandonedPrompt()
    {
        QFETCH(QString, then);
        QFETCH(int, status);
        QFETCH(bool, kept);
        QTemporaryDir work;
        QString error;
        const QString archive
            = m_main.makeSnapshot(work.filePath(QStringLiteral("snapshot.zip")),
                                  {QStringLiteral("--password=") + kUserPassword,
                                   QStringLiteral("--mode=2"), QStringLiteral("--archive=none")},
                                  &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));
        desktop.sync()->testExtract(kFileUuid);
        QCOMPARE(desktop.sync()->status(), SyncManager::Verifying);
        const QString folder = desktop.sync()->syncFolder();
        const QStringList prompt = {QStringLiteral("database_snapshot.sqlite3"),
                                    QStringLiteral("main.cr"), QStringLiteral("up2p.cr")};
        QCOMPARE(plainFiles(folder), prompt);

        if (then == QLatin1String("restart")) {
            desktop.restart();
            QVERIFY(desktop.isValid());
        } else {
            if (then.startsWith(QLatin1String("uploading"))) {
                desktop.sync()->onLongPollMessageReceived(
                    R"({"why":"syncStateChanged","state":"mobile_uploading"})");
                QCOMPARE(desktop.sync()->status(), SyncManager::Uploading);
                QCOMPARE(plainFiles(folder), prompt);
            }
            desktop.sync()->onLoggedIn();
        }
        QCOMPARE(int(desktop.sync()->status()), status);
        QCOMPARE(plainFiles(folder), kept ? prompt : QStringList());
    }

    // One snapshot at a time: a new one announced while the last is checked or imported is
    // refused, and the linking goes on with the first.
    void secondSnapshotRefused_data()
    {
        QTest::addColumn<QStringList>("tool");
        QTest::addColumn<int>("status");
        QTest::newRow("at the password prompt")
            << QStringList {QStringLiteral("--password=") + kUserPassword,
                            QStringLiteral("--mode=2"), QStringLiteral("--archive=none")}
            << int(SyncManager::Verifying);
        QTest::newRow("while importing")
            << QStringList {QStringLiteral("--password=") + kUserPassword,
                            QStringLiteral("--general-password=") + kUserPassword,
                            QStringLiteral("--archive=none")}
            << int(SyncManager::Importing);
    }

    void secondSnapshotRefused()
    {
        QFETCH(QStringList, tool);
        QFETCH(int, status);
        QTemporaryDir work;
        QString error;
        const QString archive
            = m_main.makeSnapshot(work.filePath(QStringLiteral("snapshot.zip")), tool, &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));
        sync->testExtract(kFileUuid);
        QCOMPARE(int(sync->status()), status);
        QSignalSpy uuidChanged(sync, &SyncManager::fileUuidChanged);
        sync->onLongPollMessageReceived(
            R"({"why":"syncFileReceived","file_uuid":"6f1d2c3b-4a5e-4f60-8a7b-9c0d1e2f3a4b"})");
        QCOMPARE(int(sync->status()), status);
        QCOMPARE(uuidChanged.count(), 0);
        if (status == SyncManager::Verifying)
            QVERIFY(sync->verifyPassword(kUserPassword));
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Finished, 20000);
        QVERIFY(
            !QFile::exists(QDir(sync->syncFolder())
                               .filePath(QStringLiteral("6f1d2c3b-4a5e-4f60-8a7b-9c0d1e2f3a4b"))));
    }

    // A snapshot that cannot link the device with its history ends in Error with the reason the
    // linking screen tells, and leaves the sync folder empty, folders too: one past the archive's
    // bound (refused before it is written: its 2 GiB database is 2 MB on disk), and a damaged
    // database beside key files that alone would link the device without its history.
    void refusedSnapshot_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("reason");
        QTest::newRow("past the bound")
            << QStringLiteral("expanding_zip.py")
            << QStringList {QStringLiteral("--entry=private=k"),
                            QStringLiteral("--entry=certificate=c"),
                            QStringLiteral("--entry=nested/folder/file=x"),
                            QStringLiteral("--zeros=database_snapshot.sqlite3=%1")
                                .arg(vorlane::SnapshotArchive::kMaxUnpackedSize + 1024 * 1024)}
            << int(SyncManager::SnapshotTooLarge);
        QTest::newRow("a damaged database beside the keys")
            << QString()
            << QStringList {QStringLiteral("--keys-only"), QStringLiteral("--archive=none"),
                            QStringLiteral("--extra=nested/folder/file=x"),
                            QStringLiteral("--extra=database_snapshot.sqlite3=")
                                + QStringLiteral("SQLite format 3 ").repeated(64),
                            QStringLiteral("--damage=database_snapshot.sqlite3")}
            << int(SyncManager::SnapshotDamaged);
        QTest::newRow("a database that is none")
            << QString()
            << QStringList {QStringLiteral("--keys-only"), QStringLiteral("--archive=none"),
                            QStringLiteral("--extra=database_snapshot.sqlite3=not a database")}
            << int(SyncManager::SnapshotDamaged);
    }

    void refusedSnapshot()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, arguments);
        QFETCH(int, reason);
        QTemporaryDir work;
        const QString archive = work.filePath(QStringLiteral("snapshot.zip"));
        if (script.isEmpty()) {
            QString error;
            QVERIFY2(!m_main.makeSnapshot(archive, arguments, &error).isEmpty(), qPrintable(error));
        } else {
            const PythonScript::Result made = PythonScript::run(
                QStringList {QStringLiteral(VORLANE_TESTS_DIR "/support/") + script,
                             QStringLiteral("--out"), archive}
                + arguments);
            QVERIFY2(made.ok, qPrintable(made.error));
        }
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy completed(sync, &SyncManager::syncCompleted);
        QSignalSpy reasonChanged(sync, &SyncManager::errorReasonChanged);
        QVERIFY(desktop.placeSnapshot(archive, kFileUuid));

        sync->testExtract(kFileUuid);
        QCOMPARE(sync->status(), SyncManager::Error);
        QCOMPARE(int(sync->errorReason()), reason);
        QCOMPARE(reasonChanged.count(), 1);
        QCOMPARE(completed.count(), 0);
        QVERIFY(desktop.account()->syncPkHash().isEmpty());
        QCOMPARE(QDir(sync->syncFolder())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A file uuid names a file of the sync folder only when it is one plain component.
    void hostileFileUuid_data()
    {
        QTest::addColumn<QString>("fileUuid");
        QTest::newRow("parent") << QStringLiteral("../snapshot");
        QTest::newRow("absolute") << QStringLiteral("/tmp/snapshot");
        QTest::newRow("nested") << QStringLiteral("a/b");
        QTest::newRow("empty") << QString();
    }

    void hostileFileUuid()
    {
        QFETCH(QString, fileUuid);
        LinkingFixture desktop(kSnapshotNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy uuidChanged(sync, &SyncManager::fileUuidChanged);
        sync->onSyncFileUuidReceived(fileUuid);
        sync->testExtract(fileUuid);
        QCOMPARE(uuidChanged.count(), 0);
        QCOMPARE(sync->status(), SyncManager::Null);
    }

private:
    MainDevice m_main;
};

VORLANE_TEST_MAIN(SnapshotTest)
#include "SnapshotTest.moc"
