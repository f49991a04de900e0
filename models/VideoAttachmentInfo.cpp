/*
 * Copies a video record into the model's properties: common fields first, then the video fields
 * through their setters, which emit their signal only if assign() returned true.
 */
#include "models/VideoAttachmentInfo.h"

#include "proto/attachment.qpb.h"

void VideoAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
    // Leaving here keeps the earlier size, duration and preview path.
    if (!attachment->hasVideo())
        return;
    const Proto::AttachmentVideo &video = attachment->video();
    // The signals go out one by one, so a slot called directly by widthChanged still reads the old
    // height.
    setWidth(video.width());
    setHeight(video.height());
    setDuration(video.duration());
    setPreviewPath(video.previewPath());
}

void VideoAttachmentInfo::setWidth(int width)
{
    if (assign(m_width, width))
        emit widthChanged(width);
}

void VideoAttachmentInfo::setHeight(int height)
{
    if (assign(m_height, height))
        emit heightChanged(height);
}

void VideoAttachmentInfo::setDuration(int duration)
{
    if (assign(m_duration, duration))
        emit durationChanged(duration);
}

void VideoAttachmentInfo::setPreviewPath(const QString &previewPath)
{
    if (assign(m_previewPath, previewPath))
        emit previewPathChanged(previewPath);
}
