#include "app/notifications/NotificationManager.h"

#include "app/settings/AppSettings.h"

namespace {

constexpr int kDefaultSoundIntervalMs = 150;

} // namespace

NotificationManager *NotificationManager::instance()
{
    static NotificationManager *manager = new NotificationManager;
    return manager;
}

NotificationManager::NotificationManager()
{
    connect(&m_dismissalTimer, &QTimer::timeout, this, [this] {
        if (!m_queue.isEmpty())
            close(m_queue.first().id());
    });
    connect(&m_soundTimer, &QTimer::timeout, this, [this] {
        if (!m_canPlaySound)
            setCanPlaySound(true);
    });
    connect(this, &NotificationManager::closed, this, &NotificationManager::onClosed);
    connect(this, &NotificationManager::canPlaySoundChanged, this,
            &NotificationManager::onCanPlaySoundChanged);
}

void NotificationManager::setSettings(AppSettings *settings)
{
    m_settings = settings;
}

int NotificationManager::notify(Notification notification)
{
    notification.setId(m_nextId++);
    // One at most: a lowered maximum is reached over the next notifications. With a maximum
    // of 0 the queue still shows the newest one rather than evicting from an empty list.
    if (!m_queue.isEmpty() && m_queue.size() >= m_maxNotificationsCount) {
        emit hide(m_queue.first());
        m_queue.removeFirst();
    }
    m_queue.append(notification);
    emit show(notification);
    m_dismissalTimer.start(kDismissalMs);
    return notification.id();
}

void NotificationManager::close(int id)
{
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).id() == id) {
            emit hide(m_queue.at(i));
            m_queue.removeAt(i);
            return;
        }
    }
}

void NotificationManager::closeAll()
{
    const QList<Notification> shown = m_queue;
    for (const Notification &notification : shown)
        emit hide(notification);
    m_queue.clear();
}

int NotificationManager::getIdByContext(const void *context) const
{
    for (const Notification &notification : m_queue) {
        if (notification.context() == context)
            return notification.id();
    }
    return -1;
}

Notification NotificationManager::getNotificationById(int id) const
{
    for (const Notification &notification : m_queue) {
        if (notification.id() == id)
            return notification;
    }
    return {};
}

void NotificationManager::setMaxNotificationsCount(uchar count)
{
    if (count == m_maxNotificationsCount)
        return;
    m_maxNotificationsCount = count;
    emit maxNotificationsCountChanged(count);
}

void NotificationManager::setCanPlaySound(bool canPlay)
{
    if (canPlay == m_canPlaySound)
        return;
    m_canPlaySound = canPlay;
    emit canPlaySoundChanged(canPlay);
}

void NotificationManager::onClosed(const Notification &notification)
{
    m_queue.removeOne(notification);
}

void NotificationManager::onCanPlaySoundChanged(bool canPlay)
{
    if (canPlay)
        return;
    m_soundTimer.start(m_settings ? m_settings->notificationSoundInterval()
                                  : kDefaultSoundIntervalMs);
}
