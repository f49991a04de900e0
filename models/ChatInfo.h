#pragma once

#include "models/InfoObject.h"

namespace Proto {
class Chat;
}

// One chat by its key (the partner's key hash, a group's uuid, or the favourites chat's own key
// hash), with the write operations of the chat page: mute, hide and the PIN. Follows the chats
// table's inserts and updates of the key (either Base64 alphabet) and removals of the chat id
// applied last; a removal only turns the object invalid. Writes change the stored record; the
// properties follow when the record comes back.
class ChatInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(bool isFavorites READ isFavorites WRITE setIsFavorites NOTIFY isFavoritesChanged)
    Q_PROPERTY(QString pinPass READ pinPass WRITE setPinPass NOTIFY pinPassChanged)
    Q_PROPERTY(
        qlonglong unreadCount READ unreadCount WRITE setUnreadCount NOTIFY unreadCountChanged)

public:
    explicit ChatInfo(QObject *parent = nullptr);

    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString pkHash() const { return m_pkHash; }
    void setPkHash(const QString &pkHash);
    bool muted() const { return m_muted; }
    void setMuted(bool muted);
    // The favourites chat under its built-in or an empty name shows the translated name.
    QString name() const;
    void setName(const QString &name);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool isFavorites() const { return m_isFavorites; }
    void setIsFavorites(bool isFavorites);
    QString pinPass() const { return m_pinPass; }
    void setPinPass(const QString &pinPass);
    qlonglong unreadCount() const { return m_unreadCount; }
    void setUnreadCount(qlonglong unreadCount);

    Q_INVOKABLE void updateMuted(bool muted);
    Q_INVOKABLE void updateHidden(bool hidden);
    // Stores the hash of pin; an empty pin removes the chat's PIN.
    Q_INVOKABLE void updatePinPass(const QString &pin);
    // A PIN earlier data kept in the clear (four digits) is accepted and stored hashed.
    Q_INVOKABLE bool checkPinPass(const QString &pin);

    void update();
    void updateWithChatPtr(const QSharedPointer<Proto::Chat> &chat);

signals:
    void validChanged();
    void pkHashChanged();
    void mutedChanged(bool muted);
    void nameChanged(const QString &name);
    void isFavoritesChanged(bool isFavorites);
    void hiddenChanged(bool hidden);
    void pinPassChanged(const QString &pinPass);
    void unreadCountChanged(qlonglong unreadCount);

protected:
    void environmentSet() override;

private:
    bool showsTranslatedName() const;
    void onChatsChanged(const ObjectPtrVector &records);
    void onChatsRemoved(const ObjectIdVector &ids);
    void onRetranslate();
    // Loads the stored chat through the writable persistor, lets change alter a copy and stores
    // it; nothing while the object is invalid or has no key.
    void write(const char *operation, const std::function<void(Proto::Chat &)> &change);

    QString m_pkHash;
    bool m_valid = false;
    qint64 m_chatId = -1;
    bool m_muted = false;
    QString m_name;
    bool m_hidden = false;
    bool m_isFavorites = false;
    QString m_pinPass;
    qint64 m_unreadCount = 0;
};
