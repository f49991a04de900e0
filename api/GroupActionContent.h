#pragma once

#include <QJsonDocument>
#include <QString>

namespace vorlane {

// A change of a group's membership, as its members are told of it: who did what to whom.
// A plain value; the texts are written as they are.
class GroupActionContent
{
public:
    // A fixed underlying type, so that any stored number is a valid value to test.
    enum Actions : int {
        Invite = 0,
        Remove = 1,
        Leave = 2,
        TransferOwnership = 3,
    };

    // {"action", "actor", "actor_name", "target", "target_name"}; an action outside the
    // enumeration is written as an empty text.
    QJsonDocument toJson() const;

    Actions action = Invite;
    QString actor;
    QString actorName;
    QString target;
    QString targetName;
};

} // namespace vorlane
