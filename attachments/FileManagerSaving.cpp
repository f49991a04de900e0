#include "attachments/AttachmentCryptor.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/FileManager.h"
#include "attachments/SafeFileNames.h"

#include "app/platform/FileRevealer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QStandardPaths>
#include <QUuid>

namespace vorlane {

namespace {

// Where a saved copy may be written or looked for: an entry inside the Downloads folder that is
// no symbolic link (a link planted under the name, dangling or not, is never written through).
bool isDownloadsEntry(const QString &downloads, const QString &path)
{
    return SafeFileNames::isInside(downloads, path) && !QFileInfo(path).isSymLink();
}

} // namespace

QString FileManager::saveFile(const QString &attachmentId)
{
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
        emit saveFailed(attachmentId, downloads);
        return {};
    }
    const auto fail = [&] {
        qCWarning(lcFileManager) << "saveFile"
                                 << "could not save attachment" << attachmentId;
        emit saveFailed(attachmentId, downloads);
        return QString();
    };
    // The shown name, then its numbered forms (base name + " (n)." + complete suffix): the
    // first that holds this content is the earlier copy, else the first free one gets it. A
    // foreign file is never touched.
    const QString name = SafeFileNames::safeName(record->fileName());
    const QFileInfo info(name);
    const QString pattern = info.baseName() + QStringLiteral(" (%1).") + info.completeSuffix();
    QString digest = record->md5Hash();
    const QString known = digest;
    QString saved;
    bool savedBefore = false;
    for (int n = 0; saved.isEmpty(); ++n) {
        const QString candidate = QDir(downloads).absoluteFilePath(n == 0 ? name : pattern.arg(n));
        if (!isDownloadsEntry(downloads, candidate))
            continue;
        if (!QFileInfo::exists(candidate)) {
            // Created new: a name taken meanwhile (a file or a link) moves on to the next one.
            if (m_cryptor->decryptToNewFile(id, candidate))
                saved = candidate;
            else if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
                return fail();
        } else {
            if (digest.isEmpty())
                digest = m_cryptor->contentDigest(id);
            if (digest.isEmpty())
                return fail();
            if (getFileHash(candidate) == digest) {
                saved = candidate;
                savedBefore = true;
            }
        }
    }
    // The digest is stored once known, so that a later save finds its copy.
    if (digest.isEmpty())
        digest = getFileHash(saved);
    if (digest != known && !digest.isEmpty()) {
        record->setMd5Hash(digest);
        AttachmentRecords::persist(m_db, *record);
    }
    emit fileSaved(attachmentId);
    if (savedBefore)
        m_earlierCopiesShown.insert(saved);
    if (!m_revealer || !m_revealer->showInFolder(saved))
        emit savedFileNotShown(saved, m_earlierCopiesShown.remove(saved));
    return saved;
}

void FileManager::setFileRevealer(FileRevealer *revealer)
{
    if (m_revealer)
        disconnect(m_revealer, nullptr, this, nullptr);
    m_revealer = revealer;
    if (revealer)
        connect(revealer, &FileRevealer::revealSettled, this, [this](const QString &path, bool ok) {
            const bool savedBefore = m_earlierCopiesShown.remove(path);
            if (!ok)
                emit savedFileNotShown(path, savedBefore);
        });
}

QString FileManager::getFileHash(const QString &path) const
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toBase64());
}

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
    const QUuid name = QUuid::createUuidV5(
        QUuid::fromString(id),
        (QString::number(size.width()) + QString::number(size.height())).toUtf8());
    return m_folder + QStringLiteral("/files/") + SafeFileNames::safeName(id) + QLatin1Char('/')
        + name.toString(QUuid::WithoutBraces);
}

} // namespace vorlane
