// The device-linking support request in whole messengers against the stand-in server behind
// nginx: a second messenger plays the support account and opens what arrives as the support
// team would (the group's text and the log archive, decrypted and read with Python's zipfile).
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "attachments/AttachmentCryptor.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SupportChatSource.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/EventServers.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"
#include "sync/SyncManager.h"

#include "proto/attachment.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;
using vorlane::MessageManager;

namespace {

constexpr int kTimeoutMs = 90000;
constexpr int kLoaded = 4;
const QByteArray kLogLines = QByteArrayLiteral("linking stopped at the snapshot\n");
// Placeholders in the user's words stay as typed.
const QString kWords = QStringLiteral("It hangs at 40% %1 %2");

// A support chat of the test's choosing in place of the support manager's.
class FixedSupportChat : public vorlane::SupportChatSource
{
public:
    FixedSupportChat(const QString &group, const QString &account)
        : m_group(group), m_account(account)
    { }
    QString supportGroupUuid() const override { return m_group; }
    QString supportAccountPkHash() const override { return m_account; }

private:
    QString m_group;
    QString m_account;
};

QList<Proto::Message> messagesOf(const MessengerFixture &fixture, const QString &group)
{
    QList<Proto::Message> list;
    for (const auto &row : fixture.messenger()->db()->messages()->loadByField(
             QStringLiteral("groupUuid"), group,
             {dwel::persistor::OrderedColumn(QStringLiteral("time"))}))
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
            if (message->messageType() != QLatin1String("group_member_change"))
                list.append(*message);
    return list;
}

// {name: content} of a zip archive as Python's zipfile reads it.
QJsonObject readSyncArchive(const QString &path)
{
    const auto result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "assert z.testzip() is None\n"
                        "print(json.dumps({n: z.read(n).decode() for n in z.namelist()}))\n"),
         path});
    return result.ok ? QJsonDocument::fromJson(result.output).object() : QJsonObject();
}

} // namespace

class SyncLogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        m_support = std::make_unique<MessengerFixture>(m_servers);
        QVERIFY(m_support->start());
        QVERIFY(m_logs.isValid());
        QFile log(m_logs.filePath(QStringLiteral("vorlane.log")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(kLogLines);
        m_defaultSupport = vorlane::SupportManager::supportPkHash();
    }

    void cleanup()
    {
        vorlane::SupportManager::setSupportPkHash(m_defaultSupport);
        vorlane::SyncManager::setLaunchArguments({});
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));
    }

    void cleanupTestCase() { m_support.reset(); }

    // With no support group, a one-shot group with the support account alone takes the support
    // message; once its archive is out the device leaves the group, forgets the group's key and
    // empties its message tables. The support account reads the text and the archive.
    void oneShotGroup()
    {
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        MessageManager *messages = prepare(sender);
        FixedSupportChat chat(QString(), m_support->pkHash());
        messages->setSupportChat(&chat);
        storeOldMessage(sender);

        QList<quint64> ids;
        QList<Proto::Message> stored;
        connect(messages, &MessageManager::sendingSyncLogs, this, [&](const QList<quint64> &sent) {
            ids = sent;
            for (const quint64 id : sent)
                if (const auto message = QProtobufPersistObject::cast<Proto::Message>(
                        sender.messenger()->db()->wmessages()->loadById(qint64(id))))
                    stored.append(*message);
        });
        QSignalSpy done(messages, &MessageManager::syncLogsSent);
        QSignalSpy created(sender.messenger()->groups(),
                           &vorlane::GroupManager::groupCreatedOneshot);
        messages->sendSyncLogs(kWords);
        // The tables were emptied before anything was sent.
        QCOMPARE(sender.messenger()->db()->messages()->loadCount(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !ids.isEmpty(); }, kTimeoutMs));
        const QString group = created.first().first().toString();

        // The text part, then the archive, whose attachment id is one less than its message's.
        QCOMPARE(ids.size(), 2);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).messageType(), QStringLiteral("text"));
        QCOMPARE(stored.at(1).messageType(), QStringLiteral("document"));
        QCOMPARE(stored.at(1).attachmentId(), qint64(ids.at(1)) - 1);
        QCOMPARE(stored.at(1).attachmentFileName(), QStringLiteral("log.zip"));
        for (const Proto::Message &message : std::as_const(stored))
            QCOMPARE(message.groupUuid(), group);

        QVERIFY2(done.wait(kTimeoutMs) || !done.isEmpty(), "the archive never reached \"sent\"");
        QCOMPARE(done.count(), 1);
        QCOMPARE(sender.messenger()->db()->messages()->loadCount(), 0);
        QCOMPARE(sender.messenger()->db()->signalMessages()->loadCount(), 0);
        QVERIFY(sender.messenger()->groups()->getOneshotKey(group).isEmpty());
        // The sender left; the support account keeps the group.
        QVERIFY(QTest::qWaitFor(
            [&] { return activeMembers(group) == QStringList {m_support->pkHash()}; }, kTimeoutMs));
        expectSupportReads(group);
    }

    // A support group the program knows takes the support message, and stays: the device does
    // not leave the support chat it shows.
    void storedSupportGroup()
    {
        vorlane::SupportManager::setSupportPkHash(m_support->pkHash());
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        MessageManager *messages = prepare(sender);
        vorlane::SupportManager *support = sender.messenger()->support();
        // A load of the groups has the support manager create the support group.
        emit sender.messenger()->groups()->groupsLoaded();
        QVERIFY(QTest::qWaitFor([&] { return !support->supportGroup()->peerId().isEmpty(); },
                                kTimeoutMs));
        const QString group = support->supportGroup()->peerId();

        QSignalSpy sending(messages, &MessageManager::sendingSyncLogs);
        QSignalSpy done(messages, &MessageManager::syncLogsSent);
        QSignalSpy created(sender.messenger()->groups(),
                           &vorlane::GroupManager::groupCreatedOneshot);
        messages->sendSyncLogs(kWords);
        QCOMPARE(sending.count(), 1);
        QVERIFY(done.wait(kTimeoutMs));
        QCOMPARE(created.count(), 0);
        // The parts are removed once the file part is "sent". The device stays in the group, so
        // the server may already have handed the support message's own copy back: it is stored
        // as any own message of the group, under an id of its own.
        const auto parts = sending.first().first().value<QList<quint64>>();
        QVERIFY(!parts.isEmpty());
        for (const auto &row : sender.messenger()->db()->messages()->load()) {
            const auto left = QProtobufPersistObject::cast<Proto::Message>(row);
            QVERIFY(left);
            QVERIFY2(!parts.contains(quint64(left->messageId())), "a part of the request stayed");
            QVERIFY(!left->incoming());
            QCOMPARE(left->groupUuid(), group);
        }
        expectSupportReads(group);
        QVERIFY(sender.messenger()->db()->groups()->loadByUnique(QStringLiteral("uuid"), group));
        QCOMPARE(support->supportGroup()->peerId(), group);
        QVERIFY(activeMembers(group).contains(sender.pkHash()));
    }

    // A main device's tables hold the account's history: the request is refused and nothing is
    // removed, created or sent.
    void refusedOnMainDevice()
    {
        vorlane::SyncManager::setLaunchArguments(
            {QStringLiteral("program"), QStringLiteral("master")});
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        QVERIFY(sender.messenger()->sync()->isMaster());
        MessageManager *messages = prepare(sender);
        FixedSupportChat chat(QString(), m_support->pkHash());
        messages->setSupportChat(&chat);
        storeOldMessage(sender);
        QSignalSpy sending(messages, &MessageManager::sendingSyncLogs);
        const int posts = groupPosts();
        messages->sendSyncLogs(kWords);
        QTest::qWait(500);
        QCOMPARE(sending.count(), 0);
        QCOMPARE(sender.messenger()->db()->messages()->loadCount(), 1);
        QCOMPARE(groupPosts(), posts);
    }

    // From the upload on (an error included) the tables are the linking's: the request is
    // refused at once, before anything is emptied.
    void refusedFromUploadingOn_data()
    {
        QTest::addColumn<int>("status");
        for (const auto status : {vorlane::SyncManager::Uploading, vorlane::SyncManager::Error,
                                  vorlane::SyncManager::Importing, vorlane::SyncManager::Finished})
            QTest::newRow(QMetaEnum::fromType<vorlane::SyncManager::Status>().valueToKey(status))
                << int(status);
    }

    void refusedFromUploadingOn()
    {
        QFETCH(int, status);
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        MessageManager *messages = prepare(sender);
        FixedSupportChat chat(QString(), m_support->pkHash());
        messages->setSupportChat(&chat);
        storeOldMessage(sender);
        sender.messenger()->sync()->setStatus(vorlane::SyncManager::Status(status));
        QSignalSpy sending(messages, &MessageManager::sendingSyncLogs);
        messages->sendSyncLogs(kWords);
        QCOMPARE(sender.messenger()->db()->messages()->loadCount(), 1);
        QCOMPARE(sending.count(), 0);
    }

    // A refused creation drops the pending send: a later creation of a one-shot group does not
    // send this message.
    void failedCreationSendsNothing()
    {
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        MessageManager *messages = prepare(sender);
        FixedSupportChat chat(QString(), m_support->pkHash());
        messages->setSupportChat(&chat);
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("error")},
                     {QStringLiteral("path"), QStringLiteral("/api/group")},
                     {QStringLiteral("method"), QStringLiteral("POST")},
                     {QStringLiteral("count"), 1}});
        vorlane::GroupManager *groups = sender.messenger()->groups();
        QSignalSpy failed(groups, &vorlane::GroupManager::groupFailedOneshot);
        QSignalSpy sending(messages, &MessageManager::sendingSyncLogs);
        messages->sendSyncLogs(kWords);
        QVERIFY(failed.wait(kTimeoutMs));
        emit groups->groupCreatedOneshot(QStringLiteral("{made-up}"));
        QTest::qWait(300);
        QCOMPARE(sending.count(), 0);
        QCOMPARE(sender.messenger()->db()->messages()->loadCount(), 0);
    }

    // Only "sent" of the archive ends the request: "delivered" and "read" change nothing, and
    // a status never reached leaves the tables and the group as they are.
    void onlySentEndsTheRequest()
    {
        MessengerFixture sender(m_servers);
        QVERIFY(sender.start());
        MessageManager *messages = prepare(sender);
        // A group the device does not know: the parts cannot be sealed and end in "error".
        FixedSupportChat chat(QStringLiteral("{unknown-group}"), m_support->pkHash());
        messages->setSupportChat(&chat);
        QSignalSpy sending(messages, &MessageManager::sendingSyncLogs);
        QSignalSpy done(messages, &MessageManager::syncLogsSent);
        messages->sendSyncLogs(kWords);
        QCOMPARE(sending.count(), 1);
        const qint64 archive = qint64(sending.first().first().value<QList<quint64>>().last());
        DatabaseManager *db = sender.messenger()->db();
        QVERIFY(QTest::qWaitFor([&] { return statusOf(db, archive) == u"error"; }, kTimeoutMs));
        for (const char *status : {"delivered", "read", "persisted"}) {
            setStatus(db, archive, QString::fromLatin1(status));
            QTest::qWait(200);
            QCOMPARE(done.count(), 0);
        }
        QCOMPARE(db->messages()->loadCount(), 2);
        setStatus(db, archive, QStringLiteral("sent"));
        QVERIFY(done.wait(kTimeoutMs) || done.count() == 1);
        QCOMPARE(db->messages()->loadCount(), 0);
        // The watcher is gone: a later change of an equal id starts nothing.
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);
    }

private:
    MessageManager *prepare(const MessengerFixture &sender) const
    {
        MessageManager *messages = sender.messenger()->messages();
        messages->setLogsFolder(m_logs.path());
        return messages;
    }

    static void storeOldMessage(const MessengerFixture &fixture)
    {
        Proto::Message message;
        message.setMessageId(1600000000000);
        message.setRemoteMessageId(1600000000000);
        message.setTime(1600000000000);
        message.setMessageType(QStringLiteral("text"));
        message.setStatus(QStringLiteral("sent"));
        message.setExpiration(-1);
        QVERIFY(fixture.messenger()->db()->wmessages()->persist(
            {QProtobufPersistObject::create(message)}));
    }

    static QString statusOf(DatabaseManager *db, qint64 id)
    {
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadById(id));
        return message ? message->status() : QString();
    }

    static void setStatus(DatabaseManager *db, qint64 id, const QString &status)
    {
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadById(id));
        QVERIFY(message);
        message->setStatus(status);
        QVERIFY(db->wmessages()->persist({QProtobufPersistObject::create(*message)}, -1));
    }

    // The support account gets the text and the archive in the group, and both open.
    void expectSupportReads(const QString &group)
    {
        QList<Proto::Message> received;
        QSharedPointer<Proto::Attachment> archive;
        DatabaseManager *db = m_support->messenger()->db();
        const bool arrived = QTest::qWaitFor(
            [&] {
                received = messagesOf(*m_support, group);
                if (received.size() < 2)
                    return false;
                archive = QProtobufPersistObject::cast<Proto::Attachment>(
                    db->attachments()->loadById(received.at(1).attachmentId()));
                return archive && archive->loadingState() == kLoaded;
            },
            kTimeoutMs);
        QVERIFY2(arrived, "the support account did not receive both parts");
        QCOMPARE(received.size(), 2);
        const QString text = received.at(0).text();
        static const QRegularExpression shape(
            QStringLiteral("^It hangs at 40% %1 %2\n\n"
                           "Locale: \\S+ Time zone: \\S+\n"
                           "App version: [0-9.]+_[0-9]+\n"
                           "OS: .+ \\S+\n\n"
                           "This message was sent from the Desktop client during "
                           "synchronization\\. No reply is necessary\\.$"));
        QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(received.at(1).messageType(), QStringLiteral("document"));
        QCOMPARE(archive->fileName(), QStringLiteral("log.zip"));

        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("log.zip"));
        QVERIFY(m_support->messenger()->attachmentCryptor()->decryptToFile(archive->attachmentId(),
                                                                           target));
        const QJsonObject files = readSyncArchive(target);
        QCOMPARE(files.keys(), QStringList {QStringLiteral("vorlane.log")});
        QCOMPARE(files.value(QStringLiteral("vorlane.log")).toString().toUtf8(), kLogLines);
    }

    // The group's active members on the server.
    QStringList activeMembers(const QString &group) const
    {
        const QJsonArray groups
            = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/state"))
                  .object()
                  .value(QStringLiteral("groups"))
                  .toArray();
        for (const QJsonValue &value : groups) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral("uuid")).toString() != group)
                continue;
            QStringList active;
            const QJsonObject members = entry.value(QStringLiteral("all_members")).toObject();
            for (auto it = members.begin(); it != members.end(); ++it)
                if (it.value().toObject().value(QStringLiteral("active")).toBool())
                    active.append(it.key());
            return active;
        }
        return {};
    }

    int groupPosts() const
    {
        return controlCall(m_servers.serverUrl(), "GET",
                           QStringLiteral("/requests?path=/api/group&method=POST"))
            .object()
            .value(QStringLiteral("requests"))
            .toArray()
            .size();
    }

    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_support;
    QTemporaryDir m_logs;
    QString m_defaultSupport;
};

VORLANE_TEST_MAIN(SyncLogsTest)
#include "SyncLogsTest.moc"
