#pragma once

#include "messenger/parsing/PeerData.h"
#include "persistor/Condition.h"
#include "persistor/Persistor.h"

#include <QSharedPointer>

namespace Proto {
class Chat;
class Message;
} // namespace Proto

namespace vorlane::ChatRows {

// The chat of a message: its group, else the peer (the sender of an incoming message; the
// receiver of an outgoing one when byReceiver, else the sender), in the stored hash form.
PeerData peerOfMessage(const Proto::Message &message, bool byReceiver);
// The chat a chat row stands for.
PeerData peerOfChat(const Proto::Chat &chat);

// The unique key column of the peer's chat row.
QString chatKey(PeerData::PeerType type);
QSharedPointer<Proto::Chat> loadChat(const dwel::persistor::PersistorPtr &chats,
                                     const PeerData &peer);

// Whether peer is the favourites chat: a user whose key hash is one of own (the user's key
// hashes, the own and the linked main device's), in either Base64 alphabet.
bool isOwnChat(const PeerData &peer, const QList<QString> &own);
// Every message of the peer's chat: a group's by uuid; a user's sent by or to the peer outside
// groups; the favourites chat's only what the user sent to the user (conversationWith). Every
// reader of one chat's messages goes through it, so that no other chat's message is shown,
// counted or cleared there. Without own hashes every user is taken for a peer.
dwel::persistor::Condition messagesOfChat(const PeerData &peer, const QList<QString> &own);
// The messages between the user (own: the user's key hashes, the own and the linked main
// device's) and peer outside groups: sent by the peer to the user or by the user to the peer.
// With peer one of the user's own hashes (the favourites chat), only what the user sent to the
// user. Hashes match in either Base64 alphabet. Invalid (naming no rows is left to the caller)
// when peer or every own hash is empty.
dwel::persistor::Condition conversationWith(const QString &peer, const QList<QString> &own);
// The incoming messages of the chat (as messagesOfChat; for a user, those the peer sent) that are
// not "read"; of all chats for an unknown peer type.
dwel::persistor::Condition unreadOfChat(const PeerData &peer, const QList<QString> &own);

} // namespace vorlane::ChatRows
