// Import stages of the chats: Linked_to_chat_contacts, Chats with their groups and group
// members (the chats of one key merged into one), and a chat for every contact that has none.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

// The values of chat_type that are told apart. Any type other than favorite and usual is handled
// as a group, support chats included.
const QString kFavoriteChat = QStringLiteral("favorite");
const QString kUsualChat = QStringLiteral("usual");
const QString kSupportChat = QStringLiteral("support");

// Keeps the "=" padding, as only the alphabet option is passed.
QString urlSafe(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace

// The order matters: readChats needs the links and excluded chat ids of the first step, and
// addMissingChats needs the contacts that readChats found a chat for. The contacts must have been
// imported before, because all three steps use the uuid and key hash maps filled there. The first
// failure stops the rest.
bool MainDeviceImport::importChats()
{
    return readLinkedContacts() && readChats() && addMissingChats();
}

// Sorts the links into usable ones, kept per chat in reading order, and excluded ones, which mark
// the chat. The mark counts only for one-to-one chats: readChats does not consult it for a group,
// which merely goes without that member.
bool MainDeviceImport::readLinkedContacts()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing linked contacts";
    SourceRows rows(m_source, QStringLiteral("SELECT %1 FROM Linked_to_chat_contacts;"),
                    {QStringLiteral("contact_uuid"), QStringLiteral("chat_id")});
    while (rows.next()) {
        const QString chatId = rows.text(QStringLiteral("chat_id"));
        const QString uuid = rows.text(QStringLiteral("contact_uuid"));
        if (uuid.isEmpty())
            continue;
        if (m_excludedUuids.contains(uuid)) {
            m_excludedChatIds.insert(chatId);
            // Remembers that the contact was left out for an unreadable key hash and not on
            // purpose, so that readChats can count the chat as unreadable.
            if (m_unreadableUuids.contains(uuid))
                m_unreadableLinks.insert(chatId);
        } else
            m_chatContactUuids[chatId].append(uuid);
    }
    return rows.ok();
}

// A chat being built from one or more source rows. Whatever an older row may still change is
// collected here, and persistChats writes it out once all rows are read.
struct MainDeviceImport::ChatEntry
{
    ObjectPtr chat;
    // The group of a group chat; the stored contact of a one-to-one chat.
    ObjectPtr group;
    // Stays null for favourites, groups and one-to-one chats without a linked contact.
    ObjectPtr contact;
    // Handed to m_pins under the contact's or group's id, not stored in the chat record.
    QString pin;
    bool hidden = false;
    // True once an avatar was taken for the group, so that an older row does not add a second one.
    bool hasAvatar = false;
    // Key hashes of the members already added, shared by all source rows merged into this entry.
    QSet<QString> memberHashes;
};

// Builds one entry per key from rows sorted newest first: the first row of a key makes the chat,
// and later rows are merged into it. Nothing is persisted until the whole table has been read
// without error, because any later row may still change an earlier entry.
bool MainDeviceImport::readChats()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing chats";
    // Local ids count up from the current time in milliseconds. With the clock at 1700000000000
    // the first chat gets 1700000000001. Members have a counter of their own, so a member and a
    // chat may carry the same number.
    m_chatCounter = QDateTime::currentMSecsSinceEpoch();
    m_memberCounter = m_chatCounter;
    SourceRows rows(
        m_source, QStringLiteral("SELECT %1 FROM Chats ORDER BY last_message_date DESC;"),
        {QStringLiteral("id"), QStringLiteral("uuid"), QStringLiteral("chat_type"),
         QStringLiteral("name"), QStringLiteral("lockPassword"), QStringLiteral("sync_state"),
         QStringLiteral("public_key"), QStringLiteral("private_key"),
         QStringLiteral("transport_type"), QStringLiteral("last_message_date"),
         QStringLiteral("unread_mark"), QStringLiteral("draft"), QStringLiteral("draft_time"),
         QStringLiteral("isHidden"), QStringLiteral("avatar_data"),
         QStringLiteral("chat_last_message_id"), QStringLiteral("unread_count")});
    static const QStringList dropped
        = {QStringLiteral("deletedLocaly"), QStringLiteral("leaveLocally"),
           QStringLiteral("creationFailed")};
    // The chats newest first; the entry of each key of the chats table (group uuid, contact key
    // hash), which the older chats of that key are merged into.
    QList<ChatEntry> entries;
    // Holds positions in entries and not pointers, because appending to the list may move its
    // elements.
    QHash<QPair<QString, QString>, qsizetype> byKey;
    ObjectPtrVector members;
    int merged = 0;
    int unreadable = 0;
    while (rows.next()) {
        const QString type = rows.text(QStringLiteral("chat_type"));
        const QString id = rows.text(QStringLiteral("id"));
        // Noted ahead of every skip below, so the set also holds the ids of chats that are not
        // imported.
        m_sourceChatIds.insert(id);
        const bool favourite = type == kFavoriteChat;
        const bool oneToOne = type == kUsualChat;
        const bool group = !favourite && !oneToOne;
        // These chats are left out on purpose and so do not add to the unreadable count.
        if (rows.text(QStringLiteral("transport_type")) == QLatin1String("software_i2p")
            || dropped.contains(rows.text(QStringLiteral("sync_state"))))
            continue;
        // Only a one-to-one chat falls with its contact. One excluded link is enough, but the chat
        // counts as unreadable only if that contact's key hash was.
        if (oneToOne && m_excludedChatIds.contains(id)) {
            qCDebug(lcSync) << "importDatabase"
                            << "ignoring unwanted chat" << rows.text(QStringLiteral("name")) << id;
            if (m_unreadableLinks.contains(id)) {
                m_unreadableChatIds.insert(id);
                ++unreadable;
            }
            continue;
        }
        const QString uuid = rows.text(QStringLiteral("uuid"));
        const QStringList linked = oneToOne ? m_chatContactUuids.value(id) : QStringList();
        // A group uses its uuid here as well, favourites the user's own key hash, and a one-to-one
        // chat the hash of its first linked contact.
        QString contactPkHash = group ? uuid : QString();
        if (favourite)
            contactPkHash = m_currentUserPkHash;
        else if (!linked.isEmpty())
            contactPkHash = m_uuidToPkHash.value(linked.first());
        // Both id sets are filled before the merge, so they also hold the ids of rows that end up
        // in another chat.
        if (type == kSupportChat)
            m_supportChatIds.insert(id);
        if (favourite)
            m_favoritesChatIds.insert(id);
        // Group "g1" gets the key ("g1", "g1"), a one-to-one chat ("", contact hash). Two chats
        // with two uuids of one key hash therefore meet under the same key and become one.
        const QPair<QString, QString> key(group ? uuid : QString(), contactPkHash);
        auto known = byKey.constFind(key);
        if (known == byKey.cend()) {
            // The size before the append is the index the new entry is about to get.
            known = byKey.insert(key, entries.size());
            entries.append(makeChat(rows, type, contactPkHash, linked));
        } else {
            mergeChat(entries[known.value()], rows);
            ++merged;
        }
        // Taken only after the append, which could leave an earlier reference dangling.
        ChatEntry &entry = entries[known.value()];
        // Merged rows are mapped too. If source chats 7 and 3 share a key and 7 is newer, both ids
        // lead to the chat made from 7.
        m_chatIdToLocalId.insert(id,
                                 QProtobufPersistObject::cast<Proto::Chat>(entry.chat)->chatId());
        if (group) {
            m_chatIdToGroupUuid.insert(id, uuid);
            addMembers(entry, id, members);
        }
    }
    if (!rows.ok())
        return false;
    leaveOutUnreadable("Chats", unreadable);
    if (merged > 0)
        qCInfo(lcSync) << "importDatabase"
                       << "chats of a key another chat has, merged into it:" << merged;
    return persistChats(entries, members);
}

// Builds the entry from the row the cursor stands on. Besides returning it, the method records
// avatars, the last message and a zero unread count in the import's shared state, so it must run
// once per key; further rows go through mergeChat.
MainDeviceImport::ChatEntry MainDeviceImport::makeChat(const SourceRows &rows, const QString &type,
                                                       const QString &contactPkHash,
                                                       const QStringList &linked)
{
    const bool favourite = type == kFavoriteChat;
    const bool oneToOne = type == kUsualChat;
    ChatEntry entry;
    entry.chat = QProtobufPersistObject::create<Proto::Chat>();
    // PIN and hidden flag stay in the entry for now, as an older row may still supply or set them.
    entry.pin = rows.text(QStringLiteral("lockPassword"));
    entry.hidden = rows.boolean(QStringLiteral("isHidden"));
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(entry.chat);
    const QString uuid = rows.text(QStringLiteral("uuid"));
    const QString name = rows.text(QStringLiteral("name"));
    chat->setIsSupport(type == kSupportChat);
    chat->setChatId(++m_chatCounter);
    chat->setGroupUuid(!favourite && !oneToOne ? uuid : QString());
    chat->setContactPkHash(contactPkHash);
    if (favourite) {
        // This literal is a placeholder and not a name the user gave, so an empty name is stored
        // instead.
        chat->setName(name == QLatin1String("Chat.Favorite") ? QString() : name);
        chat->setFavorites(true);
    } else if (oneToOne) {
        if (!linked.isEmpty()) {
            // The chat's own name comes first, then the linked contact's, then the name for
            // unknown contacts.
            const QString chatName = name.isEmpty() ? m_uuidToName.value(linked.first()) : name;
            chat->setName(chatName.isEmpty() ? m_context.unknownContactName : chatName);
            // The contact was stored by the contacts stage. It is loaded again so that
            // persistChats can give it the chat's hidden flag and file the PIN under its id.
            entry.contact = held([&] {
                return m_context.db->wcontacts()->loadByUnique(QStringLiteral("pkHash"),
                                                               contactPkHash);
            });
            // Keeps addMissingChats from making a second chat for this contact.
            m_pkHashesWithChat.insert(contactPkHash);
        }
    } else {
        chat->setName(name.isEmpty() ? m_context.unknownContactName : name);
        const QByteArray avatar = rows.bytes(QStringLiteral("avatar_data"));
        entry.hasAvatar = !avatar.isEmpty();
        if (entry.hasAvatar)
            m_outcome.avatars.append({uuid, avatar});
        entry.group = QProtobufPersistObject::create<Proto::Group>();
        const auto record = QProtobufPersistObject::cast<Proto::Group>(entry.group);
        // Group and chat share one local id.
        record->setGroupId(chat->chatId());
        record->setUuid(uuid);
        record->setName(chat->name());
        record->setPublicKey(urlSafe(rows.bytes(QStringLiteral("public_key"))));
        record->setPrivateKey(urlSafe(rows.bytes(QStringLiteral("private_key"))));
        record->setIsSupport(type == kSupportChat);
    }
    // Zero means that the row names no last message. Otherwise the message id is tied to the new
    // local chat id.
    const qint64 lastMessageId = rows.integer(QStringLiteral("chat_last_message_id"));
    if (lastMessageId != 0)
        m_lastMessageIdToChatId.insert(lastMessageId, chat->chatId());
    chat->setUnreadCount(int(rows.integer(QStringLiteral("unread_count"))));
    const QString draft = rows.text(QStringLiteral("draft"));
    chat->setDraftText(draft);
    chat->setHasDraft(!draft.isEmpty());
    // No message is linked yet; only the time of the last one is taken from the row.
    chat->setLmMessageId(0);
    chat->setLmTime(rows.integer(QStringLiteral("last_message_date")));
    chat->setLmIncoming(true);
    m_unreadCounts.insert(chat->chatId(), 0);
    return entry;
}

// Relies on the rows coming newest first: a value already in the entry is from a newer row and
// wins.
void MainDeviceImport::mergeChat(ChatEntry &entry, const SourceRows &rows)
{
    // The older chat's messages and unread ones follow the newer; what it hid stays hidden, and
    // its PIN and draft stay where the newer has none. Its named last message does not count:
    // the newer chat's does, else the newest message of both.
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(entry.chat);
    entry.hidden = entry.hidden || rows.boolean(QStringLiteral("isHidden"));
    // With three rows of one key, the newest PIN that is not empty is the one kept.
    if (entry.pin.isEmpty())
        entry.pin = rows.text(QStringLiteral("lockPassword"));
    // Counts add up: 3 unread in the newer chat and 2 in the older give 5.
    chat->setUnreadCount(chat->unreadCount() + int(rows.integer(QStringLiteral("unread_count"))));
    const QString draft = rows.text(QStringLiteral("draft"));
    if (!chat->hasDraft() && !draft.isEmpty()) {
        chat->setDraftText(draft);
        chat->setHasDraft(true);
    }
    // Only groups take their avatar from the chat row. Setting the flag here keeps a third row
    // from adding another.
    if (entry.group && !entry.hasAvatar) {
        const QByteArray avatar = rows.bytes(QStringLiteral("avatar_data"));
        entry.hasAvatar = !avatar.isEmpty();
        if (entry.hasAvatar)
            m_outcome.avatars.append({chat->groupUuid(), avatar});
    }
}

// Called for every row of a group, merged ones included, so the group ends up with the members of
// all its rows.
void MainDeviceImport::addMembers(ChatEntry &entry, const QString &id, ObjectPtrVector &members)
{
    const QString groupUuid = QProtobufPersistObject::cast<Proto::Chat>(entry.chat)->groupUuid();
    for (const QString &memberUuid : m_chatContactUuids.value(id)) {
        // Listed twice (under two uuids of one key hash, or by two chats of the group): one
        // member.
        const QString pkHash = m_uuidToPkHash.value(memberUuid);
        // The set does not grow when the hash is already in it, and an unchanged size therefore
        // marks a repeated member.
        const qsizetype known = entry.memberHashes.size();
        entry.memberHashes.insert(pkHash);
        if (entry.memberHashes.size() == known)
            continue;
        const ObjectPtr object = QProtobufPersistObject::create<Proto::GroupMember>();
        const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(object);
        member->setGroupMemberId(++m_memberCounter);
        member->setGroupUuid(groupUuid);
        member->setContactPkHash(pkHash);
        members.append(object);
    }
}

// Runs after all merging, when hidden flags and PINs are final. Contacts, groups, members and
// chats are persisted in that order, and the first failure ends the stage.
bool MainDeviceImport::persistChats(QList<ChatEntry> &entries, const ObjectPtrVector &members)
{
    ObjectPtrVector contacts;
    ObjectPtrVector groups;
    ObjectPtrVector chats;
    for (ChatEntry &entry : entries) {
        QProtobufPersistObject::cast<Proto::Chat>(entry.chat)->setHidden(entry.hidden);
        // A null contact fails this test, and a null group the one below, so favourites pass both
        // and only add their chat.
        if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(entry.contact)) {
            contact->setHidden(entry.hidden);
            m_pins.addContactPin(contact->contactId(), entry.pin);
            contacts.append(entry.contact);
        }
        if (const auto group = QProtobufPersistObject::cast<Proto::Group>(entry.group)) {
            group->setHidden(entry.hidden);
            m_pins.addGroupPin(group->groupId(), entry.pin);
            groups.append(entry.group);
        }
        chats.append(entry.chat);
    }
    qCDebug(lcSync) << "importDatabase"
                    << "persisting contacts" << contacts.size();
    if (!persist(m_context.db->wcontacts(), contacts))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "persisting groups" << groups.size();
    if (!persist(m_context.db->wgroups(), groups))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "persisting group members" << members.size();
    if (!persist(m_context.db->wgroupMembers(), members))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "persisting chats" << chats.size();
    if (!persist(m_context.db->wchats(), chats))
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "finishing transaction";
    return true;
}

// Walks the stored contacts by key hash, so two uuids of one person yield a single chat. A contact
// whose only chat was dropped for its transport or sync state gets a new one here as well.
bool MainDeviceImport::addMissingChats()
{
    ObjectPtrVector chats;
    for (auto it = m_pkHashToName.cbegin(); it != m_pkHashToName.cend(); ++it) {
        if (m_pkHashesWithChat.contains(it.key()))
            continue;
        qCWarning(lcSync) << "importDatabase"
                          << "contact without chat" << it.key();
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Chat>();
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        // Goes on from the counter readChats left, which keeps these ids apart from those already
        // given.
        chat->setChatId(++m_chatCounter);
        chat->setContactPkHash(it.key());
        chat->setName(m_context.unknownContactName);
        chat->setLmIncoming(true);
        m_unreadCounts.insert(chat->chatId(), 0);
        chats.append(object);
    }
    qCDebug(lcSync) << "importDatabase"
                    << "persisting missing chats" << chats.size();
    return persist(m_context.db->wchats(), chats);
}

} // namespace vorlane
