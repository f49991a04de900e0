// The editing operations of UserInfo: they write the person's contact row (and for a rename or a
// hide its chat) and tell the own devices; the properties follow when the rows come back.
#include "models/UserInfo.h"

#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/PinHash.h"
#include "database/DatabaseManager.h"
#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

// Defined in UserInfo.cpp; a second definition here would clash at link time.
Q_DECLARE_LOGGING_CATEGORY(lcUserInfo)

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kContactUpdateDelayMs = 100;

} // namespace

// The row is read through the writable persistor, the same one that storeIfChanged later gets for
// the write. The callers take a null result as nothing to edit.
QSharedPointer<Proto::Contact> UserInfo::storedContact() const
{
    if (!m_valid || m_pkHash.isEmpty() || !db())
        return {};
    return QProtobufPersistObject::cast<Proto::Contact>(
        db()->wcontacts()->loadByUnique(QStringLiteral("pkHash"), m_pkHash));
}

// Callers pass the row as loaded and their changed copy, so that storeIfChanged can compare the
// two. db() is used unchecked here: a non-null result of storedContact already proves it.
bool UserInfo::storeContact(const Proto::Contact &stored, const Proto::Contact &contact)
{
    const bool ok = storeIfChanged(db()->wcontacts(), stored, contact);
    if (!ok)
        qCWarning(lcUserInfo) << "storeContact: the contact was not stored" << m_pkHash;
    return ok;
}

void UserInfo::updateName(const QString &name)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcUserInfo) << "updateName" << m_pkHash;
    storeNameEdit(name);
}

// The contact and its chat both carry the name, so they are written in one transaction, and ok
// brings the result of both writes to its end. The early return comes before the transaction
// begins, so the begin is matched by the end below.
void UserInfo::storeNameEdit(const QString &name)
{
    const auto stored = storedContact();
    if (!stored || stored->name() == name)
        return;
    // Copies: loaded instances are shared with the persistors' caches.
    Proto::Contact contact = *stored;
    contact.setName(name.isEmpty() ? qtTrId("AppMainController.UnknownContact") : name);
    contact.setNameEdited(true);
    const auto transaction = db()->beginWritableTransaction();
    bool ok = storeContact(*stored, contact);
    const auto chats = db()->wchats()->loadByField(QStringLiteral("contactPkHash"), m_pkHash);
    // A failed contact write leaves the chat untouched; a person without a chat is no failure, and
    // ok stays true.
    if (ok && !chats.isEmpty()) {
        if (const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(chats.first())) {
            Proto::Chat chat = *storedChat;
            chat.setName(name);
            ok = storeIfChanged(db()->wchats(), *storedChat, chat);
        }
    }
    db()->endWritableTransaction(transaction, ok);
}

void UserInfo::updateOrganization(const QString &organization)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcUserInfo) << "updateOrganization" << m_pkHash;
    const auto stored = storedContact();
    if (!stored || stored->organization() == organization)
        return;
    Proto::Contact contact = *stored;
    contact.setOrganization(organization);
    // The flag makes updateWithContactPtr prefer this value to the public one: with Sales here and
    // Support in the public profile, Sales is shown. One row is written, so no transaction is
    // opened.
    contact.setOrganizationEdited(true);
    storeContact(*stored, contact);
}

void UserInfo::updatePosition(const QString &position)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcUserInfo) << "updatePosition" << m_pkHash;
    const auto stored = storedContact();
    if (!stored || stored->position() == position)
        return;
    Proto::Contact contact = *stored;
    contact.setPosition(position);
    // Without the flag the contact row would come back showing m_userPosition instead of the new
    // text.
    contact.setPositionEdited(true);
    storeContact(*stored, contact);
}

void UserInfo::updatePinPass(const QString &pin)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcUserInfo) << "updatePinPass" << m_pkHash;
    const auto stored = storedContact();
    if (!stored)
        return;
    const QString hash = PinHash::make(pin);
    // An empty hash for a real PIN is a failure; storing it would look the same as removing the
    // PIN.
    if (!pin.isEmpty() && hash.isEmpty()) {
        qCWarning(lcUserInfo) << "updatePinPass: the PIN could not be hashed" << m_pkHash;
        return;
    }
    Proto::Contact contact = *stored;
    contact.setPinPass(hash);
    storeContact(*stored, contact);
}

void UserInfo::updateHidden(bool hidden)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcUserInfo) << "updateHidden" << m_pkHash << hidden;
    const auto stored = storedContact();
    if (!stored)
        return;
    Proto::Contact contact = *stored;
    contact.setHidden(hidden);
    const auto transaction = db()->beginWritableTransaction();
    // A person without a chat still gets the contact written, so ok starts true.
    bool ok = true;
    const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(
        db()->wchats()->loadByUnique(QStringLiteral("contactPkHash"), m_pkHash));
    if (storedChat) {
        Proto::Chat chat = *storedChat;
        chat.setHidden(hidden);
        ok = storeIfChanged(db()->wchats(), *storedChat, chat);
    }
    // The contact is written only if the chat's write worked, and the result of both closes the
    // transaction.
    ok = ok && storeContact(*stored, contact);
    db()->endWritableTransaction(transaction, ok);
}

void UserInfo::resetProfile()
{
    // Only a person with a contact row has a profile of the user's own to drop.
    InfoEnvironment *info = infoEnvironment();
    const auto stored = storedContact();
    if (!info || !stored)
        return;
    qCDebug(lcUserInfo) << "resetProfile" << m_pkHash;
    // One write of the three fields: each of them set from a fresh load would bring back the
    // others' old values.
    Proto::Contact contact = *stored;
    // With Bob in the row and Ann public, the copy takes Ann; a field that already equals the
    // public value is left as it is.
    if (contact.name() != m_userName) {
        contact.setName(m_userName.isEmpty() ? qtTrId("AppMainController.UnknownContact")
                                             : m_userName);
        contact.setNameEdited(true);
    }
    if (contact.organization() != m_userOrganisation) {
        contact.setOrganization(m_userOrganisation);
        contact.setOrganizationEdited(true);
    }
    if (contact.position() != m_userPosition) {
        contact.setPosition(m_userPosition);
        contact.setPositionEdited(true);
    }
    const auto transaction = db()->beginWritableTransaction();
    bool ok = storeContact(*stored, contact);
    const auto chats = db()->wchats()->loadByField(QStringLiteral("contactPkHash"), m_pkHash);
    // Compared with stored, because the copy has already taken the public name.
    if (ok && stored->name() != m_userName && !chats.isEmpty()) {
        if (const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(chats.first())) {
            Proto::Chat chat = *storedChat;
            chat.setName(m_userName);
            ok = storeIfChanged(db()->wchats(), *storedChat, chat);
        }
    }
    db()->endWritableTransaction(transaction, ok);
    info->storeEditedFields(m_pkHash, false, false, false);
    // Null stands for each dropped field, where sendContactUpdate sends the texts shown.
    info->sendContactToOwnDevices({{QStringLiteral("pkHash"), m_pkHash},
                                   {QStringLiteral("name"), QJsonValue::Null},
                                   {QStringLiteral("organization"), QJsonValue::Null},
                                   {QStringLiteral("position"), QJsonValue::Null}},
                                  true);
    info->sendContactAvatarToOwnDevices(
        {{QStringLiteral("pkHash"), m_pkHash}, {QStringLiteral("fileUuid"), QJsonValue::Null}});
}

void UserInfo::resetAvatar()
{
    InfoEnvironment *info = infoEnvironment();
    if (!info || !storedContact())
        return;
    qCDebug(lcUserInfo) << "resetAvatar" << m_pkHash;
    // Cleared before the storage is touched, so that an avatar read set off by its imageChanged
    // already chooses the public picture.
    m_avatarEdited = false;
    if (AvatarStorage *avatars = environment()->modelAvatarStorage()) {
        avatars->revertPublicImage(m_pkHash);
        // A download is asked for only when no public picture is on hand after the revert and the
        // profile names one.
        if (avatars->getImagePath(m_pkHash, QSize(), true).isEmpty() && !m_userAvatar.isEmpty())
            avatars->downloadImage(m_userAvatar, m_pkHash, true, false, false);
    }
    info->storeEditedAvatar(m_pkHash, false);
    info->sendContactAvatarToOwnDevices(
        {{QStringLiteral("pkHash"), m_pkHash}, {QStringLiteral("fileUuid"), QJsonValue::Null}});
}

// The own profile goes to the server, a contact to the own devices, and a person known only by the
// public profile nowhere, as there is no contact row to pass on.
void UserInfo::notifyClients()
{
    InfoEnvironment *info = infoEnvironment();
    if (!info || !m_valid || m_pkHash.isEmpty())
        return;
    if (isOwn()) {
        // The server's profile is the one the other devices read; nothing goes to them directly.
        info->publishOwnProfile(m_name, m_organization, m_position);
        return;
    }
    if (!storedContact())
        return;
    // The rows written just before come back in between; the timer dies with the object.
    QTimer::singleShot(kContactUpdateDelayMs, this, &UserInfo::sendContactUpdate);
}

// The members are read when the timer fires, so the message carries the values shown by then and
// not those at the call. The environment is looked up again, since it was last checked before the
// delay.
void UserInfo::sendContactUpdate()
{
    if (InfoEnvironment *info = infoEnvironment())
        info->sendContactToOwnDevices({{QStringLiteral("pkHash"), m_pkHash},
                                       {QStringLiteral("name"), m_name},
                                       {QStringLiteral("organization"), m_organization},
                                       {QStringLiteral("position"), m_position}},
                                      true);
}
