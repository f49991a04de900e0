#pragma once

#include "messenger/parsing/OwnDeviceChanges.h"

#include <QObject>

class Account;
class AvatarStorage;

namespace vorlane {

class ChatManager;
class ContactManager;

// The changes another own device reported, applied through their owners with every notify and
// send flag off. Owns none of them; GUI thread; log category "messagemanager".
class OwnDeviceChangeLink : public QObject, public OwnDeviceChanges
{
    Q_OBJECT

public:
    OwnDeviceChangeLink(Account *account, ContactManager *contacts, ChatManager *chats,
                        AvatarStorage *avatars, QObject *parent = nullptr);

    void setOwnProfile(const QString &name, const QString &organization,
                       const QString &position) override;
    void updateContact(const QString &pkHash, const Field &name, const Field &organization,
                       const Field &position) override;
    void updateContactAvatar(const QString &pkHash, const Field &fileUuid) override;
    void removeContact(const QString &pkHash, qint64 time) override;
    void setFavoritesAvatar(const QString &fileUuid) override;
    void setFavoritesName(const QString &name) override;
    void setFriendRequestTemplate(const QString &text) override;

private:
    Account *m_account;
    ContactManager *m_contacts;
    ChatManager *m_chats;
    AvatarStorage *m_avatars;
};

} // namespace vorlane
