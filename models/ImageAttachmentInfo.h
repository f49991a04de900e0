#pragma once

#include "models/AttachmentInfo.h"

// An image attachment: the common fields and the picture's size; a record without its image
// sub-record is applied without the size.
class ImageAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    int width() const { return m_width; }
    void setWidth(int width);
    int height() const { return m_height; }
    void setHeight(int height);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void widthChanged(int width);
    void heightChanged(int height);

private:
    int m_width = 0;
    int m_height = 0;
};
