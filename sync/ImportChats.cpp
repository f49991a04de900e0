// Import stages of the chats: Linked_to_chat_contacts, Chats with their groups and group
// members, and a chat for every contact that has none.
#include "sync/MainDeviceImport.h"

#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "sync/SourceRows.h"
#include "sync/SyncLogging.h"

#include <QDateTime>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

const QString kFavoriteChat = QStringLiteral("favorite");
const QString kUsualChat = QStringLiteral("usual");
const QString kSupportChat = QStringLiteral("support");

QString urlSafe(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace

// The order matters: readLinkedContacts() fills the contact lists and exclusions that readChats()
// looks up, and addMissingChats() depends on the hashes and the counter readChats() leaves behind.
// The first step that fails ends the stage.
bool MainDeviceImport::importChats()
{
    return readLinkedContacts() && readChats() && addMissingChats();
}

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
        // One excluded contact marks the whole chat, but readChats() skips a marked chat only when
        // it is one-to-one. A group linked to two contacts, one of them excluded, still comes in,
        // with the other as its only member.
        if (m_excludedUuids.contains(uuid))
            m_excludedChatIds.insert(chatId);
        else
            m_chatContactUuids[chatId].append(uuid);
    }
    return rows.ok();
}

bool MainDeviceImport::readChats()
{
    qCDebug(lcSync) << "importDatabase"
                    << "processing chats";
    // Ids count up from the current time in milliseconds: at 1700000000000 the first chat gets
    // 1700000000001 and the next 1700000000002. Group members start from the same value but count
    // separately, so a member's id may equal a chat's.
    m_chatCounter = QDateTime::currentMSecsSinceEpoch();
    qint64 memberCounter = m_chatCounter;
    SourceRows rows(
        m_source, QStringLiteral("SELECT %1 FROM Chats ORDER BY last_message_date DESC;"),
        {QStringLiteral("id"), QStringLiteral("uuid"), QStringLiteral("chat_type"),
         QStringLiteral("name"), QStringLiteral("lockPassword"), QStringLiteral("sync_state"),
         QStringLiteral("public_key"), QStringLiteral("private_key"),
         QStringLiteral("transport_type"), QStringLiteral("last_message_date"),
         QStringLiteral("unread_mark"), QStringLiteral("draft"), QStringLiteral("draft_time"),
         QStringLiteral("isHidden"), QStringLiteral("avatar_data"),
         QStringLiteral("chat_last_message_id"), QStringLiteral("unread_count")});
    // Rows in these states are skipped before anything is noted for them. A one-to-one chat
    // skipped this way doesn't enter its contact in m_pkHashesWithChat, so addMissingChats() may
    // give that contact a fresh chat.
    static const QStringList dropped
        = {QStringLiteral("deletedLocaly"), QStringLiteral("leaveLocally"),
           QStringLiteral("creationFailed")};
    ObjectPtrVector contacts;
    ObjectPtrVector groups;
    ObjectPtrVector members;
    ObjectPtrVector chats;
    while (rows.next()) {
        const QString type = rows.text(QStringLiteral("chat_type"));
        const QString id = rows.text(QStringLiteral("id"));
        const QString name = rows.text(QStringLiteral("name"));
        const bool favourite = type == kFavoriteChat;
        const bool oneToOne = type == kUsualChat;
        // Whatever is neither favourite nor usual counts as a group, the support chat included, so
        // that one gets a group record and members too.
        const bool group = !favourite && !oneToOne;
        if (rows.text(QStringLiteral("transport_type")) == QLatin1String("software_i2p")
            || dropped.contains(rows.text(QStringLiteral("sync_state"))))
            continue;
        if (oneToOne && m_excludedChatIds.contains(id)) {
            qCDebug(lcSync) << "importDatabase"
                            << "ignoring unwanted chat" << name << id;
            continue;
        }
        const ObjectPtr object = QProtobufPersistObject::create<Proto::Chat>();
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(object);
        const QString uuid = rows.text(QStringLiteral("uuid"));
        const qint64 lastMessageId = rows.integer(QStringLiteral("chat_last_message_id"));
        const QString pin = rows.text(QStringLiteral("lockPassword"));
        const bool hidden = rows.boolean(QStringLiteral("isHidden"));
        if (type == kSupportChat)
            m_supportChatId = id;
        if (favourite)
            m_favoritesChatId = id;
        chat->setIsSupport(type == kSupportChat);
        chat->setChatId(++m_chatCounter);
        chat->setGroupUuid(group ? uuid : QString());
        chat->setHidden(hidden);
        if (favourite) {
            // The name Chat.Favorite is replaced by an empty one; a different name is kept.
            chat->setName(name == QLatin1String("Chat.Favorite") ? QString() : name);
            chat->setFavorites(true);
            chat->setContactPkHash(m_currentUserPkHash);
        } else if (oneToOne) {
            const QStringList linked = m_chatContactUuids.value(id);
            if (!linked.isEmpty()) {
                const QString pkHash = m_uuidToPkHash.value(linked.first());
                // The name is the chat's own, else the first linked contact's, else the one for
                // unknown contacts: an unnamed chat with a contact called Office becomes Office.
                QString chatName = name.isEmpty() ? m_uuidToName.value(linked.first()) : name;
                chat->setName(chatName.isEmpty() ? m_context.unknownContactName : chatName);
                chat->setContactPkHash(pkHash);
                // The stored contact is loaded and changed rather than created anew, so its other
                // fields stay as they are. It is written back with the batch after the loop.
                const ObjectPtr stored = held([&] {
                    return m_context.db->wcontacts()->loadByUnique(QStringLiteral("pkHash"),
                                                                   pkHash);
                });
                if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(stored)) {
                    contact->setHidden(hidden);
                    m_pins.addContactPin(contact->contactId(), pin);
                    contacts.append(stored);
                }
                // Noted even when the contact wasn't found in the database, so addMissingChats()
                // makes no second chat for this hash.
                m_pkHashesWithChat.insert(pkHash);
            }
        } else {
            chat->setName(name.isEmpty() ? m_context.unknownContactName : name);
            // For a group the uuid takes the place of the contact hash, and the avatar is filed
            // under the same uuid.
            chat->setContactPkHash(uuid);
            const QByteArray avatar = rows.bytes(QStringLiteral("avatar_data"));
            if (!avatar.isEmpty())
                m_outcome.avatars.append({uuid, avatar});
            const ObjectPtr groupObject = QProtobufPersistObject::create<Proto::Group>();
            const auto record = QProtobufPersistObject::cast<Proto::Group>(groupObject);
            // Group and chat share one id, so the chat counter serves both, and the group's PIN is
            // filed under that id as well.
            record->setGroupId(chat->chatId());
            record->setUuid(uuid);
            record->setName(chat->name());
            record->setPublicKey(urlSafe(rows.bytes(QStringLiteral("public_key"))));
            record->setPrivateKey(urlSafe(rows.bytes(QStringLiteral("private_key"))));
            record->setIsSupport(type == kSupportChat);
            m_pins.addGroupPin(record->groupId(), pin);
            record->setHidden(hidden);
            groups.append(groupObject);
            m_chatIdToGroupUuid.insert(id, uuid);
            for (const QString &memberUuid : m_chatContactUuids.value(id)) {
                const ObjectPtr memberObject = QProtobufPersistObject::create<Proto::GroupMember>();
                const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(memberObject);
                member->setGroupMemberId(++memberCounter);
                member->setGroupUuid(uuid);
                member->setContactPkHash(m_uuidToPkHash.value(memberUuid));
                members.append(memberObject);
            }
        }
        // 0 stands for no last message; entered in the map, all such chats would fall under one
        // key and overwrite each other.
        if (lastMessageId != 0)
            m_lastMessageIdToChatId.insert(lastMessageId, chat->chatId());
        chat->setUnreadCount(int(rows.integer(QStringLiteral("unread_count"))));
        const QString draft = rows.text(QStringLiteral("draft"));
        chat->setDraftText(draft);
        chat->setHasDraft(!draft.isEmpty());
        chat->setLmMessageId(0);
        chat->setLmTime(rows.integer(QStringLiteral("last_message_date")));
        chat->setLmIncoming(true);
        // This tally starts at 0 for each chat, apart from the source's unread_count, which is set
        // on the chat itself.
        m_unreadCounts.insert(chat->chatId(), 0);
        m_chatIdToLocalId.insert(id, chat->chatId());
        chats.append(object);
    }
    // Nothing gathered in the loop is persisted until the whole table was read, so a read that
    // breaks off writes none of it.
    if (!rows.ok())
        return false;
    qCDebug(lcSync) << "importDatabase"
                    << "persisting contacts" << contacts.size();
    // Contacts, groups and members go in before the chats that refer to them, and a batch that
    // fails stops the later ones. Batches already written aren't undone here:
    // DatabaseImport::runTask() puts the backup back when the run fails.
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

// Gives a chat to each known contact hash that readChats() didn't enter in m_pkHashesWithChat. Run
// before readChats(), it would find that set unfilled and make a chat for contacts that have one
// in the source.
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
        // Going on from m_chatCounter keeps these ids clear of the ones readChats() gave: after
        // three chats from a start of 1000, the next is 1004.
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
