#pragma once

#include "app/notifications/INotificationContent.h"

#include <QString>

namespace notifications {

// A friend request that arrived or was answered; clicking opens the chat (accepted) or the
// other user's profile.
class FriendRequestNotificationContent : public INotificationContent
{
public:
    enum Status { Pending = 0, Accepted = 1, Rejected = 2 };

    int type() const override { return FriendRequest; }

    QString requestId; // decimal
    QString name; // the other user's name, put into the text
    QString imagePath; // the other user's avatar file; empty for none
    QString pkHash;
    int status = Pending;
};

} // namespace notifications
