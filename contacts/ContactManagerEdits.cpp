/*
 * Records which details of a contact the user has edited, and fetches an avatar chosen on another
 * of the account's devices. Both flag setters go through one helper that loads the contact,
 * applies a small edit function and writes it back within a transaction. The avatar fetch touches
 * no flags and only hands a checked file id to the avatar storage.
 */
#include "contacts/ContactManager.h"

#include "api/requests/PathId.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ContactManagerLogging.h"
#include "database/DatabaseManager.h"
#include "foundation/logger/BoolText.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/contact.qpb.h"

#include <functional>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// Sets flags of one stored contact in a transaction of its own (or the caller's).
bool editContactFlags(DatabaseManager *db, const QString &pkHash,
                      const std::function<void(Proto::Contact &)> &edit)
{
    // Contacts are stored under the normalised hash; text that normalises to nothing is looked up
    // as it came.
    const QString canonical = Utils::normalizePkHash(pkHash);
    const QString stored = canonical.isEmpty() ? pkHash : canonical;
    // Opened before the load, so that reading, editing and writing the contact belong to one
    // transaction.
    const auto transaction = db->beginWritableTransaction();
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), stored));
    if (!contact) {
        db->endWritableTransaction(transaction, false);
        return false;
    }
    edit(*contact);
    const bool written = db->wcontacts()->persist({QProtobufPersistObject::create(*contact)}, -1);
    // Committed only when persist() reports a write. The function's result says whether the
    // contact was found, not whether anything was written.
    db->endWritableTransaction(transaction, written);
    return true;
}

} // namespace

void ContactManager::updateEditedFields(const QString &contactPkhash, bool nameEdited,
                                        bool organizationEdited, bool positionEdited)
{
    qCDebug(lcContactManager) << "updateEditedFields" << contactPkhash << boolText(nameEdited)
                              << boolText(organizationEdited) << boolText(positionEdited);
    // Overwrites all three flags, so the caller passes the full state: true, false, false marks
    // the name and clears the other two. The edit runs before the helper returns, which makes
    // capturing by reference sound.
    const bool found = editContactFlags(m_db, contactPkhash, [&](Proto::Contact &contact) {
        contact.setNameEdited(nameEdited);
        contact.setOrganizationEdited(organizationEdited);
        contact.setPositionEdited(positionEdited);
    });
    if (!found)
        qCWarning(lcContactManager) << "updateEditedFields"
                                    << "Contact not found by pkHash" << contactPkhash;
}

void ContactManager::updateEditedAvatar(const QString &contactPkhash, bool avatarEdited)
{
    qCDebug(lcContactManager) << "updateEditedAvatar" << contactPkhash << boolText(avatarEdited);
    const bool found = editContactFlags(m_db, contactPkhash, [&](Proto::Contact &contact) {
        // Leaves the name, organization and position flags as they are.
        contact.setAvatarEdited(avatarEdited);
    });
    if (!found)
        qCWarning(lcContactManager) << "updateEditedAvatar"
                                    << "Contact not found by pkHash" << contactPkhash;
}

void ContactManager::saveContactAvatar(const QString &pkHash, const QString &fileUuid)
{
    qCDebug(lcContactManager) << "saveContactAvatar" << pkHash << fileUuid;
    // The uuid comes from a sync message and becomes part of a request path.
    if (!PathId::isFileUuid(fileUuid)) {
        qCWarning(lcContactManager) << "saveContactAvatar"
                                    << "Refused file uuid";
        return;
    }
    if (m_avatarStorage)
        m_avatarStorage->downloadImage(fileUuid, pkHash, false, false, true);
}

} // namespace vorlane
