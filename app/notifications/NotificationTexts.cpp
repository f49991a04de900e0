/*
 * Reduces the kinds of notification content to one plain set of strings, so that a back-end needs
 * no knowledge of message or request classes. The kind reported by type() picks the cast and the
 * fields copied; friend requests also go through a status table with translated texts.
 */
#include "app/notifications/NotificationTexts.h"

#include "app/notifications/FriendRequestNotificationContent.h"
#include "app/notifications/MessageNotificationContent.h"

namespace notifications {

namespace {

// The translation of a text id; the English text while no translation provides one.
QString translated(const char *id, const char *english)
{
    // qtTrId returns the id itself when no translation is loaded for it, so equality with the id
    // is the sign to fall back to the English text.
    const QString text = qtTrId(id);
    return text == QLatin1String(id) ? QString::fromUtf8(english) : text;
}

void fillFriendRequest(const FriendRequestNotificationContent &request, NotificationTexts &texts)
{
    QString text;
    switch (request.status) {
    case FriendRequestNotificationContent::Pending:
        texts.title = translated("FriendRequest.Notification.Pending.Title", "Contact request");
        text = translated("FriendRequest.Notification.Pending.Message",
                          "%@ wants to add you as a contact");
        break;
    case FriendRequestNotificationContent::Accepted:
        texts.title = translated("FriendRequest.Notification.Accepted.Title", "Request accepted");
        text = translated("FriendRequest.Notification.Accepted.Message",
                          "%@ has added you as a contact");
        break;
    case FriendRequestNotificationContent::Rejected:
        texts.title = translated("FriendRequest.Notification.Rejected.Title", "Request denied");
        text = translated("FriendRequest.Notification.Rejected.Message",
                          "%@ hasn't added you as a contact");
        break;
    // An unknown status leaves title and body empty; the caller still fills in the image path.
    default:
        return;
    }
    // One pass: a name holding "%@" is not expanded again.
    texts.body = text.replace(QStringLiteral("%@"), request.name, Qt::CaseSensitive);
}

} // namespace

NotificationTexts NotificationTexts::from(const INotificationContent &content)
{
    NotificationTexts texts;
    // The static_cast in each branch relies on type() matching the real class. A kind that fits
    // neither branch returns the default texts: empty strings and silent false.
    if (content.type() == INotificationContent::Message) {
        const auto &message = static_cast<const MessageNotificationContent &>(content);
        texts.silent = message.silent;
        texts.title
            = message.silent ? message.title + QStringLiteral(" \U0001F515") : message.title;
        texts.subtitle = message.subtitle;
        texts.body = message.body;
        texts.imagePath = message.imagePath;
    } else if (content.type() == INotificationContent::FriendRequest) {
        const auto &request = static_cast<const FriendRequestNotificationContent &>(content);
        fillFriendRequest(request, texts);
        texts.imagePath = request.imagePath;
    }
    return texts;
}

} // namespace notifications
