/*
 * Gives the interface a filtered view of the system clipboard and turns a pasted picture into a
 * file that an attachment can use. Reads go straight to the current clipboard data, so no copy can
 * grow stale. Written pictures are recorded in m_pasted, and that record alone decides what
 * discardPasted may delete.
 */
#include "app/platform/Clipboard.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTemporaryDir>

Q_LOGGING_CATEGORY(lcClipboard, "clipboard")

namespace {

// A path named by a URL string ("file:...") or given as it is.
QString localPath(const QString &file)
{
    return file.startsWith(QLatin1String("file:")) ? QUrl(file).toLocalFile() : file;
}

} // namespace

Clipboard::Clipboard(QClipboard *clipboard, QObject *parent)
    : QObject(parent), m_clipboard(clipboard)
{
    // The clipboard does not say which kind of data changed, so all three signals are sent on
    // every change, even where a value stayed the same.
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
        emit textChanged();
        emit urlsChanged(urls());
        emit hasImageChanged();
    });
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs. Destroying the
// folder object deletes the folder with the pictures left in it.
Clipboard::~Clipboard() = default;

QString Clipboard::text() const
{
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return {};
    // Plain text only: QMimeData::hasText() also answers true for a list of URLs.
    if (data->hasFormat(QStringLiteral("text/plain")))
        return data->text();
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && !urls.first().isLocalFile())
            return urls.first().toString();
    }
    return {};
}

void Clipboard::setText(const QString &text)
{
    m_clipboard->setText(text, QClipboard::Clipboard);
}

QList<QUrl> Clipboard::urls() const
{
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Only the first URL is tested; it decides for the whole list. text() makes the opposite test,
    // so a list starting with a web address shows up there and not here.
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls : QList<QUrl>();
}

void Clipboard::setUrls(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    // The clipboard takes ownership of data, so it is not deleted here.
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
}

bool Clipboard::hasImage() const
{
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    return data && !data->hasUrls() && data->hasImage();
}

QStringList Clipboard::pasteFiles()
{
    QStringList files;
    const QList<QUrl> found = urls();
    for (const QUrl &url : found) {
        if (!QFileInfo(url.toLocalFile()).isDir())
            files.append(url.toString());
    }
    // Tests the unfiltered list: when only folders were copied, the result stays empty instead of
    // falling through to a picture.
    if (found.isEmpty() && hasImage()) {
        const QString path = writeImage();
        if (!path.isEmpty())
            files.append(QUrl::fromLocalFile(path).toString());
    }
    return files;
}

void Clipboard::discardPasted(const QStringList &files)
{
    for (const QString &file : files) {
        const QString path = localPath(file);
        // remove is true only for a path that writeImage recorded, and forgets it at once. A
        // user's own file, or a path named twice, is therefore not deleted.
        if (m_pasted.remove(path))
            QFile::remove(path);
    }
}

QString Clipboard::pastedFolder() const
{
    return m_folder ? m_folder->path() : QString();
}

QString Clipboard::writeImage()
{
    if (!m_folder) {
        // Readable by the user alone, as QTemporaryDir makes it.
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                      + QStringLiteral("/vorlane-pasted-XXXXXX"));
        if (!folder->isValid()) {
            qCWarning(lcClipboard) << "writeImage"
                                   << "no temporary folder:" << folder->errorString();
            return {};
        }
        m_folder = std::move(folder);
    }
    const QImage image
        = qvariant_cast<QImage>(m_clipboard->mimeData(QClipboard::Clipboard)->imageData());
    const QString stem = QStringLiteral("image_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    QString path = m_folder->filePath(stem + QStringLiteral(".jpg"));
    // If "image_X.jpg" exists, "image_X_1.jpg" is tried, then "image_X_2.jpg", so two pastes
    // within one second get separate files.
    for (int number = 1; QFileInfo::exists(path); ++number)
        path = m_folder->filePath(stem + QStringLiteral("_%1.jpg").arg(number));
    QFile file(path);
    // The null test comes first so that an unreadable picture creates no file. NewOnly makes the
    // open fail, rather than overwrite, if the name was taken after the loop looked.
    if (image.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCWarning(lcClipboard) << "writeImage"
                               << "cannot write the pasted picture";
        return {};
    }
    // The permissions are narrowed while the file is still empty, before any picture data is in
    // it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !image.save(&file, "JPEG")) {
        qCWarning(lcClipboard) << "writeImage"
                               << "cannot write the pasted picture";
        file.remove();
        return {};
    }
    // Recorded only after a complete save; a failed one has removed its file above.
    m_pasted.insert(path);
    return path;
}
