/*
 * Sets up the session id and the page bridge that call transports share, and signals a
 * reconnection state only when the value really changes.
 */
#include "calls/BaseCallTransport.h"

namespace vorlane::calls {

BaseCallTransport::BaseCallTransport(const QString &sessionId, const QList<StunTurn> &iceServers,
                                     QObject *parent)
    : QObject(parent), m_sessionId(sessionId), m_webRtcCall(iceServers, this)
{ }

void BaseCallTransport::setReconnectionState(ReconnectionState state)
{
    if (state == m_reconnectionState)
        return;
    m_reconnectionState = state;
    emit reconnectionStateChanged();
}

} // namespace vorlane::calls
