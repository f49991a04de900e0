#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

namespace Proto {
class Message;
}

// What the message list models show of a stored message. Each model lists its roles once, with
// their names and the field each shows; the table gives both the role names and the values.
namespace MessageFields {

enum Field {
    Id,
    RemoteId,
    ReplyId,
    SenderPkHash,
    ReceiverPkHash,
    // The other party of a one-to-one message: the sender of an incoming one, else the receiver.
    PeerPkHash,
    GroupUuid,
    Time,
    Edited,
    Status,
    Text,
    Incoming,
    MessageType,
    AttachmentId,
    AttachmentName,
    // Invalid for a message that never expires.
    Expiration,
    SystemType,
    ForwardId,
    ForwardOriginalId,
    ForwardFingerprint,
    ForwardOriginalFingerprint,
    ForwardOriginalChatUuid,
};

struct Role
{
    int role;
    const char *name;
    Field field;
};

QVariant value(const Proto::Message &message, Field field);
QHash<int, QByteArray> roleNames(const QList<Role> &roles);
// The value of role for message; invalid for a role the list does not hold.
QVariant value(const Proto::Message &message, const QList<Role> &roles, int role);

} // namespace MessageFields
