// Import stages of the own user and the contacts: Current_user_creds, Contacts_hashes and
// Contacts_data.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/contact.qpb.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QDateTime>
#include <QSet>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// Length in bytes a public hash must have; any other size makes the contact unreadable.
constexpr int kKeyHashSize = 32;
const QString kIgnoredTransport = QStringLiteral("software_i2p");

} // namespace

// Each step feeds the next: the own uuid from the creds lets the hashes step leave out the user's
// own key, and the hashes step supplies the key hash and exclusion sets by which the data step
// accepts or drops contacts.
bool MainDeviceImport::importContacts()
{
    return readCreds() && readContactHashes() && readContactData();
}

// Should the table hold several rows, the last one read wins. An empty table is no error and
// leaves the uuid as it was.
bool MainDeviceImport::readCreds()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing creds";
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Current_user_creds;"),
                    {QStringLiteral("uuid"), QStringLiteral("private_key")});
    while (rows.next())
        m_currentUserUuid = rows.text(QStringLiteral("uuid"));
    return rows.ok();
}

// Ties each uuid to its key hash and collects the contacts' public keys. A row of the ignored
// transport or with an empty hash leaves no trace, so a uuid known only by such rows has no hash
// in readContactData and is excluded there.
bool MainDeviceImport::readContactHashes()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing contacts hashes";
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Contacts_hashes;"),
                    {QStringLiteral("public_hash"), QStringLiteral("uuid"),
                     QStringLiteral("user_pub_key"), QStringLiteral("transport_type")});
    while (rows.next()) {
        if (rows.text(QStringLiteral("transport_type")) == kIgnoredTransport)
            continue;
        const QByteArray hash = rows.bytes(QStringLiteral("public_hash"));
        if (hash.isEmpty())
            continue;
        const QString uuid = rows.text(QStringLiteral("uuid"));
        // A hash of the wrong size enters both sets: the first keeps the contact and its links
        // out, the second lets them be counted as unreadable.
        if (hash.size() != kKeyHashSize) {
            m_excludedUuids.insert(uuid);
            m_unreadableUuids.insert(uuid);
            continue;
        }
        // URL-safe base64 with padding, so 32 bytes become 44 characters. This text is the form in
        // which contacts and chats refer to a key hash.
        m_uuidToPkHash.insert(uuid,
                              QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding)));
        // The user's own hash is mapped above, because the profile row needs it, but the own key
        // does not join the contacts' keys.
        if (uuid == m_currentUserUuid)
            continue;
        const QByteArray key = rows.bytes(QStringLiteral("user_pub_key"));
        if (!key.isEmpty())
            m_outcome.publicKeys.append({hash, key});
    }
    return rows.ok();
}

// Turns each row into the user's profile, a stored contact, a merged duplicate or an exclusion.
// The exclusions added here matter later, when readLinkedContacts checks links against them.
bool MainDeviceImport::readContactData()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing contacts data";
    // Contact ids count up from the current time in milliseconds, the first being one above it.
    qint64 counter = QDateTime::currentMSecsSinceEpoch();
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Contacts_data;"),
                    {QStringLiteral("uuid"), QStringLiteral("name"), QStringLiteral("organisation"),
                     QStringLiteral("job_title"), QStringLiteral("hide_password"),
                     QStringLiteral("sync_state"), QStringLiteral("last_online_time"),
                     QStringLiteral("avatar_data"), QStringLiteral("avatar_color"),
                     QStringLiteral("is_root_user")});
    static const QStringList dropped
        = {QStringLiteral("deletedLocaly"), QStringLiteral("leaveLocally"),
           QStringLiteral("creationFailed")};
    ObjectPtrVector contacts;
    QSet<QString> kept;
    int merged = 0;
    int unreadable = 0;
    while (rows.next()) {
        const QString uuid = rows.text(QStringLiteral("uuid"));
        if (m_excludedUuids.contains(uuid)) {
            // The bool adds 0 or 1. A uuid excluded for another reason adds nothing, nor does the
            // user's own row.
            unreadable += m_unreadableUuids.contains(uuid)
                && !rows.boolean(QStringLiteral("is_root_user"));
            continue;
        }
        const QString name = rows.text(QStringLiteral("name"));
        const QString organisation = rows.text(QStringLiteral("organisation"));
        const QString position = rows.text(QStringLiteral("job_title"));
        // Empty when the hashes step stored nothing for this uuid.
        const QString pkHash = m_uuidToPkHash.value(uuid);
        // The user's own row fills the profile and makes no contact. Its key hash is kept for the
        // favourites chat, which is stored under it.
        if (rows.boolean(QStringLiteral("is_root_user"))) {
            m_currentUserPkHash = pkHash;
            m_outcome.hasProfile = true;
            m_outcome.userName = name;
            m_outcome.userOrganization = organisation;
            m_outcome.userPosition = position;
            continue;
        }
        // A contact known by no usable hash (only one of another transport) cannot be stored:
        // the key hash is the contacts' key, wherever its row stands.
        if (pkHash.isEmpty() || pkHash == m_currentUserPkHash
            || dropped.contains(rows.text(QStringLiteral("sync_state")))) {
            // Links to this uuid are now refused, which drops its one-to-one chats and leaves it
            // out of groups. It is not marked unreadable, so it does not count as such.
            m_excludedUuids.insert(uuid);
            continue;
        }
        // Stored before the duplicate check, so that a chat linked to either uuid finds a name.
        m_uuidToName.insert(uuid, name);
        // Two uuids of one key hash are one person to the account: the first contact stands for
        // both, and the links to either uuid reach it.
        const qsizetype known = kept.size();
        kept.insert(pkHash);
        // The set did not grow, so an earlier row already stands for this key hash.
        if (kept.size() == known) {
            ++merged;
            continue;
        }
        // One entry per stored contact; addMissingChats walks this map to find those without a
        // chat.
        m_pkHashToName.insert(pkHash, name);
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Contact>();
        const auto contact = QProtobufPersistObject::cast<Proto::Contact>(object);
        contact->setContactId(++counter);
        contact->setPkHash(pkHash);
        contact->setName(name.isEmpty() ? m_context.unknownContactName : name);
        contact->setOrganization(organisation);
        contact->setPosition(position);
        contact->setColor(rows.text(QStringLiteral("avatar_color")));
        contact->setLastSeen(rows.integer(QStringLiteral("last_online_time")));
        // Only a first value: persistChats sets the flag from the contact's chat and stores the
        // contact again.
        contact->setHidden(false);
        contact->setHidePass(rows.text(QStringLiteral("hide_password")));
        contact->setHasMessages(true);
        // These flags test for null and not for emptiness, so an empty name in the source still
        // counts as edited.
        contact->setNameEdited(!rows.isNull(QStringLiteral("name")));
        contact->setOrganizationEdited(!rows.isNull(QStringLiteral("organisation")));
        contact->setPositionEdited(!rows.isNull(QStringLiteral("job_title")));
        contact->setAvatarEdited(!rows.isNull(QStringLiteral("avatar_data")));
        // Contact avatars are filed under the key hash, while those of groups go under the group
        // uuid.
        if (!rows.isNull(QStringLiteral("avatar_data")))
            m_outcome.avatars.append({pkHash, rows.bytes(QStringLiteral("avatar_data"))});
        contacts.append(object);
    }
    if (!rows.ok())
        return false;
    leaveOutUnreadable("Contacts_data", unreadable);
    if (merged > 0)
        qCInfo(lcSync) << "importDatabase"
                       << "contacts of a key hash another contact has, merged into it:" << merged;
    qCDebug(lcSync) << "importDatabase"
                    << "currentUserPkHash:" << m_currentUserPkHash;
    qCDebug(lcSync) << "importDatabase"
                    << "persisting contacts" << contacts.size();
    if (!persist(m_context.db->wcontacts(), contacts))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "finishing transaction";
    return true;
}

} // namespace vorlane
