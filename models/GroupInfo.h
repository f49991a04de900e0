#pragma once

#include "models/InfoObject.h"

namespace Proto {
class Group;
}

// One group by its uuid (exact text): name, avatar, member count, support flag and the hidden,
// muted and PIN settings, with their write operations. Follows the groups table by uuid and
// removals of the group id applied last, recounts members on inserts of the group's members and
// on every member removal, and follows the private avatar images.
class GroupInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString displayName READ name NOTIFY displayNameChanged)
    Q_PROPERTY(int color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY avatarChanged)
    Q_PROPERTY(bool hasAvatar READ hasAvatar WRITE setHasAvatar NOTIFY hasAvatarChanged)
    Q_PROPERTY(bool isSupport READ isSupport NOTIFY isSupportChanged)
    Q_PROPERTY(QString pinPass READ pinPass WRITE setPinPass NOTIFY pinPassChanged)
    Q_PROPERTY(
        qlonglong membersCount READ membersCount WRITE setMembersCount NOTIFY membersCountChanged)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)

public:
    explicit GroupInfo(QObject *parent = nullptr);

    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid);
    QString name() const { return m_name; }
    void setName(const QString &name);
    int color() const;
    // Each read that yields an address yields a new one, so that images load again.
    QString avatar() const;
    bool hasAvatar() const { return m_hasAvatar; }
    void setHasAvatar(bool hasAvatar);
    bool isSupport() const { return m_isSupport; }
    QString pinPass() const { return m_pinPass; }
    void setPinPass(const QString &pinPass);
    qlonglong membersCount() const { return m_membersCount; }
    void setMembersCount(qlonglong membersCount);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool muted() const { return m_muted; }
    void setMuted(bool muted);

    // A PIN earlier data kept in the clear (four digits) is accepted and stored hashed.
    Q_INVOKABLE bool checkPinPass(const QString &pin);

    void update();
    void updateWithGroupPtr(const QSharedPointer<Proto::Group> &group);
    void updateMembersCount();

public slots:
    // Stores the hash of pin; an empty pin removes the PIN.
    void updatePinPass(const QString &pin);
    // The group row and its chat row, in one transaction.
    void updateHidden(bool hidden);
    // The group row only.
    void updateMuted(bool muted);

signals:
    void uuidChanged();
    void nameChanged();
    void avatarChanged();
    void hasAvatarChanged(bool hasAvatar);
    void validChanged();
    void colorChanged();
    void isSupportChanged();
    void displayNameChanged();
    void pinPassChanged();
    void membersCountChanged(qlonglong membersCount);
    void hiddenChanged();
    void mutedChanged(bool muted);

protected:
    void environmentSet() override;

private:
    void onGroupsChanged(const ObjectPtrVector &records);
    void onGroupsRemoved(const ObjectIdVector &ids);
    void onGroupMembersInserted(const ObjectPtrVector &records);
    void onAvatarStored(const QString &id);
    void refreshHasAvatar();
    bool hasPrivateImage() const;
    QSharedPointer<Proto::Group> storedGroup(const char *operation) const;

    QString m_uuid;
    QString m_name;
    bool m_hasAvatar = false;
    bool m_valid = false;
    qint64 m_groupId = -1;
    bool m_isSupport = false;
    QString m_pinPass;
    qint64 m_membersCount = 0;
    bool m_hidden = false;
    bool m_muted = false;
};
