/*
 * Turns a stored message into the values that list models show. A model passes its role table to
 * roleNames for the names and to the three-argument value for the data; the latter finds the
 * role's field and hands it to the two-argument value, where the conversion happens.
 */
#include "models/MessageFields.h"

#include "models/ModelValues.h"

#include "proto/message.qpb.h"

#include <algorithm>

namespace MessageFields {

QVariant value(const Proto::Message &message, Field field)
{
    // A field added to the enum needs a case here; without one it falls through to the invalid
    // value at the end.
    switch (field) {
    case Id:
        // Ids go out as text, since a JavaScript number is exact only up to 2^53.
        return ModelValues::idText(message.messageId());
    case RemoteId:
        return ModelValues::idText(message.remoteMessageId());
    case ReplyId:
        return ModelValues::idText(message.replyMessageId());
    case SenderPkHash:
        return message.senderPkHash();
    case ReceiverPkHash:
        return message.receiverPkHash();
    case PeerPkHash:
        return message.incoming() ? message.senderPkHash() : message.receiverPkHash();
    case GroupUuid:
        return message.groupUuid();
    case Time:
        return ModelValues::utcTime(message.time());
    case Edited:
        // An edit time of -1 marks a message that was never edited; any other value, 0 included,
        // counts as edited.
        return message.editTime() != -1;
    case Status:
        return message.status();
    case Text:
        return message.text();
    case Incoming:
        return message.incoming();
    case MessageType:
        return message.messageType();
    case AttachmentId:
        return ModelValues::idText(message.attachmentId());
    case AttachmentName:
        return message.attachmentFileName();
    case Expiration:
        // -1 means no expiry and must not be converted, or it would show as a moment just before
        // 1970.
        return message.expiration() == -1 ? QDateTime()
                                          : ModelValues::utcTime(message.expiration());
    case SystemType:
        return message.systemType();
    case ForwardId:
        return ModelValues::idText(message.forwardMessageId());
    case ForwardOriginalId:
        return ModelValues::idText(message.forwardOriginalMessageId());
    case ForwardFingerprint:
        return message.forwardFingerprint();
    case ForwardOriginalFingerprint:
        return message.forwardOriginalFingerprint();
    case ForwardOriginalChatUuid:
        return message.forwardOriginalChatUuid();
    }
    return {};
}

QHash<int, QByteArray> roleNames(const QList<Role> &roles)
{
    QHash<int, QByteArray> names;
    // If a table held a role twice, the later name would win here, while value takes the first
    // entry.
    for (const Role &role : roles)
        names.insert(role.role, role.name);
    return names;
}

QVariant value(const Proto::Message &message, const QList<Role> &roles, int role)
{
    const auto it = std::find_if(roles.cbegin(), roles.cend(),
                                 [role](const Role &entry) { return entry.role == role; });
    return it == roles.cend() ? QVariant() : value(message, it->field);
}

} // namespace MessageFields
