/*
 * Turns the chats table into rows for a list view, leaving sorting, search and filtering to the
 * database. setNameFilter() and setShowHidden() store their value and rerun setupDbPageModel(),
 * which builds one condition from both and asks the page model for rows; data() then reads a row's
 * record role by role. While there is no page model the settings are only remembered. Avatar
 * images change apart from the table, so onAvatarChanged() announces them.
 */
#include "models/ChatListModel.h"

#include "attachments/avatars/AvatarStorage.h"
#include "messenger/parsing/PeerData.h"
#include "models/ModelValues.h"

#include "proto/chat.qpb.h"

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;

ChatListModel::ChatListModel(QObject *parent) : BaseListModel(parent) { }

void ChatListModel::environmentSet()
{
    // The unique connection keeps a repeated call from connecting twice, which would announce each
    // new avatar twice.
    if (AvatarStorage *avatars = environment()->modelAvatarStorage())
        connect(avatars, &AvatarStorage::imageChanged, this, &ChatListModel::onAvatarChanged,
                Qt::UniqueConnection);
}

QHash<int, QByteArray> ChatListModel::roleNames() const
{
    return {
        {ChatIdRole, "chatId"},
        {ContactPkHashRole, "contactPkHash"},
        {GroupUuidRole, "groupUuid"},
        {NameRole, "name"},
        {UnreadCountRole, "unreadCount"},
        {LmMessageIdRole, "lmMessageId"},
        {LmSenderPkHashRole, "lmSenderPkHash"},
        {LmSenderNameRole, "lmSenderName"},
        {LmTimeRole, "lmTime"},
        {LmStatusRole, "lmStatus"},
        {LmTextRole, "lmText"},
        {LmIncomingRole, "lmIncoming"},
        {AvatarUrlRole, "avatarUrl"},
        {PeerTypeRole, "peerType"},
        {ColorRole, "color"},
        {HasDraftRole, "hasDraft"},
        {DraftRole, "draft"},
        {DraftTextRole, "draftText"},
        {HiddenRole, "hidden"},
        {IsSupportRole, "isSupport"},
        {MutedRole, "muted"},
        {IsFavoritesRole, "isFavorites"},
    };
}

QVariant ChatListModel::data(const QModelIndex &index, int role) const
{
    const auto chat = recordAs<Proto::Chat>(index);
    if (!chat)
        return {};
    switch (role) {
    case ChatIdRole:
        return chat->chatId();
    case ContactPkHashRole:
        return chat->contactPkHash();
    case GroupUuidRole:
        return chat->groupUuid();
    case NameRole:
        return chat->name();
    case UnreadCountRole:
        return chat->unreadCount();
    case LmMessageIdRole:
        // Text reaches QML digit for digit, while a QML number is a double and holds integers
        // exactly only up to 2^53.
        return ModelValues::idText(chat->lmMessageId());
    case LmSenderPkHashRole:
        return chat->lmSenderPkHash();
    case LmSenderNameRole:
        return chat->lmSenderName();
    case LmTimeRole:
        return chat->lmTime();
    case LmStatusRole:
        return chat->lmStatus();
    case LmTextRole:
        return chat->lmText();
    case LmIncomingRole:
        return chat->lmIncoming();
    case AvatarUrlRole:
        // The support chat has one fixed picture; the other chats derive theirs from the key.
        return chat->isSupport() ? QStringLiteral("image://avatar/support")
                                 : ModelValues::privateAvatarUrl(chat->contactPkHash());
    case PeerTypeRole:
        // A chat counts as a group exactly when it has a group uuid.
        return int(chat->groupUuid().isEmpty() ? vorlane::PeerData::PeerTypeUser
                                               : vorlane::PeerData::PeerTypeGroup);
    case ColorRole:
        return ModelValues::avatarColorIndex(chat->contactPkHash());
    case HasDraftRole:
        return chat->hasDraft();
    case DraftRole:
        return chat->draft();
    case DraftTextRole:
        return chat->draftText();
    case HiddenRole:
        return chat->hidden();
    case IsSupportRole:
        return chat->isSupport();
    case MutedRole:
        return chat->muted();
    case IsFavoritesRole:
        return chat->favorites();
    default:
        return {};
    }
}

void ChatListModel::setNameFilter(const QString &nameFilter)
{
    if (nameFilter == m_nameFilter)
        return;
    m_nameFilter = nameFilter;
    // Reads the member set above, so the order matters; the signal follows, and its handlers meet
    // the new query.
    setupDbPageModel();
    emit nameFilterChanged();
}

void ChatListModel::setShowHidden(bool showHidden)
{
    if (showHidden == m_showHidden)
        return;
    m_showHidden = showHidden;
    setupDbPageModel();
    emit showHiddenChanged();
}

void ChatListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    BaseListModel::setupDbPageModel();
    const auto desc = OrderedColumn::Desc;
    // Descending puts true before false and late before early: a favourites chat with lmTime 0
    // stands above an ordinary one with lmTime 500. The hidden column decides only when a search
    // with showHidden on mixes both kinds. The closing chatId settles ties, so chats of equal time
    // and name keep their places between page reads.
    model->setOrderedColumns({OrderedColumn(QStringLiteral("hidden"), desc),
                              OrderedColumn(QStringLiteral("favorites"), desc),
                              OrderedColumn(QStringLiteral("isSupport"), desc),
                              OrderedColumn(QStringLiteral("lmTime"), desc),
                              OrderedColumn(QStringLiteral("name"), desc),
                              OrderedColumn(QStringLiteral("chatId"), desc)});
    model->setRangeSize(kRangeSize);
    // Selects one kind, not both: with showHidden on, this matches hidden chats alone.
    const Condition hidden = ModelValues::equal("hidden", m_showHidden);
    Condition filter = hidden;
    if (!m_nameFilter.isEmpty()) {
        // The index quotes every typed term as an FTS5 string; the last one matches as a prefix.
        const Condition name
            = persistor()->makeMatchCondition(m_nameFilter, {QStringLiteral("name")});
        // With showHidden on, a search for "an" gives the chats whose name matches plus the hidden
        // ones; with it off, a chat must match and not be hidden.
        filter = m_showHidden ? ModelValues::anyOf({name, hidden})
                              : ModelValues::allOf({name, hidden});
    }
    // Applies to searches too: a chat with lmTime 0 is left out unless it is a favourites chat.
    const Condition present = ModelValues::anyOf(
        {ModelValues::equal("favorites", true), ModelValues::notEqual("lmTime", qint64(0))});
    // filter() returns this member, so it has to hold the very condition the rows are queried
    // with.
    m_condition = ModelValues::allOf({filter, present});
    model->getRows(m_condition, QVariant(), false);
}

void ChatListModel::onAvatarChanged(const QString &id)
{
    // Compares the id as text and stops at the first match, naming only the avatar role as
    // changed.
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row, 0), ContactPkHashRole).toString() == id) {
            const QModelIndex changed = index(row, 0);
            emit dataChanged(changed, changed, {AvatarUrlRole});
            return;
        }
    }
}
