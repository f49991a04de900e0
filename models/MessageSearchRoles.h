#pragma once

#include "models/MessageFields.h"

#include <QList>
#include <QMetaObject>

// The roles of the two message searches' results, the in-chat search and the search over every
// message: one table gives the field each role name shows, so that a name shows the same field
// in both. A model's enum Roles (Q_ENUM) lists the roles it holds with their values, each key
// the role's name with its first letter raised and "Role" after it: SenderPkHashRole is
// "senderPkHash".
namespace MessageSearchRoles {

// The roles of model's enum Roles with their names and fields, for MessageFields.
QList<MessageFields::Role> of(const QMetaObject &model);

} // namespace MessageSearchRoles
