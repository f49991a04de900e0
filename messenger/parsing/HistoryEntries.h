#pragma once

#include "proto/message.qpb.h"

// The fixed fields of the chat entries that no one types: a quick text answer to a call, a friend
// request the other user accepted, and a call that ended. The sending operations and the intake of
// their own-device copies fill the ids, parties, times and text; these set the rest, in place.
namespace vorlane::HistoryEntries {

constexpr int kFriendRequestAcceptedType = 10008;
constexpr int kCallType = 10012;

// An incoming, read text message (never unread).
void asQuickCallAnswer(Proto::Message *message);
// status "delivered", type "friend_request_accepted".
void asFriendRequestAccepted(Proto::Message *message);
// "conference" when the message has a group uuid, else "call"; the status stays the caller's.
void asCallMessage(Proto::Message *message);

} // namespace vorlane::HistoryEntries
