#pragma once

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

class NotificationData;

// One in-app notification, a value shared copy-on-write. The queue gives it its id (-1 until
// then); two notifications are equal when their ids are. The context is an opaque tag of the
// producer, never dereferenced and not visible to QML.
class Notification
{
    Q_GADGET
    Q_PROPERTY(int id READ id)
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString body READ body WRITE setBody)
    Q_PROPERTY(QString icon READ icon WRITE setIcon)
    Q_PROPERTY(QString sound READ sound WRITE setSound)

public:
    Notification();
    Notification(const Notification &other);
    Notification &operator=(const Notification &other);
    ~Notification();

    int id() const;
    void setId(int id);
    QString messageId() const;
    void setMessageId(const QString &messageId);
    QString title() const;
    void setTitle(const QString &title);
    QString body() const;
    void setBody(const QString &body);
    QString icon() const;
    void setIcon(const QString &icon);
    QString sound() const;
    void setSound(const QString &sound);
    const void *context() const;
    void setContext(const void *context);

    bool operator==(const Notification &other) const { return id() == other.id(); }
    bool operator!=(const Notification &other) const { return !(*this == other); }

private:
    QSharedDataPointer<NotificationData> m_d;
};

Q_DECLARE_METATYPE(Notification)
