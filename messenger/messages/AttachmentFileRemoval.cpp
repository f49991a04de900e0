#include "messenger/messages/AttachmentFileRemoval.h"

#include "attachments/SafeFileNames.h"

#include "proto/attachment.qpb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorlane::AttachmentFileRemoval {

namespace {

// A stored path as it names a file of the folder: relative paths count from the folder.
QString resolved(const QString &folder, const QString &path)
{
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

void removeInside(const QString &folder, const QString &path)
{
    if (!path.isEmpty() && SafeFileNames::isInside(folder, path))
        QFile::remove(resolved(folder, path));
}

// The files next to the encrypted file (an absolute path) whose names begin with its base name.
void removeDerivedFiles(const QString &filesFolder, const QString &encryptedPath)
{
    if (!SafeFileNames::isInside(filesFolder, encryptedPath))
        return;
    const QFileInfo encrypted(encryptedPath);
    const QString base = encrypted.fileName().section(QLatin1Char('.'), 0, 0);
    if (!isSingleComponent(base))
        return;
    const QDir folder = encrypted.absoluteDir();
    const auto entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(base, Qt::CaseInsensitive))
            QFile::remove(entry.absoluteFilePath());
    }
}

void removeInternalFolder(const QString &filesFolder, const QString &internalFileName)
{
    if (!isSingleComponent(internalFileName))
        return;
    const QString path = filesFolder + QLatin1Char('/') + internalFileName;
    const QFileInfo info(path);
    if (!SafeFileNames::isInside(filesFolder, path))
        return;
    // A link is removed itself; what it points to stays.
    if (info.isSymLink() || !info.isDir())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

} // namespace

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void removeStoredFiles(const QString &accountFolder, const Proto::Attachment &attachment)
{
    const QString filesFolder = accountFolder + QStringLiteral("/files");
    const QString stored = attachment.encryptedPath();
    removeInside(accountFolder, stored);
    // The plain copies the pipeline made before the encryption that would have removed them:
    // the copy of the picked file, its compressed forms and whatever the record still names.
    // A picked file outside the account folder is the user's and stays.
    removeInside(accountFolder, attachment.decryptedPath());
    const QString internal = attachment.internalFileName();
    if (isSingleComponent(internal)) {
        for (const QString &suffix :
             {QString(), QStringLiteral("_compressed.jpg"), QStringLiteral("_compressed.mp4")})
            removeInside(accountFolder, internal + suffix);
    }
    if ((attachment.hasImage() || attachment.hasVideo()) && !stored.isEmpty()) {
        const QString encryptedPath = resolved(accountFolder, stored);
        removeDerivedFiles(filesFolder, encryptedPath);
        removeInternalFolder(filesFolder, attachment.internalFileName());
    }
    if (attachment.hasVideo())
        removeInside(accountFolder, attachment.video().previewPath());
}

} // namespace vorlane::AttachmentFileRemoval
