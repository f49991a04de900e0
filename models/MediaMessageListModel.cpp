/*
 * Shows one chat's messages of chosen kinds, loaded in a small window around one message. Each of
 * the three inputs, peer, kinds and message id, stores its value, announces it and runs
 * setupDbPageModel, which rebuilds the filter, queries and looks up the message's row. Names and
 * values of the roles come from a single table, so both stay in step.
 */
#include "models/MediaMessageListModel.h"

#include "models/MessageFields.h"
#include "models/ModelValues.h"

#include "proto/message.qpb.h"

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;

namespace {

qint64 asMessageNumber(const QVariant &value)
{
    // Text that is no number, and an invalid value, become 0.
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

MediaMessageListModel::MediaMessageListModel(QObject *parent) : BaseListModel(parent) { }

const QList<MessageFields::Role> &MediaMessageListModel::fieldRoles()
{
    using namespace MessageFields;
    // Built on the first call and shared by all instances; a new role needs an entry here as well
    // as in the enum.
    static const QList<Role> roles {
        {MessageIdRole, "messageId", Id},
        {RemoteMessageIdRole, "remoteMessageId", RemoteId},
        {ReplyMessageIdRole, "replyMessageId", ReplyId},
        {SenderPkHashRole, "senderPkHash", SenderPkHash},
        {ReceiverPkHashRole, "receiverPkHash", ReceiverPkHash},
        {GroupUuidRole, "groupUuid", GroupUuid},
        {TimeRole, "time", Time},
        {IncomingRole, "incoming", Incoming},
        {MessageTypeRole, "messageType", MessageType},
        {AttachmentIdRole, "attachmentId", AttachmentId},
    };
    return roles;
}

QHash<int, QByteArray> MediaMessageListModel::roleNames() const
{
    return MessageFields::roleNames(fieldRoles());
}

QVariant MediaMessageListModel::data(const QModelIndex &index, int role) const
{
    const auto message = recordAs<Proto::Message>(index);
    return message ? MessageFields::value(*message, fieldRoles(), role) : QVariant();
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
    // Compared as numbers, so "12" after 12 is no change and starts no new query.
    if (number == asMessageNumber(m_messageId))
        return;
    m_messageId = QVariant(number);
    emit messageIdChanged();
    setupDbPageModel();
}

void MediaMessageListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    // The inputs may arrive in any order: until a known peer and at least one kind are set,
    // nothing is queried.
    if (!model || !m_peer || m_peer->type() == vorlane::PeerData::PeerTypeUnkown
        || m_messageTypes.isEmpty())
        return;
    BaseListModel::setupDbPageModel();
    model->setOrderedColumns(ModelValues::messageOrder(OrderedColumn::Asc));
    QList<Condition> kinds;
    for (const QString &type : m_messageTypes)
        kinds.append(ModelValues::equal("messageType", type));
    // The kinds are alternatives within the chat: for image and video, the chat condition must
    // hold together with either type.
    m_filter = ModelValues::allOf(
        {ModelValues::chatCondition(*m_peer, environment()), ModelValues::anyOf(kinds)});
    model->setRangeSize(kMediaRangeSize);
    // Order, filter and range size must be set before this query.
    model->getRows(m_filter, m_messageId, false);
    // Stays -1 unless the lookup finds the message.
    int row = -1;
    model->recordById(QVariant(QString::number(asMessageNumber(m_messageId))), row);
    m_messageIndex = row;
    emit messageIndexChanged();
}
