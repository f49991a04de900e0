/*
 * Builds the query behind the call history and turns its records into role values. A changed
 * search text, status filter or hidden switch is stored and then runs the query anew through
 * setupDbPageModel(). A change in the chats table goes through onChatsUpdated() instead, which
 * refilters the present rows only if the set of hidden peers differs. Both paths store
 * m_hiddenPeers before calling makeFilter(), which reads it from there.
 */
#include "models/CallListModel.h"

#include "database/DatabaseManager.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/chat.qpb.h"

#include <algorithm>

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

CallListModel::CallListModel(QObject *parent) : BaseListModel(parent) { }

void CallListModel::environmentSet()
{
    DatabaseManager *db = environment()->modelDatabase();
    if (!db)
        return;
    m_chats = db->chats();
    // A chat hidden, or one that comes or goes hidden (a restored or removed chat), changes
    // which calls are listed.
    Persistor *chats = m_chats.data();
    // UniqueConnection keeps a second run of this method from doubling the calls. It works only
    // with member function slots, so a lambda could not stand here.
    connect(chats, &Persistor::updated, this, &CallListModel::onChatsUpdated, Qt::UniqueConnection);
    connect(chats, &Persistor::inserted, this, &CallListModel::onChatsUpdated,
            Qt::UniqueConnection);
    connect(chats, &Persistor::removed, this, &CallListModel::onChatsUpdated, Qt::UniqueConnection);
    connect(chats, &Persistor::cleared, this, &CallListModel::onChatsUpdated, Qt::UniqueConnection);
}

QHash<int, QByteArray> CallListModel::roleNames() const
{
    return {
        {CallIdRole, "callId"},
        {GroupUuidRole, "groupUuid"},
        {PkHashRole, "pkHash"},
        {StartedAtRole, "startedAt"},
        {VoiceStartedAtRole, "voiceStartedAt"},
        {IncomingRole, "incoming"},
        {DurationRole, "duration"},
        {ConnectedTimeRole, "connectedTime"},
        {EndTimeRole, "endTime"},
    };
}

QVariant CallListModel::data(const QModelIndex &index, int role) const
{
    const auto call = recordAs<Proto::Call>(index);
    if (!call)
        return {};
    switch (role) {
    case CallIdRole:
        return ModelValues::idText(call->callId());
    case GroupUuidRole:
        return call->groupUuid();
    case PkHashRole:
        return call->contactPkHash();
    // The start is the one time given through utcTime(); the other times and the duration go
    // through idText(), so a view cannot treat these roles alike.
    case StartedAtRole:
        return ModelValues::utcTime(call->startedAt());
    case VoiceStartedAtRole:
        return ModelValues::idText(call->voiceStartedAt());
    case IncomingRole:
        return call->incoming();
    case DurationRole:
        return ModelValues::idText(call->duration());
    case ConnectedTimeRole:
        return ModelValues::idText(call->connectedTime());
    case EndTimeRole:
        return ModelValues::idText(call->endTime());
    default:
        return {};
    }
}

void CallListModel::setSearchFilter(const QString &searchFilter)
{
    if (searchFilter == m_searchFilter)
        return;
    // Stored before the set-up, since makeFilter() reads the member. Without a page model the
    // set-up returns at once and the text waits for the next one. The change signal comes after
    // the query, hence after searchCompleted().
    m_searchFilter = searchFilter;
    setupDbPageModel();
    emit searchFilterChanged(searchFilter);
}

void CallListModel::setCallFilter(CallStatusFilter callFilter)
{
    if (callFilter == m_callFilter)
        return;
    m_callFilter = callFilter;
    setupDbPageModel();
    emit callFilterChanged(callFilter);
}

void CallListModel::setShowHidden(bool showHidden)
{
    if (showHidden == m_showHidden)
        return;
    m_showHidden = showHidden;
    setupDbPageModel();
    emit showHiddenChanged();
}

QList<QString> CallListModel::hiddenPeerIds() const
{
    QList<QString> ids;
    if (!m_chats)
        return ids;
    for (const auto &record : m_chats->load(ModelValues::equal("hidden", true))) {
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(record);
        // One id per hidden chat: the group's for a group, the contact's key hash otherwise. A
        // hidden group "g1" and a hidden contact "k7" give "g1", "k7".
        if (chat)
            ids.append(chat->groupUuid().isEmpty() ? chat->contactPkHash() : chat->groupUuid());
    }
    // In one order, so that two readings of the same records compare equal.
    std::sort(ids.begin(), ids.end());
    return ids;
}

Condition CallListModel::makeFilter() const
{
    const QList<QString> hidden = ModelValues::orEmptyText(m_hiddenPeers);
    // An end time of 0 marks a call that has not ended, which the history leaves out.
    Condition base = ModelValues::notEqual("endTime", qint64(0));
    // Missed means one-to-one, incoming, never reached voice, and ended: with endTime 900 and
    // voiceStartedAt 0 a call is listed, with voiceStartedAt 850 it is not. The old base is copied
    // into the list before the assignment replaces it.
    if (m_callFilter == Missed)
        base = ModelValues::allOf({ModelValues::equal("groupUuid", ModelValues::emptyText()),
                                   ModelValues::equal("incoming", true),
                                   ModelValues::equal("voiceStartedAt", qint64(0)), base});
    // The hidden switch turns the same list from an exclusion into the sole selection.
    const auto listed = [this, &hidden](const char *column) {
        return m_showHidden ? ModelValues::in(column, hidden) : ModelValues::notIn(column, hidden);
    };
    // Each call is tested by one column only. A group call is judged by its group, so hiding the
    // chat with a contact does not drop group calls that carry that contact's key hash.
    const Condition oneToOne
        = ModelValues::allOf({ModelValues::isEmptyText("groupUuid"), listed("contactPkHash")});
    const Condition inGroup
        = ModelValues::allOf({ModelValues::isNotEmptyText("groupUuid"), listed("groupUuid")});
    const Condition peers = ModelValues::anyOf({oneToOne, inGroup});
    // The text that reveals hidden calls is the hiding password, no name: it lists the hidden
    // chats' calls whatever their names, and nothing else.
    if (m_showHidden || m_searchFilter.isEmpty())
        return ModelValues::allOf({base, peers});
    return ModelValues::allOf(
        {base, peers,
         persistor()->makeMatchCondition(m_searchFilter, {QStringLiteral("chatName")})});
}

void CallListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    BaseListModel::setupDbPageModel();
    const auto desc = OrderedColumn::Desc;
    // The session id settles the order of calls with an equal start, so that page borders fall
    // between the same rows in each query.
    model->setOrderedColumns({OrderedColumn(QStringLiteral("startedAt"), desc),
                              OrderedColumn(QStringLiteral("sessionId"), desc)});
    m_hiddenPeers = hiddenPeerIds();
    m_filter = makeFilter();
    model->setRangeSize(kRangeSize);
    // No anchor and not reversed: the window starts at the newest call.
    model->getRows(m_filter, QVariant(), false);
    emit searchCompleted();
}

void CallListModel::onChatsUpdated()
{
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    QList<QString> hidden = hiddenPeerIds();
    // Most chat updates do not touch hiding. Both lists are sorted, so plain equality tells
    // whether the condition would change.
    if (hidden == m_hiddenPeers)
        return;
    m_hiddenPeers = std::move(hidden);
    m_filter = makeFilter();
    model->refilter(m_filter);
    emit searchCompleted();
}

} // namespace vorlane
