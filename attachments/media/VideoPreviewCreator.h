#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class DatabaseReader;

namespace vorlane {

class AttachmentDecryptor;
class PreviewFailures;

// The first picture of a video for the interface's previews, made for one request on the
// thread that needs it (an image provider's pool thread, or the thread sending a video).
class VideoPreviewCreator
{
public:
    VideoPreviewCreator() = default;
    // For encrypted previews: the calling thread's reader, the decryptor of stored files, the
    // account's "files" folder holding the preview caches and the failures seen so far; all
    // borrowed for the creator's life.
    VideoPreviewCreator(DatabaseReader *reader, const AttachmentDecryptor *decryptor,
                        const QString &filesFolder, PreviewFailures *failures);

    // The first picture of the local video file, upright and at the video's own resolution;
    // size is not applied. A null image when the file is no accepted video.
    QImage createPreview(const QString &path, QSize size) const;

    // The first picture of the stored video attachment (decimal id): as it is for a size with a
    // negative side, such as (-1, -1), else stretched to exactly size. Served from the preview
    // cache of that size when there is one; otherwise decrypted and decoded, and cached (encrypted,
    // see PreviewCache) only when a picture came out. A null image for a size with a zero side, an
    // unknown id, an attachment that is no video, or a video that does not decrypt or decode; the
    // latter is remembered and not tried again for the same file. storedPath, when given, takes
    // the path of the cache file that holds the picture (empty when none does).
    QImage createEncryptedPreview(const QString &attachmentId, QSize size,
                                  QString *storedPath = nullptr) const;

private:
    DatabaseReader *m_reader = nullptr;
    const AttachmentDecryptor *m_decryptor = nullptr;
    QString m_filesFolder;
    PreviewFailures *m_failures = nullptr;
};

} // namespace vorlane
