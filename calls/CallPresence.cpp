#include "calls/CallPresence.h"

#include "calls/CallContactBook.h"
#include "calls/CallsLogging.h"

namespace vorlane::calls {

CallPresence::CallPresence(std::function<qint64()> clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CallPresence::seen);
}

void CallPresence::follow(const QString &pkHash)
{
    if (pkHash == m_peer)
        return;
    // The one the call was with stayed to its end (or its move into a group call).
    if (!m_peer.isEmpty())
        seen();
    m_peer = pkHash;
    if (m_peer.isEmpty()) {
        m_timer.stop();
        return;
    }
    qCDebug(lcCallManager) << "CallPresence"
                           << "in a call with" << m_peer;
    seen();
    m_timer.start();
}

void CallPresence::seen()
{
    // A stranger's call makes its contact only once its session tells who calls.
    if (m_contacts && !m_contacts->isNewContact(m_peer))
        m_contacts->markSeen(m_peer, m_clock());
}

} // namespace vorlane::calls
