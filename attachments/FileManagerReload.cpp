#include "app/account/Account.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/FileManager.h"
#include "attachments/SafeFileNames.h"
#include "attachments/media/CompressionParameters.h"
#include "attachments/media/MediaCompressor.h"
#include "database/DatabaseManager.h"

#include <QFile>
#include <QFileInfo>

namespace vorlane {

Proto::LoadingStateGadget::LoadingState
FileManager::stageAfterCopy(const Proto::Attachment &record) const
{
    const CompressionParameters parameters
        = compressionParametersInForce(m_account->compressionParameters());
    const bool compressible = (record.hasVideo() && parameters.videoCompressionEnabled)
        || (!record.hasVideo() && record.hasImage() && parameters.imageCompressionEnabled);
    return compressible && record.compressionQuality() == MediaCompressor::Default
        ? Proto::LoadingStateGadget::Compression
        : Proto::LoadingStateGadget::Encrypting;
}

bool FileManager::isOwnFile(const QString &path) const
{
    return SafeFileNames::isInside(m_folder, path) && QFileInfo(path).isFile();
}

// The stage a record goes back to, read from what it holds, with the fields that stage starts
// from. A received file (or a sent one the server holds) is fetched again into a fresh file; a
// sent one resumes at the first stage whose input is still there: the upload of its encrypted
// file, the encryption of its compressed or plain copy, the compression of its copy, or the copy
// of the picked file.
Proto::LoadingStateGadget::LoadingState FileManager::restartFrom(Proto::Attachment &record) const
{
    record.setBytesLoaded(0);
    if (!record.uuid().isEmpty()) {
        // The old file would be left behind by the new download's file.
        if (isOwnFile(record.encryptedPath()))
            QFile::remove(record.encryptedPath());
        record.setEncryptedPath(QString());
        record.setDecryptedPath(QString());
        if (record.hasVideo())
            record.mutVideo().setPreviewPath(QString());
        return Proto::LoadingStateGadget::Loading;
    }
    if (!record.aesKey().isEmpty() && isOwnFile(record.encryptedPath()))
        return Proto::LoadingStateGadget::Loading;
    // Starting over before the upload: the encryption draws fresh keys.
    if (isOwnFile(record.encryptedPath()))
        QFile::remove(record.encryptedPath());
    record.setAesKey(QString());
    record.setIv(QString());
    record.setHmacKey(QString());
    record.setEncryptedPath(QString());
    const QString copy = record.internalFileName().isEmpty()
        ? QString()
        : m_folder + QLatin1Char('/') + record.internalFileName();
    if (record.decryptedPath() != copy && isOwnFile(record.decryptedPath()))
        return Proto::LoadingStateGadget::Encrypting;
    if (isOwnFile(copy)) {
        record.setDecryptedPath(copy);
        return stageAfterCopy(record);
    }
    return Proto::LoadingStateGadget::Copying;
}

bool FileManager::reloadAttachment(const QString &attachmentId)
{
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber, 10);
    const auto record = isNumber ? AttachmentRecords::load(m_db, id) : nullptr;
    if (!record || record->loadingState() == Proto::LoadingStateGadget::Loading)
        return false;
    // A copy: the loaded record is shared with the persistor's caches.
    Proto::Attachment restarted = *record;
    const auto state = restartFrom(restarted);
    qCDebug(lcFileManager) << "reloadAttachment" << id << int(state);
    restarted.setLoadingState(state);
    if (!AttachmentRecords::persist(m_db, restarted))
        return false;
    // An outgoing message whose file goes out again waits in the queue once more.
    if (restarted.uuid().isEmpty())
        AttachmentRecords::markCarrier(m_db, id, QStringLiteral("persisted"));
    if (state == Proto::LoadingStateGadget::Copying)
        copyToApplicationDirectory();
    return true;
}

void FileManager::recordVideoPreview(const QString &attachmentId, const QString &path)
{
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber, 10);
    const auto record = isNumber ? AttachmentRecords::load(m_db, id) : nullptr;
    if (!record || !record->hasVideo() || !isOwnFile(path) || record->video().previewPath() == path)
        return;
    Proto::AttachmentVideo kind = record->video();
    kind.setPreviewPath(path);
    record->setVideo(kind);
    AttachmentRecords::persist(m_db, *record);
}

} // namespace vorlane
