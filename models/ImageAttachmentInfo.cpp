/*
 * Copies the common fields and then, where the record has an image part, the picture's size,
 * emitting a signal only for a value that changed.
 */
#include "models/ImageAttachmentInfo.h"

#include "proto/attachment.qpb.h"

void ImageAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
    // Width and height keep their earlier values here rather than falling to 0.
    if (!attachment->hasImage())
        return;
    setWidth(attachment->image().width());
    setHeight(attachment->image().height());
}

void ImageAttachmentInfo::setWidth(int width)
{
    if (assign(m_width, width))
        emit widthChanged(width);
}

void ImageAttachmentInfo::setHeight(int height)
{
    if (assign(m_height, height))
        emit heightChanged(height);
}
