/*
 * Searches all messages by text and type while leaving out concealed conversations. The condition
 * has two halves: types and text, built in setupDbPageModel(), and visibility, built from what
 * concealed() reads in the chats, contacts and groups. Both halves are kept, so that when one of
 * those records changes, onConcealingRecordsUpdated() can compare, renew the visibility half alone
 * and refilter the rows. A new text runs the whole query again, and so does a record update that
 * finds the types changed since the last query.
 */
#include "models/GlobalMessageSearchListModel.h"

#include "database/DatabaseManager.h"
#include "models/MessageFields.h"
#include "models/MessageSearchRoles.h"
#include "models/ModelValues.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <algorithm>

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

namespace {

// The message types of a search, kept out of the choice of index: nearly every message has one
// of them, so a search walks the time index in its order instead of sorting every message of the
// types.
Condition searchedMessageTypes(const QStringList &types)
{
    // In SQLite a unary plus turns the column into an expression, which no index on the plain
    // column can serve, while the compared value stays the same. The types are bound as a list for
    // IN.
    return ConditionUtil::make(Condition(QVariant(QStringLiteral("+messageType")), Condition::Raw),
                               QVariant(QVariantList(types.cbegin(), types.cend())),
                               ConditionUtil::In, Condition::BindList);
}

} // namespace

GlobalMessageSearchListModel::GlobalMessageSearchListModel() : BaseListModel(nullptr) { }

const QStringList &GlobalMessageSearchListModel::defaultMessageTypes()
{
    static const QStringList types {QStringLiteral("text"), QStringLiteral("audio"),
                                    QStringLiteral("video"), QStringLiteral("image"),
                                    QStringLiteral("document")};
    return types;
}

void GlobalMessageSearchListModel::environmentSet()
{
    DatabaseManager *db = environment()->modelDatabase();
    if (!db)
        return;
    // Held for concealed(), which reads all three tables again on every call and skips one whose
    // pointer is null.
    m_chats = db->chats();
    m_contacts = db->contacts();
    m_groups = db->groups();
    // One slot serves all three tables, since any of them can change what is concealed.
    // UniqueConnection keeps a repeated call with the same persistors from connecting the slot
    // twice; it works with a member function but would not with a lambda.
    for (const auto &persistor : {m_chats, m_contacts, m_groups})
        connect(persistor.data(), &Persistor::updated, this,
                &GlobalMessageSearchListModel::onConcealingRecordsUpdated, Qt::UniqueConnection);
}

const QList<MessageFields::Role> &GlobalMessageSearchListModel::fieldRoles()
{
    // Worked out once from the Roles enum through the meta-object and then shared, as data() asks
    // for it on each call.
    static const QList<MessageFields::Role> roles = MessageSearchRoles::of(staticMetaObject);
    return roles;
}

QHash<int, QByteArray> GlobalMessageSearchListModel::roleNames() const
{
    return MessageFields::roleNames(fieldRoles());
}

QVariant GlobalMessageSearchListModel::data(const QModelIndex &index, int role) const
{
    const auto message = recordAs<Proto::Message>(index);
    return message ? MessageFields::value(*message, fieldRoles(), role) : QVariant();
}

void GlobalMessageSearchListModel::setTextFilter(const QString &textFilter)
{
    if (textFilter == m_textFilter)
        return;
    m_textFilter = textFilter;
    // The query also picks up message types set since the last one.
    setupDbPageModel();
    emit textFilterChanged(textFilter);
}

void GlobalMessageSearchListModel::setMessageTypes(const QStringList &messageTypes)
{
    if (messageTypes == m_messageTypes)
        return;
    // Only stored here: the rows stay those of m_queriedTypes until setupDbPageModel() runs again.
    m_messageTypes = messageTypes;
    emit messageTypesChanged(messageTypes);
}

GlobalMessageSearchListModel::Concealed GlobalMessageSearchListModel::concealed() const
{
    Concealed concealed;
    const Condition protectedByPin = ModelValues::isNotEmptyText("pinPass");
    if (m_contacts)
        for (const auto &record : m_contacts->load(protectedByPin))
            if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(record))
                concealed.keyHashes.append(contact->pkHash());
    if (m_groups)
        for (const auto &record : m_groups->load(protectedByPin))
            if (const auto group = QProtobufPersistObject::cast<Proto::Group>(record))
                concealed.groupIds.append(group->uuid());
    if (m_chats) {
        // The chats table keeps no column of the PIN: the favourites chat is read whole.
        const Condition hiddenOrFavourites = ModelValues::anyOf(
            {ModelValues::equal("hidden", true), ModelValues::equal("favorites", true)});
        for (const auto &record : m_chats->load(hiddenOrFavourites)) {
            const auto chat = QProtobufPersistObject::cast<Proto::Chat>(record);
            if (!chat)
                continue;
            // The load returned hidden chats and favourites, so a chat that is no favourite here
            // is a hidden one and goes into a list without a further test. A favourite counts only
            // if it is hidden or has a PIN.
            if (chat->favorites()) {
                // Keyed by the account's own hash, which is a party of every one-to-one message:
                // its own messages are those between the account's hashes.
                concealed.ownChat
                    = concealed.ownChat || chat->hidden() || !chat->pinPass().isEmpty();
            } else if (!chat->groupUuid().isEmpty()) {
                concealed.groupIds.append(chat->groupUuid());
            } else {
                concealed.keyHashes.append(chat->contactPkHash());
            }
        }
    }
    // In one order, so that two readings of the same records compare equal.
    std::sort(concealed.keyHashes.begin(), concealed.keyHashes.end());
    std::sort(concealed.groupIds.begin(), concealed.groupIds.end());
    // An entry may occur twice, as when a contact with a PIN also has a hidden chat; NOT IN gives
    // the same result for it.
    return concealed;
}

Condition GlobalMessageSearchListModel::visibilityCondition(const Concealed &concealed) const
{
    // An empty key stays out as it would with a concealed conversation.
    const QList<QString> keyHashes = ModelValues::orEmptyText(concealed.keyHashes);
    const QList<QString> groupIds = ModelValues::orEmptyText(concealed.groupIds);
    const Condition groupMessage = ModelValues::allOf(
        {ModelValues::notIn("groupUuid", groupIds), ModelValues::isNotEmptyText("groupUuid")});
    // Excludes a message only if both its parties are the account's own hashes, written as "sender
    // is not own or receiver is not own". With own hash A, a message from A to A fails both tests
    // and is left out, while one from A to B passes on its receiver.
    Condition notOwnChat;
    if (concealed.ownChat && environment()) {
        const QList<QString> own = ModelValues::ownKeyHashes(environment());
        notOwnChat = ModelValues::anyOf(
            {ModelValues::notIn("senderPkHash", own), ModelValues::notIn("receiverPkHash", own)});
    }
    // Both parties are tested because a concealed contact may be either one: with K concealed, K's
    // messages to the user and the user's to K are left out. Group messages are judged by their
    // group alone, so what K writes in a group that is not concealed is still found.
    const Condition directMessage
        = ModelValues::allOf({ModelValues::notIn("senderPkHash", keyHashes),
                              ModelValues::notIn("receiverPkHash", keyHashes),
                              ModelValues::isEmptyText("groupUuid"), notOwnChat});
    return ModelValues::anyOf({groupMessage, directMessage});
}

void GlobalMessageSearchListModel::onConcealingRecordsUpdated()
{
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    // Refiltering would reuse m_typeAndText, which belongs to the old types, so changed types need
    // the full query.
    if (m_messageTypes != m_queriedTypes) {
        setupDbPageModel();
        return;
    }
    // Many updates, such as a new contact name, conceal nothing new; comparing with the last
    // reading lets those end here without touching the rows.
    Concealed now = concealed();
    if (now == m_concealed)
        return;
    m_concealed = std::move(now);
    m_condition = ModelValues::allOf({visibilityCondition(m_concealed), m_typeAndText});
    model->refilter(m_condition);
    emit searchCompleted();
}

void GlobalMessageSearchListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    BaseListModel::setupDbPageModel();
    model->setOrderedColumns(ModelValues::messageOrder(OrderedColumn::Desc));
    // "link" is not searched as a type of its own. It selects messages of the default types whose
    // links field is not empty and matches the text against that field; other types given along
    // with it have no effect. For the rest, the text is matched against the message text and the
    // attachment's file name. With no text there is no match condition, and everything of the
    // chosen types is listed.
    const bool linkMode = m_messageTypes.contains(QStringLiteral("link"));
    Condition text;
    Condition types;
    // The index quotes every typed term as an FTS5 string; the last one matches as a prefix.
    if (linkMode) {
        if (!m_textFilter.isEmpty())
            text = persistor()->makeMatchCondition(m_textFilter, {QStringLiteral("links")});
        types = ModelValues::allOf(
            {searchedMessageTypes(defaultMessageTypes()), ModelValues::isNotEmptyText("links")});
    } else {
        if (!m_textFilter.isEmpty())
            text = persistor()->makeMatchCondition(
                m_textFilter, {QStringLiteral("text"), QStringLiteral("attachmentFileName")});
        types = searchedMessageTypes(m_messageTypes.isEmpty() ? defaultMessageTypes()
                                                              : m_messageTypes);
    }
    // Remembers what this query was built from, so that onConcealingRecordsUpdated() can tell
    // later whether the types or the concealed conversations have changed.
    m_queriedTypes = m_messageTypes;
    m_typeAndText = ModelValues::allOf({types, text});
    m_concealed = concealed();
    m_condition = ModelValues::allOf({visibilityCondition(m_concealed), m_typeAndText});
    model->setRangeSize(kRangeSize);
    model->getRows(m_condition, QVariant(), false);
    emit searchCompleted();
}
