/*
 * Makes a decrypted copy of an attachment, offers it to other applications as a file drag and
 * deletes it when the drag ends. The id and the name both become parts of a path, so they are
 * checked before anything is created. The folder in m_folder is made once and reused, and
 * removeFile deletes nothing outside it.
 */
#include "app/platform/DragAndDrop.h"

#include "app/platform/DragFileProvider.h"
#include "app/platform/PlainFileName.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>

Q_LOGGING_CATEGORY(lcDragAndDrop, "draganddrop")

namespace core {

namespace {

bool isDecimalId(const QString &id)
{
    // Twenty digits are enough for the largest unsigned 64-bit number. With digits only, the id
    // can serve as a folder name without separators or dots.
    if (id.isEmpty() || id.size() > 20)
        return false;
    for (const QChar c : id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

DragAndDrop::DragAndDrop(QObject *parent) : QObject(parent) { }

DragAndDrop::~DragAndDrop() = default;

QString DragAndDrop::prepareFile(const QString &attachmentId, const QString &shownName)
{
    // The name is cleaned first and checked afterwards, so the check applies to the name that is
    // really used on disk.
    const QString fileName = cleanFileName(shownName);
    if (!isDecimalId(attachmentId) || !isPlainFileName(fileName)) {
        qCWarning(lcDragAndDrop) << "prepareFile"
                                 << "refused file name or attachment id";
        return {};
    }
    if (!m_provider) {
        qCWarning(lcDragAndDrop) << "prepareFile"
                                 << "no file provider";
        return {};
    }
    if (!m_folder) {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                      + QStringLiteral("/vorlane-drag-XXXXXX"));
        if (!folder->isValid()) {
            qCWarning(lcDragAndDrop) << "prepareFile"
                                     << "cannot make the drag folder";
            return {};
        }
        QFile::setPermissions(folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Kept only once it is valid, so a failed attempt leaves m_folder empty and the next drag
        // tries again.
        m_folder = std::move(folder);
    }
    // One subfolder per attachment, so equal names of different attachments do not collide.
    const QString subfolder = m_folder->filePath(attachmentId);
    if (!QDir().mkpath(subfolder)) {
        qCWarning(lcDragAndDrop) << "prepareFile"
                                 << "cannot make the drag folder";
        return {};
    }
    const QString target = subfolder + QLatin1Char('/') + fileName;
    // A copy that is still there is reused without decrypting again; this also keeps the
    // provider's condition that its target does not exist yet.
    if (QFile::exists(target))
        return target;
    if (!m_provider->writeDecryptedFile(attachmentId, target)) {
        // Removes what a failed write may have left; otherwise the test above would hand out the
        // partial file next time.
        QFile::remove(target);
        qCWarning(lcDragAndDrop) << "prepareFile"
                                 << "attachment could not be decrypted";
        return {};
    }
    return target;
}

void DragAndDrop::startDrag(const QString &attachmentId, const QString &fileName)
{
    const QString path = prepareFile(attachmentId, fileName);
    if (path.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // exec blocks until the drag is over while events go on being handled. The drag owns data, and
    // deleteLater frees both afterwards.
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
    // The drop has been taken (or refused) once exec returns: the plain copy goes now, not at
    // exit.
    removeFile(path);
}

void DragAndDrop::removeFile(const QString &path)
{
    // Cleaning resolves ".." before the prefix is compared, so "<folder>/1/../../x" does not pass
    // as inside. The added slash keeps a sibling such as "<folder>2" from matching.
    const QString cleaned = QDir::cleanPath(path);
    if (!m_folder || !cleaned.startsWith(QDir::cleanPath(m_folder->path()) + QLatin1Char('/')))
        return;
    QFile::remove(cleaned);
    // The attachment's subfolder, once empty; the private folder itself stays.
    const QString subfolder = QFileInfo(cleaned).absolutePath();
    // rmdir removes only an empty directory, so a subfolder that still holds another copy stays.
    if (subfolder != QDir::cleanPath(m_folder->path()))
        QDir().rmdir(subfolder);
}

} // namespace core
