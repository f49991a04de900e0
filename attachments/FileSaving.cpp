/*
 * Exports attachments to the Downloads folder and handles the hashes and paths around them.
 * saveFile goes from the stored record to a free target name, decrypts into it, brings the
 * record's hash up to date and only then emits its signals. Each of its failures gives an empty
 * string and no signal.
 */
#include "attachments/AttachmentCryptor.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/FileManager.h"
#include "attachments/SafeFileNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <QUuid>

namespace vorlane {

QString FileManager::saveFile(const QString &attachmentId)
{
    // A failed conversion gives 0, so the flag is what keeps text that is no number from being
    // looked up as id 0.
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber, 10);
    const auto record = isNumber ? AttachmentRecords::load(m_db, id) : nullptr;
    if (!record) {
        qCWarning(lcFileManager) << "saveFile"
                                 << "no attachment" << attachmentId;
        return {};
    }
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty() || !QDir().mkpath(downloads)) {
        qCWarning(lcFileManager) << "saveFile"
                                 << "no Downloads folder";
        return {};
    }
    // The name in the record becomes a single path component first, then freeName numbers it if it
    // is taken, so an earlier download is not replaced.
    const QString target
        = SafeFileNames::freeName(downloads, SafeFileNames::safeName(record->fileName()));
    // The order matters: decryptToFile writes to target, so it runs only after the path check has
    // passed.
    if (!SafeFileNames::isInside(downloads, target) || !m_cryptor->decryptToFile(id, target)) {
        qCWarning(lcFileManager) << "saveFile"
                                 << "could not save attachment" << attachmentId;
        return {};
    }
    const QString hash = getFileHash(target);
    // An unreadable file gives an empty hash, which must not replace the stored one. The result of
    // persist is not checked, as the file is already in place.
    if (!hash.isEmpty() && record->md5Hash() != hash) {
        record->setMd5Hash(hash);
        AttachmentRecords::persist(m_db, *record);
    }
    emit fileSaved(attachmentId);
    emit showInFolder(target);
    return target;
}

QString FileManager::getFileHash(const QString &path) const
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toBase64());
}

// Gives the same text as the overload for paths when the bytes are the same: Base64 of the 16-byte
// digest, 24 characters.
QString FileManager::getFileHash(const QByteArray &content)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Md5).toBase64());
}

void FileManager::removeFile(const QString &path) const
{
    if (!SafeFileNames::isInside(m_folder, path)) {
        qCWarning(lcFileManager) << "removeFile"
                                 << "refused a path outside the account folder";
        return;
    }
    QFile::remove(path);
}

QString FileManager::previewPath(const QString &id, const QSize &size) const
{
    // A version 5 UUID is computed from its input, so the same id and size lead to the same path
    // on every call.
    const QUuid name = QUuid::createUuidV5(
        QUuid::fromString(id),
        (QString::number(size.width()) + QString::number(size.height())).toUtf8());
    return m_folder + QStringLiteral("/files/") + SafeFileNames::safeName(id) + QLatin1Char('/')
        + name.toString(QUuid::WithoutBraces);
}

} // namespace vorlane
