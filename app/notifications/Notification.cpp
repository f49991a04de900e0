#include "app/notifications/Notification.h"

#include <QSharedData>

class NotificationData : public QSharedData
{
public:
    int id = -1;
    QString messageId;
    QString title;
    QString body;
    QString icon;
    QString sound;
    const void *context = nullptr;
};

Notification::Notification() : m_d(new NotificationData) { }
Notification::Notification(const Notification &other) = default;
Notification &Notification::operator=(const Notification &other) = default;
Notification::~Notification() = default;

int Notification::id() const
{
    return m_d->id;
}

void Notification::setId(int id)
{
    m_d->id = id;
}

QString Notification::messageId() const
{
    return m_d->messageId;
}

void Notification::setMessageId(const QString &messageId)
{
    m_d->messageId = messageId;
}

QString Notification::title() const
{
    return m_d->title;
}

void Notification::setTitle(const QString &title)
{
    m_d->title = title;
}

QString Notification::body() const
{
    return m_d->body;
}

void Notification::setBody(const QString &body)
{
    m_d->body = body;
}

QString Notification::icon() const
{
    return m_d->icon;
}

void Notification::setIcon(const QString &icon)
{
    m_d->icon = icon;
}

QString Notification::sound() const
{
    return m_d->sound;
}

void Notification::setSound(const QString &sound)
{
    m_d->sound = sound;
}

const void *Notification::context() const
{
    return m_d->context;
}

void Notification::setContext(const void *context)
{
    m_d->context = context;
}
