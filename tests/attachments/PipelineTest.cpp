// The first stages of the attachment pipeline over a real account database: a record stored in
// Copying is copied into the account folder, encrypted and handed to the transfer stage; the
// stored file opens with an independent oracle; failures end in Error, mark the carrying message
// and leave the user's picked file and nothing partial behind; a reload resumes the failed stage,
// and a program stopped amid the encryption resumes it when it starts again. Saved copies are
// shown in a file manager on a private D-Bus, or reported as not shown.
#include "DbusTestBus.h"
#include "app/account/Account.h"
#include "app/platform/FileRevealer.h"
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
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using namespace vorlane;
using namespace Qt::StringLiterals;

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
        QSignalSpy copied(m_files.get(), &FileManager::pickedFileCopied);
        store(1000, picked);
        Proto::Attachment record;
        QVERIFY(waitForState(1000, Proto::LoadingStateGadget::Loading, &record));

        QVERIFY(QFileInfo::exists(picked)); // the user's file is never touched
        QCOMPARE(copied.size(), 1); // but it may go now
        QCOMPARE(copied.first().first().toString(), picked);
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
        QSignalSpy copied(m_files.get(), &FileManager::pickedFileCopied);
        store(2000, picked);
        Proto::Attachment record;
        QVERIFY(waitForState(2000, Proto::LoadingStateGadget::Error, &record));
        QCOMPARE(copied.size(), 0); // a retry reads the picked file again
        QCOMPARE(messageStatus(2001), QStringLiteral("error"));
        QVERIFY(!QFileInfo::exists(folder() + QLatin1Char('/') + record.internalFileName()));

        writePicked(QStringLiteral("later.bin"), QByteArray("now here"));
        QVERIFY(m_files->reloadAttachment(QStringLiteral("2000")));
        QCOMPARE(messageStatus(2001), QStringLiteral("persisted"));
        QVERIFY(waitForState(2000, Proto::LoadingStateGadget::Loading, &record));
        QCOMPARE(copied.size(), 1);
    }

    // The stage a reload goes back to, read from the record and the files it still has. The
    // files are named as the stages name them; "copy" is the copy of the picked file.
    void reloadStages_data()
    {
        QTest::addColumn<int>("state"); // the state before the reload
        QTest::addColumn<bool>("uuid");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QStringList>("files"); // of: "copy", "compressed", "encrypted", "picked"
        QTest::addColumn<QString>("decrypted"); // the path the record names, of the same names
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("expectedDecrypted");
        const int error = Proto::LoadingStateGadget::Error;
        const int loading = Proto::LoadingStateGadget::Loading;
        QTest::newRow("download failed") << error << true << true << QStringList {u"encrypted"_s}
                                         << QString() << 0 << loading << QString();
        QTest::newRow("downloaded file gone")
            << int(Proto::LoadingStateGadget::Loaded) << true << true << QStringList {} << QString()
            << 0 << loading << QString();
        QTest::newRow("upload failed") << error << false << true << QStringList {u"encrypted"_s}
                                       << QString() << 0 << loading << QString();
        QTest::newRow("encryption of the compressed copy failed")
            << error << false << false << QStringList {u"copy"_s, u"compressed"_s}
            << u"compressed"_s << 0 << int(Proto::LoadingStateGadget::Encrypting)
            << u"compressed"_s;
        QTest::newRow("compression failed")
            << error << false << false << QStringList {u"copy"_s} << QString() << 0
            << int(Proto::LoadingStateGadget::Compression) << u"copy"_s;
        QTest::newRow("compression failed, sent as it is")
            << error << false << false << QStringList {u"copy"_s} << QString() << 1
            << int(Proto::LoadingStateGadget::Encrypting) << u"copy"_s;
        QTest::newRow("encrypted file gone before the upload")
            << error << false << true << QStringList {u"copy"_s} << u"copy"_s << 0
            << int(Proto::LoadingStateGadget::Compression) << u"copy"_s;
        QTest::newRow("copy failed")
            << error << false << false << QStringList {u"picked"_s} << u"picked"_s << 0
            << int(Proto::LoadingStateGadget::Copying) << u"picked"_s;
        QTest::newRow("paused") << int(Proto::LoadingStateGadget::ForcePaused) << true << true
                                << QStringList {} << QString() << 0 << loading << QString();
    }

    void reloadStages()
    {
        QFETCH(int, state);
        QFETCH(bool, uuid);
        QFETCH(bool, keys);
        QFETCH(QStringList, files);
        QFETCH(QString, decrypted);
        QFETCH(int, quality);
        QFETCH(int, expected);
        QFETCH(QString, expectedDecrypted);
        const QString internalName = QStringLiteral("0f6a9a52-7c1e-4e0b-9d7a-3f1c2b4d5e61");
        const QMap<QString, QString> paths {
            {u"copy"_s, folder() + QLatin1Char('/') + internalName},
            {u"compressed"_s, folder() + QLatin1Char('/') + internalName + u"_compressed.mp4"_s},
            {u"encrypted"_s, folder() + QLatin1Char('/') + internalName + u".encrypt"_s},
            {u"picked"_s, m_picked->filePath(u"picked.mp4"_s)},
        };
        for (const QString &file : std::as_const(files))
            QVERIFY(writeFile(paths.value(file), QByteArray(2000, 'p')));
        Proto::Attachment record;
        record.setAttachmentId(6000);
        record.setTime(6000);
        record.setInternalFileName(internalName);
        record.setVideo(Proto::AttachmentVideo());
        record.mutVideo().setWidth(1920);
        record.mutVideo().setHeight(1080);
        record.mutVideo().setPreviewPath(folder() + u"/files/preview"_s);
        record.setCompressionQuality(quality);
        record.setBytesLoaded(1500);
        record.setSize(2000);
        record.setEncryptedPath(paths.value(u"encrypted"_s));
        record.setDecryptedPath(paths.value(decrypted));
        if (uuid)
            record.setUuid(QStringLiteral("server-file"));
        if (keys) {
            record.setAesKey(QString::fromLatin1(QByteArray(32, 'k').toBase64()));
            record.setIv(QString::fromLatin1(QByteArray(16, 'i').toBase64()));
            record.setHmacKey(QString::fromLatin1(QByteArray(16, 'h').toBase64()));
        }
        record.setLoadingState(Proto::LoadingStateGadget::LoadingState(state));
        persist(record);

        QVERIFY(m_files->reloadAttachment(QStringLiteral("6000")));
        const auto stored
            = QProtobufPersistObject::cast<Proto::Attachment>(m_db->wattachments()->loadById(6000));
        QCOMPARE(int(stored->loadingState()), expected);
        QCOMPARE(stored->bytesLoaded(), qint64(0));
        QCOMPARE(stored->decryptedPath(), paths.value(expectedDecrypted));
        const bool upload = !uuid && expected == Proto::LoadingStateGadget::Loading;
        // Only an upload keeps its encrypted file and keys; a download fetches a fresh file and
        // leaves no old one behind, and a file encrypted again gets fresh keys.
        QCOMPARE(stored->encryptedPath().isEmpty(), !upload);
        QCOMPARE(QFileInfo::exists(paths.value(u"encrypted"_s)), upload);
        QCOMPARE(stored->aesKey().isEmpty(), !(keys && (uuid || upload)));
        QCOMPARE(stored->video().previewPath().isEmpty(), uuid);
        // A transfer that runs is not reloaded.
        if (expected == Proto::LoadingStateGadget::Loading)
            QVERIFY(!m_files->reloadAttachment(QStringLiteral("6000")));
        // The stages started by the reload end before the next row.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto now = QProtobufPersistObject::cast<Proto::Attachment>(
                    m_db->wattachments()->loadById(6000));
                return now->loadingState() == Proto::LoadingStateGadget::Loading
                    || now->loadingState() == Proto::LoadingStateGadget::Error;
            },
            kStageTimeoutMs));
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
        QCOMPARE(readAll(present), QByteArray("keep"));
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

    // A program stopped after its encryption job ran but before the keys reached the record (a
    // kill) finds the record in Encrypting when it starts again, with its plain copy: the file is
    // encrypted afresh and goes out, and its message stays in the queue.
    void stoppedBeforeTheKeysAreStored()
    {
        const QString copy = folder() + QStringLiteral("/0f6a9a52-7c1e-4e0b-9d7a-3f1c2b4d5e70");
        const QByteArray content(4000, 'k');
        QVERIFY(writeFile(copy, content));
        m_files.reset();
        m_cryptor.reset();
        store(8000, copy, Proto::LoadingStateGadget::Encrypting);
        QString encrypted;
        {
            // Its job ends while no event is handled, and the result dies with it.
            AttachmentCryptor stopped(nullptr, m_db.get(), folder());
            QThreadPool::globalInstance()->waitForDone();
            encrypted = stopped.encryptedPathFor(storedRecord(8000));
        }
        QVERIFY(QFileInfo(encrypted).size() > 0); // the job ran
        QCOMPARE(int(storedRecord(8000).loadingState()),
                 int(Proto::LoadingStateGadget::Encrypting));
        QCOMPARE(readAll(copy), content);

        m_cryptor = std::make_unique<AttachmentCryptor>(nullptr, m_db.get(), folder());
        m_files
            = std::make_unique<FileManager>(m_account.get(), nullptr, m_db.get(), m_cryptor.get());
        Proto::Attachment record;
        QVERIFY(waitForState(8000, Proto::LoadingStateGadget::Loading, &record));
        QCOMPARE(messageStatus(8001), QStringLiteral("persisted"));
        QCOMPARE(record.encryptedPath(), encrypted);
        QVERIFY(!QFileInfo::exists(copy));
        const QString target = m_picked->filePath(QStringLiteral("sent"));
        QVERIFY(m_cryptor->decryptToFile(8000, target));
        QCOMPARE(readAll(target), content);
    }

    // A plain copy for the user lands in the Downloads folder under its shown name made safe,
    // whatever a peer named the file: one entry of that folder, with the content, and nothing
    // written anywhere else.
    void saveFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::newRow("reserved characters") << u"a:b/c?.txt"_s << u"a_b_c_.txt"_s;
        QTest::newRow("climbing") << u"../../etc/passwd"_s << u"___.._etc_passwd"_s;
        QTest::newRow("parent") << u".."_s << u"untitled"_s;
        QTest::newRow("current") << u"."_s << u"untitled"_s;
        QTest::newRow("empty") << QString() << u"untitled"_s;
        QTest::newRow("hidden") << u".bashrc"_s << u"_bashrc"_s;
        QTest::newRow("control characters") << QString::fromLatin1("a\x01"
                                                                   "b\nc\x7f.txt")
                                            << u"a_b_c_.txt"_s;
        QTest::newRow("absolute") << u"/tmp/owned"_s << u"_tmp_owned"_s;
        QTest::newRow("backslashes") << u"..\\..\\x"_s << u"___.._x"_s;
        QTest::newRow("two dots") << u"report.final.pdf"_s << u"report.final.pdf"_s;
        // Cut to 200 bytes of UTF-8 (within the 255 of a file name), the suffix kept.
        QTest::newRow("over 255 bytes")
            << QString(300, QChar(0x00e9)) + u".pdf"_s << QString(98, QChar(0x00e9)) + u".pdf"_s;
    }

    void saveFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        const QString downloads = useDownloads();
        const QByteArray content(3000, 'd');
        storeEncrypted(7000, name, content);
        QCOMPARE(m_files->saveFile(QStringLiteral("7000")), downloads + QLatin1Char('/') + saved);
        QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList {saved});
        QCOMPARE(readAll(downloads + QLatin1Char('/') + saved), content);
        // Nothing beside the Downloads folder in the home folder, nothing in the root of the
        // file system where "/tmp/owned" would have gone.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {u"Downloads"_s});
        QVERIFY(!QFileInfo::exists(u"/tmp/owned"_s));
    }

    // Saving again finds the earlier copy by its digest; a foreign file of the same name is
    // never touched, nor a link planted under that name written through.
    void saveFileFindsItsCopy()
    {
        const QString downloads = useDownloads();
        const QByteArray content(4000, 'c');
        storeEncrypted(7100, u"report.final.pdf"_s, content);
        const QString first = downloads + u"/report.final.pdf"_s;
        const QString numbered = downloads + u"/report (1).final.pdf"_s;
        QVERIFY(writeFile(first, "a foreign file"));
        // A dangling link under the first numbered name would create a file where it points.
        const QString pointedAt = m_home->filePath(u"pointed-at"_s);
        QVERIFY(QFile::link(pointedAt, numbered));
        const QString saved = downloads + u"/report (2).final.pdf"_s;
        QSignalSpy savedSignal(m_files.get(), &FileManager::fileSaved);
        QCOMPARE(m_files->saveFile(u"7100"_s), saved);
        QCOMPARE(readAll(saved), content);
        QCOMPARE(readAll(first), QByteArray("a foreign file"));
        QVERIFY(!QFileInfo::exists(pointedAt));
        QCOMPARE(storedRecord(7100).md5Hash(), FileManager::getFileHash(content));

        // Again: the copy is found, not written once more.
        QCOMPARE(m_files->saveFile(u"7100"_s), saved);
        QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::System).size(), 3);
        QCOMPARE(savedSignal.size(), 2);
        // The copy under the name itself is found too, also while the record holds no digest.
        QVERIFY(QFile::remove(first) && QFile::copy(saved, first));
        Proto::Attachment record = storedRecord(7100);
        record.setMd5Hash(QString());
        persist(record);
        QCOMPARE(m_files->saveFile(u"7100"_s), first);
        QCOMPARE(storedRecord(7100).md5Hash(), FileManager::getFileHash(content));
        // Unknown ids and files that do not decrypt save nothing.
        QVERIFY(m_files->saveFile(u"7199"_s).isEmpty());
        record = storedRecord(7100);
        record.setFileName(u"other.pdf"_s);
        record.setHmacKey(QString::fromLatin1(QByteArray(16, 'x').toBase64()));
        persist(record);
        QVERIFY(m_files->saveFile(u"7100"_s).isEmpty());
        QVERIFY(!QFileInfo::exists(downloads + u"/other.pdf"_s));
        QCOMPARE(savedSignal.size(), 3);
    }

    // After a save the person learns where the copy went: the file manager shows it, or the
    // interface is told it could not (no file manager on the bus, no session bus, no revealer),
    // and whether the copy was there from an earlier save; a copy that could not be made is
    // reported with the folder it was meant for.
    void saveFileFeedback_data()
    {
        QTest::addColumn<QString>("revealer");
        QTest::addColumn<bool>("decrypts");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("again");
        QTest::newRow("a file manager shows it") << u"file manager"_s << true << true << false;
        QTest::newRow("a file manager shows it again") << u"file manager"_s << true << true << true;
        QTest::newRow("no file manager") << u"bus without one"_s << true << false << false;
        QTest::newRow("no file manager, saved before")
            << u"bus without one"_s << true << false << true;
        QTest::newRow("no session bus") << u"no bus"_s << true << false << false;
        QTest::newRow("no revealer") << QString() << true << false << false;
        QTest::newRow("no revealer, saved before") << QString() << true << false << true;
        QTest::newRow("not saved") << u"file manager"_s << false << false << false;
    }

    void saveFileFeedback()
    {
        QFETCH(QString, revealer);
        QFETCH(bool, decrypts);
        QFETCH(bool, shown);
        QFETCH(bool, again);
        const QString fileManager = u"org.freedesktop.FileManager1"_s;
        const QString objectPath = u"/org/freedesktop/FileManager1"_s;
        DbusTestBus bus;
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        if (revealer == u"file manager"_s) {
            QVERIFY2(bus.startMock({fileManager, objectPath, fileManager}, fileManager, &error),
                     qPrintable(error));
            QVERIFY(bus.addMethod(fileManager, objectPath, fileManager, u"ShowItems"_s, u"ass"_s,
                                  QString(), u"pass"_s));
        }
        std::unique_ptr<FileRevealer> files;
        if (revealer == u"no bus"_s)
            files = std::make_unique<FileRevealer>(QDBusConnection(u"not connected"_s), nullptr);
        else if (!revealer.isEmpty())
            files = std::make_unique<FileRevealer>(bus.connection(), nullptr);
        m_files->setFileRevealer(files.get());

        const QString downloads = useDownloads();
        storeEncrypted(7400, u"notes.txt"_s, QByteArray(500, 'n'));
        if (!decrypts) {
            Proto::Attachment record = storedRecord(7400);
            record.setHmacKey(QString::fromLatin1(QByteArray(16, 'x').toBase64()));
            persist(record);
        }
        if (again) {
            QSignalSpy settled(m_files.get(), &FileManager::savedFileNotShown);
            QVERIFY(!m_files->saveFile(u"7400"_s).isEmpty());
            if (shown)
                QTRY_COMPARE_WITH_TIMEOUT(
                    bus.methodCalls(fileManager, objectPath, u"ShowItems"_s).size(), 1,
                    kStageTimeoutMs);
            else
                QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, kStageTimeoutMs);
            QCOMPARE(settled.isEmpty() || !settled.first().at(1).toBool(), true);
        }
        const int showCalls = again && shown ? 1 : 0;
        QSignalSpy notShown(m_files.get(), &FileManager::savedFileNotShown);
        QSignalSpy failed(m_files.get(), &FileManager::saveFailed);
        const QString saved = m_files->saveFile(u"7400"_s);
        QCOMPARE(saved.isEmpty(), !decrypts);
        if (!decrypts) {
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first(), (QVariantList {u"7400"_s, downloads}));
        } else if (shown) {
            QTRY_COMPARE_WITH_TIMEOUT(
                bus.methodCalls(fileManager, objectPath, u"ShowItems"_s).size(), showCalls + 1,
                kStageTimeoutMs);
            QTest::qWait(200);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(notShown.size(), 1, kStageTimeoutMs);
            QCOMPARE(notShown.first().first().toString(), saved);
            QCOMPARE(notShown.first().at(1).toBool(), again);
        }
        QCOMPARE(QDir(downloads).entryList(QDir::Files).size(), decrypts ? 1 : 0);
        QTest::qWait(100);
        QCOMPARE(notShown.size(), decrypts && !shown ? 1 : 0);
        QCOMPARE(failed.size(), decrypts ? 0 : 1);
        m_files->setFileRevealer(nullptr);
    }

    // A video's stored still becomes its preview path; a path outside the account folder, an
    // unknown id or a record of another kind is not written.
    void videoStillIsRecorded()
    {
        Proto::Attachment record;
        record.setAttachmentId(7300);
        record.setFileName(u"clip.mp4"_s);
        record.setVideo(Proto::AttachmentVideo());
        persist(record);
        QCOMPARE(storedRecord(7300).attachmentId(), 7300);
        const QString still = folder() + u"/files/clip/still"_s;
        QVERIFY(QDir().mkpath(QFileInfo(still).absolutePath()));
        QFile stillFile(still);
        QVERIFY(stillFile.open(QIODevice::WriteOnly) && stillFile.write("jpeg") == 4);
        stillFile.close();
        m_files->recordVideoPreview(u"7300"_s, m_home ? m_home->filePath(u"x"_s) : u"/tmp/x"_s);
        m_files->recordVideoPreview(u"7300"_s, u"/etc/passwd"_s);
        m_files->recordVideoPreview(u"7399"_s, still);
        m_files->recordVideoPreview(u"7300"_s, still);
        QTRY_COMPARE(storedRecord(7300).video().previewPath(), still);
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

    // A home folder of the test's own, so that the Downloads folder is one too.
    QString useDownloads()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_picked->filePath(u"config"_s)));
        const QString downloads
            = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (downloads != m_home->filePath(u"Downloads"_s) || !QDir().mkpath(downloads))
            return {};
        return downloads;
    }

    // An outgoing document with that shown name and content, encrypted by the stages.
    void storeEncrypted(qint64 id, const QString &name, const QByteArray &content)
    {
        store(id, writePicked(QString::number(id), content));
        Proto::Attachment record;
        QVERIFY(waitForState(id, Proto::LoadingStateGadget::Loading, &record));
        record.setFileName(name);
        persist(record);
    }

    Proto::Attachment storedRecord(qint64 id) const
    {
        const auto record
            = QProtobufPersistObject::cast<Proto::Attachment>(m_db->wattachments()->loadById(id));
        return record ? *record : Proto::Attachment();
    }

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

    // An outgoing document record and its message, as a sent file stores them (in Copying, its
    // path the picked file's) or as a later stage leaves them.
    void store(qint64 id, const QString &picked,
               Proto::LoadingStateGadget::LoadingState state = Proto::LoadingStateGadget::Copying)
    {
        Proto::Attachment record;
        record.setAttachmentId(id);
        record.setTime(id);
        record.setFileName(QFileInfo(picked).fileName());
        record.setDecryptedPath(picked);
        record.setLoadingState(state);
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
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<AttachmentCryptor> m_cryptor;
    std::unique_ptr<FileManager> m_files;
};

VORLANE_TEST_MAIN(PipelineTest)
#include "PipelineTest.moc"
