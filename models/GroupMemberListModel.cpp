/*
 * Lists the members of the group that the peer names, page by page through the DbPageModel.
 * Setting a peer rebuilds the query: order, filter and page size are set first, then the rows are
 * requested. data() reads its values from the record at the index.
 */
#include "models/GroupMemberListModel.h"

#include "models/ModelValues.h"

#include "proto/group.qpb.h"

using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;

GroupMemberListModel::GroupMemberListModel(QObject *parent) : BaseListModel(parent) { }

QHash<int, QByteArray> GroupMemberListModel::roleNames() const
{
    return {
        {GroupMemberIdRole, "groupMemberId"},
        {GroupUuidRole, "groupUuid"},
        {PkHashRole, "pkHash"},
        {IsFriendRole, "isFriend"},
        {LastSeenRole, "lastSeen"},
        {PermissionsRole, "permissions"},
        {RoleRole, "role"},
    };
}

QVariant GroupMemberListModel::data(const QModelIndex &index, int role) const
{
    // An index without a record gives an invalid value for every role.
    const auto member = recordAs<Proto::GroupMember>(index);
    if (!member)
        return {};
    switch (role) {
    case GroupMemberIdRole:
        return ModelValues::idText(member->groupMemberId());
    case GroupUuidRole:
        return member->groupUuid();
    case PkHashRole:
        return member->contactPkHash();
    case IsFriendRole:
        return member->isFriend();
    case LastSeenRole:
        return ModelValues::utcTime(member->lastSeen());
    case PermissionsRole:
        return member->permissions();
    case RoleRole:
        return member->role();
    default:
        return {};
    }
}

void GroupMemberListModel::setPeer(vorlane::Peer *peer)
{
    if (peer == m_peer)
        return;
    // Held by a QPointer, so it turns null when the peer is destroyed; the list does not own it.
    m_peer = peer;
    emit peerChanged();
    setupDbPageModel();
}

void GroupMemberListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    // Nothing is requested until both the page model and a peer of group type are there.
    if (!model || !m_peer || m_peer->type() != vorlane::PeerData::PeerTypeGroup)
        return;
    BaseListModel::setupDbPageModel();
    const auto desc = OrderedColumn::Desc;
    // Friends seen at 5 and 9 and a stranger seen at 20 are listed as 9, 5, 20. The last column
    // settles ties, which keeps page borders stable.
    model->setOrderedColumns({OrderedColumn(QStringLiteral("isFriend"), desc),
                              OrderedColumn(QStringLiteral("lastSeen"), desc),
                              OrderedColumn(QStringLiteral("contactPkHash"), desc),
                              OrderedColumn(QStringLiteral("groupMemberId"), desc)});
    ModelEnvironment *env = environment();
    // Null when there is no environment or no such key; both cases are handled in the filter.
    const QString own = env ? QString::fromLatin1(env->ownKeyHash(true)) : QString();
    const QString sync = env ? QString::fromLatin1(env->syncKeyHash(true)) : QString();
    // In SQL a comparison with NULL is true for no row, so a missing hash would empty the whole
    // list; emptyText() stands in for it. The condition is kept because filter() hands it out.
    m_filter = ModelValues::allOf(
        {ModelValues::equal("groupUuid", m_peer->peerId()),
         ModelValues::notEqual("contactPkHash", own.isNull() ? ModelValues::emptyText() : own),
         ModelValues::notEqual("contactPkHash", sync.isNull() ? ModelValues::emptyText() : sync)});
    model->setRangeSize(kRangeSize);
    // Must come last, since it queries with the order and range size set above.
    model->getRows(m_filter, QVariant(), false);
}
