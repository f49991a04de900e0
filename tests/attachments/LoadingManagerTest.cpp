// The transfer stage over a real account database and a network manager that is not online, so
// that every transfer stays running: a sync reset's cancel is no failure.
#include "attachments/LoadingManager.h"
#include "api/MemoryAccount.h"
#include "api/NetworkManager.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using namespace vorlane;

class LoadingManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid() && m_account.isValid());
        m_db = std::make_unique<DatabaseManager>(m_root->filePath(QStringLiteral("db.sqlite")));
        m_net = std::make_unique<NetworkManager>(&m_account);
        m_manager
            = std::make_unique<LoadingManager>(m_net.get(), m_db.get(), nullptr, m_root->path());
    }

    void cleanup()
    {
        m_manager.reset();
        m_net.reset();
        m_db.reset();
    }

    // Cancelling at a sync reset stops every transfer and writes nothing: the records stay in
    // Loading for the next start, their messages keep their status, no error is reported and
    // no transfer is left holding a place.
    void abortIsNoFailure()
    {
        const QString encrypted = m_root->filePath(QStringLiteral("outgoing.encrypt"));
        QVERIFY(writeFile(encrypted, QByteArray(500, 'e')));
        store(100, QStringLiteral("server-file"), QString(), QStringLiteral("delivered"));
        store(200, QString(), encrypted, QStringLiteral("persisted"));
        QTRY_COMPARE(m_manager->runningCount(), 2);
        QSignalSpy errors(m_manager.get(), &LoadingManager::attachmentError);

        m_manager->abortTasks();
        QCOMPARE(m_manager->runningCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(errors.size(), 0);
        for (const qint64 id : {100, 200}) {
            const auto record = QProtobufPersistObject::cast<Proto::Attachment>(
                m_db->wattachments()->loadById(id));
            QCOMPARE(record->loadingState(), Proto::LoadingStateGadget::Loading);
        }
        QCOMPARE(statusOf(101), QStringLiteral("delivered"));
        QCOMPARE(statusOf(201), QStringLiteral("persisted"));
        QVERIFY(QFileInfo::exists(encrypted));
    }

    // Every new record wakes the stage, which passes over the transfers running already: a
    // normal path, logged at debug level, not as a warning.
    void runningTransfersPassedOverQuietly()
    {
        store(100, QStringLiteral("first-file"), QString(), QStringLiteral("delivered"));
        QTRY_COMPARE(m_manager->runningCount(), 1);
        LogCapture log;
        store(200, QStringLiteral("second-file"), QString(), QStringLiteral("delivered"));
        QTRY_COMPARE(m_manager->runningCount(), 2);
        QCOMPARE(log.messages(QtWarningMsg, QStringLiteral("LoadingManager")), QStringList());
    }

private:
    // An attachment in Loading (a download with a server uuid, else an upload) and its message.
    void store(qint64 id, const QString &uuid, const QString &encryptedPath, const QString &status)
    {
        Proto::Attachment record;
        record.setAttachmentId(id);
        record.setTime(id);
        record.setUuid(uuid);
        record.setEncryptedPath(encryptedPath);
        record.setSize(500);
        record.setLoadingState(Proto::LoadingStateGadget::Loading);
        Proto::Message message;
        message.setMessageId(id + 1);
        message.setRemoteMessageId(id + 1);
        message.setAttachmentId(id);
        message.setTime(id);
        message.setStatus(status);
        const auto transaction = m_db->beginWritableTransaction();
        bool ok = m_db->wattachments()->persist({QProtobufPersistObject::create(record)});
        ok = ok && m_db->wmessages()->persist({QProtobufPersistObject::create(message)});
        m_db->endWritableTransaction(transaction, ok);
        QVERIFY(ok);
    }

    QString statusOf(qint64 messageId) const
    {
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(m_db->wmessages()->loadById(messageId));
        return message ? message->status() : QString();
    }

    MemoryAccount m_account;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<NetworkManager> m_net;
    std::unique_ptr<LoadingManager> m_manager;
};

VORLANE_TEST_MAIN(LoadingManagerTest)
#include "LoadingManagerTest.moc"
