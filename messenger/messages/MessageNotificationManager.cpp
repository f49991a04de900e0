#include "messenger/messages/MessageNotificationManager.h"

#include "app/notifications/INotificationManager.h"
#include "app/notifications/MessageNotificationContent.h"
#include "app/settings/AppSettings.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/NotificationEnvironment.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcMessageNotifications, "message_notification_manager")

namespace vorlane {

using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace {

const QString kNotificationTitle = QStringLiteral("Vorlane");

// The translation of a text id; the English text while no translation provides one.
QString notificationText(const char *id, const char *english)
{
    const QString text = qtTrId(id);
    return text == QLatin1String(id) ? QString::fromUtf8(english) : text;
}

// The short label of a message kind, as shown inside "<...>".
QString notificationKindLabel(const QString &type, bool incoming)
{
    static const QList<std::pair<const char *, std::pair<const char *, const char *>>> labels = {
        {"image", {"ReplyView.Photo", "Photo"}},
        {"document", {"ReplyView.Document", "File"}},
        {"video", {"ReplyView.Video", "Video"}},
        {"contact", {"ReplyView.Contact", "Contact"}},
        {"audio", {"ReplyView.Audio", "Audio"}},
        {"location", {"ReplyView.Location", "Location"}},
        {"voice", {"ReplyView.VoiceMessage", "Voice Message"}},
        {"conference", {"CallType.ConferenceEnded", "Conference"}},
        {"unknown", {"ReplyView.Unsupported", "Not supported"}},
    };
    if (type == QLatin1String("screenshot"))
        return incoming
            ? notificationText("Message.madeScreenshot", "made a screenshot")
            : notificationText("ChatViewController.ScreenshotMessage", "I made a screenshot");
    for (const auto &[kind, text] : labels) {
        if (type == QLatin1String(kind))
            return notificationText(text.first, text.second);
    }
    return {};
}

template<typename T>
QSharedPointer<T> notificationRecord(const dwel::persistor::PersistorPtr &table, const char *field,
                                     const QString &value)
{
    if (value.isEmpty())
        return nullptr;
    return QProtobufPersistObject::cast<T>(table->loadByUnique(QString::fromLatin1(field), value));
}

} // namespace

MessageNotificationManager::MessageNotificationManager(dwel::persistor::PersistorPtr messages,
                                                       QObject *parent)
    : QObject(parent), m_messages(std::move(messages))
{
    connect(m_messages.data(), &dwel::persistor::Persistor::inserted, this,
            &MessageNotificationManager::notifyInsertedMessages);
}

void MessageNotificationManager::notifyInsertedMessages()
{
    if (!m_environment || !m_environment->notifications())
        return;
    const auto newest
        = m_messages->load({}, {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc)}, 1);
    const auto message
        = newest.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Message>(newest.first());
    if (!message)
        return;
    const std::pair<qint64, qint64> order {qint64(message->time()), message->messageId()};
    if (order <= m_lastNotified)
        return;
    auto content = contentFor(*message);
    if (!content)
        return;
    m_lastNotified = order;
    const QString id = content->messageId;
    m_environment->notifications()->notify(content.release());
    qCDebug(lcMessageNotifications) << "operator()" << id;
}

std::unique_ptr<notifications::MessageNotificationContent>
MessageNotificationManager::contentFor(const Proto::Message &message) const
{
    const NotificationEnvironment &env = *m_environment;
    if (message.messageType() == QLatin1String("friend_request_accepted")
        || message.status() == QLatin1String("read") || env.isMyPkHash(message.senderPkHash())
        || !env.notificationsEnabled())
        return nullptr;
    DatabaseManager *db = env.database();
    const auto group = notificationRecord<Proto::Group>(db->groups(), "uuid", message.groupUuid());
    const auto user
        = notificationRecord<Proto::Contact>(db->contacts(), "pkHash", message.senderPkHash());
    const auto chat = notificationRecord<Proto::Chat>(
        db->chats(), "contactPkHash", group ? group->uuid() : message.senderPkHash());
    if (chat && chat->muted())
        return nullptr;
    const QString active = env.activeChat();
    const bool open = group ? group->uuid() == active : message.senderPkHash() == active;
    if (open && env.hasActiveWindow())
        return nullptr;

    const bool userHidden = user && user->hidden();
    // The chat record carries the same marks; either hides or locks.
    const bool chatHidden = (group ? group->hidden() : userHidden) || (chat && chat->hidden());
    const bool locked = (group ? !group->pinPass().isEmpty() : user && !user->pinPass().isEmpty())
        || (chat && !chat->pinPass().isEmpty());
    const bool showNames
        = (!env.settings() || env.settings()->notificationShowName()) && !chatHidden;
    const QString userName = user ? user->name() : QString();

    auto content = std::make_unique<notifications::MessageNotificationContent>();
    content->messageId = QString::number(message.messageId());
    content->silent = message.silent();
    const QString type = message.messageType();
    if (type == QLatin1String("group_member_change")) {
        const QString action = message.text();
        if (!env.isMyPkHash(message.receiverPkHash()) || action == QLatin1String("leave"))
            return nullptr;
        content->title = showNames && group ? group->name() : kNotificationTitle;
        if (action == QLatin1String("invite"))
            content->body = notificationText("GroupMemberChangeInfo.Notification.Invite",
                                             "You have been added to the group");
        else if (action == QLatin1String("remove"))
            content->body = notificationText("GroupMemberChangeInfo.Notification.Remove",
                                             "You have been removed from the group");
        else if (action == QLatin1String("transfer_ownership"))
            content->body
                = notificationText("ChatListViewController.Alert.Title.OwnerLeaveGroupAction",
                                   "You are the owner of the group");
        content->imagePath = group && !group->hidden() ? env.avatarPath(group->uuid()) : QString();
        return content;
    }

    // A hidden chat shows no text either, whoever sent into it.
    if (locked || userHidden || chatHidden)
        content->body = notificationText("Notification.NewMessage", "New message");
    else if (type == QLatin1String("text"))
        content->body = message.text();
    else if (type == QLatin1String("call"))
        content->body = QStringLiteral("<%1>").arg(
            notificationText("Notification.MissedCall", "Missed call"));
    else
        content->body = QStringLiteral("<%1>").arg(notificationKindLabel(type, message.incoming()));
    if (group) {
        content->subtitle = userHidden || !showNames ? QString() : userName;
        content->title = showNames ? group->name() : kNotificationTitle;
        content->imagePath = group->hidden() ? QString() : env.avatarPath(group->uuid());
    } else {
        content->title = showNames ? userName : kNotificationTitle;
        content->imagePath = userHidden ? QString() : env.avatarPath(message.senderPkHash());
    }
    return content;
}

} // namespace vorlane
