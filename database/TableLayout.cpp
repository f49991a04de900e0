#include "database/TableLayout.h"

#include "persistor/QProtobufPersistObject.h"

#include "proto/attachment.qpb.h"
#include "proto/call.qpb.h"
#include "proto/callreport.qpb.h"
#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"
#include "proto/user.qpb.h"

using dwel::persistor::Field;
using dwel::persistor::IndexedColumn;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace TableLayout {

namespace {

constexpr Field::Flags P = Field::PrimaryKey;
constexpr Field::Flags U = Field::Unique;
constexpr Field::Flags I = Field::Index;
constexpr Field::Flags None = Field::NoFlags;

Field column(const char *name, QMetaType::Type type, Field::Flags flags)
{
    return Field(QString::fromLatin1(name), type, flags);
}

IndexedColumn index(const QString &name, const QList<const char *> &columns,
                    IndexedColumn::Type type = IndexedColumn::Plain)
{
    QList<OrderedColumn> ordered;
    for (const char *column : columns)
        ordered.append(OrderedColumn(QString::fromLatin1(column)));
    return IndexedColumn(ordered, name, type);
}

QList<IndexedColumn> uniqueKey(const QList<const char *> &columns)
{
    return {index(QStringLiteral("uniqueKey"), columns, IndexedColumn::Unique)};
}

// A chat's messages in the order its pages read them: the page from any position is a seek and a
// short walk instead of a sort of the whole chat. The parties ride along so the walk filters a
// direct chat inside the index.
IndexedColumn chatOrder()
{
    return index(QStringLiteral("chatTime"),
                 {"groupUuid", "time", "messageId", "senderPkHash", "receiverPkHash"});
}

// A chat's incoming messages of one status in time order (the row id, the message id, follows
// the time): the first unread message of a chat is a seek, and the unread counts read the first
// two columns.
IndexedColumn unreadOrder()
{
    return index(QStringLiteral("unreadOrder"), {"status", "incoming", "groupUuid", "time"});
}

QList<Table> makeTables()
{
    using M = QMetaType;
    const auto name = QStringLiteral("name");
    return {
        {DatabaseManager::PersistorContacts,
         QStringLiteral("contacts"),
         {column("contactId", M::LongLong, P), column("pkHash", M::QString, U),
          column("name", M::QString, I), column("pinPass", M::QString, I),
          column("lastSeen", M::LongLong, I), column("hidden", M::Bool, I)},
         {},
         {name},
         QProtobufPersistObject::builder<Proto::Contact>()},
        {DatabaseManager::PersistorGroups,
         QStringLiteral("groups"),
         {column("groupId", M::LongLong, P), column("uuid", M::QString, U),
          column("name", M::QString, I), column("isSupport", M::Bool, I),
          column("pinPass", M::QString, I), column("hidden", M::Bool, I)},
         {},
         {name},
         QProtobufPersistObject::builder<Proto::Group>()},
        {DatabaseManager::PersistorGroupMembers,
         QStringLiteral("groupMember"),
         {column("groupMemberId", M::LongLong, P), column("groupUuid", M::QString, I),
          column("contactPkHash", M::QString, I), column("isFriend", M::Bool, I),
          column("lastSeen", M::LongLong, I), column("permissions", M::Int, I)},
         uniqueKey({"groupUuid", "contactPkHash"}),
         {},
         QProtobufPersistObject::builder<Proto::GroupMember>()},
        {DatabaseManager::PersistorMessages,
         QStringLiteral("messages"),
         // Every index is written by each stored message: the remote id and the group are
         // sought through the unique key and the chat order, the status and the incoming flag
         // through the unread order, the kinds, the file name and the links are never sought by
         // index.
         {column("messageId", M::LongLong, P), column("remoteMessageId", M::LongLong, None),
          column("groupUuid", M::QString, None), column("senderPkHash", M::QString, I),
          column("receiverPkHash", M::QString, I), column("time", M::LongLong, I),
          column("expiration", M::LongLong, I), column("status", M::QString, None),
          column("text", M::QString, None), column("systemType", M::Int, None),
          column("messageType", M::QString, None), column("attachmentFileName", M::QString, None),
          column("incoming", M::Bool, None), column("attachmentId", M::LongLong, I),
          column("links", M::QString, None)},
         // The group second: a lookup by remote id in a chat seeks both. The flag has no index
         // of its own: with two values it would win the planner's choice over a chat's index.
         uniqueKey({"remoteMessageId", "groupUuid", "senderPkHash", "receiverPkHash"})
             << chatOrder() << unreadOrder(),
         {QStringLiteral("text"), QStringLiteral("attachmentFileName"), QStringLiteral("links")},
         QProtobufPersistObject::builder<Proto::Message>()},
        {DatabaseManager::PersistorSignalMessages,
         QStringLiteral("signalMessages"),
         {column("messageId", M::LongLong, P), column("remoteMessageId", M::LongLong, I),
          column("groupUuid", M::QString, I), column("senderPkHash", M::QString, I),
          column("receiverPkHash", M::QString, I), column("time", M::LongLong, None),
          column("status", M::QString, None)},
         // The queue's oldest waiting row, and the pending markers of a kind, newest first.
         {index(QStringLiteral("statusTime"), {"status", "time"})},
         {},
         QProtobufPersistObject::builder<Proto::SignalMessage>()},
        {DatabaseManager::PersistorAttachments,
         QStringLiteral("attachments"),
         {column("attachmentId", M::LongLong, P), column("remoteAttachmentId", M::LongLong, I),
          column("uuid", M::QString, I), column("time", M::LongLong, I),
          column("loadingState", M::Int, I)},
         uniqueKey({"attachmentId", "remoteAttachmentId", "uuid"}),
         {},
         QProtobufPersistObject::builder<Proto::Attachment>()},
        {DatabaseManager::PersistorChats,
         QStringLiteral("chats"),
         {column("chatId", M::LongLong, P), column("name", M::QString, I),
          column("lmTime", M::LongLong, I), column("groupUuid", M::QString, I),
          column("contactPkHash", M::QString, I), column("lmMessageId", M::LongLong, I),
          column("isSupport", M::Bool, I), column("hidden", M::Bool, I),
          column("muted", M::Bool, I), column("favorites", M::Bool, I)},
         uniqueKey({"groupUuid", "contactPkHash"}),
         {name},
         QProtobufPersistObject::builder<Proto::Chat>()},
        {DatabaseManager::PersistorCalls,
         QStringLiteral("calls"),
         {column("callId", M::QString, P), column("sessionId", M::QString, U),
          column("groupUuid", M::QString, I), column("contactPkHash", M::QString, I),
          column("startedAt", M::LongLong, I), column("voiceStartedAt", M::LongLong, I),
          column("incoming", M::Bool, I), column("endTime", M::LongLong, I),
          column("chatName", M::QString, I)},
         {},
         {QStringLiteral("chatName")},
         QProtobufPersistObject::builder<Proto::Call>()},
        {DatabaseManager::PersistorUsers,
         QStringLiteral("users"),
         {column("userId", M::LongLong, P), column("pkHash", M::QString, U),
          column("name", M::QString, I), column("timeProfileUpdate", M::LongLong, I)},
         {},
         {name},
         QProtobufPersistObject::builder<Proto::User>()},
        {DatabaseManager::PersistorFriendRequests,
         QStringLiteral("friend_requests"),
         {column("friendRequestId", M::LongLong, P), column("inviterPkHash", M::QString, I),
          column("receiverPkHash", M::QString, I), column("name", M::QString, I),
          column("timeUpdated", M::LongLong, I), column("status", M::QString, I),
          column("isNew", M::Bool, I), column("temporarilyHidden", M::Bool, I)},
         uniqueKey({"inviterPkHash", "receiverPkHash"}),
         {name},
         QProtobufPersistObject::builder<Proto::FriendRequest>()},
        {DatabaseManager::PersistorCallReports,
         QStringLiteral("call_reports"),
         {column("callReportId", M::LongLong, P), column("callId", M::QString, I),
          column("receiver", M::QString, I), column("startTime", M::LongLong, I),
          column("endTime", M::LongLong, I), column("connectedTime", M::LongLong, I),
          column("answerTime", M::LongLong, I)},
         {},
         {},
         QProtobufPersistObject::builder<Proto::CallReport>()},
        {DatabaseManager::PersistorLatestCalls,
         QStringLiteral("latest_calls"),
         {column("latestCallId", M::LongLong, P), column("callId", M::QString, U)},
         {},
         {},
         QProtobufPersistObject::builder<Proto::CallReport>()},
    };
}

} // namespace

const QList<Table> &tables()
{
    static const QList<Table> layout = makeTables();
    return layout;
}

void attachFtsTable(const dwel::persistor::PersistorPtr &persistor,
                    const QList<QString> &fieldNames)
{
    persistor->setFtsTable(dwel::persistor::FtsTablePtr::create(
        persistor->database(), persistor->tableName() + QStringLiteral("_fts"),
        persistor->idField(), fieldNames, QStringLiteral("tokenize=unicode61")));
}

} // namespace TableLayout
