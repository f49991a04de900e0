#pragma once

#include <QString>

namespace notifications {

class INotificationContent;

// What a desktop notification shows for a content, before any platform formatting: a message's
// texts as they are, a friend request's title and text by its status (the name put into the
// text), and nothing for an unknown kind or status. title is already marked for a silent message.
struct NotificationTexts
{
    QString title;
    QString subtitle;
    QString body;
    QString imagePath;
    bool silent = false;

    static NotificationTexts from(const INotificationContent &content);
};

} // namespace notifications
