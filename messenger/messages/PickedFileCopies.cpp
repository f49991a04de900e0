/*
 * Copies picked files into numbered subfolders of one temporary folder and deletes them again by
 * path. Construction clears the folders left by ended processes, while the folder for new copies
 * is made by the first copy() that needs it. m_copies records the targets made, and release()
 * leaves a path alone that is not in it.
 */
#include "messenger/messages/PickedFileCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace vorlane {

namespace {

Q_LOGGING_CATEGORY(lcPickedFileCopies, "pickedfilecopies")

constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFile::ExeOwner;

// Signal 0 delivers nothing and only tests for the process. An error other than ESRCH, such as
// EPERM, still means that it exists.
bool isRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

} // namespace

PickedFileCopies::PickedFileCopies(const QString &tempFolder)
    : m_tempFolder(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder)
{
    removeLeftovers();
}

PickedFileCopies::~PickedFileCopies() = default;

void PickedFileCopies::removeLeftovers() const
{
    // "vorlane-picked-<pid>-XXXXXX" of this user, whose process is gone.
    const QDir temp(m_tempFolder);
    const QString prefix = QLatin1String(kFolderPrefix);
    for (const QFileInfo &entry :
         temp.entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // "vorlane-picked-4321-aB3xYz" leaves "4321-aB3xYz", whose first section gives 4321. Text
        // that is no number gives 0, which counts as not running.
        const qint64 pid = entry.fileName().mid(prefix.size()).section(u'-', 0, 0).toLongLong();
        if (entry.isSymLink() || entry.ownerId() != ::getuid() || isRunning(pid))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            qCDebug(lcPickedFileCopies) << "PickedFileCopies"
                                        << "removed the copies of an earlier run";
    }
}

QString PickedFileCopies::copy(const QString &source)
{
    if (!m_folder) {
        auto folder = std::make_unique<QTemporaryDir>(
            QDir(m_tempFolder)
                .filePath(QLatin1String(kFolderPrefix)
                          + QString::number(QCoreApplication::applicationPid())
                          + QStringLiteral("-XXXXXX")));
        if (!folder->isValid()) {
            qCWarning(lcPickedFileCopies) << "PickedFileCopies"
                                          << "no folder for the copies:" << folder->errorString();
            return {};
        }
        QFile::setPermissions(folder->path(), kOwnerOnlyFolder);
        // Kept only once valid, so after a failure the next copy() tries again to make the folder.
        m_folder = std::move(folder);
    }
    // The number is used up even when the copy fails. Picking /a/x.png and then /b/x.png gives
    // 1/x.png and 2/x.png.
    const QString subfolder = m_folder->filePath(QString::number(++m_made));
    const QString target = subfolder + QLatin1Char('/') + QFileInfo(source).fileName();
    // The order matters: the subfolder is closed to others before the file enters it, and the
    // file's mode is set last because QFile::copy carries over the source's permissions.
    if (!QDir().mkdir(subfolder) || !QFile::setPermissions(subfolder, kOwnerOnlyFolder)
        || !QFile::copy(source, target) || !QFile::setPermissions(target, kOwnerOnlyFile)) {
        QDir(subfolder).removeRecursively();
        qCWarning(lcPickedFileCopies) << "PickedFileCopies"
                                      << "a picked file could not be copied";
        return {};
    }
    m_copies.insert(target);
    return target;
}

QString PickedFileCopies::pathOf(const QString &file)
{
    const QUrl url(file, QUrl::TolerantMode);
    return QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : file);
}

bool PickedFileCopies::holds(const QString &file) const
{
    return m_copies.contains(pathOf(file));
}

void PickedFileCopies::release(const QString &file)
{
    const QString path = pathOf(file);
    if (!m_copies.remove(path))
        return;
    // The subfolder holds this one copy, so it goes as a whole.
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
}

QString PickedFileCopies::folder() const
{
    return m_folder ? m_folder->path() : QString();
}

} // namespace vorlane
