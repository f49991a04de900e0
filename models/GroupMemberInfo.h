#pragma once

#include "messenger/parsing/GroupPermissions.h"
#include "models/InfoObject.h"

#include <QStringList>

namespace Proto {
class GroupMember;
}

// One membership: the role and permissions of one account in one group, read only. Loads when
// both keys are set (exact text) and follows the group members table: inserts and updates of the
// pair (key hash in either alphabet), removal of the record applied last. The Permission values
// are those of the parsing layer's permission table, the stored form of a member's permissions.
class GroupMemberInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(
        QString contactPkHash READ contactPkHash WRITE setContactPkHash NOTIFY contactPkHashChanged)
    Q_PROPERTY(QString groupUuid READ groupUuid WRITE setGroupUuid NOTIFY groupUuidChanged)
    Q_PROPERTY(Permissions permissions READ permissions NOTIFY permissionsChanged)
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)

public:
    // The values of the one permission table, named here for QML.
    enum Permission {
        PermissionNotSet = vorlane::GroupPermissions::PermissionNotSet,
        PermissionRemoveMember = vorlane::GroupPermissions::PermissionRemoveMember,
        PermissionInviteMember = vorlane::GroupPermissions::PermissionInviteMember,
        PermissionChangeGroupInfo = vorlane::GroupPermissions::PermissionChangeGroupInfo,
        PermissionSendMessage = vorlane::GroupPermissions::PermissionSendMessage,
        PermissionLeaveGroup = vorlane::GroupPermissions::PermissionLeaveGroup,
        PermissionDeleteGroup = vorlane::GroupPermissions::PermissionDeleteGroup,
        PermissionDeleteOthersMessageForAll
        = vorlane::GroupPermissions::PermissionDeleteOthersMessageForAll,
        PermissionDeleteSelfMessageForAll
        = vorlane::GroupPermissions::PermissionDeleteSelfMessageForAll,
        PermissionClearChatForAll = vorlane::GroupPermissions::PermissionClearChatForAll,
    };
    Q_DECLARE_FLAGS(Permissions, Permission)
    Q_FLAG(Permissions)

    explicit GroupMemberInfo(QObject *parent = nullptr);

    // The flags of the server's permission names (exact, case-sensitive); others are ignored.
    static Permissions permissionsFromList(const QStringList &names);

    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString contactPkHash() const { return m_contactPkHash; }
    void setContactPkHash(const QString &contactPkHash);
    QString groupUuid() const { return m_groupUuid; }
    void setGroupUuid(const QString &groupUuid);
    Permissions permissions() const { return m_permissions; }
    void setPermissions(Permissions permissions);
    QString role() const { return m_role; }
    void setRole(const QString &role);

    void update();
    void updateWithPtr(const QSharedPointer<Proto::GroupMember> &member);

signals:
    void validChanged(bool valid);
    void contactPkHashChanged(const QString &contactPkHash);
    void groupUuidChanged(const QString &groupUuid);
    void permissionsChanged(GroupMemberInfo::Permissions permissions);
    void roleChanged(const QString &role);

protected:
    void environmentSet() override;

private:
    void onChanged(const ObjectPtrVector &records);
    void onRemoved(const ObjectIdVector &ids);

    qint64 m_groupMemberId = -1;
    bool m_valid = false;
    QString m_contactPkHash;
    QString m_groupUuid;
    Permissions m_permissions = PermissionNotSet;
    QString m_role;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GroupMemberInfo::Permissions)
