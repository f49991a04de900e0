#include "GroupFixture.h"

#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QTest>

namespace GroupRows {

using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace {

QSharedPointer<Proto::Message> messageWithText(const MessengerFixture &fixture, const QString &text)
{
    for (const auto &row : fixture.messenger()->db()->messages()->load())
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
            if (message->text() == text)
                return message;
    return {};
}

} // namespace

QSharedPointer<Proto::Group> group(const MessengerFixture &fixture, const QString &uuid)
{
    return QProtobufPersistObject::cast<Proto::Group>(
        fixture.messenger()->db()->groups()->loadByUnique(QStringLiteral("uuid"), uuid));
}

QString chatName(const MessengerFixture &fixture, const QString &uuid)
{
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
        fixture.messenger()->db()->chats()->loadByUnique(QStringLiteral("groupUuid"), uuid));
    return chat ? chat->name() : QString();
}

QMap<QString, QString> members(const MessengerFixture &fixture, const QString &uuid)
{
    QMap<QString, QString> roles;
    const auto rows
        = fixture.messenger()->db()->groupMembers()->loadByField(QStringLiteral("groupUuid"), uuid);
    for (const auto &row : rows)
        if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(row))
            roles.insert(member->contactPkHash(), member->role());
    return roles;
}

QSharedPointer<Proto::GroupMember> member(const MessengerFixture &fixture, const QString &uuid,
                                          const QString &pkHash)
{
    const auto rows
        = fixture.messenger()->db()->groupMembers()->loadByField(QStringLiteral("groupUuid"), uuid);
    for (const auto &row : rows)
        if (const auto stored = QProtobufPersistObject::cast<Proto::GroupMember>(row))
            if (stored->contactPkHash() == pkHash)
                return stored;
    return {};
}

QString friendRequestStatus(const MessengerFixture &fixture, const QString &pkHash)
{
    for (const auto &row : fixture.messenger()->db()->friendRequests()->load())
        if (const auto request = QProtobufPersistObject::cast<Proto::FriendRequest>(row))
            if (request->inviterPkHash() == pkHash || request->receiverPkHash() == pkHash)
                return request->status();
    return {};
}

bool befriend(const MessengerFixture &from, const MessengerFixture &to)
{
    from.messenger()->contacts()->sendFriendRequest(to.pkHash(), QStringLiteral("hello"));
    if (!QTest::qWaitFor(
            [&] { return friendRequestStatus(to, from.pkHash()) == QLatin1String("pending"); },
            30000))
        return false;
    to.messenger()->contacts()->replyToFriendRequest(from.pkHash(), QStringLiteral("accept"));
    return QTest::qWaitFor(
        [&] {
            return friendRequestStatus(to, from.pkHash()) == QLatin1String("accepted")
                && friendRequestStatus(from, to.pkHash()) == QLatin1String("accepted");
        },
        30000);
}

QStringList texts(const MessengerFixture &fixture, const QString &uuid)
{
    QStringList list;
    const auto rows = fixture.messenger()->db()->messages()->loadByField(
        QStringLiteral("groupUuid"), uuid, {OrderedColumn(QStringLiteral("time"))});
    for (const auto &row : rows)
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
            // The chat's notices of member changes are not messages anyone wrote.
            if (message->messageType() != QLatin1String("group_member_change"))
                list.append(message->text());
    return list;
}

QStringList notices(const MessengerFixture &fixture, const QString &uuid)
{
    QStringList list;
    const auto rows = fixture.messenger()->db()->messages()->loadByField(
        QStringLiteral("groupUuid"), uuid, {OrderedColumn(QStringLiteral("time"))});
    for (const auto &row : rows)
        if (const auto message = QProtobufPersistObject::cast<Proto::Message>(row))
            if (message->messageType() == QLatin1String("group_member_change"))
                list.append(message->text() + QLatin1Char(' ')
                            + Utils::normalizePkHash(message->senderPkHash()));
    return list;
}

void send(const MessengerFixture &fixture, const QString &peer, const QString &text)
{
    vorlane::SendMessageData data;
    auto *content = new vorlane::MessageContent(&data);
    content->setText(text);
    data.setContent(content);
    const bool group = peer.startsWith(QLatin1Char('{'));
    data.setReceivers({vorlane::PeerData {
        group ? vorlane::PeerData::PeerTypeGroup : vorlane::PeerData::PeerTypeUser, peer}});
    fixture.messenger()->messages()->sendMessage(&data);
}

QString status(const MessengerFixture &fixture, const QString &text)
{
    const auto message = messageWithText(fixture, text);
    return message ? message->status() : QString();
}

qint64 messageId(const MessengerFixture &fixture, const QString &text)
{
    const auto message = messageWithText(fixture, text);
    return message ? message->messageId() : 0;
}

QString createGroup(const MessengerFixture &creator, const QStringList &participants,
                    const QString &name)
{
    vorlane::GroupManager *groups = creator.messenger()->groups();
    NewGroupStructure structure;
    structure.setName(name);
    structure.setParticipants(QVariant(participants).toList());
    bool answered = false;
    QString uuid;
    // The emitted copy lives only until the event loop runs again.
    const auto connection = QObject::connect(groups, &vorlane::GroupManager::groupCreated, groups,
                                             [&](NewGroupStructure *made, bool success) {
                                                 if (made->operationId() != structure.operationId())
                                                     return;
                                                 answered = true;
                                                 uuid = success ? made->uuid() : QString();
                                             });
    groups->createGroup(&structure);
    if (!QTest::qWaitFor([&] { return answered; }, 60000))
        uuid.clear();
    QObject::disconnect(connection);
    return uuid;
}

} // namespace GroupRows
