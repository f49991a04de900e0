#pragma once

#include "app/notifications/Notification.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class AppSettings;

// The queue behind the in-app notification windows. notify() numbers a notification and
// emits show(); at most maxNotificationsCount are shown (the oldest is hidden for a newer
// one), and the oldest is hidden 10 s after the latest notify() and at 10 s intervals after
// that. Every way out but the user's closed() emits hide() once. The interface plays a sound
// only while canPlaySound and clears it; the queue sets it again after the settings' sound
// interval (150 ms without settings). A process-wide object, never destroyed. GUI thread only.
class NotificationManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uchar maxNotificationsCount READ maxNotificationsCount WRITE setMaxNotificationsCount
                   NOTIFY maxNotificationsCountChanged)
    Q_PROPERTY(bool canPlaySound READ canPlaySound WRITE setCanPlaySound NOTIFY canPlaySoundChanged)

public:
    static constexpr int kDismissalMs = 10000;

    static NotificationManager *instance();

    // The settings whose sound interval paces the sound; not owned.
    void setSettings(AppSettings *settings);

    Q_INVOKABLE int notify(Notification notification);
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE void closeAll();
    int getIdByContext(const void *context) const;
    Q_INVOKABLE Notification getNotificationById(int id) const;

    uchar maxNotificationsCount() const { return m_maxNotificationsCount; }
    void setMaxNotificationsCount(uchar count);
    bool canPlaySound() const { return m_canPlaySound; }
    void setCanPlaySound(bool canPlay);

signals:
    void show(const Notification &notification);
    void hide(const Notification &notification);
    void clicked(const Notification &notification);
    void closed(const Notification &notification);
    void maxNotificationsCountChanged(uchar maxNotificationsCount);
    void canPlaySoundChanged(bool canPlaySound);

private:
    NotificationManager();

    void onClosed(const Notification &notification);
    void onCanPlaySoundChanged(bool canPlay);

    QList<Notification> m_queue;
    QTimer m_dismissalTimer;
    QTimer m_soundTimer;
    bool m_canPlaySound = true;
    int m_nextId = 0;
    uchar m_maxNotificationsCount = 1;
    QPointer<AppSettings> m_settings;
};
