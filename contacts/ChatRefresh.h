#pragma once

#include "messenger/parsing/PeerData.h"
#include "persistor/Persistor.h"

#include <QList>
#include <QMap>

namespace vorlane {

// What a run of message change signals names for the chat list, gathered until the run is over:
// the change signals of one commit arrive one after another, a signal per write, and each chat's
// derived state needs recomputing once, not once per message. Keeps each chat once, in the order
// first named, and each changed message in its latest form.
class ChatRefresh
{
public:
    struct Run
    {
        QList<PeerData> newest; // chats whose newest message may have changed
        dwel::persistor::Persistor::ObjectPtrVector edited; // changed messages
        QList<PeerData> unread; // chats whose unread count may have changed
    };

    void addNewest(const QList<PeerData> &chats);
    void addEdited(const dwel::persistor::Persistor::ObjectPtrVector &messages);
    void addUnread(const QList<PeerData> &chats);
    // What was gathered; empties the refresh.
    Run take();

private:
    QList<PeerData> m_newest;
    QMap<qint64, dwel::persistor::Persistor::ObjectPtr> m_edited;
    QList<PeerData> m_unread;
};

} // namespace vorlane
