/*
 * Holds call sessions in a waiting and an active slot and keeps their transports in a map until
 * the call ends. Transport signals drive it: callStarted shifts the waiting session to the active
 * slot, while callEnded records the end time, announces the end, empties the slot and drops the
 * transport. A slot counts as occupied by its session id alone, because its Peer object keeps the
 * last values after the id is cleared. Handlers that use sender() must run from a signal
 * connection; called directly they find no transport and return.
 */
#include "calls/CallManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "calls/CallContactBook.h"
#include "calls/CallEnvironment.h"
#include "calls/CallHistoryEnvironment.h"
#include "calls/CallReporter.h"
#include "calls/CallTransport.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"
#include "calls/SessionContactInfo.h"
#include "database/DatabaseManager.h"

#include <QTimer>

namespace vorlane {

using calls::BaseCallTransport;
using calls::CallTransport;
using calls::ConferenceCallTransport;
using calls::lcCallManager;

CallManager::CallManager(Account *account, DatabaseManager *db, NetworkManager *net,
                         QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net),
      m_presence([this] { return now(); })
{
    // Answered or ended, moved into a group call: a one-to-one call's user is followed.
    connect(this, &CallManager::activeCallChanged, this, [this] {
        // The presence gets an empty id when no call is active or when the active peer is not a
        // user, as after a move into a group call.
        m_presence.follow(m_activeSessionId.isEmpty()
                                  || m_activePeer.type() != PeerData::PeerTypeUser
                              ? QString()
                              : m_activePeer.peerId());
    });
    if (m_net && m_net->api())
        connect(m_net->api(), &ApiClient::longPollMessageReceived, this,
                &CallManager::onLongPollMessageReceived);
    // endCall is the manager's own signal, so emitting it with a session id is a way to hang up
    // that session.
    connect(this, &CallManager::endCall, this, &CallManager::onUserEndCall);
    m_callReporter = QSharedPointer<calls::CallReporter>::create(db, net, this);
    // Queued, so onChatsUpdated() runs from the event loop after the persistor's emit has
    // returned, not in the middle of its update.
    if (m_db)
        connect(m_db->chats().data(), &dwel::persistor::Persistor::updated, this,
                &CallManager::onChatsUpdated, Qt::QueuedConnection);
}

CallManager::~CallManager() = default;

void CallManager::setEnvironment(calls::CallEnvironment *environment,
                                 calls::CallHistoryEnvironment *history)
{
    m_environment = environment;
    m_history = history;
    // The reporter gets a callback instead of a fixed time, so its times come from the same now()
    // as the presence's.
    if (m_callReporter)
        m_callReporter->setClock([this] { return now(); });
}

// The presence must get the same book as the manager, so change the book here and not through the
// member alone. Null is accepted by onSessionContactInfo(), which then skips the lookup.
void CallManager::setContactBook(calls::CallContactBook *contacts)
{
    m_contacts = contacts;
    m_presence.setContactBook(contacts);
}

// Returns the peer's id, not the session id. The session test is needed because m_activePeer still
// names the last peer after callEnded() has cleared the slot.
QString CallManager::activeCall() const
{
    return m_activeSessionId.isEmpty() ? QString() : m_activePeer.peerId();
}

QString CallManager::waitingCall() const
{
    return m_waitingSessionId.isEmpty() ? QString() : m_waitingPeer.peerId();
}

// The map keeps ownership and an unknown session gives null. Don't store the pointer:
// dropTransport() can release the transport as soon as the call ends.
BaseCallTransport *CallManager::transport(const QString &sessionId) const
{
    return m_transports.value(sessionId).data();
}

void CallManager::checkUnsentCallReports()
{
    if (!m_callReporter)
        return;
    // A running call's report is completed by the call's own end.
    QSet<QString> running;
    for (auto it = m_transports.cbegin(); it != m_transports.cend(); ++it)
        if (it.value())
            running.insert(it.key());
    m_callReporter->checkUnsentCallReports(running);
}

void CallManager::onUserEndCall(const QString &sessionId)
{
    // The local shared pointer keeps the transport alive during userResetCall(), which may emit
    // callEnded() and so remove the map's entry before it returns.
    if (const auto transport = m_transports.value(sessionId))
        transport->userResetCall();
}

// ------------------------------------------------------------------ slots

void CallManager::fillSlot(QString *sessionId, Peer *peer, const QString &session,
                           PeerData::PeerType type, const QString &peerId)
{
    *sessionId = session;
    // Blocked so that no listener of the peer sees the new type paired with the old id. The peer
    // therefore announces nothing itself, and the caller has to emit the slot's changed signal.
    const QSignalBlocker blocker(peer);
    peer->setType(type);
    peer->setPeerId(peerId);
}

// Overwrites whatever the active slot held and emits nothing. The waiting peer keeps its values,
// but waitingCall() reads as empty once the session id is cleared.
void CallManager::moveWaitingToActive()
{
    fillSlot(&m_activeSessionId, &m_activePeer, m_waitingSessionId, m_waitingPeer.type(),
             m_waitingPeer.peerId());
    m_waitingSessionId.clear();
}

// ------------------------------------------------------------- transports

QSharedPointer<CallTransport> CallManager::makeCallTransport(bool initiator, const QString &peer,
                                                             const QString &sessionId,
                                                             const QList<calls::StunTurn> &turns)
{
    // Callers must check for null, which is the result until setEnvironment() has supplied an
    // environment.
    if (!m_environment)
        return {};
    // Deleted through the event loop: the entry is usually dropped inside the transport's own
    // signal, and its code must be able to return.
    return QSharedPointer<CallTransport>(
        new CallTransport(initiator, peer, sessionId, turns, m_environment, this),
        &QObject::deleteLater);
}

void CallManager::createTransport(const QString &peer, const QString &sessionId,
                                  const QList<calls::StunTurn> &turns)
{
    qCDebug(lcCallManager) << "createTransport" << peer << calls::LogRedaction::tag(sessionId);
    const auto transport = makeCallTransport(false, peer, sessionId, turns);
    if (!transport)
        return;
    // Wired before it enters the map, so a transport found there already reports to the manager.
    // Inserting under a session id that is present replaces that entry and releases its reference.
    connectCallTransportSignals(transport);
    m_transports.insert(sessionId, transport);
}

// This transport stays out of m_transports and is not wired to the manager's handlers, so turning
// a caller away changes neither slot and writes no record. The two timers below end its life.
void CallManager::createDeadTransport(const QString &peer, const QString &sessionId)
{
    qCDebug(lcCallManager) << "createDeadTransport" << peer << calls::LogRedaction::tag(sessionId);
    if (!m_environment)
        return;
    auto *transport = new CallTransport(false, peer, sessionId, {}, m_environment, this);
    // A signalling server that never lets the answer out does not keep the sockets for ever.
    auto *limit = new QTimer(transport);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, transport, [transport] {
        qCWarning(lcCallManager) << "createDeadTransport"
                                 << "the busy answer could not be sent, giving up";
        transport->deleteLater();
    });
    // Stopping the limit keeps the linger whole. If the answer leaves at 9500 ms, the transport
    // goes at 10500 ms; with the limit still running it would go at 10000 ms.
    connect(transport, &CallTransport::pendingFinished, transport, [transport, limit] {
        limit->stop();
        QTimer::singleShot(kDeadTransportLingerMs, transport, &QObject::deleteLater);
    });
    // The limit is started and pendingFinished connected before sending, so an answer that
    // finishes inside sendUserBusy() is still noticed and stops the timer.
    limit->start(kDeadTransportLimitMs);
    transport->sendUserBusy();
}

void CallManager::connectCallTransportSignals(const QSharedPointer<CallTransport> &transport)
{
    CallTransport *t = transport.data();
    connect(t, &CallTransport::sessionContactInfo, this, &CallManager::onSessionContactInfo);
    connect(t, &CallTransport::readyToShowIncomingCall, this,
            &CallManager::onReadyToShowIncomingCall);
    connect(t, &BaseCallTransport::callStarted, this, &CallManager::onCallStarted);
    connect(t, &BaseCallTransport::callEnded, this, &CallManager::onCallEnded);
    connect(t, &BaseCallTransport::sessionError, this, &CallManager::onSessionError);
    connect(t, &BaseCallTransport::reconnectionStateChanged, this,
            &CallManager::onReconnectionStateChanged);
    connect(t, &BaseCallTransport::sessionReady, this, &CallManager::onCallTransportSessionReady);
    connect(t, &BaseCallTransport::quickCallAnswer, this, &CallManager::quickCallAnswer);
    connect(t, &BaseCallTransport::connectionStateChanged, this,
            &CallManager::onConnectionStateChanged);
    connect(t, &BaseCallTransport::askRenegotiation, this, &CallManager::onAskRenegotiation);
    // This method runs for each one-to-one transport, but callConnected belongs to the manager.
    // Without the flag, a third call would make persistCallAnswerTime() run three times per
    // signal.
    if (!m_callConnectedWired) {
        m_callConnectedWired = true;
        connect(this, &CallManager::callConnected, this, &CallManager::persistCallAnswerTime);
    }
}

// Unlike the one-to-one set, this one carries participant events and leaves out contact info,
// reconnection, connection state and renegotiation.
void CallManager::connectConferenceCallTransportSignals(
    const QSharedPointer<ConferenceCallTransport> &transport)
{
    ConferenceCallTransport *t = transport.data();
    connect(t, &BaseCallTransport::callStarted, this, &CallManager::onCallStarted);
    connect(t, &BaseCallTransport::callEnded, this, &CallManager::onCallEnded);
    connect(t, &BaseCallTransport::sessionError, this, &CallManager::onSessionError);
    connect(t, &BaseCallTransport::sessionReady, this, &CallManager::onCallTransportSessionReady);
    connect(t, &BaseCallTransport::participantJoined, this, &CallManager::onParticipantJoined);
    connect(t, &BaseCallTransport::participantLeaved, this, &CallManager::onParticipantLeaved);
    connect(t, &BaseCallTransport::participantHasVideoChanged, this,
            &CallManager::onParticipantHasVideoChanged);
    connect(t, &BaseCallTransport::participantSpeakingChanged, this,
            &CallManager::onParticipantSpeakingChanged);
}

void CallManager::onReadyToShowIncomingCall()
{
    auto *transport = qobject_cast<CallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onReadyToShowIncomingCall"
                           << calls::LogRedaction::tag(transport->sessionId())
                           << "waiting:" << calls::LogRedaction::tag(m_waitingSessionId);
    // With session A waiting, a ready session B is told busy and A keeps the slot; A becoming
    // ready itself passes. The active slot is not consulted here.
    if (!m_waitingSessionId.isEmpty() && m_waitingSessionId != transport->sessionId()) {
        qCDebug(lcCallManager) << "onReadyToShowIncomingCall"
                               << "[CallSession] session already exists and is active"
                               << calls::LogRedaction::tag(CallTransport::m_currentVoiceSession)
                               << "Closing current session"
                               << calls::LogRedaction::tag(transport->sessionId());
        transport->sendUserBusy();
    }
}

void CallManager::onCallStarted()
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onCallStarted" << calls::LogRedaction::tag(transport->sessionId());
    // Only the waiting session can start, so a repeated callStarted from a session already moved
    // to the active slot changes nothing.
    if (m_waitingSessionId.isEmpty() || transport->sessionId() != m_waitingSessionId)
        return;
    // Emitted before the move, while the waiting slot still holds this call. Listeners get a
    // pointer to a member that a later call refills, so they must copy what they want to keep.
    emit activeCallStarted(&m_waitingPeer, m_waitingSessionId);
    moveWaitingToActive();
    // Both changed signals wait until the move is complete, so a listener reading either property
    // sees the new state of both slots.
    emit activeCallChanged();
    emit waitingCallChanged();
}

void CallManager::onCallEnded(bool userIsBusy)
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    const QString sessionId = transport->sessionId();
    qCDebug(lcCallManager) << "onCallEnded" << calls::LogRedaction::tag(sessionId);
    // The end is recorded before callEnded() announces it, so a listener that then asks for
    // callDuration() comes after the record's update.
    if (m_callReporter)
        m_callReporter->setEndTime(sessionId);
    persistCallEndTime(sessionId);
    callEnded(userIsBusy, transport);
}

// Ends at most one slot. A session in neither slot is dropped without any signal to the windows.
void CallManager::callEnded(bool userIsBusy, BaseCallTransport *transport)
{
    const QString sessionId = transport->sessionId();
    qCDebug(lcCallManager) << "callEnded" << calls::LogRedaction::tag(sessionId)
                           << "busy:" << (userIsBusy ? "true" : "false");
    // Listeners get either the busy or the ended signal, never both, and the slot is still filled
    // while they run. It is cleared before the changed signal, so the property then reads as
    // empty.
    const auto endSlot = [&](QString *slotSession, Peer *peer, void (CallManager::*changed)()) {
        if (userIsBusy)
            emit outgoingCallSessionUserBusy(peer, sessionId);
        else
            emit callSessionEnded(peer, sessionId);
        slotSession->clear();
        emit(this->*changed)();
    };
    // The emptiness tests stop a transport with an empty session id from matching a free slot.
    if (!m_waitingSessionId.isEmpty() && sessionId == m_waitingSessionId)
        endSlot(&m_waitingSessionId, &m_waitingPeer, &CallManager::waitingCallChanged);
    else if (!m_activeSessionId.isEmpty() && sessionId == m_activeSessionId)
        endSlot(&m_activeSessionId, &m_activePeer, &CallManager::activeCallChanged);
    // Comes last, so listeners of the signals above can still reach the transport by its session
    // id.
    dropTransport(sessionId);
}

// An unknown session is harmless, as take() then returns a null pointer. Otherwise the map's
// reference ends with this scope, and deletion waits for other holders such as onUserEndCall().
void CallManager::dropTransport(const QString &sessionId)
{
    // Taken out first: the transport's destruction must not see the map being changed.
    const auto transport = m_transports.take(sessionId);
    Q_UNUSED(transport)
}

void CallManager::onConnectionStateChanged(const QString &state)
{
    // Other connection states are ignored, so the connected time is not touched by them.
    if (state != QLatin1String("connected"))
        return;
    // The active call is the one that connects; a ringing second call has no media yet.
    const QString session = m_activeSessionId.isEmpty() ? m_waitingSessionId : m_activeSessionId;
    if (m_callReporter)
        m_callReporter->setConnectedTime(session);
    persistCallConnectedTime(session);
}

// A request to renegotiate is taken as the moment of the answer, both in the report and in the
// history record.
void CallManager::onAskRenegotiation(const QString &sessionId)
{
    if (m_callReporter)
        m_callReporter->setAnswerTime(sessionId);
    persistCallAnswerTime(sessionId);
}

void CallManager::onSessionContactInfo(QByteArray fingerprint, QByteArray userSignature,
                                       QByteArray transportSignature, QByteArray userPublicKey)
{
    Q_UNUSED(userSignature)
    Q_UNUSED(transportSignature)
    Q_UNUSED(userPublicKey)
    auto *transport = qobject_cast<CallTransport *>(sender());
    if (!transport)
        return;
    // Without a contact book nothing can be looked up or added, so the transport is told at once
    // that the contact step is over.
    if (!m_contacts) {
        transport->contactAdded();
        return;
    }
    // The namespace is required: inside this class the plain name finds the member function, which
    // hides the free function of the same name.
    calls::onSessionContactInfo(*transport, fingerprint, *m_contacts);
}

void CallManager::onReconnectionStateChanged()
{
    auto *transport = qobject_cast<CallTransport *>(sender());
    // A dropped transport lives until the event loop deletes it and can still emit; the map test
    // keeps such late changes from the windows.
    if (!transport || !m_transports.contains(transport->sessionId()))
        return;
    // Both WaitingForReconnect and Reconnecting count as true, so going from 0 to 1 to 2 and back
    // to 0 emits true, true, false.
    const bool reconnecting = transport->reconnectionState() != BaseCallTransport::NotReconnecting;
    qCInfo(lcCallManager) << "Reconnection state changed:" << (reconnecting ? "true" : "false");
    emit reconnectingChanged(reconnecting);
}

void CallManager::onParticipantJoined(qlonglong id, QString pkHash)
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onParticipantJoined" << id << pkHash;
    // Transport signals carry no session id, so it is added here for listeners to tell calls
    // apart.
    emit participantJoined(transport->sessionId(), id, pkHash);
}

void CallManager::onParticipantLeaved(qlonglong id)
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onParticipantLeaved" << id;
    emit participantLeaved(transport->sessionId(), id);
}

void CallManager::onParticipantHasVideoChanged(qlonglong id, bool hasVideo)
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onParticipantHasVideoChanged" << id << (hasVideo ? "true" : "false");
    emit participantHasVideoChanged(transport->sessionId(), id, hasVideo);
}

void CallManager::onParticipantSpeakingChanged(qlonglong id, bool speaking)
{
    auto *transport = qobject_cast<BaseCallTransport *>(sender());
    if (!transport)
        return;
    qCDebug(lcCallManager) << "onParticipantSpeakingChanged" << id << (speaking ? "true" : "false");
    // Passed on as it arrives, whichever slot the session is in; the manager keeps no speaking
    // state of its own.
    emit participantSpeakingChanged(transport->sessionId(), id, speaking);
}

} // namespace vorlane
