/*
 * Copies the coordinates of an attachment record into two properties, then hands the record to
 * applyCommon. Each setter announces only a real change.
 */
#include "models/LocationAttachmentInfo.h"

#include "proto/attachment.qpb.h"

namespace {

// Qt's fuzzy float comparison, which fails for zero on either side.
bool sameCoordinate(float a, float b)
{
    // The exact test covers 0 against 0, the starting value of both members.
    return a == b || qFuzzyCompare(a, b);
}

} // namespace

void LocationAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment || !attachment->hasLocation())
        return;
    // The coordinates are in place before applyCommon runs.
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
