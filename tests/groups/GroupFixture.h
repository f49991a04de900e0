#pragma once

#include "../messenger/messages/MessengerFixture.h"

#include <QList>
#include <QString>

namespace Proto {
class Group;
class GroupMember;
class Message;
} // namespace Proto

// Reads of one messenger's group tables for the group tests.
namespace GroupRows {

// The stored group of uuid; null when there is none.
QSharedPointer<Proto::Group> group(const MessengerFixture &fixture, const QString &uuid);
QString chatName(const MessengerFixture &fixture, const QString &uuid);
// role per member key hash of the group's stored member rows.
QMap<QString, QString> members(const MessengerFixture &fixture, const QString &uuid);
// The stored member row of pkHash in the group; null when there is none.
QSharedPointer<Proto::GroupMember> member(const MessengerFixture &fixture, const QString &uuid,
                                          const QString &pkHash);
// The status of the stored friend request between the account and pkHash; empty when none.
QString friendRequestStatus(const MessengerFixture &fixture, const QString &pkHash);
// Makes the two accounts friends: a request from one, accepted by the other. False when it did
// not come to that in time.
bool befriend(const MessengerFixture &from, const MessengerFixture &to);
// The texts of the group's stored messages, in their order, without the member-change notices.
QStringList texts(const MessengerFixture &fixture, const QString &uuid);
// The group's member-change notices, in their order, each as "<action> <actor's key hash>".
QStringList notices(const MessengerFixture &fixture, const QString &uuid);
// Sends a text message to the group, or with a user's key hash as peer to that user.
void send(const MessengerFixture &fixture, const QString &peer, const QString &text);
// The status of the stored message with text; empty when there is none.
QString status(const MessengerFixture &fixture, const QString &text);
// The local id of the stored message with text; 0 when there is none.
qint64 messageId(const MessengerFixture &fixture, const QString &text);
// Every participant's key known to the creator's crypto engine is enough to create at once.
QString createGroup(const MessengerFixture &creator, const QStringList &participants,
                    const QString &name);

} // namespace GroupRows
