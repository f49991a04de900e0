#include "attachments/AttachmentCryptor.h"

#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/SafeFileNames.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/engine/DecryptingFileDevice.h"
#include "database/DatabaseManager.h"
#include "database/DatabaseReader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vorlane {

namespace {

// Pool thread: the plain copy into the encrypted file; a failed run leaves no partial ".encrypt"
// file. The plain copy stays: until the keys are stored it is all the record can be sent from.
std::optional<EncryptedAttachment> encryptFile(const QString &sourcePath,
                                               const QString &destinationPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCCritical(lcAttachmentCryptor) << "Can't open source file" << sourcePath;
        return std::nullopt;
    }
    QFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCCritical(lcAttachmentCryptor) << "Can't open file for encryption" << destinationPath;
        return std::nullopt;
    }
    AttachmentRecords::makePrivate(destinationPath);
    const FileKeys keys = CryptoEngine::symmetricEncrypt(&source, &destination, {}, {}, {});
    CryptoEngine::releaseThreadState();
    source.close();
    if (keys.isEmpty()) {
        destination.close();
        QFile::remove(destinationPath);
        return std::nullopt;
    }
    destination.close();
    return EncryptedAttachment(keys.aesKey, keys.iv, keys.hmacKey, destinationPath);
}

void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

} // namespace

AttachmentCryptor::AttachmentCryptor(CryptoEngine *crypto, DatabaseManager *db,
                                     const QString &folder, QObject *parent)
    : QObject(parent), m_db(db), m_folder(folder), m_decryptor(db->databasePath(), crypto)
{
    qRegisterMetaType<DecryptTask>();
    connect(m_db->attachments().data(), &dwel::persistor::Persistor::updated, this,
            &AttachmentCryptor::encrypt);
    connect(this, &AttachmentCryptor::encrypted, this, &AttachmentCryptor::encrypt);
    connect(this, &AttachmentCryptor::decrypted, this, &AttachmentCryptor::decrypt);
    encrypt();
}

QString AttachmentCryptor::encryptedPathFor(const Proto::Attachment &record) const
{
    const QString name = record.internalFileName().isEmpty()
        ? QStringLiteral("forward_%1").arg(record.attachmentId())
        : record.internalFileName();
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".encrypt");
}

void AttachmentCryptor::encrypt()
{
    qCDebug(lcAttachmentCryptor) << "encrypt";
    const auto record
        = AttachmentRecords::oldestInState(m_db, Proto::LoadingStateGadget::Encrypting);
    if (!record || m_inProgress.contains(record->attachmentId()))
        return;
    const qint64 id = record->attachmentId();
    const QString source = record->decryptedPath();
    const QString destination = encryptedPathFor(*record);
    // Only files the pipeline made in the account folder are deleted, never a file the user
    // picked: the copy, and the uncompressed copy beside a compressed one.
    QStringList ownCopies;
    for (const QString &path : {source,
                                record->internalFileName().isEmpty()
                                    ? QString()
                                    : m_folder + QLatin1Char('/') + record->internalFileName()}) {
        if (!path.isEmpty() && SafeFileNames::isInside(m_folder, path) && !ownCopies.contains(path))
            ownCopies.append(path);
    }
    // Owned: a cryptor destroyed while the job runs takes the watcher along, and the result is
    // never stored, as after a kill.
    auto *watcher = new QFutureWatcher<std::optional<EncryptedAttachment>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id, ownCopies] {
        const auto result = watcher->result();
        watcher->deleteLater();
        onEncrypted(id, result, ownCopies);
    });
    m_inProgress.insert(id);
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), encryptFile, source, destination));
}

void AttachmentCryptor::onEncrypted(qint64 attachmentId,
                                    const std::optional<EncryptedAttachment> &result,
                                    const QStringList &ownCopies)
{
    m_inProgress.remove(attachmentId);
    // Read again: the record may have been removed or changed while the job ran.
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record) {
        if (result)
            QFile::remove(result->path());
        removeFiles(ownCopies);
    } else if (record->loadingState() == Proto::LoadingStateGadget::Encrypting) {
        if (result) {
            record->setEncryptedPath(result->path());
            record->setAesKey(QString::fromLatin1(result->aesKey().toBase64()));
            record->setIv(QString::fromLatin1(result->iv().toBase64()));
            record->setHmacKey(QString::fromLatin1(result->hmackKey().toBase64()));
            record->setSize(QFileInfo(result->path()).size());
            record->setLoadingState(Proto::LoadingStateGadget::Loading);
        } else {
            record->setLoadingState(Proto::LoadingStateGadget::Error);
        }
        const bool stored = AttachmentRecords::persist(m_db, *record);
        // The plain copies go only once the keys that open the encrypted file are stored: a
        // program stopped before that encrypts them again when it starts.
        if (result && stored)
            removeFiles(ownCopies);
        // A file that cannot be encrypted never goes out: its message stops holding the queue.
        if (!result)
            AttachmentRecords::markCarrier(m_db, attachmentId, QStringLiteral("error"));
    }
    emit encrypted();
}

void AttachmentCryptor::pushDecryptTask(const DecryptTask &task)
{
    m_decryptQueue.append(task);
    decrypt();
}

void AttachmentCryptor::decrypt()
{
    qCDebug(lcAttachmentCryptor) << "decrypt";
    if (m_decryptQueue.isEmpty())
        return;
    const DecryptTask task = m_decryptQueue.takeFirst();
    const auto record = AttachmentRecords::load(m_db, task.attachmentId);
    if (!record || m_inProgress.contains(task.attachmentId))
        return;
    const qint64 id = task.attachmentId;
    const QString target = QString::fromUtf8(task.targetPath);
    auto *watcher = new QFutureWatcher<bool>();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id] {
        const bool ok = watcher->result();
        watcher->deleteLater();
        m_inProgress.remove(id);
        if (!ok) {
            if (const auto stored = AttachmentRecords::load(m_db, id)) {
                stored->setLoadingState(Proto::LoadingStateGadget::Error);
                AttachmentRecords::persist(m_db, *stored);
            }
        }
        emit decrypted();
    });
    m_inProgress.insert(id);
    QPointer<AttachmentCryptor> self(this);
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [self, id, target] {
        return self && self->decryptToFile(id, target);
    }));
}

bool AttachmentCryptor::decryptRecord(DatabaseReader &reader, const Proto::Attachment &record,
                                      QIODevice &output) const
{
    QFile source(record.encryptedPath());
    if (!source.open(QIODevice::ReadOnly)) {
        qCCritical(lcAttachmentCryptor) << "Can't open encrypted file" << record.encryptedPath();
        return false;
    }
    const bool ok = m_decryptor.decrypt(reader, record, &source, &output);
    if (!ok)
        qCDebug(lcAttachmentCryptor) << "decryptToBuffer"
                                     << "Can't decrypt attachment" << record.attachmentId();
    return ok;
}

bool AttachmentCryptor::decryptToBuffer(const QString &attachmentId, QIODevice &device) const
{
    qCDebug(lcAttachmentCryptor) << "decryptToBuffer" << attachmentId;
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber, 10);
    DatabaseReader reader(m_db->databasePath());
    const auto record = isNumber ? AttachmentDecryptor::loadRecord(reader, id) : nullptr;
    if (!record || !device.open(QIODevice::WriteOnly))
        return false;
    const bool ok = decryptRecord(reader, *record, device);
    device.close();
    return ok;
}

bool AttachmentCryptor::decryptToFile(qint64 attachmentId, const QString &targetPath) const
{
    DatabaseReader reader(m_db->databasePath());
    const auto record = AttachmentDecryptor::loadRecord(reader, attachmentId);
    if (!record)
        return false;
    // A staging file beside the target, renamed over it only once the content verified: a
    // file already at targetPath keeps its content whatever happens here.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        qCCritical(lcAttachmentCryptor)
            << "Can't open file for decryption" << targetPath << target.errorString();
        return false;
    }
    return decryptRecord(reader, *record, target);
}

bool AttachmentCryptor::decryptToNewFile(qint64 attachmentId, const QString &targetPath) const
{
    DatabaseReader reader(m_db->databasePath());
    const auto record = AttachmentDecryptor::loadRecord(reader, attachmentId);
    if (!record)
        return false;
    const QFileInfo target(targetPath);
    QTemporaryFile staging(target.absolutePath() + QStringLiteral("/.vorlane-save-XXXXXX"));
    if (!staging.open()) {
        qCCritical(lcAttachmentCryptor)
            << "Can't open file for decryption" << targetPath << staging.errorString();
        return false;
    }
    if (!decryptRecord(reader, *record, staging) || !staging.flush())
        return false;
    const QByteArray from = QFile::encodeName(staging.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // Moved without replacing: renameat2 refuses an existing name; where the file system lacks
    // it, a hard link does the same.
    int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        moved = ::link(from.constData(), to.constData());
        if (moved == 0)
            ::unlink(from.constData());
    }
    if (moved != 0) {
        qCWarning(lcAttachmentCryptor) << "decryptToNewFile"
                                       << "target exists or cannot be made" << targetPath;
        return false;
    }
    staging.setAutoRemove(false);
    return true;
}

QString AttachmentCryptor::contentDigest(qint64 attachmentId) const
{
    DatabaseReader reader(m_db->databasePath());
    const auto record = AttachmentDecryptor::loadRecord(reader, attachmentId);
    if (!record)
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    const FileKeys keys = AttachmentDecryptor::keysOf(*record);
    if (!keys.isEmpty()) {
        DecryptingFileDevice plain(record->encryptedPath(), keys);
        if (!plain.open(QIODevice::ReadOnly) || !hash.addData(&plain))
            return {};
    } else {
        QBuffer plain;
        if (!decryptToBuffer(QString::number(attachmentId), plain))
            return {};
        hash.addData(plain.data());
    }
    return QString::fromLatin1(hash.result().toBase64());
}

EvpPkeyPtr AttachmentCryptor::getGroupPrivateKey(qint64 messageId) const
{
    DatabaseReader reader(m_db->databasePath());
    return AttachmentDecryptor::groupPrivateKey(reader, messageId);
}

} // namespace vorlane
