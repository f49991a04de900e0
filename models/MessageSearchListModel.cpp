#include "models/MessageSearchListModel.h"

#include "models/MessageFields.h"
#include "models/MessageSearchRoles.h"
#include "models/ModelValues.h"
#include "persistor/ConditionUtil.h"

#include "proto/message.qpb.h"

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;

MessageSearchListModel::MessageSearchListModel(QObject *parent) : BaseListModel(parent) { }

const QList<MessageFields::Role> &MessageSearchListModel::fieldRoles()
{
    static const QList<MessageFields::Role> roles = MessageSearchRoles::of(staticMetaObject);
    return roles;
}

QHash<int, QByteArray> MessageSearchListModel::roleNames() const
{
    return MessageFields::roleNames(fieldRoles());
}

QVariant MessageSearchListModel::data(const QModelIndex &index, int role) const
{
    const auto message = recordAs<Proto::Message>(index);
    return message ? MessageFields::value(*message, fieldRoles(), role) : QVariant();
}

void MessageSearchListModel::setTextFilter(const QString &textFilter)
{
    if (textFilter == m_textFilter)
        return;
    m_textFilter = textFilter;
    setupDbPageModel();
    emit textFilterChanged(textFilter);
}

void MessageSearchListModel::setPeer(vorlane::Peer *peer)
{
    if (peer == m_peer)
        return;
    m_peer = peer;
    setupDbPageModel();
    emit peerChanged(peer);
}

QString MessageSearchListModel::idAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return data(index(row, 0), MessageIdRole).toString();
}

QString MessageSearchListModel::nextId(int index) const
{
    return idAt(index + 1);
}

QString MessageSearchListModel::prevId(int index) const
{
    return index <= 0 ? QString() : idAt(index - 1);
}

void MessageSearchListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model || !m_peer || m_peer->type() == vorlane::PeerData::PeerTypeUnkown)
        return;
    if (m_textFilter.isEmpty() && rowCount() == 0)
        return;
    BaseListModel::setupDbPageModel();
    model->setOrderedColumns(ModelValues::messageOrder(OrderedColumn::Asc));
    // A cleared search (rows still shown) runs the bare "*": every typed term is an FTS5 string,
    // so it is a term without text and matches nothing, which empties the hits.
    const Condition match = persistor()->makeMatchCondition(
        m_textFilter.isEmpty() ? QStringLiteral("*") : m_textFilter,
        {QStringLiteral("text"), QStringLiteral("attachmentFileName")});
    const Condition chat = ModelValues::chatCondition(*m_peer, environment());
    if (chat.isValid())
        m_filter = ModelValues::allOf({chat, match});
    model->setRangeSize(kRangeSize);
    model->getRows(m_filter, QVariant(), false);
    emit searchCompleted();
}
