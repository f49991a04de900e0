/*
 * Stores contacts, their chats and their last-seen times in the local database. Rows are looked up
 * by the normalized key hash, so incoming hashes are converted before a lookup.
 * persistContactAndChat is the central path: importing a link, adding an unknown contact and
 * updating a contact that has no row yet all end there. Related rows are written inside one
 * writable transaction, whose end call receives the combined result of the writes. Signals about a
 * contact follow after that transaction has ended.
 */
#include "contacts/ContactManager.h"

#include "app/account/Account.h"
#include "contacts/AvatarColor.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManagerLogging.h"
#include "contacts/LocalRowIds.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/user.qpb.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// Takes its values from the card, not from the stored row, so it carries the card's name even
// where the contact keeps another one.
QJsonObject ownDevicesContactDocument(const QString &pkHash, const ContactImportCard &card)
{
    return {{QStringLiteral("pkHash"), pkHash},
            {QStringLiteral("name"), card.name},
            {QStringLiteral("organization"), card.organization},
            {QStringLiteral("position"), card.position}};
}

// The stored form of a hash; a text that is no key hash is kept, so that it finds only rows
// stored under that very text.
QString storedContactHash(const QString &pkHash)
{
    const QString canonical = Utils::normalizePkHash(pkHash);
    return canonical.isEmpty() ? pkHash : canonical;
}

} // namespace

// Contacts and chats are keyed by local ids; records made in one millisecond must differ, and a
// chat must not take the id of one the groups or the favourites made.
qint64 ContactManager::nextLocalId(const dwel::persistor::PersistorPtr &table)
{
    // m_lastLocalId is shared by contacts and chats here and is also advanced by parseProfileData
    // for new users, so the ids follow one common sequence.
    return LocalRowIds::next(table, &m_lastLocalId);
}

// Updates the contact if its hash is already stored, otherwise creates contact and chat together.
// keepExisting leaves a stored contact untouched, and notifyOwnDevices decides whether
// ownDevicesContactChanged is emitted. The account's own hash and an invalid hash end the call
// without a write.
void ContactManager::persistContactAndChat(const ContactImportCard &card, int unreadCount,
                                           bool notifyOwnDevices, bool keepExisting)
{
    const QString given = QString::fromLatin1(card.pkHash);
    qCDebug(lcContactManager) << "persistContactAndChat" << given;
    if (isMyPkHashText(given))
        return;
    const QString pkHash = Utils::normalizePkHash(given);
    if (pkHash.isEmpty()) {
        qCWarning(lcContactManager) << "persistContactAndChat"
                                    << "Invalid pkHash" << given;
        return;
    }
    const auto existing = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), pkHash));
    if (existing) {
        qCDebug(lcContactManager) << "persistContactAndChat"
                                  << "existing contact";
        if (keepExisting)
            return;
        const auto transaction = m_db->beginWritableTransaction();
        // A name already stored wins over the card's; only an empty one is filled in, with the
        // placeholder if the card has none either. Organization and position are overwritten in
        // any case.
        if (existing->name().isEmpty())
            existing->setName(card.name.isEmpty() ? MigrationSupport::unknownContactName()
                                                  : card.name);
        existing->setOrganization(card.organization);
        existing->setPosition(card.position);
        bool stored = m_db->wcontacts()->store({QProtobufPersistObject::create(*existing)}, -1);
        const auto chats = m_db->wchats()->loadByField(QStringLiteral("contactPkHash"), pkHash);
        if (const auto chat = chats.isEmpty()
                ? QSharedPointer<Proto::Chat>()
                : QProtobufPersistObject::cast<Proto::Chat>(chats.first())) {
            chat->setName(card.name);
            // The && skips the chat write once the contact write has failed and keeps that failure
            // in the result.
            stored = stored && m_db->wchats()->store({QProtobufPersistObject::create(*chat)}, -1);
        }
        m_db->endWritableTransaction(transaction, stored);
        // The last argument tells receivers which case this is: true for a contact that existed
        // before, false for a new one.
        if (stored && notifyOwnDevices)
            emit ownDevicesContactChanged(ownDevicesContactDocument(pkHash, card), true);
        return;
    }

    // An unknown profile does not delay the contact, which is stored from the card right away.
    // Once that row exists, the repeated call takes the branch for existing contacts, where
    // keepExisting makes it return without changes.
    if (!m_db->users()->loadByUnique(QStringLiteral("pkHash"), pkHash)) {
        emit profileWanted(pkHash);
        // Connected after the request so that the repeat finds the contact stored below; it runs
        // at the next persisted profiles, whichever load brought them.
        connect(
            this, &ContactManager::profilesPersisted, this,
            [this, card, unreadCount, notifyOwnDevices, keepExisting] {
                persistContactAndChat(card, unreadCount, notifyOwnDevices, keepExisting);
            },
            Qt::SingleShotConnection);
    }

    Proto::Contact contact;
    contact.setContactId(nextLocalId(m_db->wcontacts()));
    contact.setPkHash(pkHash);
    contact.setName(card.name.isEmpty() ? MigrationSupport::unknownContactName() : card.name);
    contact.setOrganization(card.organization);
    contact.setPosition(card.position);
    contact.setColor(byteArrayToColor(card.pkHash));
    contact.setLastSeen(card.lastSeen);

    const auto transaction = m_db->beginWritableTransaction();
    bool stored = true;
    // A group member row with the same hash holds its own copy of the last-seen time, so it is
    // brought into line with the new contact.
    if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(
            m_db->wgroupMembers()->loadByUnique(QStringLiteral("contactPkHash"), pkHash))) {
        member->setLastSeen(contact.lastSeen());
        stored = m_db->wgroupMembers()->store({QProtobufPersistObject::create(*member)}, -1);
    }
    stored = stored && m_db->wcontacts()->store({QProtobufPersistObject::create(contact)}, -1);
    // Without a chat manager the contact is stored alone and no chat row is made.
    if (stored && m_chats) {
        Proto::Chat chat;
        chat.setChatId(nextLocalId(m_db->wchats()));
        chat.setContactPkHash(pkHash);
        chat.setName(card.name);
        chat.setUnreadCount(unreadCount);
        chat.setLmTime(QDateTime::currentMSecsSinceEpoch());
        chat.setLmIncoming(true);
        stored = m_db->wchats()->store({QProtobufPersistObject::create(chat)}, -1);
        if (stored) {
            Peer peer(PeerData {PeerData::PeerTypeUser, pkHash});
            // The chat row must be written before these calls, which refer to the chat by its
            // peer. They run while the transaction is still open.
            m_chats->updateLastMessage(&peer, false);
            m_chats->updateUnreadCount(&peer, false);
        }
    }
    m_db->endWritableTransaction(transaction, stored);
    if (!stored) {
        qCWarning(lcContactManager) << "persistContactAndChat"
                                    << "Cannot store the contact";
        return;
    }
    // Emitted after the transaction has ended and only when the writes succeeded, so a receiver
    // that looks up the hash can find the contact.
    emit contactAdded(pkHash);
    if (notifyOwnDevices)
        emit ownDevicesContactChanged(ownDevicesContactDocument(pkHash, card), false);
}

void ContactManager::addUnknownContact(const QString &pkHash, int unreadCount)
{
    qCDebug(lcContactManager) << "addUnknownContact" << pkHash;
    ContactImportCard card;
    card.pkHash = Utils::normalizeBase64Url(pkHash.toLocal8Bit());
    // The users table may already hold this person's profile, for instance from a shared group;
    // its values are then used in place of the placeholder name.
    if (const auto user = QProtobufPersistObject::cast<Proto::User>(
            m_db->users()->loadByUnique(QStringLiteral("pkHash"), storedContactHash(pkHash)))) {
        card.name = user->name();
        card.organization = user->organisation();
        card.position = user->position();
    } else {
        card.name = MigrationSupport::unknownContactName();
    }
    // Own devices are not notified, since this contact was not added by a deliberate import.
    persistContactAndChat(card, unreadCount, false, false);
    getPubkeys({card.pkHash});
}

bool ContactManager::isNewContact(const QString &pkHash)
{
    if (isMyPkHashText(pkHash))
        return false;
    const QString stored = Utils::normalizePkHash(pkHash);
    // A text that is no valid key hash counts as new, while the account's own hash, handled above,
    // does not.
    return stored.isEmpty() || !m_db->contacts()->loadByUnique(QStringLiteral("pkHash"), stored);
}

void ContactManager::updateContactInfo(const QString &pkHash, const QString &name,
                                       const QString &organization, const QString &position)
{
    qCDebug(lcContactManager) << "updateContactInfo" << pkHash;
    const QString stored = storedContactHash(pkHash);
    // Opened before the contact is read, so that reading, changing and writing happen in one
    // transaction.
    const auto transaction = m_db->beginWritableTransaction();
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), stored));
    if (!contact) {
        // This transaction has to end first, because persistContactAndChat opens one of its own.
        m_db->endWritableTransaction(transaction, false);
        ContactImportCard card;
        card.pkHash = pkHash.toLatin1();
        card.name = name;
        card.organization = organization;
        card.position = position;
        persistContactAndChat(card, 0, false, false);
        return;
    }
    QString newName = name;
    QString newOrganization = organization;
    QString newPosition = position;
    if (const auto user = QProtobufPersistObject::cast<Proto::User>(
            m_db->users()->loadByUnique(QStringLiteral("pkHash"), stored))) {
        // Where a user row exists, the arguments count only for fields marked as edited. With
        // nameEdited false, a user row named "Ann" and the argument "Bob", "Ann" is stored; with
        // nameEdited true it is "Bob".
        if (!contact->nameEdited())
            newName = user->name();
        if (!contact->organizationEdited())
            newOrganization = user->organisation();
        if (!contact->positionEdited())
            newPosition = user->position();
    }
    contact->setName(newName);
    contact->setOrganization(newOrganization);
    contact->setPosition(newPosition);
    bool written = true;
    // The chat shows the contact's name, so both rows get the same one. If the chat write fails,
    // the contact is not written.
    if (const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
            m_db->wchats()->loadByUnique(QStringLiteral("contactPkHash"), stored))) {
        chat->setName(newName);
        written = m_db->wchats()->store({QProtobufPersistObject::create(*chat)}, -1);
    }
    written = written && m_db->wcontacts()->store({QProtobufPersistObject::create(*contact)}, -1);
    m_db->endWritableTransaction(transaction, written);
}

void ContactManager::updateLastSeen(const QString &pkHash, qint64 time)
{
    qCDebug(lcContactManager) << "updateLastSeen" << pkHash << time;
    const QString stored = Utils::normalizePkHash(pkHash);
    if (stored.isEmpty()) {
        qCWarning(lcContactManager) << "updateLastSeen"
                                    << "Invalid pkHash" << pkHash;
        return;
    }
    if (isMyPkHashText(pkHash)) {
        qCWarning(lcContactManager) << "updateLastSeen"
                                    << "Own pkHash" << pkHash;
        return;
    }
    const auto transaction = m_db->beginWritableTransaction();
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), stored));
    if (!contact) {
        qCWarning(lcContactManager) << "updateLastSeen"
                                    << "Contact not found by pkHash" << pkHash;
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    // The time only moves forward. With 2000 stored, a report of 1500 or 2000 ends here without a
    // write, so late or repeated reports do no harm.
    if (contact->lastSeen() >= time) {
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    contact->setLastSeen(time);
    // Only the time changes: the other columns, their indexes and the name's full-text entry
    // stay as they are.
    const QString lastSeen = QStringLiteral("lastSeen");
    bool written = true;
    // The member row is written first; if that fails, the contact write is skipped and the
    // transaction ends with false.
    if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(
            m_db->wgroupMembers()->loadByUnique(QStringLiteral("contactPkHash"), stored))) {
        member->setLastSeen(time);
        written = m_db->wgroupMembers()->storeFields({QProtobufPersistObject::create(*member)},
                                                     {lastSeen}, -1);
    }
    written = written
        && m_db->wcontacts()->storeFields({QProtobufPersistObject::create(*contact)}, {lastSeen},
                                          -1);
    m_db->endWritableTransaction(transaction, written);
}

} // namespace vorlane
