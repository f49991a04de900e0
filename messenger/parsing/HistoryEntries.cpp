/*
 * Stamps constant fields on a message the caller owns, which must not be null; the shared helper
 * leaves the status alone, because a call entry keeps the one it has.
 */
#include "messenger/parsing/HistoryEntries.h"

namespace vorlane::HistoryEntries {

namespace {

void setFixedFields(Proto::Message *message, int systemType, const QString &messageType)
{
    message->setEditTime(-1);
    message->setSystemType(systemType);
    message->setExpiration(-1);
    message->setMessageType(messageType);
    message->setSignaling(false);
}

} // namespace

void asQuickCallAnswer(Proto::Message *message)
{
    message->setStatus(QStringLiteral("read"));
    setFixedFields(message, 0, QStringLiteral("text"));
}

void asFriendRequestAccepted(Proto::Message *message)
{
    message->setStatus(QStringLiteral("delivered"));
    setFixedFields(message, kFriendRequestAcceptedType, QStringLiteral("friend_request_accepted"));
}

// Reads the group uuid to choose the type, so the caller sets it beforehand; filled in later, it
// would leave a group call typed "call".
void asCallMessage(Proto::Message *message)
{
    setFixedFields(message, kCallType,
                   message->groupUuid().isEmpty() ? QStringLiteral("call")
                                                  : QStringLiteral("conference"));
}

} // namespace vorlane::HistoryEntries
