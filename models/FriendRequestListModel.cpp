/*
 * Builds the query behind one list of friend requests, maps its rows to roles and writes edits
 * back to the database. A new status or name filter goes through setupDbPageModel(), which
 * composes m_filter and asks the page model for the rows. Until a status has been set, no query
 * runs. data() reads the record held for the row, while setData() stores an altered copy and
 * leaves the row itself alone.
 */
#include "models/FriendRequestListModel.h"

#include "database/DatabaseManager.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/friendrequest.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFriendRequestListModel, "friendrequestlistmodel")

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

FriendRequestListModel::FriendRequestListModel(QObject *parent) : BaseListModel(parent) { }

QHash<int, QByteArray> FriendRequestListModel::roleNames() const
{
    return {
        {FriendRequestIdRole, "friendRequestId"},
        {InviterPkHashRole, "inviterPkHash"},
        {ReceiverPkHashRole, "receiverPkHash"},
        {NameRole, "name"},
        {StatusRole, "status"},
        {IsNewRole, "isNew"},
        {InviteMessageRole, "inviteMessage"},
    };
}

// The status is handed out as its stored text, such as "pending", and the id as stored, whereas
// FriendRequestInfo turns the first into an enum and the second into text.
QVariant FriendRequestListModel::data(const QModelIndex &index, int role) const
{
    const auto request = recordAs<Proto::FriendRequest>(index);
    if (!request)
        return {};
    switch (role) {
    case FriendRequestIdRole:
        return request->friendRequestId();
    case InviterPkHashRole:
        return request->inviterPkHash();
    case ReceiverPkHashRole:
        return request->receiverPkHash();
    case NameRole:
        return request->name();
    case StatusRole:
        return request->status();
    case IsNewRole:
        return request->isNew();
    case InviteMessageRole:
        return request->inviteMessage();
    default:
        return {};
    }
}

bool FriendRequestListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The record is fetched by its bare row number below, so the range is checked here first.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    const auto shown = QProtobufPersistObject::cast<Proto::FriendRequest>(recordAt(index.row()));
    DatabaseManager *db = environment() ? environment()->modelDatabase() : nullptr;
    if (!shown || !db)
        return false;
    // A copy: the window's record changes only when the stored one comes back.
    Proto::FriendRequest request = *shown;
    if (role == NameRole)
        request.setName(value.toString());
    else if (role == IsNewRole)
        request.setIsNew(value.toBool());
    const auto transaction = db->beginWritableTransaction();
    // A value the stored record already holds is stored: the row's copy of the record is only
    // brought up to date when the change comes back, so a row may write the same value twice.
    const bool ok = db->wfriendRequests()->store({QProtobufPersistObject::create(request)});
    // Reached whether or not the store succeeded, so the transaction begun above is closed either
    // way, with ok telling it the outcome. An early return between the two calls would leave it
    // open.
    db->endWritableTransaction(transaction, ok);
    if (!ok)
        qCWarning(lcFriendRequestListModel)
            << "setData: the request was not stored" << request.friendRequestId();
    return ok;
}

void FriendRequestListModel::setNameFilter(const QString &nameFilter)
{
    if (nameFilter == m_nameFilter)
        return;
    m_nameFilter = nameFilter;
    // Without a page model or a status this starts no query; the stored filter is then used by the
    // next set-up that does.
    setupDbPageModel();
    emit nameFilterChanged(nameFilter);
}

void FriendRequestListModel::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    setupDbPageModel();
    emit statusChanged(status);
}

void FriendRequestListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model || m_status.isEmpty())
        return;
    BaseListModel::setupDbPageModel();
    // The id breaks ties: of two requests with the same timeUpdated, the one with the higher id
    // comes first, so the order stays fixed from one page to the next.
    model->setOrderedColumns(
        {OrderedColumn(QStringLiteral("timeUpdated"), OrderedColumn::Desc),
         OrderedColumn(QStringLiteral("friendRequestId"), OrderedColumn::Desc)});
    model->setRangeSize(kRangeSize);
    const QString own
        = environment() ? QString::fromLatin1(environment()->ownKeyHash(true)) : QString();
    const Condition toMe = ModelValues::equal("receiverPkHash", own);
    const Condition notToMe = ModelValues::notEqual("receiverPkHash", own);
    const Condition pending = ModelValues::equal("status", QStringLiteral("pending"));
    const Condition rejected = ModelValues::equal("status", QStringLiteral("rejected"));
    // A pending request to the user is listed under "incoming" and, once its status is "rejected",
    // under "rejected" instead. One sent by the user stays under "outgoing" through the same
    // change. An accepted request matches none of the three.
    Condition status;
    if (m_status == u"incoming")
        status = ModelValues::allOf({pending, toMe});
    else if (m_status == u"outgoing")
        status = ModelValues::allOf({ModelValues::anyOf({pending, rejected}), notToMe});
    else if (m_status == u"rejected")
        status = ModelValues::allOf({rejected, toMe});
    Condition name;
    if (!m_nameFilter.isEmpty())
        name = persistor()->makeMatchCondition(m_nameFilter, {QStringLiteral("name")});
    // Kept in the member because filter() returns it, so it is set before the rows are asked for.
    m_filter = ModelValues::allOf({name, ModelValues::equal("temporarilyHidden", false), status});
    model->getRows(m_filter, QVariant(), false);
}
