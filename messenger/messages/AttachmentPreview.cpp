/*
 * Describes a picked file before it is sent: its size, display name, type and, for a video, its
 * duration. The constructor gathers all of it once; only localPath() is worked out on each call,
 * from m_path.
 */
#include "messenger/messages/AttachmentPreview.h"

#include "attachments/media/VideoProcessor.h"
#include "foundation/text/DirectionControls.h"
#include "messenger/messages/PickedFileCopies.h"
#include "messenger/parsing/MediaFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vorlane {

AttachmentPreview::AttachmentPreview(const QString &path, PickedFileCopies *copies) : m_path(path)
{
    // Built before m_path may change, so size, name and duration describe the picked file even
    // when localPath() later gives the copy.
    const QFileInfo info(localPath());
    m_size = info.size();
    m_name = dwel::text::withoutDirectionControls(info.fileName());
    if (copies && path.startsWith(QLatin1String("file:///var")) && info.isFile()) {
        const QString copy = copies->copy(info.absoluteFilePath());
        if (!copy.isEmpty())
            m_path = QStringLiteral("file:///") + copy;
    }
    // Tested before the name, so a folder called "trip.jpg" is still a Directory.
    if (info.isDir()) {
        m_type = Directory;
        return;
    }
    m_type = typeOfName(m_name);
    if (m_type == Video)
        m_duration = VideoProcessor::getDurationInSeconds(info.absoluteFilePath());
}

QString AttachmentPreview::localPath() const
{
    // A text without a scheme (the support archive's path) is a local path as it stands.
    const QUrl url(m_path, QUrl::TolerantMode);
    // A URL with a scheme other than file gives an empty path.
    return QDir::toNativeSeparators(
        url.isLocalFile() ? url.toLocalFile() : (url.scheme().isEmpty() ? m_path : QString()));
}

AttachmentPreview::AttachmentType AttachmentPreview::typeOfName(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Document;
    // Only the last suffix counts, in lower case: "a.b.JPG" has its last dot at 3 and gives "jpg".
    const QString suffix = fileName.mid(dot + 1).toLower();
    if (MediaFileNames::pictureSuffixes().contains(suffix))
        return Image;
    if (MediaFileNames::videoSuffixes().contains(suffix))
        return Video;
    return Document;
}

} // namespace vorlane
