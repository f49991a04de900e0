#pragma once

#include "models/AttachmentInfo.h"

// A location attachment: the coordinates; a record without its location sub-record is not
// applied at all.
class LocationAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(float latitude READ latitude WRITE setLatitude NOTIFY latitudeChanged)
    Q_PROPERTY(float longitude READ longitude WRITE setLongitude NOTIFY longitudeChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    float latitude() const { return m_latitude; }
    void setLatitude(float latitude);
    float longitude() const { return m_longitude; }
    void setLongitude(float longitude);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void latitudeChanged(float latitude);
    void longitudeChanged(float longitude);

private:
    float m_latitude = 0;
    float m_longitude = 0;
};
