// The linking of a desktop against the stand-in server behind nginx with nchan, the main device
// played by the server's control interface and the snapshot tool: from the sync link to the
// keys taken over, and the pushes and failures on the way, each ending in a defined status.
#include "LinkingFixture.h"
#include "api/StandInServer.h"
#include "foundation/config/JsonConfig.h"
#include "support/EventServers.h"
#include "support/LogCapture.h"
#include "support/PythonScript.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using vorlane::SyncManager;

namespace {

constexpr int kStepTimeoutMs = 30000;
// How long the server's record of a device's requests is watched for more.
constexpr int kRequestWindowMs = 4000;
const QString kLinkingPassword = QStringLiteral("main device password");
const QString kMainName = QStringLiteral("Main account");

} // namespace

class LinkingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        QVERIFY(m_main.isValid());
    }

    void cleanup()
    {
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                    {{QStringLiteral("stuck_sync_state"), QString()}});
    }

    void wholeLinking()
    {
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(!sync->isMaster());
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));

        // The link carries both values, percent-encoded, and reads back to them.
        const QString link = sync->syncLink();
        QVERIFY(link.startsWith(QStringLiteral("vorlane://sync?sync_id=")));
        const QUrlQuery query(QUrl(link).query());
        QCOMPARE(query.queryItemValue(QStringLiteral("sync_id"), QUrl::FullyDecoded),
                 sync->getSyncId());
        QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded),
                 sync->getSyncPass());
        QCOMPARE(sync->getSyncPass().size(), SyncManager::kSyncPassLength);

        mainReports(sync->getSyncId(), QStringLiteral("mobile_uploading"));
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Uploading, kStepTimeoutMs);

        QSignalSpy imports(sync, &SyncManager::databaseImportRequested);
        QSignalSpy loginCompleted(sync, &SyncManager::syncLoginCompleted);
        QSignalSpy syncCompleted(sync, &SyncManager::syncCompleted);
        const QString main = controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/users"),
                                         {{QStringLiteral("name"), QStringLiteral("main")}})
                                 .object()
                                 .value(QStringLiteral("pk_hash"))
                                 .toString();
        QVERIFY(handSnapshot(sync->getSyncId(), sync->getSyncPass(), main));
        // The import of an empty database may be over before a look at the status.
        QTRY_VERIFY_WITH_TIMEOUT(sync->status() == SyncManager::Importing
                                     || sync->status() >= SyncManager::Finished,
                                 kStepTimeoutMs);
        QCOMPARE(imports.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(serverState(sync->getSyncId()) == QLatin1String("started")
                                     || serverState(sync->getSyncId()) == QLatin1String("synced"),
                                 kStepTimeoutMs);

        // The import of the snapshot's (empty) database answers the hand-over by itself.
        QVERIFY(syncCompleted.count() > 0 || syncCompleted.wait(kStepTimeoutMs));
        // The messenger logs in again; the server knows the desktop as linked now.
        QVERIFY(loginCompleted.count() > 0 || loginCompleted.wait(kStepTimeoutMs));
        QCOMPARE(sync->status(), SyncManager::Completed);
        QTRY_COMPARE_WITH_TIMEOUT(serverState(sync->getSyncId()), QStringLiteral("synced"),
                                  kStepTimeoutMs);
        QCOMPARE(desktop.account()->syncId(), sync->getSyncId());
        QVERIFY(!desktop.account()->syncPkHash().isEmpty());
        // What stays in the sync folder: the key files a linked start loads, owner-only.
        const QDir folder(sync->syncFolder());
        QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList {QStringLiteral("certificate"), QStringLiteral("private")}));
        for (const QString &name : left)
            QCOMPARE(QFileInfo(folder.filePath(name)).permissions() & 0x0077, 0);
    }

    // A desktop main device hands over its keys only: the desktop acts for the main account at
    // once, with its name and contact link in place of those of the identity it had, and says
    // nothing above debug on the way. Its reports of the linking's states are still on their way
    // when the linked login replaces the session they were sealed in: their answers still open.
    void keysOnlyLinking()
    {
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.account()->shortContactLink().isEmpty(), kStepTimeoutMs);
        const QString ownLink = desktop.account()->shortContactLink();
        const QJsonObject main
            = controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/users"),
                          {{QStringLiteral("name"), kMainName}})
                  .object();
        const QString mainLink = main.value(QStringLiteral("contact_link")).toString();
        QVERIFY(!mainLink.isEmpty());
        QVERIFY(mainLink != ownLink);

        const LogCapture log(LogCapture::PassOn);
        QSignalSpy loginCompleted(sync, &SyncManager::syncLoginCompleted);
        QSignalSpy reported(sync, &SyncManager::syncPutStateCompleted);
        // The "started" and "synced" reports wait on the server until the linked login is done.
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("hold")},
                     {QStringLiteral("method"), QStringLiteral("PUT")},
                     {QStringLiteral("path"), QStringLiteral("/api/sync")},
                     {QStringLiteral("count"), 2}});
        QVERIFY(handSnapshot(sync->getSyncId(), sync->getSyncPass(),
                             main.value(QStringLiteral("pk_hash")).toString(), true));
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Completed, kStepTimeoutMs);
        // The login as the linked account announces it, and its answer brings the profile.
        QVERIFY(loginCompleted.count() > 0 || loginCompleted.wait(kStepTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(desktop.account()->userName(), kMainName, kStepTimeoutMs);
        QCOMPARE(desktop.account()->shortContactLink(), mainLink);
        QCOMPARE(reported.count(), 0);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults/release"));
        QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 2, kStepTimeoutMs);
        for (const QList<QVariant> &result : reported)
            QCOMPARE(result.first().toString(), QStringLiteral("success"));
        QTRY_COMPARE_WITH_TIMEOUT(serverState(sync->getSyncId()), QStringLiteral("synced"),
                                  kStepTimeoutMs);
        // Time for the account's devices to hear of the linking.
        QTest::qWait(2000);
        // The states this desktop reported on its way come back to it after the end.
        QStringList serious;
        const QStringList linkingPath {
            QStringLiteral("syncmanager"), QStringLiteral("cryptoengine"),
            QStringLiteral("contactmanager"), QStringLiteral("messenger")};
        for (const LogCapture::Entry &entry : log.entries())
            if (entry.type != QtDebugMsg && entry.type != QtInfoMsg
                && linkingPath.contains(entry.category))
                serious.append(entry.category + QStringLiteral(": ") + entry.message);
        QVERIFY2(serious.isEmpty(), qPrintable(serious.join(QLatin1Char('\n'))));
    }

    // Pushes of the server while the desktop shows its link.
    void pushes_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("newSyncId");
        QTest::newRow("main device uploads")
            << QStringLiteral("syncStateChanged") << QStringLiteral("mobile_uploading")
            << int(SyncManager::Uploading) << false;
        QTest::newRow("synced before any download")
            << QStringLiteral("syncStateChanged") << QStringLiteral("synced")
            << int(SyncManager::Ready) << false;
        QTest::newRow("unknown state")
            << QStringLiteral("syncStateChanged") << QStringLiteral("whatever")
            << int(SyncManager::Ready) << false;
        QTest::newRow("sync removed")
            << QStringLiteral("syncRemoved") << QString() << int(SyncManager::Ready) << true;
    }

    void pushes()
    {
        QFETCH(QString, why);
        QFETCH(QString, state);
        QFETCH(int, status);
        QFETCH(bool, newSyncId);
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        // The server pushes to the channels of the tokens the desktop registered after its
        // login: a push before that reaches no one.
        const QString self = QString::fromLatin1(desktop.messenger()->selfPkHash(true));
        QVERIFY(QTest::qWaitFor([&] { return hasPushToken(self); }, kStepTimeoutMs));
        const QString firstId = sync->getSyncId();
        QSignalSpy removed(sync, &SyncManager::syncRemoved);
        QSignalSpy statuses(sync, &SyncManager::statusChanged);
        QJsonObject event {{QStringLiteral("why"), why}};
        if (!state.isEmpty())
            event.insert(QStringLiteral("state"), state);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/push"),
                    {{QStringLiteral("to"), self}, {QStringLiteral("event"), event}});
        if (newSyncId) {
            // The push may already have come while the control call waited for its answer.
            QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), kStepTimeoutMs);
            QTRY_VERIFY_WITH_TIMEOUT(sync->status() == SyncManager::Ready
                                         && sync->getSyncId() != firstId,
                                     kStepTimeoutMs);
        } else if (status != int(SyncManager::Ready)) {
            QTRY_COMPARE_WITH_TIMEOUT(int(sync->status()), status, kStepTimeoutMs);
        } else {
            QTest::qWait(1000);
            QCOMPARE(statuses.count(), 0);
            QCOMPARE(sync->getSyncId(), firstId);
        }
    }

    // The sync link read back by python3's urllib: the id and the password come back whole,
    // encoded as a URI component ("+" as %2B); the drawn password is 30 characters of "!" to "~".
    void syncLinkFormat()
    {
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        const QString drawn = sync->getSyncPass();
        QCOMPARE(drawn.size(), SyncManager::kSyncPassLength);
        for (const QChar c : drawn)
            QVERIFY2(c.unicode() >= 33 && c.unicode() <= 126, qPrintable(drawn));
        QString every;
        for (char16_t c = 33; c <= 126; ++c)
            every.append(QChar(c));
        for (const QString &password : {drawn, every}) {
            sync->setSyncPassword(password);
            const QString code = QStringLiteral(
                "import sys, urllib.parse as p\n"
                "link, sync_id, password = sys.stdin.read().split('\\n')\n"
                "u = p.urlsplit(link)\n"
                "q = p.parse_qs(u.query, keep_blank_values=True)\n"
                "safe = \"-_.!~*'()\"\n"
                "ok = (u.scheme, u.netloc, u.path) == ('vorlane', 'sync', '')\n"
                "ok = ok and q == {'sync_id': [sync_id], 'password': [password]}\n"
                "ok = ok and link == 'vorlane://sync?sync_id=' + p.quote(sync_id, safe=safe)"
                " + '&password=' + p.quote(password, safe=safe)\n"
                "print('ok' if ok else 'bad ' + link)\n");
            const PythonScript::Result result = PythonScript::run(
                {QStringLiteral("-c"), code},
                (sync->syncLink() + u'\n' + sync->getSyncId() + u'\n' + password).toUtf8());
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(result.output.trimmed(), QByteArray("ok"));
        }
        QVERIFY(sync->syncLink().contains(QStringLiteral("%2B")));
    }

    // While the import runs or is done, a cancel or a delete would reset the device under it:
    // both are refused and nothing goes to the server.
    void cancelRefusedWhileImporting_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("importing") << int(SyncManager::Importing);
        QTest::newRow("finished") << int(SyncManager::Finished);
    }

    void cancelRefusedWhileImporting()
    {
        QFETCH(int, status);
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        const QString syncId = sync->getSyncId();
        const qint64 since = lastRequestSeq();
        sync->setStatus(SyncManager::Status(status));
        QSignalSpy removed(sync, &SyncManager::syncRemoved);
        sync->cancelSync();
        sync->deleteSync();
        // A request sent after them, answered, marks the end of what they could have sent.
        QSignalSpy marker(sync, &SyncManager::syncPutStateCompleted);
        sync->putSyncState(syncId, QStringLiteral("started"));
        QVERIFY(marker.wait(kStepTimeoutMs));
        QCOMPARE(requestsSince(since, "DELETE").size(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(int(sync->status()), status);
        QCOMPARE(sync->getSyncId(), syncId);
    }

    // A desktop that showed its sync link and was then made a main device: its login finds the
    // sync it made still "created" and deletes it. A server that answers "created" for ever
    // gets a few deletions, further apart each time, and then no more requests at all.
    void leftoverSyncOfMainDevice_data()
    {
        QTest::addColumn<bool>("stuck");
        QTest::newRow("deleted") << false;
        QTest::newRow("created for ever") << true;
    }

    void leftoverSyncOfMainDevice()
    {
        QFETCH(bool, stuck);
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        QVERIFY(desktop.start());
        QVERIFY(linkShown(desktop.sync()));
        const QString syncId = desktop.sync()->getSyncId();
        if (stuck)
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/config"),
                        {{QStringLiteral("stuck_sync_state"), QStringLiteral("created")}});
        const qint64 since = lastRequestSeq();
        QTemporaryDir root;
        dwel::config::JsonConfig config(root.filePath(QStringLiteral("settings.json")));
        config.setValue(QStringLiteral("mode"), QStringLiteral("master"));
        AppSettings settings(&config);
        desktop.restart(&settings);
        QVERIFY(desktop.sync()->isMaster());
        QVERIFY(desktop.start());
        const auto syncRequests = [&] {
            return requestsSince(since, "GET").size() + requestsSince(since, "DELETE").size();
        };
        // Every deletion is followed by one more look at the state.
        const int deletions = stuck ? SyncManager::kOwnSyncDeletions : 1;
        const int bound = 2 * deletions + 1;
        QTest::qWait(kRequestWindowMs);
        QVERIFY2(syncRequests() <= bound, qPrintable(QString::number(syncRequests())));

        if (stuck) {
            QTRY_COMPARE_WITH_TIMEOUT(requestsSince(since, "DELETE").size(), deletions,
                                      kStepTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(requestsSince(since, "GET").size(), deletions + 1,
                                      kStepTimeoutMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(serverState(syncId).isEmpty(), kStepTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(requestsSince(since, "GET").size(), 2, kStepTimeoutMs);
        }
        // The loop has ended: nothing more comes.
        const int seen = syncRequests();
        QTest::qWait(kRequestWindowMs);
        QCOMPARE(syncRequests(), seen);
        QCOMPARE(desktop.sync()->status(), SyncManager::Completed);
    }

    // A sync id asked for before a reset answers after it: the answer is dropped, so the link
    // carries the id the new account was given.
    void lateSyncIdDropped()
    {
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("delay")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("path"), QStringLiteral("/api/sync")},
                     {QStringLiteral("delay_ms"), 3000}});
        QStringList ids;
        connect(sync, &SyncManager::syncIdChanged, this, [&ids](const QString &id) {
            if (!id.isEmpty())
                ids.append(id);
        });
        sync->requestSyncId();
        sync->clearSlaveData();
        // The reset drops the request under way (or its late answer) and logs in anew, which
        // asks again: one id, the new account's, and no retry of the dropped request.
        QTRY_COMPARE_WITH_TIMEOUT(sync->status(), SyncManager::Ready, kStepTimeoutMs);
        QSignalSpy marker(sync, &SyncManager::syncPutStateCompleted);
        sync->putSyncState(QStringLiteral("marker"), QStringLiteral("started"));
        QVERIFY(marker.wait(kStepTimeoutMs));
        QCOMPARE(ids.size(), 1);
        QCOMPARE(sync->getSyncId(), ids.constFirst());
        // The link is empty while a new password is drawn.
        QTRY_VERIFY_WITH_TIMEOUT(sync->syncLink().contains(QString::fromLatin1(
                                     QUrl::toPercentEncoding(ids.constFirst()))),
                                 kStepTimeoutMs);
    }

    // The snapshot's download: refused, of another password, or of a digest that does not
    // match (fetched again a bounded number of times), each ending in a defined status; an
    // Error leaves the sync folder empty.
    void downloads_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("archivePassword"); // empty: the desktop's own
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("downloads");
        const auto onDownload = [](const QString &kind, int count) {
            return QJsonObject {
                {QStringLiteral("kind"), kind},
                {QStringLiteral("status"), 404},
                {QStringLiteral("path"), QStringLiteral("/api/v3/media/attachments/*")},
                {QStringLiteral("method"), QStringLiteral("GET")},
                {QStringLiteral("count"), count}};
        };
        QTest::newRow("download refused") << onDownload(QStringLiteral("status"), -1) << QString()
                                          << int(SyncManager::Error) << -1;
        QTest::newRow("archive of another password")
            << QJsonObject() << QStringLiteral("other") << int(SyncManager::Error) << 1;
        QTest::newRow("digest wrong twice") << onDownload(QStringLiteral("bad_etag"), 2)
                                            << QString() << int(SyncManager::Importing) << 3;
        QTest::newRow("digest never right")
            << onDownload(QStringLiteral("bad_etag"), -1) << QString() << int(SyncManager::Error)
            << SyncManager::kMaxDownloadAttempts;
    }

    void downloads()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, archivePassword);
        QFETCH(int, status);
        QFETCH(int, downloads);
        LinkingFixture desktop(m_servers.url());
        QVERIFY(desktop.isValid());
        SyncManager *sync = desktop.sync();
        QVERIFY(desktop.start());
        QVERIFY(linkShown(sync));
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/requests"));
        if (!fault.isEmpty())
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), fault);
        QVERIFY(handSnapshot(sync->getSyncId(),
                             archivePassword.isEmpty() ? sync->getSyncPass() : archivePassword));
        // An import (of the snapshot's empty database) may be over before a look at the status.
        QTRY_VERIFY_WITH_TIMEOUT(int(sync->status()) == status
                                     || (status == int(SyncManager::Importing)
                                         && sync->status() >= SyncManager::Finished),
                                 kStepTimeoutMs);
        if (downloads >= 0) {
            const QJsonArray gets
                = controlCall(
                      m_servers.serverUrl(), "GET",
                      QStringLiteral("/requests?method=GET&path=/api/v3/media/attachments/*"))
                      .object()
                      .value(QStringLiteral("requests"))
                      .toArray();
            QCOMPARE(int(gets.size()), downloads);
        }
        if (status == SyncManager::Error)
            QCOMPARE(QDir(sync->syncFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

private:
    // The link is shown once the sync id is there and the password drawn at the login (on a
    // timer of its own, which may fire after the id came) is in place.
    static bool linkShown(SyncManager *sync)
    {
        return QTest::qWaitFor(
            [sync] { return sync->status() == SyncManager::Ready && !sync->syncLink().isEmpty(); },
            kStepTimeoutMs);
    }

    void mainReports(const QString &syncId, const QString &state)
    {
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/syncs/%1/state").arg(syncId),
                    {{QStringLiteral("state"), state}});
    }

    // The main device (a server user's hash, or none) hands its snapshot to the sync.
    // The main device's snapshot, of its keys only (as a desktop main device makes it) or with
    // a database.
    bool handSnapshot(const QString &syncId, const QString &archivePassword,
                      const QString &main = QString(), bool keysOnly = false)
    {
        QTemporaryDir work;
        QString error;
        QStringList arguments {QStringLiteral("--password=") + kLinkingPassword,
                               QStringLiteral("--general-password=") + kLinkingPassword,
                               QStringLiteral("--archive=aes"),
                               QStringLiteral("--archive-password=") + archivePassword};
        if (keysOnly)
            arguments.append(QStringLiteral("--keys-only"));
        const QString archive
            = m_main.makeSnapshot(work.filePath(QStringLiteral("snapshot.zip")), arguments, &error);
        if (archive.isEmpty()) {
            qWarning() << error;
            return false;
        }
        const QJsonObject answer
            = controlCall(
                  m_servers.serverUrl(), "POST", QStringLiteral("/syncs/%1/snapshot").arg(syncId),
                  {{QStringLiteral("data"), QString::fromLatin1(readFile(archive).toBase64())},
                   {QStringLiteral("main"), main}})
                  .object();
        return answer.contains(QStringLiteral("file_uuid"));
    }

    // The first entry of the list under key, in the answer to path, whose field is value.
    QJsonObject serverEntry(const QString &path, const QString &key, const QString &field,
                            const QString &value) const
    {
        const QJsonArray entries
            = controlCall(m_servers.serverUrl(), "GET", path).object().value(key).toArray();
        for (const QJsonValue &entry : entries)
            if (entry[field].toString() == value)
                return entry.toObject();
        return {};
    }

    bool hasPushToken(const QString &pkHash) const
    {
        return !serverEntry(QStringLiteral("/users"), QStringLiteral("users"),
                            QStringLiteral("pk_hash"), pkHash)
                    .value(QStringLiteral("push_tokens"))
                    .toArray()
                    .isEmpty();
    }

    QJsonArray requestsSince(qint64 since, const char *method,
                             const QString &path = QStringLiteral("/api/sync")) const
    {
        return controlCall(m_servers.serverUrl(), "GET",
                           QStringLiteral("/requests?path=%1&method=%2&since=%3&timeout_ms=0")
                               .arg(path, QLatin1String(method))
                               .arg(since))
            .object()
            .value(QStringLiteral("requests"))
            .toArray();
    }

    qint64 lastRequestSeq() const
    {
        const QJsonArray all
            = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/requests?timeout_ms=0"))
                  .object()
                  .value(QStringLiteral("requests"))
                  .toArray();
        return all.isEmpty() ? 0 : all.last().toObject().value(QStringLiteral("seq")).toInteger();
    }

    QString serverState(const QString &syncId) const
    {
        return serverEntry(QStringLiteral("/state"), QStringLiteral("syncs"), QStringLiteral("id"),
                           syncId)
            .value(QStringLiteral("state"))
            .toString();
    }

    EventServers m_servers;
    MainDevice m_main;
};

VORLANE_TEST_MAIN(LinkingTest)
#include "LinkingTest.moc"
