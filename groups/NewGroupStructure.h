#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariantList>

// What a new group is made of, as the pages that create groups fill it in, and the working copy
// that carries the group's key pair and, once created, its uuid. Copies keep the source's
// operationId, by which a page recognises its own result. Setters emit only on a change, but
// setParticipants always emits and setIsOneshot never does. Any thread that owns it.
class NewGroupStructure : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString avatarPath READ avatarPath WRITE setAvatarPath NOTIFY avatarPathChanged)
    Q_PROPERTY(QVariantList participants READ participants WRITE setParticipants NOTIFY
                   participantsChanged)
    Q_PROPERTY(uint operationId READ operationId WRITE setOperationId NOTIFY operationIdChanged)
    Q_PROPERTY(
        QByteArray publicKeyDer READ publicKeyDer WRITE setPublicKeyDer NOTIFY publicKeyDerChanged)
    Q_PROPERTY(QByteArray privateKeyDer READ privateKeyDer WRITE setPrivateKeyDer NOTIFY
                   privateKeyDerChanged)
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(
        QPoint avatarTopLeft READ avatarTopLeft WRITE setAvatarTopLeft NOTIFY avatarTopLeftChanged)
    Q_PROPERTY(QSize avatarSize READ avatarSize WRITE setAvatarSize NOTIFY avatarSizeChanged)
    Q_PROPERTY(bool isSupport READ isSupport WRITE setIsSupport NOTIFY isSupportChanged)

public:
    explicit NewGroupStructure(QObject *parent = nullptr);
    NewGroupStructure(const NewGroupStructure &other);
    NewGroupStructure &operator=(const NewGroupStructure &other);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString avatarPath() const { return m_avatarPath; }
    void setAvatarPath(const QString &avatarPath);
    QVariantList participants() const { return m_participants; }
    void setParticipants(const QVariantList &participants);
    uint operationId() const { return m_operationId; }
    void setOperationId(uint operationId);
    QByteArray publicKeyDer() const { return m_publicKeyDer; }
    void setPublicKeyDer(const QByteArray &publicKeyDer);
    QByteArray privateKeyDer() const { return m_privateKeyDer; }
    void setPrivateKeyDer(const QByteArray &privateKeyDer);
    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid);
    QPoint avatarTopLeft() const { return m_avatarTopLeft; }
    void setAvatarTopLeft(const QPoint &avatarTopLeft);
    QSize avatarSize() const { return m_avatarSize; }
    void setAvatarSize(const QSize &avatarSize);
    bool isSupport() const { return m_isSupport; }
    void setIsSupport(bool isSupport);
    bool isOneshot() const { return m_isOneshot; }
    void setIsOneshot(bool isOneshot) { m_isOneshot = isOneshot; }

signals:
    void nameChanged();
    void avatarPathChanged();
    void participantsChanged();
    void operationIdChanged();
    void publicKeyDerChanged();
    void privateKeyDerChanged();
    void uuidChanged();
    void avatarTopLeftChanged();
    void avatarSizeChanged();
    void isSupportChanged();

private:
    QString m_name;
    QString m_avatarPath;
    QVariantList m_participants;
    uint m_operationId = 0;
    QByteArray m_publicKeyDer;
    QByteArray m_privateKeyDer;
    QString m_uuid;
    QPoint m_avatarTopLeft;
    QSize m_avatarSize {-1, -1};
    bool m_isSupport = false;
    bool m_isOneshot = false;
};
