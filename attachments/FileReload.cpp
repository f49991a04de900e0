#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/FileManager.h"
#include "attachments/SafeFileNames.h"
#include "database/DatabaseManager.h"

#include <QFileInfo>

namespace vorlane {

namespace {

// The stage a record that is not usable goes back to, read from what it holds: a received file
// is downloaded again; a sent one resumes at the first stage whose input is still there.
Proto::LoadingStateGadget::LoadingState restartState(const Proto::Attachment &record,
                                                     const QString &folder)
{
    if (!record.uuid().isEmpty())
        return Proto::LoadingStateGadget::Loading;
    if (!record.aesKey().isEmpty() && QFileInfo::exists(record.encryptedPath()))
        return Proto::LoadingStateGadget::Loading;
    if (SafeFileNames::isInside(folder, record.decryptedPath())
        && QFileInfo::exists(record.decryptedPath()))
        return Proto::LoadingStateGadget::Encrypting;
    return Proto::LoadingStateGadget::Copying;
}

} // namespace

bool FileManager::reloadAttachment(const QString &attachmentId)
{
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber, 10);
    const auto record = isNumber ? AttachmentRecords::load(m_db, id) : nullptr;
    if (!record || record->loadingState() == Proto::LoadingStateGadget::Loading)
        return false;
    const auto state = restartState(*record, m_folder);
    qCDebug(lcFileManager) << "reloadAttachment" << id << int(state);
    record->setBytesLoaded(0);
    if (!record->uuid().isEmpty())
        record->setDecryptedPath(QString());
    if (state != Proto::LoadingStateGadget::Loading) {
        // An outgoing file that starts over gets fresh keys from its encryption.
        record->setAesKey(QString());
        record->setIv(QString());
        record->setHmacKey(QString());
        record->setEncryptedPath(QString());
    }
    record->setLoadingState(state);
    if (!AttachmentRecords::persist(m_db, *record))
        return false;
    // An outgoing message whose file goes out again waits in the queue once more.
    if (record->uuid().isEmpty())
        AttachmentRecords::markCarrier(m_db, id, QStringLiteral("persisted"));
    if (state == Proto::LoadingStateGadget::Copying)
        copyToApplicationDirectory();
    return true;
}

} // namespace vorlane
