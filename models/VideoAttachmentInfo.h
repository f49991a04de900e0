#pragma once

#include "models/AttachmentInfo.h"

#include <QString>

// A video attachment: the common fields, the picture's size, the duration and the preview
// picture; a record without its video sub-record is applied without them.
class VideoAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QString previewPath READ previewPath WRITE setPreviewPath NOTIFY previewPathChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    int width() const { return m_width; }
    void setWidth(int width);
    int height() const { return m_height; }
    void setHeight(int height);
    int duration() const { return m_duration; }
    void setDuration(int duration);
    QString previewPath() const { return m_previewPath; }
    void setPreviewPath(const QString &previewPath);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void widthChanged(int width);
    void heightChanged(int height);
    void durationChanged(int duration);
    void previewPathChanged(const QString &previewPath);

private:
    int m_width = 0;
    int m_height = 0;
    int m_duration = 0;
    QString m_previewPath;
};
