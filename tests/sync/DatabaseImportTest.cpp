// The import of a main device's database by a desktop that is linking: a database of a few
// hundred rows of every kind written by the fixture builder from the tables' descriptions,
// checked against it by an independent oracle (Python's sqlite3); each stage's answer to a
// missing table or column; and an account database left exactly as it was by a failed import.
// The messenger stays offline.
#include "LinkingFixture.h"
#include "SyncTools.h"
#include "api/NetworkManager.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerDummy.h"
#include "crypto/engine/CryptoEngine.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationBackup.h"
#include "database/migrations/Migrator.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/TextLimit.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/message.qpb.h"
#include "support/FixtureKeys.h"
#include "support/LogCapture.h"
#include "support/ProcessSignal.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"
#include "sync/DatabaseImport.h"
#include "sync/ImportBackup.h"
#include "sync/MainDeviceImport.h"
#include <QProcess>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <csignal>
#include <optional>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

using dwel::persistor::QProtobufPersistObject;
using vorlane::SyncManager;

namespace {

const QString kImportNowhere = QStringLiteral("http://127.0.0.1:9");
const QString kImportPassword = QStringLiteral("main device password");
const QString kImportFileUuid = QStringLiteral("5d0c7a4e-2b1f-4c3d-8e9f-0a1b2c3d4e5f");

// Where the import keeps the account database until it ends.
QString importBackup(const QString &databasePath)
{
    return MigrationBackup::backupPath(databasePath, Migrator::CurrentVersion);
}

// Keeps every thread of Qt's global pool waiting until it goes.
class GlobalPoolHeld
{
public:
    GlobalPoolHeld() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                ++m_waiting;
                m_release.acquire();
            });
    }
    ~GlobalPoolHeld()
    {
        m_release.release(m_threads);
        QThreadPool::globalInstance()->waitForDone();
    }
    GlobalPoolHeld(const GlobalPoolHeld &) = delete;
    GlobalPoolHeld &operator=(const GlobalPoolHeld &) = delete;

    // Once every thread waits here: a task of another that ran then has ended.
    bool isHeld() const
    {
        return QTest::qWaitFor([this] { return m_waiting == m_threads; }, 10000);
    }

private:
    const int m_threads;
    std::atomic_int m_waiting = 0;
    QSemaphore m_release;
};

} // namespace

class DatabaseImportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.isValid());
        QVERIFY(m_fixtureFolder.isValid());
    }

    void wholeImport_data()
    {
        QTest::addColumn<QStringList>("options");
        // Of the import's pool; 0: as many as the machine gives.
        QTest::addColumn<int>("poolThreads");
        QTest::addColumn<bool>("globalPoolHeld");
        // What the log says of the rows that came to one key.
        QTest::addColumn<QStringList>("logged");
        const QStringList steps {QStringLiteral("--messages"),
                                 QString::number(2 * vorlane::MainDeviceImport::kChunk + 600)};
        QTest::newRow("a few hundred messages") << QStringList() << 0 << false << QStringList();
        // Messages are worked out in batches of a write step while the source is read.
        QTest::newRow("messages over several write steps") << steps << 0 << false << QStringList();
        // The import itself holds the pool's only thread: its batches must still get done.
        QTest::newRow("one pool thread") << steps << 1 << false << QStringList();
        // Qt's software drawing waits for the global pool's threads, so the import leaves them
        // free: it ends while something else holds every one of them.
        QTest::newRow("Qt's global pool held") << steps << 0 << true << QStringList();
        // So are the attachments.
        const QStringList attachmentSteps = steps
            + QStringList {QStringLiteral("--attachments"),
                           QString::number(2 * vorlane::MainDeviceImport::kChunk + 300)};
        QTest::newRow("attachments over several write steps")
            << attachmentSteps << 0 << false << QStringList();
        QTest::newRow("attachments on one pool thread")
            << attachmentSteps << 1 << false << QStringList();

        // Rows of the main device that come to one key of the account's tables: each is placed
        // (merged where the two are one thing) and the import is a whole one.
        const auto clash = [](const char *kind) {
            return QStringList {QStringLiteral("--clash"), QString::fromLatin1(kind)};
        };
        const QString chats = QStringLiteral("chats of a key another chat has, merged into it: 1");
        QTest::newRow("a chat deleted and made again")
            << clash("chat") << 0 << false << QStringList {chats};
        QTest::newRow("two favourites chats")
            << clash("favorite") << 0 << false << QStringList {chats};
        QTest::newRow("two chats of one group")
            << clash("group") << 0 << false << QStringList {chats};
        QTest::newRow("calls without a session id")
            << clash("session") << 0 << false
            << QStringList {QStringLiteral("calls given a session id of their own: 3")};
        QTest::newRow("two rows of one call")
            << clash("call") << 0 << false
            << QStringList {QStringLiteral(
                   "rows of a call message another row has, left for its oldest row: 1")};
        const QString keys
            = QStringLiteral("messages of a key another message has, given the next free one: 2");
        QTest::newRow("messages of one key in write steps apart")
            << clash("key") + steps << 0 << false << QStringList {keys};
        QTest::newRow("two contacts of one key hash")
            << clash("contact") << 0 << false
            << QStringList {
                   QStringLiteral("contacts of a key hash another contact has, merged into it: 1")};
        // Keys of 9999-12-31 (AHEAD_RUN + 2 of the builder's) come to keys just below the
        // import's time.
        QTest::newRow("messages dated 9999-12-31")
            << clash("ahead") << 0 << false
            << QStringList {QStringLiteral(
                   "messages dated ahead of the clock, keyed before the import's time: 102")};
        QStringList every = steps;
        for (const char *kind : {"chat", "favorite", "group", "session", "call", "key", "contact"})
            every += clash(kind);
        QTest::newRow("every clash at once")
            << every << 0 << false
            << QStringList {QStringLiteral("chats of a key another chat has, merged into it: 3"),
                            keys};
    }

    void wholeImport()
    {
        QFETCH(QStringList, options);
        QFETCH(int, poolThreads);
        QFETCH(bool, globalPoolHeld);
        QFETCH(QStringList, logged);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, options));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy completed(sync, &SyncManager::syncCompleted);
        const QByteArray indexes
            = SyncTools::databaseIndexes(desktop.messenger()->db()->databasePath());
        QVERIFY(indexes.contains("idx_messages_"));
        auto *import = desktop.messenger()->findChild<vorlane::DatabaseImport *>();
        QVERIFY(import);
        auto *pool = import->findChild<QThreadPool *>();
        QVERIFY(pool);
        if (poolThreads > 0)
            pool->setMaxThreadCount(poolThreads);
        qint64 clock = 0;
        {
            std::optional<GlobalPoolHeld> held;
            if (globalPoolHeld) {
                held.emplace();
                QVERIFY(held->isHeld());
            }
            LogCapture log;
            clock = QDateTime::currentMSecsSinceEpoch();
            QVERIFY(runImport(desktop, work, fixture));
            for (const QString &line : std::as_const(logged))
                QVERIFY2(log.contains(line), qPrintable(line));
            QVERIFY2(!log.contains(QStringLiteral("left out")),
                     qPrintable(log.matching(QStringLiteral("left out")).join(u'\n')));
        }
        QCOMPARE(sync->status(), SyncManager::Finished);
        QCOMPARE(completed.count(), 1);
        // Everything placed: nothing to tell, no copy of the account database kept.
        QCOMPARE(sync->importLeftOut(), 0);
        const QString databasePath = desktop.messenger()->db()->databasePath();
        QVERIFY(!QFile::exists(importBackup(databasePath)));
        QVERIFY(!QFile::exists(ImportBackup::keptPath(databasePath)));

        DatabaseManager *db = desktop.messenger()->db();
        const QString own
            = QString::fromLatin1(desktop.messenger()->net()->cryptoEngine()->pkHash());
        // In one argument: a URL-safe key hash may begin with "-", which argparse would take for
        // an option.
        const PythonScript::Result oracle = SyncTools::run(
            QStringLiteral("import_oracle"),
            {QStringLiteral("--fixture"), fixture, QStringLiteral("--account"), db->databasePath(),
             QStringLiteral("--own=") + own, QStringLiteral("--clock=") + QString::number(clock)});
        QVERIFY2(oracle.ok, qPrintable(oracle.error));
        const QJsonObject answer = QJsonDocument::fromJson(oracle.output).object();
        const QJsonArray errors = answer.value(QStringLiteral("errors")).toArray();
        QVERIFY2(errors.isEmpty(), QJsonDocument(errors).toJson().left(4000).constData());
        // New ids stay at the clock and clear of every imported key, also of those the import
        // gave out past it.
        QSet<qint64> keys;
        for (const QVariant &key : db->messages()->loadField(QStringLiteral("messageId")))
            keys.insert(key.toLongLong());
        vorlane::MessageManager *messages = desktop.messenger()->messages();
        for (int i = 0; i < 100; ++i) {
            const qint64 now = messages->currentMSecs();
            const qint64 id = messages->localIds()->next(vorlane::LocalIds::Messages, now);
            QVERIFY2(!keys.contains(id), qPrintable(QString::number(id)));
            QVERIFY2(id <= now + vorlane::LocalIds::kAheadTolerance + i + 1,
                     qPrintable(QString::number(id - now)));
        }
        // The indexes the import set aside while it wrote are all back.
        QCOMPARE(SyncTools::databaseIndexes(db->databasePath()), indexes);
        // The account is the main device's own user's, as the main device's database names it.
        const QString owner = answer.value(QStringLiteral("owner")).toString();
        QVERIFY(!owner.isEmpty());
        QCOMPARE(desktop.account()->syncPkHash(), owner);

        // Unread counts live inside the records.
        const QJsonObject unread = answer.value(QStringLiteral("unread")).toObject();
        QVERIFY(!unread.isEmpty());
        int counted = 0;
        for (const auto &object : db->chats()->load()) {
            const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
            const QString key
                = chat->groupUuid().isEmpty() ? chat->contactPkHash() : chat->groupUuid();
            QVERIFY2(unread.contains(key), qPrintable(key));
            QCOMPARE(chat->unreadCount(), unread.value(key).toInt());
            counted += chat->unreadCount() > 0;
        }
        QVERIFY(counted > 0);

        // Links as the link finder reads each body; outgoing messages are the own key's.
        int withLinks = 0;
        for (const auto &object : db->messages()->load()) {
            const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
            if (message->systemType() == 9)
                continue;
            QCOMPARE(message->links(), Utils::getUrlsFromText(message->text()).join(u' '));
            withLinks += !message->links().isEmpty();
            if (!message->incoming() && message->systemType() == 0)
                QCOMPARE(message->senderPkHash(), own);
        }
        QVERIFY(withLinks > 0);
        QCOMPARE(desktop.account()->userName(), QStringLiteral("Main User"));
        QCOMPARE(desktop.account()->friendRequestTemplate(), QStringLiteral("Hello from main"));
    }

    // A table or column a stage reads is missing: the optional tables go on, any other ends the
    // import in Error with the account database as it was.
    void stages_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("status");
        const int error = SyncManager::Error;
        const int finished = SyncManager::Finished;
        QTest::newRow("creds") << QStringLiteral("Current_user_creds.uuid") << error;
        QTest::newRow("hashes") << QStringLiteral("Contacts_hashes.transport_type") << error;
        QTest::newRow("contacts") << QStringLiteral("Contacts_data") << error;
        QTest::newRow("contact column") << QStringLiteral("Contacts_data.job_title") << error;
        QTest::newRow("links") << QStringLiteral("Linked_to_chat_contacts") << error;
        QTest::newRow("chats") << QStringLiteral("Chats.draft") << error;
        QTest::newRow("attachments") << QStringLiteral("Attachments.metadata") << error;
        QTest::newRow("forwards") << QStringLiteral("Forward_messages") << error;
        QTest::newRow("messages") << QStringLiteral("Messages.silent") << error;
        QTest::newRow("call column") << QStringLiteral("Calls.end_time") << error;
        QTest::newRow("no calls") << QStringLiteral("Calls") << finished;
        QTest::newRow("no settings") << QStringLiteral("Settings") << finished;
        QTest::newRow("settings column") << QStringLiteral("Settings.value") << finished;
    }

    void stages()
    {
        QFETCH(QString, drop);
        QFETCH(int, status);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {QStringLiteral("--drop"), drop}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        DatabaseManager *db = desktop.messenger()->db();
        // Something of the account's own that the import must not lose.
        const auto contact = QProtobufPersistObject::create<Proto::Contact>();
        QProtobufPersistObject::cast<Proto::Contact>(contact)->setContactId(1);
        QProtobufPersistObject::cast<Proto::Contact>(contact)->setName(QStringLiteral("Kept"));
        QVERIFY(db->wcontacts()->persist({contact}, -1));
        const QByteArray before = SyncTools::databaseContent(db->databasePath());
        const QString nameBefore = desktop.account()->userName();

        LogCapture log;
        QVERIFY(runImport(desktop, work, fixture));
        QCOMPARE(int(desktop.sync()->status()), status);
        if (status == SyncManager::Error) {
            QCOMPARE(SyncTools::databaseContent(db->databasePath()), before);
            QCOMPARE(desktop.account()->userName(), nameBefore);
            QVERIFY(desktop.account()->syncPkHash().isEmpty());
            QVERIFY(log.contains(QStringLiteral("the account database is put back")));
            QVERIFY(!QFile::exists(importBackup(db->databasePath())));
        } else {
            QVERIFY(SyncTools::databaseContent(db->databasePath()) != before);
            QVERIFY(drop != QLatin1String("Calls")
                    || log.contains(QStringLiteral("Db has no Calls table")));
            QVERIFY(!drop.startsWith(QLatin1String("Settings"))
                    || log.contains(QStringLiteral("Database has no Settings table")));
        }
    }

    // A write step the account database refuses ends the import in Error with the account
    // database as it was, never in a success that left records out.
    void failedWrite_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("table");
        const auto refuse = [](const char *table) {
            return QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON %1 WHEN (SELECT "
                                  "count(*) FROM %1) >= 1 BEGIN SELECT RAISE(ABORT, 'refused'); "
                                  "END;")
                .arg(QLatin1String(table));
        };
        for (const char *table : {"contacts", "chats", "attachments", "messages", "calls"})
            QTest::newRow(table) << refuse(table) << QString::fromLatin1(table);
        // Room for a few pages more than the account database holds before the import.
        QTest::newRow("database full")
            << QStringLiteral("PRAGMA max_page_count = %1;") << QString();
    }

    void failedWrite()
    {
        QFETCH(QString, setup);
        QFETCH(QString, table);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        DatabaseManager *db = desktop.messenger()->db();
        const auto contact = QProtobufPersistObject::create<Proto::Contact>();
        QProtobufPersistObject::cast<Proto::Contact>(contact)->setContactId(1);
        QProtobufPersistObject::cast<Proto::Contact>(contact)->setName(QStringLiteral("Kept"));
        QVERIFY(db->wcontacts()->persist({contact}, -1));
        const auto connection = db->writableDatabase();
        if (setup.contains(QLatin1String("%1")))
            setup = setup.arg(connection->execAndGetInt("PRAGMA page_count;") + 8);
        QVERIFY(connection->execStr(setup));
        const QByteArray before = SyncTools::databaseContent(db->databasePath());

        LogCapture log;
        QVERIFY(runImport(desktop, work, fixture));
        QCOMPARE(desktop.sync()->status(), SyncManager::Error);
        QCOMPARE(SyncTools::databaseContent(db->databasePath()), before);
        QVERIFY(desktop.account()->syncPkHash().isEmpty());
        QVERIFY(log.contains(QStringLiteral("writing failed on \"") + table));
        QVERIFY(log.contains(QStringLiteral("the account database is put back")));
        QVERIFY(!QFile::exists(importBackup(db->databasePath())));
        QVERIFY(!QFile::exists(ImportBackup::keptPath(db->databasePath())));
        QCOMPARE(desktop.sync()->importLeftOut(), 0);
    }

    // A record of the main device whose key a row of the account's own holds is left out; the
    // rest is placed (a message of a chat left out among it), and the import ends Finished, as
    // the main device is told, but says how many it left out: to the person until they were
    // told, in the log, and by the account database as it was before, kept beside it (a start
    // does not put it back) until an import places everything, also after a reset.
    void leftOutTold_data()
    {
        QTest::addColumn<QString>("table");
        // Python over the fixture: a key of a record the import writes, printed.
        QTest::addColumn<QString>("pick");
        QTest::newRow("a call of a session id stored already")
            << QStringLiteral("calls")
            << QStringLiteral("SELECT call_session_id FROM Calls WHERE message_id IN (SELECT id "
                              "FROM Messages WHERE %1) ORDER BY id");
        // The chat names its last message: the message is stored all the same.
        QTest::newRow("a chat of a key stored already")
            << QStringLiteral("chats")
            << QStringLiteral("SELECT uuid FROM Chats WHERE chat_type = 'group' AND "
                              "chat_last_message_id IN (SELECT id FROM Messages WHERE %1) "
                              "ORDER BY id");
    }

    void leftOutTold()
    {
        QFETCH(QString, table);
        QFETCH(QString, pick);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        const PythonScript::Result picked = SyncTools::pick(fixture, pick);
        QVERIFY2(picked.ok, qPrintable(picked.error));
        const QString key = QString::fromUtf8(picked.output.trimmed());
        QVERIFY(!key.isEmpty());
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        DatabaseManager *db = desktop.messenger()->db();
        SyncManager *sync = desktop.sync();
        if (table == QLatin1String("calls")) {
            Proto::Call call;
            call.setCallId(7);
            call.setSessionId(key);
            QVERIFY(db->wcalls()->persist({QProtobufPersistObject::create(call)}, -1));
        } else {
            Proto::Chat chat;
            chat.setChatId(7);
            chat.setGroupUuid(key);
            chat.setContactPkHash(key);
            QVERIFY(db->wchats()->persist({QProtobufPersistObject::create(chat)}, -1));
        }
        const QString databasePath = db->databasePath();
        const QByteArray before = SyncTools::databaseContent(databasePath);
        QSignalSpy told(sync, &SyncManager::importLeftOutChanged);

        LogCapture log;
        QVERIFY(runImport(desktop, work, fixture));
        QCOMPARE(sync->status(), SyncManager::Finished);
        QCOMPARE(sync->importLeftOut(), 1);
        QCOMPARE(told.count(), 1);
        QVERIFY2(log.contains(QStringLiteral("left out for a unique key stored already: 1 of \"")
                              + table),
                 qPrintable(log.matching(QStringLiteral("left out")).join(u'\n')));
        QVERIFY(log.contains(QStringLiteral("1 of the main device's records left out")));
        const QString kept = ImportBackup::keptPath(databasePath);
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFile::exists(importBackup(databasePath)));
        QCOMPARE(SyncTools::databaseContent(kept), before);
        QCOMPARE(QFile::permissions(kept)
                     & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // Every message the rules keep is stored, whatever else was left out.
        const PythonScript::Result oracle = SyncTools::run(
            QStringLiteral("import_oracle"),
            {QStringLiteral("--fixture"), fixture, QStringLiteral("--account"), databasePath,
             QStringLiteral("--own=")
                 + QString::fromLatin1(desktop.messenger()->net()->cryptoEngine()->pkHash())});
        QVERIFY2(oracle.ok, qPrintable(oracle.error));
        for (const auto &error : QJsonDocument::fromJson(oracle.output)
                                     .object()
                                     .value(QStringLiteral("errors"))
                                     .toArray())
            QVERIFY2(!error.toString().startsWith(QLatin1String("message")),
                     qPrintable(error.toString()));

        // A new start keeps the import and the count the person has not been told yet.
        const qint64 contacts = db->contacts()->loadCount();
        QVERIFY(contacts > 0);
        desktop.restart();
        QVERIFY(desktop.isValid());
        QCOMPARE(desktop.messenger()->db()->contacts()->loadCount(), contacts);
        QVERIFY(QFile::exists(kept));
        QCOMPARE(desktop.sync()->importLeftOut(), 1);
        desktop.sync()->acknowledgeImportLeftOut();
        QCOMPARE(desktop.sync()->importLeftOut(), 0);
        desktop.restart();
        QCOMPARE(desktop.sync()->importLeftOut(), 0);

        // A reset and an import that places everything: the copy goes.
        QSignalSpy cleared(desktop.sync(), &SyncManager::slaveDataCleared);
        desktop.sync()->clearSlaveData();
        QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, 60000);
        QVERIFY(QFile::exists(kept));
        QVERIFY(runImport(desktop, work, fixture));
        QCOMPARE(desktop.sync()->status(), SyncManager::Finished);
        QCOMPARE(desktop.sync()->importLeftOut(), 0);
        QVERIFY(!QFile::exists(kept));
        QVERIFY(!QFile::exists(importBackup(databasePath)));
    }

    // Rows of the main device that do not read are left out and counted for the person as the
    // records a key clash left out; none is stored with a time of 0. A call without a session id
    // and a body past the intake's bound do read: stored, the body cut as the intake cuts it.
    void unreadableRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<QStringList>("logged");
        const auto rows = [](int count, const char *table) {
            return QStringLiteral("left out, rows that do not read: %1 of %2")
                .arg(count)
                .arg(QLatin1String(table));
        };
        QTest::newRow("a key hash of another length")
            << QStringLiteral("hash") << 4
            << QStringList {rows(1, "Contacts_data"), rows(1, "Chats"), rows(2, "Messages")};
        QTest::newRow("messages of no chat")
            << QStringLiteral("chatless") << 2 << QStringList {rows(2, "Messages")};
        QTest::newRow("text where a number belongs")
            << QStringLiteral("text") << 4
            << QStringList {rows(2, "Messages"), rows(1, "Attachments"), rows(1, "Calls")};
        QTest::newRow("NULL times")
            << QStringLiteral("null") << 2 << QStringList {rows(1, "Messages"), rows(1, "Calls")};
        QTest::newRow("a NULL session id")
            << QStringLiteral("session") << 0
            << QStringList {QStringLiteral("calls given a session id of their own: 1")};
        QTest::newRow("a body past the bound") << QStringLiteral("body") << 0 << QStringList();
    }

    void unreadableRows()
    {
        QFETCH(QString, kind);
        QFETCH(int, leftOut);
        QFETCH(QStringList, logged);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture,
                             {QStringLiteral("--contacts"), QStringLiteral("40"),
                              QStringLiteral("--unreadable"), kind}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QSignalSpy told(sync, &SyncManager::importLeftOutChanged);

        LogCapture log;
        QVERIFY(runImport(desktop, work, fixture));
        QCOMPARE(sync->status(), SyncManager::Finished);
        for (const QString &line : std::as_const(logged))
            QVERIFY2(
                log.contains(line),
                qPrintable(line + u'\n' + log.matching(QStringLiteral("left out")).join(u'\n')));
        QCOMPARE(sync->importLeftOut(), leftOut);
        QCOMPARE(told.count(), leftOut > 0 ? 1 : 0);
        int cut = 0;
        for (const auto &object : desktop.messenger()->db()->messages()->load()) {
            const auto message = QProtobufPersistObject::cast<Proto::Message>(object);
            QVERIFY2(message->time() > 0, qPrintable(QString::number(message->remoteMessageId())));
            QVERIFY(message->text().size() <= vorlane::TextLimit::kMaxLength);
            cut += message->text().endsWith(vorlane::TextLimit::cutMark());
        }
        QCOMPARE(cut, kind == QLatin1String("body") ? 1 : 0);
    }

    // A file the import leaves with many free pages is compacted, but not on the window's thread
    // (a VACUUM rewrites the whole file); one it leaves dense is not rewritten at all.
    void compactionOffTheWindow_data()
    {
        QTest::addColumn<bool>("sparse");
        QTest::newRow("dense") << false;
        QTest::newRow("sparse") << true;
    }
    void compactionOffTheWindow()
    {
        QFETCH(bool, sparse);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        DatabaseManager *db = desktop.messenger()->db();
        if (sparse) {
            // Pages freed by an earlier linking's rows.
            dwel::persistor::PersistableObjectPtrVector earlier;
            for (int id = 1; id <= 3000; ++id) {
                Proto::Message message;
                message.setMessageId(id);
                message.setRemoteMessageId(id);
                message.setText(QString(400, u'x'));
                earlier.append(QProtobufPersistObject::create(message));
            }
            QVERIFY(db->wmessages()->persist(earlier, -1));
            QVERIFY(db->wmessages()->removeAll());
        }
        // Which threads ran a VACUUM on either connection of the account database.
        struct Vacuums
        {
            QMutex mutex;
            QList<QThread *> threads;
        } vacuums;
        const auto trace = [](unsigned, void *context, void *, void *sql) {
            const char *text = static_cast<const char *>(sql);
            if (text && QByteArray(text).startsWith("VACUUM")) {
                auto *seen = static_cast<Vacuums *>(context);
                const QMutexLocker locker(&seen->mutex);
                seen->threads.append(QThread::currentThread());
            }
            return 0;
        };
        const QList<sqlite3 *> connections {db->writableDatabase()->connection()->getHandle(),
                                            db->messages()->database()->connection()->getHandle()};
        for (sqlite3 *connection : connections)
            sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, trace, &vacuums);
        QVERIFY(runImport(desktop, work, fixture));
        for (sqlite3 *connection : connections)
            sqlite3_trace_v2(connection, 0, nullptr, nullptr);
        QCOMPARE(desktop.sync()->status(), SyncManager::Finished);
        QCOMPARE(vacuums.threads.size(), sparse ? 1 : 0);
        QVERIFY(!vacuums.threads.contains(QCoreApplication::instance()->thread()));
        const int pages = db->writableDatabase()->execAndGetInt("PRAGMA page_count;");
        QVERIFY(db->writableDatabase()->execAndGetInt("PRAGMA freelist_count;") * 4 <= pages);
    }

    // The persistor's debug lines are off while an import runs; the program's own log rules hold
    // before and after it, whether they keep debug lines out or let them in.
    void logRulesKept_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("debug");
        QTest::newRow("informational") << QStringLiteral("*.debug=false") << false;
        QTest::newRow("debug") << QStringLiteral("dwel.persistor.bind.debug=false") << true;
    }
    void logRulesKept()
    {
        QFETCH(QString, rules);
        QFETCH(bool, debug);
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        QLoggingCategory::setFilterRules(rules);
        const QLoggingCategory other("vorlane.probe");
        const QLoggingCategory persistor("dwel.persistor");
        const QLoggingCategory bind("dwel.persistor.bind");
        QCOMPARE(other.isDebugEnabled(), debug);
        QCOMPARE(persistor.isDebugEnabled(), debug);
        QVERIFY(startImport(desktop, work, fixture));
        QVERIFY(!persistor.isDebugEnabled());
        QVERIFY(!bind.isDebugEnabled());
        QCOMPARE(other.isDebugEnabled(), debug);
        QVERIFY(QTest::qWaitFor(
            [&desktop] { return desktop.sync()->status() != SyncManager::Importing; }, 60000));
        QCOMPARE(desktop.sync()->status(), SyncManager::Finished);
        QCOMPARE(other.isDebugEnabled(), debug);
        QCOMPARE(persistor.isDebugEnabled(), debug);
        QVERIFY(!bind.isDebugEnabled());
        QLoggingCategory::setFilterRules(QString());
    }

    // A write of the account's own while an import runs waits for one step of it only, not for
    // its end; an import that fails is put back whole, and what was written meanwhile with it.
    void writerDuringImport()
    {
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture,
                             {QStringLiteral("--messages"), QStringLiteral("20000"),
                              QStringLiteral("--drop"), QStringLiteral("Calls.end_time")}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        DatabaseManager *db = desktop.messenger()->db();
        QString error;
        const QString archive = m_main.makeSnapshot(
            work.filePath(QStringLiteral("snapshot.zip")),
            {QStringLiteral("--password=") + kImportPassword,
             QStringLiteral("--general-password=") + kImportPassword,
             QStringLiteral("--archive=none"), QStringLiteral("--database=") + fixture},
            &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));
        QVERIFY(desktop.placeSnapshot(archive, kImportFileUuid));
        SyncManager *sync = desktop.sync();
        // The messenger's queued start-up calls write too: left to the wait below, they would
        // block on the running import, and the backup would come and go unseen.
        QCoreApplication::processEvents();
        sync->testExtract(kImportFileUuid);
        QCOMPARE(sync->status(), SyncManager::Importing);
        const QString backup = importBackup(db->databasePath());
        QVERIFY(QTest::qWaitFor([&backup] { return QFile::exists(backup); }, 20000));

        const auto call = QProtobufPersistObject::create<Proto::Call>();
        QProtobufPersistObject::cast<Proto::Call>(call)->setCallId(42);
        QProtobufPersistObject::cast<Proto::Call>(call)->setSessionId(QStringLiteral("own call"));
        QVERIFY(db->wcalls()->persist({call}, -1));
        QVERIFY(QFile::exists(backup)); // the write came while the import ran
        QCOMPARE(sync->status(), SyncManager::Importing);
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Error, 20000);
        QVERIFY(
            !db->calls()->loadByUnique(QStringLiteral("sessionId"), QStringLiteral("own call")));
    }

    // A login while the import runs (a reconnection) leaves the linking alone: no reset, the
    // import ends Finished with what it brought and the key files the next start loads.
    void loginDuringImport()
    {
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(startImport(desktop, work, fixture));
        {
            LogCapture log(LogCapture::PassOn);
            // Nothing runs between: the import's end is queued behind this login.
            sync->onLoggedIn();
            QCOMPARE(sync->status(), SyncManager::Importing);
            QVERIFY(!log.contains(QStringLiteral("Clear interrupted sync data")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Finished, 60000);
        QVERIFY(!desktop.account()->syncPkHash().isEmpty());
        QCOMPARE(desktop.account()->userName(), QStringLiteral("Main User"));
        QVERIFY(desktop.messenger()->db()->contacts()->loadCount() > 0);
        QVERIFY(QFile::exists(QDir(sync->syncFolder()).filePath(QStringLiteral("private"))));
    }

    // A reset while the import runs (a cancel, the sync removed): the import's end finds the
    // device unlinked, is refused, and nothing of the main device's account stays.
    void resetDuringImport()
    {
        QTemporaryDir work;
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture, {}));
        LinkingFixture desktop(kImportNowhere);
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        DatabaseManager *db = desktop.messenger()->db();
        QVERIFY(startImport(desktop, work, fixture));
        LogCapture log(LogCapture::PassOn);
        QSignalSpy cleared(sync, &SyncManager::slaveDataCleared);
        sync->clearSlaveData();
        QCOMPARE(sync->status(), SyncManager::NotReady);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("its result is refused"))
                                     || sync->status() != SyncManager::NotReady,
                                 60000);
        QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, 60000);
        QCOMPARE(sync->status(), SyncManager::NotReady);
        QVERIFY(desktop.account()->syncPkHash().isEmpty());
        QVERIFY(desktop.account()->syncId().isEmpty());
        QCOMPARE(desktop.account()->userName(), QStringLiteral("My contact"));
        QCOMPARE(db->contacts()->loadCount(), 0);
        QCOMPARE(db->chats()->loadCount(), 0);
        QCOMPARE(db->messages()->loadCount(), 0);
        QCOMPARE(QDir(sync->syncFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A process killed during the import: its next start finds the account database as before
    // and the linking interrupted (its next login clears what the linking left).
    void killDuringImport()
    {
        QTemporaryDir work;
        const std::unique_ptr<Account> account(
            AccountRegistrar(work.path(), &fixturekeys::next).create());
        QVERIFY(account);
        const auto open = [&account] {
            return std::make_unique<vorlane::Messenger>(
                account.get(), nullptr, std::make_unique<notifications::NotificationManagerDummy>(),
                std::make_unique<ServerOverrideAccount>(account.get(), kImportNowhere));
        };
        QByteArray before;
        QString databasePath;
        {
            const auto messenger = open();
            DatabaseManager *db = messenger->db();
            const auto contact = QProtobufPersistObject::create<Proto::Contact>();
            QProtobufPersistObject::cast<Proto::Contact>(contact)->setContactId(1);
            QVERIFY(db->wcontacts()->persist({contact}, -1));
            databasePath = db->databasePath();
        }
        before = SyncTools::databaseContent(databasePath);
        // Large enough that the import is still writing when the kill comes.
        const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
        QVERIFY(writeFixture(fixture,
                             {QStringLiteral("--messages"), QStringLiteral("60000"),
                              QStringLiteral("--attachments"), QStringLiteral("3000")}));
        QString error;
        const QString archive = m_main.makeSnapshot(
            work.filePath(QStringLiteral("snapshot.zip")),
            {QStringLiteral("--password=") + kImportPassword,
             QStringLiteral("--general-password=") + kImportPassword,
             QStringLiteral("--archive=none"), QStringLiteral("--database=") + fixture},
            &error);
        QVERIFY2(!archive.isEmpty(), qPrintable(error));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(VORLANE_IMPORT_CHILD), {account->path(QString()), archive});
        QVERIFY(child.waitForStarted());
        QVERIFY(QTest::qWaitFor([&child] { return child.readAll().contains("importing"); }, 60000));
        const QString backup = importBackup(databasePath);
        QVERIFY(QTest::qWaitFor([&backup] { return QFile::exists(backup); }, 20000));
        QTest::qWait(300);
        QVERIFY(signalProcess(child.processId(), SIGKILL));
        QVERIFY(child.waitForFinished());
        QVERIFY2(!child.readAll().contains("ended"), "the import ended before the kill");
        QVERIFY(QFile::exists(backup));

        const auto restarted = open();
        QVERIFY(restarted->isBuilt());
        QVERIFY(!QFile::exists(backup));
        QCOMPARE(SyncTools::databaseContent(databasePath), before);
        SyncManager *sync = restarted->sync();
        QVERIFY(sync->status() < SyncManager::Importing);
        QVERIFY(account->syncPkHash().isEmpty());
        LogCapture log;
        sync->onLoggedIn();
        QVERIFY(log.contains(QStringLiteral("Clear interrupted sync data")));
    }

private:
    // The builder's file for extra at path. One seed always gives the same file, so the builder
    // writes each set of options once and the rows that share it get a copy.
    bool writeFixture(const QString &path, const QStringList &extra)
    {
        QString &built = m_fixtures[extra.join(QChar(0))];
        if (built.isEmpty()) {
            const QString made
                = m_fixtureFolder.filePath(QStringLiteral("%1.sqlite").arg(m_fixtures.size()));
            const PythonScript::Result result
                = SyncTools::run(QStringLiteral("main_device_db"),
                                 QStringList {QStringLiteral("--out"), made} + extra);
            if (!result.ok) {
                qWarning() << result.error;
                QFile::remove(made);
                return false;
            }
            built = made;
        }
        return QFile::copy(built, path);
    }

    // Hands the fixture to the desktop as its snapshot's database and waits for the import.
    bool runImport(LinkingFixture &desktop, QTemporaryDir &work, const QString &fixture) const
    {
        SyncManager *sync = desktop.sync();
        return startImport(desktop, work, fixture)
            && QTest::qWaitFor([sync] { return sync->status() != SyncManager::Importing; }, 60000);
    }

    // Hands the fixture to the desktop as its snapshot's database; true once the import runs.
    bool startImport(LinkingFixture &desktop, QTemporaryDir &work, const QString &fixture) const
    {
        QString error;
        const QString archive = m_main.makeSnapshot(
            work.filePath(QStringLiteral("snapshot.zip")),
            {QStringLiteral("--password=") + kImportPassword,
             QStringLiteral("--general-password=") + kImportPassword,
             QStringLiteral("--archive=none"), QStringLiteral("--database=") + fixture},
            &error);
        if (archive.isEmpty() || !desktop.placeSnapshot(archive, kImportFileUuid)) {
            qWarning() << "no snapshot" << error;
            return false;
        }
        // The messenger's queued start-up calls run first (they write too).
        QCoreApplication::processEvents();
        SyncManager *sync = desktop.sync();
        sync->testExtract(kImportFileUuid);
        return sync->status() == SyncManager::Importing;
    }

    MainDevice m_main;
    QTemporaryDir m_fixtureFolder;
    QHash<QString, QString> m_fixtures; // the builder's options, joined: its file
};

VORLANE_TEST_MAIN(DatabaseImportTest)
#include "DatabaseImportTest.moc"
