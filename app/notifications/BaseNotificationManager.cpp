#include "app/notifications/BaseNotificationManager.h"

#include "app/notifications/FriendRequestNotificationContent.h"
#include "app/notifications/MessageNotificationContent.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBaseNotificationManager, "base_notification_manager")

namespace notifications {

BaseNotificationManager::BaseNotificationManager(QObject *parent) : INotificationManager(parent)
{
    connect(this, &INotificationManager::clicked, this, &BaseNotificationManager::onClicked);
    connect(this, &BaseNotificationManager::permissionRequested, this, [this](bool granted) {
        qCDebug(lcBaseNotificationManager) << "permissionRequested granted:" << granted;
        setPermission(granted ? Granted : Denied);
    });
    connect(this, &BaseNotificationManager::permissionGranted, this, [this] {
        qCDebug(lcBaseNotificationManager) << "permissionGranted";
        setPermission(Granted);
    });
    connect(this, &BaseNotificationManager::permissionDenied, this, [this] {
        qCDebug(lcBaseNotificationManager) << "permissionDenied";
        setPermission(Denied);
    });
}

BaseNotificationManager::~BaseNotificationManager() = default;

void BaseNotificationManager::notify(INotificationContent *content)
{
    delete content;
}

void BaseNotificationManager::removeById(const QString &id)
{
    Q_UNUSED(id)
}

void BaseNotificationManager::notify(INotificationContent *content, const QString &id)
{
    qCDebug(lcBaseNotificationManager) << "notify" << id;
    m_contents.insert(id, std::shared_ptr<INotificationContent>(content));
}

QString BaseNotificationManager::findIdentifier(const QString &itemId) const
{
    for (auto it = m_contents.cbegin(); it != m_contents.cend(); ++it) {
        const INotificationContent *content = it.value().get();
        if (content->type() == INotificationContent::Message
            && static_cast<const MessageNotificationContent *>(content)->messageId == itemId)
            return it.key();
        if (content->type() == INotificationContent::FriendRequest
            && static_cast<const FriendRequestNotificationContent *>(content)->requestId == itemId)
            return it.key();
    }
    return {};
}

void BaseNotificationManager::removeEntry(const QString &id)
{
    m_contents.remove(id);
}

void BaseNotificationManager::onClicked(const QString &id)
{
    qCDebug(lcBaseNotificationManager) << "clicked noitification id:" << id;
    const std::shared_ptr<INotificationContent> content = m_contents.take(id);
    if (!content)
        return;
    if (content->type() == INotificationContent::Message) {
        const auto *message = static_cast<const MessageNotificationContent *>(content.get());
        qCDebug(lcBaseNotificationManager) << "clicked message id:" << message->messageId;
        emit openChatByMessageId(message->messageId);
    } else if (content->type() == INotificationContent::FriendRequest) {
        const auto *request = static_cast<const FriendRequestNotificationContent *>(content.get());
        qCDebug(lcBaseNotificationManager) << "clicked friend request id:" << id;
        if (request->status == FriendRequestNotificationContent::Accepted)
            emit openChatByHash(request->pkHash);
        else
            emit openProfile(request->pkHash);
    }
}

void BaseNotificationManager::setPermission(PermissionStatus status)
{
    m_permissionStatus = status;
    emit permissionStatusChanged(status);
}

} // namespace notifications
