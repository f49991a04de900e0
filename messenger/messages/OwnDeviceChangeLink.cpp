/*
 * Passes each change reported by another own device to the account, contact, chat or avatar object
 * that keeps it. It holds no state beyond the four pointers. For contacts, whether a field was
 * present and what it contains travel in separate calls.
 */
#include "messenger/messages/OwnDeviceChangeLink.h"

#include "api/requests/PathId.h"
#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "messenger/messages/MessageManagerLogging.h"

namespace vorlane {

namespace {

const QString favoritesId = QStringLiteral("favorites");

} // namespace

OwnDeviceChangeLink::OwnDeviceChangeLink(Account *account, ContactManager *contacts,
                                         ChatManager *chats, AvatarStorage *avatars,
                                         QObject *parent)
    : QObject(parent), m_account(account), m_contacts(contacts), m_chats(chats), m_avatars(avatars)
{ }

void OwnDeviceChangeLink::setOwnProfile(const QString &name, const QString &organization,
                                        const QString &position)
{
    m_account->setUserName(name);
    m_account->setUserOrganization(organization);
    m_account->setUserPosition(position);
}

void OwnDeviceChangeLink::updateContact(const QString &pkHash, const Field &name,
                                        const Field &organization, const Field &position)
{
    // The flags record which fields the report contained. The second call passes all three values
    // whatever the flags say, so an absent field hands over whatever its value holds.
    m_contacts->updateEditedFields(pkHash, name.present, organization.present, position.present);
    m_contacts->updateContactInfo(pkHash, name.value, organization.value, position.value);
}

void OwnDeviceChangeLink::updateContactAvatar(const QString &pkHash, const Field &fileUuid)
{
    // Runs for an empty uuid too: the presence is then recorded, but no avatar is saved.
    m_contacts->updateEditedAvatar(pkHash, fileUuid.present);
    if (!fileUuid.value.isEmpty())
        m_contacts->saveContactAvatar(pkHash, fileUuid.value);
}

void OwnDeviceChangeLink::removeContact(const QString &pkHash, qint64 time)
{
    m_contacts->removeContact(pkHash, time, false);
}

void OwnDeviceChangeLink::setFavoritesAvatar(const QString &fileUuid)
{
    // An empty uuid saves an empty path under the favourites id and returns here, because it is a
    // valid request that the uuid check below is not meant to judge.
    if (fileUuid.isEmpty()) {
        m_avatars->saveImage(favoritesId, QString(), false, false);
        return;
    }
    // The avatar store also fetches https addresses; a service message names a stored file only.
    if (!PathId::isFileUuid(fileUuid)) {
        // The refused text itself is left out of the log.
        qCWarning(lcMessageManager) << "setFavoritesAvatar"
                                    << "Refused file uuid";
        return;
    }
    m_avatars->downloadImage(fileUuid, favoritesId, false, true, true);
}

void OwnDeviceChangeLink::setFavoritesName(const QString &name)
{
    m_chats->updateFavoritesName(name, false);
}

void OwnDeviceChangeLink::setFriendRequestTemplate(const QString &text)
{
    m_account->setFriendRequestTemplate(text);
}

} // namespace vorlane
