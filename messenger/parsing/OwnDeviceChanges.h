#pragma once

#include <QString>

namespace vorlane {

// What the service-message parser changes above it when one of the account's own devices reports
// a change of contacts, the own profile, the favourites chat or the friend-request text. None of
// these tell the other devices again, so that a change does not echo between them. Key hashes are
// in the stored form (Utils::normalizePkHash). GUI thread.
class OwnDeviceChanges
{
public:
    // A field of a contact document: present when the key exists with a non-null value.
    struct Field
    {
        QString value;
        bool present = false;
    };

    virtual ~OwnDeviceChanges() = default;

    virtual void setOwnProfile(const QString &name, const QString &organization,
                               const QString &position)
        = 0;
    // Fields present were edited on the other device and take their values; the others keep the
    // contact's stored profile. An unknown contact is created with its chat.
    virtual void updateContact(const QString &pkHash, const Field &name, const Field &organization,
                               const Field &position)
        = 0;
    // fileUuid empty: only the avatar's edited flag changes.
    virtual void updateContactAvatar(const QString &pkHash, const Field &fileUuid) = 0;
    virtual void removeContact(const QString &pkHash, qint64 time) = 0;
    // An empty fileUuid deletes the favourites chat's avatar.
    virtual void setFavoritesAvatar(const QString &fileUuid) = 0;
    virtual void setFavoritesName(const QString &name) = 0;
    virtual void setFriendRequestTemplate(const QString &text) = 0;
};

} // namespace vorlane
