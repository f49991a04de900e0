#pragma once

#include "app/notifications/INotificationContent.h"

#include <QString>

namespace notifications {

// A new message: the texts to show and the message it opens when clicked.
class MessageNotificationContent : public INotificationContent
{
public:
    int type() const override { return Message; }

    QString title;
    QString body;
    QString imagePath; // avatar file to show; empty for none
    QString messageId; // decimal
    QString subtitle; // the sender in a group
    bool silent = false; // sent silently: no sound, title marked
};

} // namespace notifications
