/*
 * Copies the contact part of an attachment record into the properties, each setter signalling only
 * a real change, and then hands the whole record to applyCommon() of the base class.
 */
#include "models/ContactAttachmentInfo.h"

#include "proto/attachment.qpb.h"

void ContactAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    // Returns before touching a field, so a record of another kind leaves the contact held so far
    // as it was.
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
