#pragma once

#include "attachments/media/MediaCompressor.h"

#include <QMetaType>
#include <QString>

namespace vorlane {

class PickedFileCopies;

// One file the user picked to send, described from its path when the value is made: its kind,
// name, size and, for a video, its duration. The interface only passes these values along (from
// the preview model to the message content); the sender reads the path, kind and compression
// quality. Built on the GUI thread (it reads the
// file system and, for a video, opens the file).
class AttachmentPreview
{
    Q_GADGET
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(AttachmentType type READ type CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(qint64 size READ size CONSTANT)
    Q_PROPERTY(qint64 duration READ duration CONSTANT)

public:
    enum AttachmentType {
        Image = 0,
        Video = 1,
        Document = 2,
        Directory = 3,
    };
    Q_ENUM(AttachmentType)

    AttachmentPreview() = default;
    // path: a local-file URL text or a plain path. A file under "file:///var" is copied into
    // copies first and path then names the copy (the picker's own copies there do not live long);
    // without copies, or when the copy fails, path stays. name and size are those of the source;
    // the name without the characters that steer the text's direction.
    explicit AttachmentPreview(const QString &path, PickedFileCopies *copies = nullptr);

    QString path() const { return m_path; }
    // The file path of path(): a local-file URL's file, a text without a scheme as it stands;
    // empty for any other URL.
    QString localPath() const;
    AttachmentType type() const { return m_type; }
    QString name() const { return m_name; }
    qint64 size() const { return m_size; }
    qint64 duration() const { return m_duration; }
    MediaCompressor::CompressionQuality compressionQuality() const { return m_compressionQuality; }
    void setCompressionQuality(MediaCompressor::CompressionQuality quality)
    {
        m_compressionQuality = quality;
    }

    // The kind of a file name by its suffix, without regard to case.
    static AttachmentType typeOfName(const QString &fileName);

private:
    QString m_path;
    AttachmentType m_type = Document;
    QString m_name;
    qint64 m_size = 0;
    qint64 m_duration = 0;
    MediaCompressor::CompressionQuality m_compressionQuality = MediaCompressor::Default;
};

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::AttachmentPreview)
