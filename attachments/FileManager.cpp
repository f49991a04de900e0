/*
 * Drives the copy stage from the attachments table: an inserted record or the end of a copy makes
 * copyToApplicationDirectory look for the oldest record in Copying, a pool thread copies its file,
 * and onCopied writes the outcome back on this object's thread. The loading state stored in the
 * record passes the work on: the compressor takes records through oldestInCompression and returns
 * them through moveToEncrypting. m_copying holds the ids whose copy is still running.
 */
#include "attachments/FileManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/SafeFileNames.h"
#include "attachments/media/MediaCompressor.h"
#include "database/DatabaseManager.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace vorlane {

namespace {

struct CopyResult
{
    QString path; // empty when the copy failed
    QString internalName;
};

// Pool thread: the picked file into the account folder under a fresh UUID (numbered when the
// name is taken), readable by the owner only. A failed copy leaves no file of its own.
CopyResult copyIntoFolder(const QString &folder, const QString &source)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString target = SafeFileNames::freeName(folder, name);
    if (!QFile::copy(source, target))
        return {QString(), name};
    // QFile::copy carries the source's permissions over, so they are narrowed once the copy
    // exists.
    AttachmentRecords::makePrivate(target);
    return {target, name};
}

} // namespace

FileManager::FileManager(Account *account, NetworkManager *net, DatabaseManager *db,
                         AttachmentCryptor *cryptor, QObject *parent)
    : QObject(parent), m_account(account), m_net(net), m_db(db), m_cryptor(cryptor),
      m_folder(account->path(QString()))
{
    connect(m_db->attachments().data(), &dwel::persistor::Persistor::inserted, this,
            &FileManager::copyToApplicationDirectory);
    // Picks up records an earlier run left in Copying, for which no insert signal will come.
    copyToApplicationDirectory();
    if (m_net && m_net->api())
        connect(m_net->api(), &ApiClient::featureFlags, this, &FileManager::takeFeatureFlags);
    m_compressor = new MediaCompressor(m_account, this, this);
    connect(this, &FileManager::cancelProcessing, m_compressor, &MediaCompressor::cancel);
    // Persisting a record is what wakes the compressor: onCopied only stores the Compression state
    // and never calls it directly.
    connect(m_db->attachments().data(), &dwel::persistor::Persistor::updated, m_compressor,
            &MediaCompressor::compress);
}

FileManager::~FileManager()
{
    // The compressor's jobs reach this object as their queue: stop them first.
    delete m_compressor;
}

void FileManager::takeFeatureFlags(const QVariantMap &flags)
{
    const QString key = QStringLiteral("media_transcode_desktop");
    // An absent field keeps the stored parameters; a present one replaces them.
    if (!flags.contains(key)) {
        qCDebug(lcFileManager) << "GetFeatureFlagsRequest no media_transcode_desktop field";
        return;
    }
    const QString text = flags.value(key).toString();
    qCDebug(lcFileManager) << "takeFeatureFlags" << text;
    m_account->setCompressionParameters(text);
}

void FileManager::copyToApplicationDirectory()
{
    qCDebug(lcFileManager) << "copyToApplicationDirectory";
    const auto record = AttachmentRecords::oldestInState(m_db, Proto::LoadingStateGadget::Copying);
    if (!record) {
        qCDebug(lcFileManager) << "copyToApplicationDirectory"
                               << "There is nothing to copy";
        return;
    }
    const qint64 id = record->attachmentId();
    // The record stays in Copying until onCopied persists it, so an insert during the copy finds
    // the same oldest record again. With 7 being copied, the insert of 8 finds 7 and returns here;
    // the call that ends onCopied for 7 then starts 8.
    if (m_copying.contains(id)) {
        qCDebug(lcFileManager) << "copyToApplicationDirectory" << id << "already being copied";
        return;
    }
    m_copying.insert(id);
    auto *watcher = new QFutureWatcher<CopyResult>();
    // Connected before setFuture, so that even a copy that ends at once is reported.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id] {
        const CopyResult result = watcher->result();
        watcher->deleteLater();
        onCopied(id, result.path, result.internalName);
    });
    // The folder and the path are passed by value: the pool thread touches neither this object nor
    // the database.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), copyIntoFolder, m_folder,
                                         record->decryptedPath()));
}

void FileManager::onCopied(qint64 attachmentId, const QString &copyPath,
                           const QString &internalName)
{
    m_copying.remove(attachmentId);
    // Loaded afresh instead of captured with the job, since the table may have changed during the
    // copy.
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    qCDebug(lcFileManager) << "copy status of file" << attachmentId << ":" << !copyPath.isEmpty();
    if (!record || record->loadingState() != Proto::LoadingStateGadget::Copying) {
        // Removed or moved on meanwhile: the copy belongs to no record.
        if (!copyPath.isEmpty())
            QFile::remove(copyPath);
    } else {
        record->setInternalFileName(internalName);
        // Read before setDecryptedPath replaces it: the signal below must name the user's file,
        // not the copy.
        const QString picked = record->decryptedPath();
        if (copyPath.isEmpty()) {
            record->setLoadingState(Proto::LoadingStateGadget::Error);
        } else {
            record->setDecryptedPath(copyPath);
            record->setLoadingState(stageAfterCopy(*record));
        }
        AttachmentRecords::persist(m_db, *record);
        // A file that cannot be copied never goes out: its message stops holding the queue.
        if (copyPath.isEmpty())
            AttachmentRecords::markCarrier(m_db, attachmentId, QStringLiteral("error"));
        else
            emit pickedFileCopied(picked);
    }
    copyToApplicationDirectory();
}

std::optional<Proto::Attachment> FileManager::oldestInCompression()
{
    const auto record
        = AttachmentRecords::oldestInState(m_db, Proto::LoadingStateGadget::Compression);
    if (!record)
        return std::nullopt;
    return *record;
}

// Without a path the record keeps its present file, so the plain copy itself gets encrypted. With
// one, decryptedPath moves on while internalFileName stays, and restartFrom tells a compressed
// file from the plain copy by that difference. False means the record is gone or was not stored.
bool FileManager::moveToEncrypting(qint64 attachmentId, const std::optional<QString> &decryptedPath)
{
    const auto record = AttachmentRecords::load(m_db, attachmentId);
    if (!record)
        return false;
    // The uncompressed copy stays until the encryption succeeded: a retry needs it.
    if (decryptedPath)
        record->setDecryptedPath(*decryptedPath);
    record->setLoadingState(Proto::LoadingStateGadget::Encrypting);
    return AttachmentRecords::persist(m_db, *record);
}

} // namespace vorlane
