#include "models/AttachmentKindInfo.h"

#include "proto/attachment.qpb.h"

namespace {

// Qt's fuzzy float comparison, which fails for zero on either side.
bool sameCoordinate(float a, float b)
{
    return a == b || qFuzzyCompare(a, b);
}

} // namespace

void ImageAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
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

void VideoAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
    if (!attachment->hasVideo())
        return;
    const Proto::AttachmentVideo &video = attachment->video();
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

void VoiceAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
    if (attachment->hasVoice())
        setDuration(attachment->voice().duration());
}

void VoiceAttachmentInfo::setDuration(int duration)
{
    if (assign(m_duration, duration))
        emit durationChanged(duration);
}

void ContactAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment || !attachment->hasContact())
        return;
    const Proto::AttachmentContact &contact = attachment->contact();
    setPkHash(contact.pkHash());
    setName(contact.contactName());
    setAvatarColorIndex(contact.contactColorIndex());
    setAvatarPath(contact.contactAvatarPath());
    applyCommon(*attachment);
}

void ContactAttachmentInfo::setPkHash(const QString &pkHash)
{
    if (assign(m_pkHash, pkHash))
        emit pkHashChanged(pkHash);
}

void ContactAttachmentInfo::setName(const QString &name)
{
    if (assign(m_name, name))
        emit nameChanged(name);
}

void ContactAttachmentInfo::setAvatarColorIndex(int avatarColorIndex)
{
    if (assign(m_avatarColorIndex, avatarColorIndex))
        emit avatarColorIndexChanged(avatarColorIndex);
}

void ContactAttachmentInfo::setAvatarPath(const QString &avatarPath)
{
    if (assign(m_avatarPath, avatarPath))
        emit avatarPathChanged(avatarPath);
}

void LocationAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment || !attachment->hasLocation())
        return;
    setLatitude(float(attachment->location().latitude()));
    setLongitude(float(attachment->location().longitude()));
    applyCommon(*attachment);
}

void LocationAttachmentInfo::setLatitude(float latitude)
{
    if (sameCoordinate(latitude, m_latitude))
        return;
    m_latitude = latitude;
    emit latitudeChanged(latitude);
}

void LocationAttachmentInfo::setLongitude(float longitude)
{
    if (sameCoordinate(longitude, m_longitude))
        return;
    m_longitude = longitude;
    emit longitudeChanged(longitude);
}
