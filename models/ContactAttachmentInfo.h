/*
 * Adds the four values of a contact card to the attachment base class and offers them to QML.
 * Stored records enter through updateWithAttachmentPtr(), which uses the same setters QML can
 * write through, so both ways raise the same signals.
 */
#pragma once

#include "models/AttachmentInfo.h"

#include <QString>

// A contact card attachment: the contact it names; a record without its contact sub-record is
// not applied at all.
class ContactAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int avatarColorIndex READ avatarColorIndex WRITE setAvatarColorIndex NOTIFY
                   avatarColorIndexChanged)
    Q_PROPERTY(QString avatarPath READ avatarPath WRITE setAvatarPath NOTIFY avatarPathChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    QString pkHash() const { return m_pkHash; }
    // Like the other setters, changes this object only and stores no record.
    void setPkHash(const QString &pkHash);
    QString name() const { return m_name; }
    void setName(const QString &name);
    int avatarColorIndex() const { return m_avatarColorIndex; }
    void setAvatarColorIndex(int avatarColorIndex);
    QString avatarPath() const { return m_avatarPath; }
    void setAvatarPath(const QString &avatarPath);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void pkHashChanged(const QString &pkHash);
    void nameChanged(const QString &name);
    void avatarColorIndexChanged(int avatarColorIndex);
    void avatarPathChanged(const QString &avatarPath);

private:
    QString m_pkHash;
    QString m_name;
    // Reads 0 before a record is applied, which looks no different from a stored index of 0.
    int m_avatarColorIndex = 0;
    QString m_avatarPath;
};
