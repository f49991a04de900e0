#pragma once

namespace notifications {

// What a desktop notification is about. The manager that is handed a content owns it and destroys
// it through this base.
class INotificationContent
{
public:
    enum Type { Message = 0, FriendRequest = 1 };

    virtual ~INotificationContent() = default;
    virtual int type() const = 0;
};

} // namespace notifications
