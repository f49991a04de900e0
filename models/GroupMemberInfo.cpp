/*
 * Mirrors the membership row chosen by two keys, the account's key hash and the group's uuid. A
 * change of either key runs update(), which loads the row; table notifications bring later
 * versions straight to updateWithPtr(). That method writes the keys back as stored, so it can
 * start a nested update(), which ends once the keys equal the row's. A lost row clears only the
 * valid flag.
 */
#include "models/GroupMemberInfo.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/ModelValues.h"

#include "proto/group.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGroupMemberInfo, "group_member_info")

GroupMemberInfo::GroupMemberInfo(QObject *parent) : InfoObject(parent)
{
    // Either key may be set first: update() returns while the other is still empty and loads when
    // the second arrives.
    connect(this, &GroupMemberInfo::contactPkHashChanged, this, &GroupMemberInfo::update);
    connect(this, &GroupMemberInfo::groupUuidChanged, this, &GroupMemberInfo::update);
}

GroupMemberInfo::Permissions GroupMemberInfo::permissionsFromList(const QStringList &names)
{
    return Permissions::fromInt(vorlane::GroupPermissions::fromList(names));
}

void GroupMemberInfo::environmentSet()
{
    if (!db())
        return;
    const auto changed = [this](const ObjectPtrVector &records) {
        onChanged(records);
    };
    follow(db()->groupMembers(), changed, changed,
           [this](const ObjectIdVector &ids) { onRemoved(ids); });
    // Keys set before the environment came have not been looked up yet.
    update();
}

void GroupMemberInfo::update()
{
    // With half a key or no database there is nothing to look up, and valid keeps its value.
    if (m_contactPkHash.isEmpty() || m_groupUuid.isEmpty() || !db())
        return;
    const auto records = db()->groupMembers()->load(
        ModelValues::allOf({ModelValues::equal("contactPkHash", m_contactPkHash),
                            ModelValues::equal("groupUuid", m_groupUuid)}));
    if (records.isEmpty()) {
        // A group shown before its member list came (a new group): the row is followed.
        qCDebug(lcGroupMemberInfo)
            << "update"
            << "Empty group member objects for contactPkHash:" << m_contactPkHash
            << "and groupUuid:" << m_groupUuid;
        setValid(false);
        return;
    }
    // A record that cannot be read as a group member gives null, which is handled like a missing
    // row but logged as a warning.
    const auto member = first<Proto::GroupMember>(records);
    if (!member) {
        qCWarning(lcGroupMemberInfo)
            << "update"
            << "Null group member object for contactPkHash:" << m_contactPkHash
            << "and groupUuid:" << m_groupUuid;
        setValid(false);
        return;
    }
    updateWithPtr(member);
}

void GroupMemberInfo::updateWithPtr(const QSharedPointer<Proto::GroupMember> &member)
{
    if (!member)
        return;
    // A key in the other alphabet is replaced by the stored text, which reloads under it.
    setContactPkHash(member->contactPkHash());
    // Each key setter may reload at once. If both keys change, the first reload runs with the new
    // hash and the old uuid and may find nothing.
    setGroupUuid(member->groupUuid());
    setPermissions(Permissions::fromInt(member->permissions()));
    setRole(member->role());
    // Comes after the key setters, so it overrides a false left by such a nested reload.
    setValid(true);
    // Kept for onRemoved(), which is told ids only.
    m_groupMemberId = member->groupMemberId();
}

void GroupMemberInfo::onChanged(const ObjectPtrVector &records)
{
    if (m_contactPkHash.isEmpty() || m_groupUuid.isEmpty())
        return;
    const auto member
        = firstMatch<Proto::GroupMember>(records, [this](const Proto::GroupMember &m) {
              // The hash may be written in either Base64 alphabet, so plain text comparison could
              // miss the row; the uuid must match exactly.
              return Utils::isSameBase64(m.contactPkHash(), m_contactPkHash)
                  && m.groupUuid() == m_groupUuid;
          });
    if (member)
        updateWithPtr(member);
}

void GroupMemberInfo::onRemoved(const ObjectIdVector &ids)
{
    // -1 means no row has been applied yet, so no removal can concern this object.
    if (m_groupMemberId == -1 || !holdsId(ids, m_groupMemberId))
        return;
    qCDebug(lcGroupMemberInfo) << "onRemoved"
                               << "GroupMember removed:" << m_contactPkHash << m_groupUuid;
    setValid(false);
}

void GroupMemberInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged(valid);
}

void GroupMemberInfo::setContactPkHash(const QString &contactPkHash)
{
    if (assign(m_contactPkHash, contactPkHash))
        emit contactPkHashChanged(contactPkHash);
}

void GroupMemberInfo::setGroupUuid(const QString &groupUuid)
{
    if (assign(m_groupUuid, groupUuid))
        emit groupUuidChanged(groupUuid);
}

void GroupMemberInfo::setPermissions(Permissions permissions)
{
    if (assign(m_permissions, permissions))
        emit permissionsChanged(permissions);
}

void GroupMemberInfo::setRole(const QString &role)
{
    if (assign(m_role, role))
        emit roleChanged(role);
}
