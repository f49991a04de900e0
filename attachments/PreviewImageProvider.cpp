#include "attachments/PreviewImageProvider.h"

#include "attachments/avatars/AttachmentDecryptor.h"
#include "database/DatabaseReader.h"
#include "proto/attachment.qpb.h"

namespace {

// What the bubbles lay out for a preview, whatever the picture's own size.
constexpr QSize reportedSize(96, 96);

} // namespace

PreviewImageProvider::PreviewImageProvider(const QString &databasePath)
    : QQuickImageProvider(QQmlImageProviderBase::Image), m_databasePath(databasePath)
{ }

QImage PreviewImageProvider::requestImage(const QString &id, QSize *size,
                                          const QSize &requestedSize)
{
    DatabaseReader reader(m_databasePath);
    // An id that is no number asks for id 0, which no attachment has.
    const auto attachment
        = vorlane::AttachmentDecryptor::loadRecord(reader, id.toLongLong(nullptr, 10));
    if (!attachment)
        return {};
    QByteArray bytes;
    if (attachment->hasImage())
        bytes = attachment->image().preview();
    else if (attachment->hasVideo())
        bytes = attachment->video().preview();
    if (size)
        *size = reportedSize;
    const QImage image = QImage::fromData(bytes);
    // An item asks with a side of 0 before it is laid out; a stretch to it would be no picture.
    if (image.isNull() || requestedSize.width() <= 0 || requestedSize.height() <= 0)
        return image;
    return image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
