// The first stages of the attachment pipeline over a real account database: a record stored in
// Copying is copied into the account folder, encrypted and handed to the transfer stage; the
// stored file opens with an independent oracle; failures end in Error, mark the carrying message
// and leave the user's picked file and nothing partial behind; a reload resumes the failed stage.
#include "app/account/Account.h"
#include "attachments/AttachmentCryptor.h"
#include "attachments/FileManager.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using namespace vorlane;

namespace {

constexpr int kStageTimeoutMs = 20000;

QByteArray sha256Hex(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

} // namespace

class PipelineTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_picked = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid() && m_picked->isValid());
        m_account = std::make_unique<Account>(m_root->path());
        m_db = std::make_unique<DatabaseManager>(m_root->filePath(QStringLiteral("db.sqlite")));
        m_cryptor = std::make_unique<AttachmentCryptor>(nullptr, m_db.get(), folder());
        m_files
            = std::make_unique<FileManager>(m_account.get(), nullptr, m_db.get(), m_cryptor.get());
    }

    void cleanup()
    {
        m_files.reset();
        m_cryptor.reset();
        m_db.reset();
        m_account.reset();
    }

    void stages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QStringLiteral("empty.bin") << QByteArray();
        QTest::newRow("one byte") << QStringLiteral("one.bin") << QByteArray("x");
        QTest::newRow("a block") << QStringLiteral("block.txt") << QByteArray(16, 'b');
        QTest::newRow("contact card")
            << QStringLiteral("0.contact") << QByteArray("{\"name\": \"card\"}");
        QTest::newRow("100 kB") << QStringLiteral("large.bin") << QByteArray(100000, 'h');
    }

    void stages()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString picked = writePicked(name, content);
        store(1000, picked);
        Proto::Attachment record;
        QVERIFY(waitForState(1000, Proto::LoadingStateGadget::Loading, &record));

        QVERIFY(QFileInfo::exists(picked)); // the user's file is never touched
        QCOMPARE(readAll(picked), content);
        QCOMPARE(record.encryptedPath(),
                 folder() + QLatin1Char('/') + record.internalFileName()
                     + QStringLiteral(".encrypt"));
        QCOMPARE(record.internalFileName().size(), 36);
        QVERIFY(!QFileInfo::exists(record.decryptedPath())); // the plain copy is gone
        QCOMPARE(record.size(), QFileInfo(record.encryptedPath()).size());
        QCOMPARE(record.aesKey().size(), 44);
        QCOMPARE(record.iv().size(), 24);
        QCOMPARE(record.hmacKey().size(), 24);
        const auto permissions = QFileInfo(record.encryptedPath()).permissions();
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
        QCOMPARE(int(permissions & 0x00ff), 0); // nothing for the group or others

        const auto oracle
            = PythonScript::run({QStringLiteral(VORLANE_ATTACHMENT_ORACLE), record.encryptedPath(),
                                 record.aesKey(), record.iv(), record.hmacKey()});
        QVERIFY2(oracle.ok, qPrintable(oracle.error));
        QCOMPARE(oracle.output.trimmed(), sha256Hex(content));

        const QString target = m_picked->filePath(QStringLiteral("decrypted"));
        QVERIFY(m_cryptor->decryptToFile(1000, target));
        QCOMPARE(readAll(target), content);
    }

    // A file that cannot be copied ends in Error and marks its message "error"; once the file is
    // there again, a reload starts it over and puts the message back into the queue.
    void failedCopyAndReload()
    {
        const QString picked = pickedPath(QStringLiteral("later.bin"));
        store(2000, picked);
        Proto::Attachment record;
        QVERIFY(waitForState(2000, Proto::LoadingStateGadget::Error, &record));
        QCOMPARE(messageStatus(2001), QStringLiteral("error"));
        QVERIFY(!QFileInfo::exists(folder() + QLatin1Char('/') + record.internalFileName()));

        writePicked(QStringLiteral("later.bin"), QByteArray("now here"));
        QVERIFY(m_files->reloadAttachment(QStringLiteral("2000")));
        QCOMPARE(messageStatus(2001), QStringLiteral("persisted"));
        QVERIFY(waitForState(2000, Proto::LoadingStateGadget::Loading, &record));
    }

    // Decryption under wrong keys leaves no file at the target, and a present target is never
    // replaced by unverified bytes.
    void decryptionVerifiesFirst()
    {
        const QString picked = writePicked(QStringLiteral("secret.bin"), QByteArray(5000, 's'));
        store(3000, picked);
        Proto::Attachment record;
        QVERIFY(waitForState(3000, Proto::LoadingStateGadget::Loading, &record));
        QByteArray key = QByteArray::fromBase64(record.hmacKey().toLatin1());
        key[0] = char(key[0] ^ 1);
        record.setHmacKey(QString::fromLatin1(key.toBase64()));
        persist(record);
        QTRY_COMPARE(
            QProtobufPersistObject::cast<Proto::Attachment>(m_db->attachments()->loadById(3000))
                ->hmacKey(),
            record.hmacKey());
        const QString fresh = m_picked->filePath(QStringLiteral("fresh"));
        QVERIFY(!m_cryptor->decryptToFile(3000, fresh));
        QVERIFY(!QFileInfo::exists(fresh));
        const QString present = writePicked(QStringLiteral("present"), QByteArray("keep"));
        QVERIFY(!m_cryptor->decryptToFile(3000, present));
        QVERIFY(readAll(present) != QByteArray(5000, 's'));
    }

    // A compressed video goes out encrypted; its uncompressed copy is deleted with it only once
    // the encryption succeeded, since a failed one is retried from those copies.
    void uncompressedCopyStaysUntilEncrypted()
    {
        const QString internalName = QStringLiteral("0f6a9a52-7c1e-4e0b-9d7a-3f1c2b4d5e6f");
        const QString uncompressed = folder() + QLatin1Char('/') + internalName;
        const QString compressed = uncompressed + QStringLiteral("_compressed.mp4");
        const QString encrypted = uncompressed + QStringLiteral(".encrypt");
        QVERIFY(writeFile(uncompressed, QByteArray(3000, 'u')));
        QVERIFY(writeFile(compressed, QByteArray(1000, 'c')));
        Proto::Attachment record;
        record.setAttachmentId(5000);
        record.setTime(5000);
        record.setInternalFileName(internalName);
        record.setDecryptedPath(compressed);
        record.setVideo(Proto::AttachmentVideo());
        // Stored first in a state no stage takes; the update to Encrypting starts the stage.
        record.setLoadingState(Proto::LoadingStateGadget::Error);
        persist(record);
        record.setLoadingState(Proto::LoadingStateGadget::Encrypting);

        // The encrypted file cannot be written: a folder stands in its place.
        QVERIFY(QDir().mkpath(encrypted));
        persist(record);
        Proto::Attachment stored;
        QVERIFY(waitForState(5000, Proto::LoadingStateGadget::Error, &stored));
        QCOMPARE(readAll(uncompressed), QByteArray(3000, 'u'));
        QCOMPARE(readAll(compressed), QByteArray(1000, 'c'));

        QVERIFY(QDir(encrypted).removeRecursively());
        persist(record);
        QVERIFY(waitForState(5000, Proto::LoadingStateGadget::Loading, &stored));
        QCOMPARE(stored.encryptedPath(), encrypted);
        QVERIFY(!QFileInfo::exists(uncompressed));
        QVERIFY(!QFileInfo::exists(compressed));
        const QString target = m_picked->filePath(QStringLiteral("sent"));
        QVERIFY(m_cryptor->decryptToFile(5000, target));
        QCOMPARE(readAll(target), QByteArray(1000, 'c'));
    }

    void forwardedRecordsGetTheirOwnFiles()
    {
        Proto::Attachment first;
        first.setAttachmentId(10);
        Proto::Attachment second;
        second.setAttachmentId(11);
        QVERIFY(m_cryptor->encryptedPathFor(first) != m_cryptor->encryptedPathFor(second));
        QVERIFY(!m_cryptor->encryptedPathFor(first).endsWith(QLatin1String("/.encrypt")));
    }

private:
    QString folder() const { return m_account->path(QString()); }

    // Picked files are named apart from their shown names, which may be hostile.
    QString pickedPath(const QString &name) const
    {
        return m_picked->filePath(QStringLiteral("picked-") + QString::number(qHash(name)));
    }

    QString writePicked(const QString &name, const QByteArray &content)
    {
        const QString path = pickedPath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void persist(const Proto::Attachment &record)
    {
        const auto transaction = m_db->beginWritableTransaction();
        m_db->endWritableTransaction(
            transaction, m_db->wattachments()->persist({QProtobufPersistObject::create(record)}));
    }

    // An outgoing document record in Copying and its message, as a sent file stores them.
    void store(qint64 id, const QString &picked)
    {
        Proto::Attachment record;
        record.setAttachmentId(id);
        record.setTime(id);
        record.setFileName(QFileInfo(picked).fileName());
        record.setDecryptedPath(picked);
        record.setLoadingState(Proto::LoadingStateGadget::Copying);
        record.setDocument(Proto::AttachmentDocument());
        Proto::Message message;
        message.setMessageId(id + 1);
        message.setAttachmentId(id);
        message.setTime(id);
        message.setStatus(QStringLiteral("persisted"));
        const auto transaction = m_db->beginWritableTransaction();
        bool ok = m_db->wattachments()->persist({QProtobufPersistObject::create(record)});
        ok = ok && m_db->wmessages()->persist({QProtobufPersistObject::create(message)});
        m_db->endWritableTransaction(transaction, ok);
    }

    bool waitForState(qint64 id, Proto::LoadingStateGadget::LoadingState state,
                      Proto::Attachment *out)
    {
        return QTest::qWaitFor(
            [&] {
                const auto record = QProtobufPersistObject::cast<Proto::Attachment>(
                    m_db->wattachments()->loadById(id));
                if (record)
                    *out = *record;
                return record && record->loadingState() == state;
            },
            kStageTimeoutMs);
    }

    QString messageStatus(qint64 id) const
    {
        const auto message
            = QProtobufPersistObject::cast<Proto::Message>(m_db->wmessages()->loadById(id));
        return message ? message->status() : QString();
    }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_picked;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<AttachmentCryptor> m_cryptor;
    std::unique_ptr<FileManager> m_files;
};

VORLANE_TEST_MAIN(PipelineTest)
#include "PipelineTest.moc"
