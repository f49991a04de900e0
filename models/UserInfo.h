#pragma once

#include "models/InfoObject.h"

#include <QDateTime>

namespace Proto {
class Contact;
class User;
} // namespace Proto

// One person by key hash: a contact, a user known only by key hash, the own profile or the
// support account. It shows the contact row (the user's own names for the person, each with an
// edited flag) over the user row (the public profile), follows both tables, the avatar storage
// and the language, and links the own profile's names to the account both ways. The key is kept
// in URL-safe Base64. valid turns false when the contact row applied is removed (the other values
// stay); a row of the person written later makes it valid again. The editing operations
// (UserInfoEditing.cpp) write the contact row and its chat; the properties follow when the rows
// come back.
class UserInfo : public InfoObject
{
    Q_OBJECT
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(bool valid READ valid WRITE setValid NOTIFY validChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(
        QString organization READ organization WRITE setOrganization NOTIFY organizationChanged)
    Q_PROPERTY(QString position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int color READ color NOTIFY colorChanged)
    Q_PROPERTY(QDateTime lastSeen READ lastSeen WRITE setLastSeen NOTIFY lastSeenChanged)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(QString hidePass READ hidePass WRITE setHidePass NOTIFY hidePassChanged)
    Q_PROPERTY(QString pinPass READ pinPass WRITE setPinPass NOTIFY pinPassChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY avatarChanged)
    Q_PROPERTY(QString publicAvatar READ publicAvatar NOTIFY publicAvatarChanged)
    Q_PROPERTY(bool hasMessages READ hasMessages WRITE setHasMessages NOTIFY hasMessagesChanged)
    Q_PROPERTY(bool isSupport READ isSupport NOTIFY isSupportChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(QString userOrganisation READ userOrganisation NOTIFY userOrganisationChanged)
    Q_PROPERTY(QString userPosition READ userPosition NOTIFY userPositionChanged)
    Q_PROPERTY(QString userAvatar READ userAvatar NOTIFY userAvatarChanged)
    Q_PROPERTY(qlonglong userLastUpdate READ userLastUpdate NOTIFY userLastUpdateChanged)
    Q_PROPERTY(bool profileEdited READ profileEdited NOTIFY profileEditedChanged)
    Q_PROPERTY(bool avatarEdited READ avatarEdited NOTIFY avatarEditedChanged)

public:
    explicit UserInfo(QObject *parent = nullptr);

    QString pkHash() const { return m_pkHash; }
    void setPkHash(const QString &pkHash);
    bool valid() const { return m_valid; }
    void setValid(bool valid);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString displayName() const;
    QString organization() const { return m_organization; }
    void setOrganization(const QString &organization);
    QString position() const { return m_position; }
    void setPosition(const QString &position);
    int color() const;
    QDateTime lastSeen() const { return m_lastSeen; }
    void setLastSeen(const QDateTime &lastSeen);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    QString hidePass() const { return m_hidePass; }
    void setHidePass(const QString &hidePass);
    QString pinPass() const { return m_pinPass; }
    void setPinPass(const QString &pinPass);
    // Each read that yields an address yields a new one, so that images load again.
    QString avatar() const;
    QString publicAvatar() const;
    bool hasMessages() const { return m_hasMessages; }
    void setHasMessages(bool hasMessages);
    bool isSupport() const { return m_isSupport; }
    QString userName() const { return m_userName; }
    QString userOrganisation() const { return m_userOrganisation; }
    QString userPosition() const { return m_userPosition; }
    QString userAvatar() const { return m_userAvatar; }
    qlonglong userLastUpdate() const { return m_userLastUpdate; }
    bool profileEdited() const;
    bool avatarEdited() const { return m_avatarEdited; }

    void update();
    void updateWithContactPtr(const QSharedPointer<Proto::Contact> &contact);
    void updateWithUserPtr(const QSharedPointer<Proto::User> &user);
    void setSelf();
    void setSupport();

    Q_INVOKABLE void notifyClients();
    // A PIN earlier data kept in the clear (four digits) is accepted and stored hashed.
    Q_INVOKABLE bool checkPinPass(const QString &pin);

public slots:
    void updateName(const QString &name);
    void updateOrganization(const QString &organization);
    void updatePosition(const QString &position);
    // Stores the hash of pin; an empty pin removes the PIN.
    void updatePinPass(const QString &pin);
    void updateHidden(bool hidden);
    void resetProfile();
    void resetAvatar();

signals:
    void pkHashChanged();
    void nameChanged();
    void displayNameChanged();
    void organizationChanged();
    void positionChanged();
    void colorChanged();
    void lastSeenChanged();
    void hiddenChanged();
    void hidePassChanged();
    void pinPassChanged();
    void avatarChanged();
    void publicAvatarChanged();
    void validChanged();
    void hasMessagesChanged(bool hasMessages);
    void isSupportChanged(bool isSupport);
    void userNameChanged(const QString &newUserName);
    void userOrganisationChanged();
    void userPositionChanged();
    void userAvatarChanged();
    void userLastUpdateChanged();
    void profileEditedChanged();
    void avatarEditedChanged();

protected:
    void environmentSet() override;

private:
    bool isOwn() const;
    // The account's user name, or the default in the interface language when it is empty.
    QString ownName() const;
    bool hasImage(bool isPublic) const;
    void linkAccount();
    void onContactsChanged(const ObjectPtrVector &records);
    void onContactsRemoved(const ObjectIdVector &ids);
    void onUsersChanged(const ObjectPtrVector &records);
    void onAvatarChanged(const QString &id);
    void onPublicAvatarChanged(const QString &id);
    void onRetranslate();
    void setUserFields(const Proto::User &user);
    // The stored contact row of the key through the writable persistor, for the editing
    // operations: null while the object is invalid, unkeyed or has no row.
    QSharedPointer<Proto::Contact> storedContact() const;
    bool storeContact(const Proto::Contact &stored, const Proto::Contact &contact);
    void storeNameEdit(const QString &name);
    void sendContactUpdate();

    QString m_pkHash;
    QString m_name;
    QString m_organization;
    QString m_position;
    QDateTime m_lastSeen;
    bool m_hidden = false;
    QString m_hidePass;
    QString m_pinPass;
    bool m_valid = false;
    qint64 m_contactId = -1;
    bool m_hasMessages = false;
    bool m_isSupport = false;
    QString m_userName;
    QString m_userOrganisation;
    QString m_userPosition;
    QString m_userAvatar;
    qint64 m_userLastUpdate = 0;
    // Until a contact row (or a reload without one) sets them, the public profile leaves the
    // shown names alone.
    bool m_nameEdited = true;
    bool m_organizationEdited = true;
    bool m_positionEdited = true;
    bool m_avatarEdited = true;
    // While the own profile's names are set from the account.
    bool m_readingAccount = false;
};
