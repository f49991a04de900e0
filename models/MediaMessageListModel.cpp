#include "models/MediaMessageListModel.h"

#include "models/ModelValues.h"

#include "proto/message.qpb.h"

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;

namespace {

qint64 asMessageNumber(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

MediaMessageListModel::MediaMessageListModel(QObject *parent) : BaseListModel(parent) { }

QHash<int, QByteArray> MediaMessageListModel::roleNames() const
{
    return {
        {MessageIdRole, "messageId"},
        {RemoteMessageIdRole, "remoteMessageId"},
        {ReplyMessageIdRole, "replyMessageId"},
        {SenderPkHashRole, "senderPkHash"},
        {ReceiverPkHashRole, "receiverPkHash"},
        {GroupUuidRole, "groupUuid"},
        {TimeRole, "time"},
        {IncomingRole, "incoming"},
        {MessageTypeRole, "messageType"},
        {AttachmentIdRole, "attachmentId"},
    };
}

QVariant MediaMessageListModel::data(const QModelIndex &index, int role) const
{
    const auto message = recordAs<Proto::Message>(index);
    if (!message)
        return {};
    switch (role) {
    case MessageIdRole:
        return ModelValues::idText(message->messageId());
    case RemoteMessageIdRole:
        return ModelValues::idText(message->remoteMessageId());
    case ReplyMessageIdRole:
        return ModelValues::idText(message->replyMessageId());
    case SenderPkHashRole:
        return message->senderPkHash();
    case ReceiverPkHashRole:
        return message->receiverPkHash();
    case GroupUuidRole:
        return message->groupUuid();
    case TimeRole:
        return ModelValues::utcTime(message->time());
    case IncomingRole:
        return message->incoming();
    case MessageTypeRole:
        return message->messageType();
    case AttachmentIdRole:
        return ModelValues::idText(message->attachmentId());
    default:
        return {};
    }
}

void MediaMessageListModel::setPeer(vorlane::Peer *peer)
{
    if (peer == m_peer)
        return;
    m_peer = peer;
    emit peerChanged();
    setupDbPageModel();
}

void MediaMessageListModel::setMessageTypes(const QStringList &types)
{
    if (types == m_messageTypes)
        return;
    m_messageTypes = types;
    emit messageTypesChanged();
    setupDbPageModel();
}

void MediaMessageListModel::setMessageId(const QVariant &messageId)
{
    const qint64 number = asMessageNumber(messageId);
    if (number == asMessageNumber(m_messageId))
        return;
    m_messageId = QVariant(number);
    emit messageIdChanged();
    setupDbPageModel();
}

void MediaMessageListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model || !m_peer || m_peer->type() == vorlane::PeerData::PeerTypeUnkown
        || m_messageTypes.isEmpty())
        return;
    BaseListModel::setupDbPageModel();
    model->setOrderedColumns(ModelValues::messageOrder(OrderedColumn::Asc));
    QList<Condition> kinds;
    for (const QString &type : m_messageTypes)
        kinds.append(ModelValues::equal("messageType", type));
    model->setRangeSize(kMediaRangeSize);
    model->getRows(
        ModelValues::allOf({ModelValues::chatCondition(*m_peer), ModelValues::anyOf(kinds)}),
        m_messageId, false);
    int row = -1;
    model->recordById(QVariant(QString::number(asMessageNumber(m_messageId))), row);
    m_messageIndex = row;
    emit messageIndexChanged();
}
