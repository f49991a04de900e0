/*
 * Merges the chats and messages named by change signals into three members, dropping repeats.
 * take() moves all three out together and leaves them empty for the next run.
 */
#include "contacts/ChatRefresh.h"

#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <utility>

namespace vorlane {

namespace {

void addEach(QList<PeerData> &gathered, const QList<PeerData> &chats)
{
    for (const PeerData &chat : chats) {
        if (!gathered.contains(chat))
            gathered.append(chat);
    }
}

} // namespace

void ChatRefresh::addNewest(const QList<PeerData> &chats)
{
    addEach(m_newest, chats);
}

void ChatRefresh::addEdited(const dwel::persistor::Persistor::ObjectPtrVector &messages)
{
    for (const auto &object : messages) {
        // Keyed by message id, so a second write of message 7 replaces the first. take() then
        // lists the messages by ascending id, not by arrival.
        if (const auto message
            = dwel::persistor::QProtobufPersistObject::cast<Proto::Message>(object))
            m_edited.insert(message->messageId(), object);
    }
}

void ChatRefresh::addUnread(const QList<PeerData> &chats)
{
    addEach(m_unread, chats);
}

ChatRefresh::Run ChatRefresh::take()
{
    Run run {std::exchange(m_newest, {}), std::exchange(m_edited, {}).values(),
             std::exchange(m_unread, {})};
    return run;
}

} // namespace vorlane
