/*
 * Turns a member's permission names into a flag set and tells from the names themselves whether
 * the member is gone, since a flag set of 0 can also come from other unknown names.
 */
#include "messenger/parsing/GroupPermissions.h"

#include <QHash>

namespace vorlane::GroupPermissions {

int fromList(const QStringList &names)
{
    static const QHash<QString, int> flags {
        {QStringLiteral("remove_member"), PermissionRemoveMember},
        {QStringLiteral("invite_member"), PermissionInviteMember},
        {QStringLiteral("change_group_info"), PermissionChangeGroupInfo},
        {QStringLiteral("send_message"), PermissionSendMessage},
        {QStringLiteral("leave_group"), PermissionLeaveGroup},
        {QStringLiteral("delete_group"), PermissionDeleteGroup},
        {QStringLiteral("delete_others_message_for_all"), PermissionDeleteOthersMessageForAll},
        {QStringLiteral("delete_self_message_for_all"), PermissionDeleteSelfMessageForAll},
        {QStringLiteral("clear_chat_for_all"), PermissionClearChatForAll},
    };
    // OR makes order and repeats irrelevant: "send_message", "leave_group", "send_message" gives 8
    // | 16 = 24.
    int result = PermissionNotSet;
    for (const QString &name : names)
        result |= flags.value(name, PermissionNotSet);
    return result;
}

bool meansRemoved(const QStringList &names)
{
    // "unknown" counts only when alone; next to "send_message" it is ignored and the member stays.
    return names.isEmpty() || (names.size() == 1 && names.first() == QLatin1String("unknown"));
}

} // namespace vorlane::GroupPermissions
