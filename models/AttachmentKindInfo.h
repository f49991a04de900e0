#pragma once

#include "models/AttachmentInfo.h"

// The attachment kinds: each adds the fields of its sub-record. Image, video and voice records
// without their sub-record are applied without those fields; contact and location records
// without theirs are not applied at all.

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

class VoiceAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    int duration() const { return m_duration; }
    void setDuration(int duration);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void durationChanged(int duration);

private:
    int m_duration = 0;
};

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
    int m_avatarColorIndex = 0;
    QString m_avatarPath;
};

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
