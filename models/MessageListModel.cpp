#include "models/MessageListModel.h"

#include "format/Format.h"
#include "messenger/parsing/Peer.h"
#include "models/MessageFields.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessageListModel, "mesagelistmodel")

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;
using vorlane::PeerData;

namespace {

constexpr int kCallEntrySystemType = 10012;

QSharedPointer<Proto::Message> asMessage(const dwel::persistor::PersistableObjectPtr &record)
{
    return QProtobufPersistObject::cast<Proto::Message>(record);
}

QSharedPointer<Proto::Message> first(const dwel::persistor::PersistableObjectPtrVector &records)
{
    return records.isEmpty() ? QSharedPointer<Proto::Message>() : asMessage(records.first());
}

QDate dayOf(const Proto::Message &message)
{
    return Format::messageDay(ModelValues::utcTime(message.time()));
}

} // namespace

MessageListModel::MessageListModel(QObject *parent) : BaseListModel(parent)
{
    connect(Format::instance(), &Format::retranslated, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {DateSectionRole, MessageDateRole});
    });
}

const QList<MessageFields::Role> &MessageListModel::fieldRoles()
{
    using namespace MessageFields;
    static const QList<Role> roles {
        {MessageIdRole, "messageId", Id},
        {RemoteMessageIdRole, "remoteMessageId", RemoteId},
        {ReplyMessageIdRole, "replyMessageId", ReplyId},
        {SenderPkHashRole, "senderPkHash", SenderPkHash},
        {ReceiverPkHashRole, "receiverPkHash", ReceiverPkHash},
        {GroupUuidRole, "groupUuid", GroupUuid},
        {TimeRole, "time", Time},
        {EditedRole, "edited", Edited},
        {StatusRole, "status", Status},
        {TextRole, "text", Text},
        {IncomingRole, "incoming", Incoming},
        {MessageTypeRole, "messageType", MessageType},
        {AttachmentIdRole, "attachmentId", AttachmentId},
        {ExpirationRole, "expiration", Expiration},
        {SystemTypeRole, "systemType", SystemType},
        {ForwardMessageIdRole, "forwardMessageId", ForwardId},
        {ForwardOriginalMessageIdRole, "forwardOriginalMessageId", ForwardOriginalId},
        {ForwardMessageFingerprintRole, "forwardMessageFingerprint", ForwardFingerprint},
        {ForwardMessageOriginalFingerprintRole, "forwardMessageOriginalFingerprint",
         ForwardOriginalFingerprint},
        {ForwardMessageOriginalChatUuidRole, "forwardMessageOriginalChatUuid",
         ForwardOriginalChatUuid},
    };
    return roles;
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    QHash<int, QByteArray> names = MessageFields::roleNames(fieldRoles());
    names.insert(ShowAvatarRole, "showAvatar");
    names.insert(DateSectionRole, "dateSection");
    names.insert(MessageDateRole, "messageDate");
    return names;
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    const auto message = recordAs<Proto::Message>(index);
    if (!message)
        return {};
    switch (role) {
    case ShowAvatarRole:
        return showAvatar(index.row());
    case DateSectionRole:
        return dateSection(index.row());
    case MessageDateRole:
        return Format::instance()->messageDateSection(dayOf(*message));
    default:
        return MessageFields::value(*message, fieldRoles(), role);
    }
}

bool MessageListModel::showAvatar(int row) const
{
    if (row + 1 >= rowCount())
        return true;
    const auto current = asMessage(recordAt(row));
    const auto next = asMessage(recordAt(row + 1));
    if (!current || !next)
        return true;
    const bool oneForwarded = (current->forwardMessageId() != 0) != (next->forwardMessageId() != 0);
    ModelEnvironment *env = environment();
    const bool toSelf = env && env->isOwnKeyHash(current->senderPkHash())
        && env->isOwnKeyHash(current->receiverPkHash());
    const bool otherOrigin
        = current->forwardOriginalFingerprint() != next->forwardOriginalFingerprint();
    return next->senderPkHash() != current->senderPkHash() || oneForwarded
        || (toSelf && otherOrigin)
        || (next->systemType() > 0 && next->systemType() != kCallEntrySystemType);
}

QString MessageListModel::dateSection(int row) const
{
    const auto current = asMessage(recordAt(row));
    if (!current)
        return {};
    const QDate date = dayOf(*current);
    if (row + 1 < rowCount()) {
        const auto next = asMessage(recordAt(row + 1));
        if (next && dayOf(*next) == date)
            return {};
    }
    return Format::instance()->messageDateSection(date);
}

void MessageListModel::setPeer(vorlane::Peer *peer)
{
    if (peer == m_peer)
        return;
    m_peer = peer;
    emit peerChanged();
    setupDbPageModel();
}

void MessageListModel::setFirstUnreadMessageId(const QString &id)
{
    if (id == m_firstUnreadMessageId)
        return;
    m_firstUnreadMessageId = id;
    emit firstUnreadMessageIdChanged();
}

void MessageListModel::setFirstUnreadMessageIndex(int index)
{
    if (index == m_firstUnreadMessageIndex)
        return;
    m_firstUnreadMessageIndex = index;
    emit firstUnreadMessageIndexChanged();
}

void MessageListModel::setupDbPageModel()
{
    DbPageModel *model = dbPageModel();
    if (!model || !m_peer || m_peer->type() == PeerData::PeerTypeUnkown)
        return;
    BaseListModel::setupDbPageModel();
    disconnect(model, &DbPageModel::rowRemoved, this, &MessageListModel::onNeighbourRowRemoved);
    disconnect(model, &DbPageModel::sendRows, this, &MessageListModel::onWindowMoved);
    disconnect(model, &DbPageModel::insertRow, this, &MessageListModel::onNeighbourRowInserted);
    disconnect(model, &DbPageModel::rowChanged, this, &MessageListModel::onNeighbourRowChanged);
    connect(model, &DbPageModel::rowRemoved, this, &MessageListModel::onNeighbourRowRemoved);
    connect(model, &DbPageModel::insertRow, this, &MessageListModel::onNeighbourRowInserted);
    connect(model, &DbPageModel::rowChanged, this, &MessageListModel::onNeighbourRowChanged);
    connect(model, &DbPageModel::sendRows, this, &MessageListModel::onWindowMoved);
    model->setOrderedColumns(ModelValues::messageOrder(OrderedColumn::Desc));
    setupFilter();
    setupFirstUnreadMessageId();
    model->setRangeSize(kRangeSize);
    model->getRows(m_filter,
                   m_firstUnreadMessageId.isEmpty() ? QVariant()
                                                    : QVariant(m_firstUnreadMessageId.toLongLong()),
                   false);
    setupFirstUnreadMessageIndex();
}

bool MessageListModel::setupFilter()
{
    const Condition chat = ModelValues::chatCondition(*m_peer, environment());
    if (!chat.isValid())
        return false;
    m_filter = chat;
    return true;
}

void MessageListModel::setupFirstUnreadMessageId()
{
    const Condition unread = ModelValues::allOf(
        {m_filter, ModelValues::equal("incoming", true),
         ModelValues::anyOf({ModelValues::equal("status", QStringLiteral("persisted")),
                             ModelValues::equal("status", QStringLiteral("delivered"))})});
    const QList<QString> ids
        = persistor()->loadId(unread, dbPageModel()->reversedOrderedColumns(), 1, -1);
    setFirstUnreadMessageId(ids.isEmpty() ? QString() : ids.first());
}

void MessageListModel::setupFirstUnreadMessageIndex()
{
    if (m_firstUnreadMessageId.isEmpty()) {
        setFirstUnreadMessageIndex(-1);
        return;
    }
    int row = -1;
    const auto message
        = asMessage(dbPageModel()->recordById(QVariant(m_firstUnreadMessageId), row));
    if (message) {
        qCDebug(lcMessageListModel) << "first unread message debug for peer:" << m_peer->peerId();
        qCDebug(lcMessageListModel) << "messageId:" << message->messageId()
                                    << "remoteMessageId:" << message->remoteMessageId();
        qCDebug(lcMessageListModel) << "senderPkHash:" << message->senderPkHash()
                                    << "receiverPkHash:" << message->receiverPkHash();
        qCDebug(lcMessageListModel)
            << "status:" << message->status() << "incoming:" << message->incoming();
        qCDebug(lcMessageListModel)
            << "messageType:" << message->messageType() << "systemType:" << message->systemType();
        qCDebug(lcMessageListModel) << "time:" << message->time();
    }
    if (row < 0) {
        setFirstUnreadMessageIndex(-1);
        return;
    }
    setFirstUnreadMessageIndex(row + 1 < dbPageModel()->rowCount() ? row + 1 : row);
}

int MessageListModel::requestGetMessage(const QString &messageId)
{
    DbPageModel *model = dbPageModel();
    // Without the chat's condition (no query yet) any chat's message could be found.
    if (!model || !m_peer || !m_filter.isValid())
        return -1;
    bool ok = false;
    qint64 number = messageId.toLongLong(&ok, 10);
    if (!ok)
        number = 0;
    model->getRows(m_filter, QVariant(number), false);
    int row = -1;
    if (model->recordById(QVariant(QString::number(number)), row))
        return row;
    if (number == 0)
        return -1;
    // Server ids repeat across chats: the one of this chat.
    const auto remote = first(persistor()->load(
        ModelValues::allOf({m_filter, ModelValues::equal("remoteMessageId", number)}), {}, 1));
    if (!remote)
        return -1;
    model->getRows(m_filter, QVariant(remote->messageId()), false);
    model->recordById(QVariant(QString::number(remote->messageId())), row);
    return row;
}

void MessageListModel::refreshNewerNeighbour(int row)
{
    if (row > 0 && row - 1 < rowCount()) {
        const QModelIndex before = index(row - 1, 0);
        emit dataChanged(before, before, {});
    }
}

void MessageListModel::onNeighbourRowRemoved(int row, int)
{
    refreshNewerNeighbour(row);
}

void MessageListModel::onNeighbourRowInserted(int row)
{
    refreshNewerNeighbour(row);
}

void MessageListModel::onNeighbourRowChanged(int row)
{
    refreshNewerNeighbour(row);
}

void MessageListModel::onWindowMoved()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {});
}
