#pragma once

#include <QString>
#include <QtGlobal>

namespace Proto {
class Call;
}

namespace vorlane::calls {

// What the call manager needs of the messenger above it besides the transports' environment:
// the ids of call records, which are also the ids of their call messages, the call messages
// themselves, and a refresh of the group list. The messenger provides it; it outlives the
// manager. GUI thread only.
class CallHistoryEnvironment
{
public:
    virtual ~CallHistoryEnvironment() = default;

    // A new id for a call record and its call message: at least now, and above every message
    // id handed out before, so that it collides with neither table.
    virtual qint64 nextCallId(qint64 now) = 0;
    // Stores the finished call's message in its chat and tells the peer or the group.
    virtual void sendCallMessage(const Proto::Call &call) = 0;
    virtual void removeCallMessage(const QString &callId) = 0;
    // Loads the groups from the server, so a group first met through its conference is known.
    virtual void refreshGroups() = 0;
};

} // namespace vorlane::calls
