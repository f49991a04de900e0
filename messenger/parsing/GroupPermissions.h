#pragma once

#include <QStringList>

// The server's permission names of a group member and their flags. The flag set is also the
// stored form of a member's permissions, so the values never change.
namespace vorlane::GroupPermissions {

enum Permission {
    PermissionNotSet = 0,
    PermissionRemoveMember = 1,
    PermissionInviteMember = 2,
    PermissionChangeGroupInfo = 4,
    PermissionSendMessage = 8,
    PermissionLeaveGroup = 16,
    PermissionDeleteGroup = 32,
    PermissionDeleteOthersMessageForAll = 64,
    PermissionDeleteSelfMessageForAll = 128,
    PermissionClearChatForAll = 256,
};

// The OR of the flags of the known names (case-sensitive); unknown names add nothing.
int fromList(const QStringList &names);

// An empty list, or exactly ["unknown"]: the member has left or was removed.
bool meansRemoved(const QStringList &names);

} // namespace vorlane::GroupPermissions
