/*
 * Drives calls from the user's side: placing direct and group calls, hanging up, picking up and
 * asking for running group calls. State sits in two slots, waiting and active, each a session id
 * with a peer; a new call enters the waiting slot and doPickActiveCall moves it on. While a start
 * request runs, the waiting id holds the contact hash or group uuid as a placeholder, which keeps
 * further calls out. A direct call placed here gets its transport from the request's answer, a
 * group call from the conference push. Callbacks hold the manager by QPointer, since an answer can
 * arrive after it is gone.
 */
#include "calls/CallManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/GroupCallRequests.h"
#include "api/requests/SessionRequests.h"
#include "calls/CallReporter.h"
#include "calls/CallTransport.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace vorlane {

using calls::lcCallManager;
using calls::LogRedaction::tag;

namespace {

// The code of the last error the request recorded; 0 without one.
int lastErrorCode(const dwel::network::Request *request)
{
    const auto errors = request->errors();
    return errors.isEmpty() ? 0 : errors.last().code;
}

// Sends a request whose answer is only logged.
template<typename ResponseType>
void sendLogged(NetworkManager *net, Request *request, const char *failure, const char *answer)
{
    // failure and answer are captured as bare pointers, so pass string literals or other text that
    // outlives the request. The guard covers the network manager, which the callback needs to
    // decode the answer.
    QPointer<NetworkManager> guard(net);
    request->onFinished([guard, request, failure, answer] {
        // Logged even when the manager is gone. An error does not end the callback either: a
        // failed request can log both lines, the second with whatever code the decoded body gives.
        if (!request->errors().isEmpty())
            qCWarning(lcCallManager)
                << "operator()" << failure << request->errorString(false) << lastErrorCode(request);
        if (!guard)
            return;
        ResponseType response;
        response.fromJson(guard->api()->getJsonResponse(request, true));
        qCDebug(lcCallManager) << "operator()" << answer << response.errorCode();
    });
    net->send(request, false);
}

} // namespace

// As with the two senders below, the outcome reaches the log alone: callers go on without waiting
// for it and can't learn of a failure.
void CallManager::sendDeleteSession(const QString &sessionId)
{
    sendLogged<DeleteSessionResponse>(m_net, new DeleteSessionRequest(sessionId),
                                      "DeleteSessionRequest failed", "DeleteSessionResponse");
}

void CallManager::sendPutGroupCall(const QString &groupUuid)
{
    sendLogged<PutGroupCallResponse>(m_net, new PutGroupCallRequest(groupUuid),
                                     "PutGroupCallRequest failed", "PutGroupCallResponse");
}

void CallManager::sendPutSession(const QString &sessionId)
{
    sendLogged<PutSessionResponse>(m_net, new PutSessionRequest(sessionId),
                                   "PutSessionRequest failed", "PutSessionResponse");
}

void CallManager::makeDirectCall(const QString &receiverPkHash)
{
    qCDebug(lcCallManager) << "makeDirectCall" << receiverPkHash << tag(m_activeSessionId)
                           << tag(m_waitingSessionId);
    // Either slot being taken refuses the call. An empty hash has to be refused too: as a
    // placeholder it would leave the waiting slot looking free.
    if (!m_activeSessionId.isEmpty() || !m_waitingSessionId.isEmpty() || receiverPkHash.isEmpty())
        return;
    auto *request = new PostSessionRequest(receiverPkHash);
    QPointer<CallManager> self(this);
    request->onFinished([self, request] {
        if (self)
            self->onMakePeerCallRequestFinished(request);
    });
    m_net->send(request, false);
    // For contact "A" the slot reads "A" from here on, and "s1" once onMakePeerCallRequestFinished
    // has run with session "s1".
    m_waitingSessionId = receiverPkHash;
}

void CallManager::onMakePeerCallRequestFinished(PostSessionRequest *request)
{
    const QString contact = request->contactHash();
    qCDebug(lcCallManager) << "onMakePeerCallRequestFinished" << contact;
    // Emptying the slot is what allows the next call; a placeholder left behind would make
    // makeDirectCall refuse from then on.
    const auto failed = [this] {
        m_waitingSessionId.clear();
        emit waitingCallChanged();
    };
    if (!request->errors().isEmpty()) {
        qCCritical(lcCallManager) << "onMakePeerCallRequestFinished" << request->errorString(false);
        failed();
        return;
    }
    PostSessionResponse response;
    response.fromJson(m_net->api()->getJsonResponse(request, true));
    // A request can go through and still bring a refusal in its body, so the response's own code
    // is tested after the request's errors.
    if (response.errorCode() != 0) {
        qCCritical(lcCallManager) << "onMakePeerCallRequestFinished" << response.errorCode() << ":"
                                  << response.errorMessage();
        failed();
        return;
    }
    const QString session = response.sessionId();
    // The placeholder is the only thing that keeps a second call out while the request runs:
    // an answer for another contact (or none) must not fill the slot.
    if (session.isEmpty() || m_waitingSessionId != contact) {
        qCCritical(lcCallManager) << "onMakePeerCallRequestFinished"
                                  << "Answer without session or for a call no longer placed";
        // Only this call's own placeholder is released. For contact "A", an answer without a
        // session clears a slot reading "A", while a slot that now reads "s9" belongs to another
        // call and stays.
        if (m_waitingSessionId == contact)
            failed();
        return;
    }
    if (m_callReporter)
        m_callReporter->persistCallReport(session, contact);
    // Outgoing, and not a group call. Written before the transport is made, so the start is on
    // record even if makeCallTransport then yields nothing.
    saveCallStartedInfoIfNotExists(session, contact, true, false);
    qCDebug(lcCallManager) << "onMakePeerCallRequestFinished" << contact << tag(session);
    const auto turns = calls::StunTurn::listFromJson(response.iceServers());
    const auto transport = makeCallTransport(true, contact, session, turns);
    if (!transport) {
        failed();
        return;
    }
    connectCallTransportSignals(transport);
    // The real id replaces the placeholder; the call stays in the waiting slot although it is
    // outgoing. Slot and m_transports are both filled before activeCallWithPeer and
    // transportReady, so their handlers can look the session up.
    fillSlot(&m_waitingSessionId, &m_waitingPeer, session, PeerData::PeerTypeUser, contact);
    emit waitingCallChanged();
    m_transports.insert(session, transport);
    emit activeCallWithPeer(&m_waitingPeer, session);
    emit transportReady(transport->webRtcCall(), session);
}

// An empty sessionId starts a new call, which needs both slots free and gets a fresh uuid. A given
// one is sent along as it is and skips the slot check, so a conference can be started out of a
// running call.
void CallManager::makeGroupCall(const QString &groupUuid, const QString &sessionId)
{
    qCDebug(lcCallManager) << "makeGroupCall" << groupUuid << tag(sessionId);
    if (groupUuid.isEmpty())
        return;
    if (sessionId.isEmpty() && (!m_activeSessionId.isEmpty() || !m_waitingSessionId.isEmpty()))
        return;
    const QString id = sessionId.isEmpty() ? QUuid::createUuid().toString() : sessionId;
    // Both marks are set before sending: processConferenceCallPush uses the group and the id to
    // tell a conference started here from an incoming one, and that push may come before the
    // request's answer.
    m_pendingGroupCalls.insert(groupUuid);
    m_outgoingGroupSessionIds.append(id);
    auto *request = new PostGroupCallRequest(groupUuid, id);
    QPointer<CallManager> self(this);
    request->onFinished([self, request, groupUuid, id] {
        if (!self)
            return;
        qCDebug(lcCallManager) << "onMakeGroupCallRequestFinished" << groupUuid << tag(id);
        const auto failed = [&] {
            // By now the push may have put the conference's session id in the slot, and that must
            // survive. A call made with a given sessionId set no placeholder.
            if (self->m_waitingSessionId == groupUuid)
                self->m_waitingSessionId.clear();
        };
        if (!request->errors().isEmpty()) {
            qCCritical(lcCallManager)
                << "onMakeGroupCallRequestFinished" << request->errorString(false);
            failed();
            return;
        }
        PostGroupCallResponse response;
        response.fromJson(self->m_net->api()->getJsonResponse(request, true));
        // Success needs no further step here: processConferenceCallPush fills the slot and creates
        // the transport.
        if (response.errorCode() != 0) {
            qCCritical(lcCallManager) << "onMakeGroupCallRequestFinished" << response.errorCode()
                                      << ":" << response.errorMessage();
            failed();
        }
    });
    m_net->send(request, false);
    if (sessionId.isEmpty())
        m_waitingSessionId = groupUuid;
}

void CallManager::hangActiveCall(const QString &sessionId)
{
    qCDebug(lcCallManager) << "hangActiveCall" << tag(sessionId);
    if (m_activeSessionId.isEmpty() && m_waitingSessionId.isEmpty()) {
        qCWarning(lcCallManager) << "hangActiveCall"
                                 << "empty sessions!";
        return;
    }
    if (const auto transport = m_transports.value(sessionId)) {
        transport->userResetCall();
    } else {
        // A miss can be normal: an incoming direct call has no transport before it is picked, so
        // declining one comes through here and is ended by the requests below.
        QStringList keys;
        for (const QString &key : m_transports.keys())
            keys.append(tag(key));
        qCWarning(lcCallManager) << "hangActiveCall"
                                 << "keys:" << keys;
    }
    // Only a call still waiting is also ended by request. The slot is read after userResetCall, so
    // if the reset has emptied it, nothing is sent. For a group the pick is sent first, under the
    // group's uuid, then the session is deleted.
    if (!sessionId.isEmpty() && sessionId == m_waitingSessionId) {
        if (m_waitingPeer.type() == PeerData::PeerTypeGroup) {
            qCDebug(lcCallManager) << "hangActiveCall"
                                   << "sending picked to group:" << m_waitingPeer.peerId();
            sendPutGroupCall(m_waitingPeer.peerId());
        }
        sendDeleteSession(sessionId);
    }
}

void CallManager::pickActiveCall()
{
    qCDebug(lcCallManager) << "pickActiveCall";
    if (m_waitingSessionId.isEmpty())
        return;
    // The pick is announced at once, even if the switch itself has to wait for the active call to
    // end.
    sendPutSession(m_waitingSessionId);
    if (m_activeSessionId.isEmpty()) {
        doPickActiveCall();
        return;
    }
    hangActiveCall(m_activeSessionId);
    // The lambda has to disconnect itself, but its handle exists only once connect has returned,
    // hence the shared pointer. Without the disconnect, every later callSessionEnded would start
    // another pick.
    auto connection = QSharedPointer<QMetaObject::Connection>::create();
    *connection = connect(this, &CallManager::callSessionEnded, this, [this, connection] {
        disconnect(*connection);
        QTimer::singleShot(kPickAfterEndMs, this, &CallManager::doPickActiveCall);
    });
}

void CallManager::doPickActiveCall()
{
    qCDebug(lcCallManager) << "doPickActiveCall" << tag(m_activeSessionId)
                           << tag(m_waitingSessionId);
    // Checked again because the timer in pickActiveCall calls this later: a reset push may have
    // emptied the slot in the meantime.
    if (m_waitingSessionId.isEmpty())
        return;
    const QString session = m_waitingSessionId;
    if (m_waitingPeer.type() == PeerData::PeerTypeGroup)
        sendPutGroupCall(m_waitingPeer.peerId());
    bool created = false;
    // A conference got its transport from its push; an incoming direct call gets one only now,
    // with the turns kept by onIncomingPush. The flag keeps transportReady from going out a second
    // time for a conference.
    if (!m_transports.value(session)) {
        createTransport(m_waitingPeer.peerId(), session, m_waitingStunTurns);
        created = true;
    }
    const auto transport = m_transports.value(session);
    if (!transport) {
        qCWarning(lcCallManager) << "doPickActiveCall"
                                 << "No transport for the call";
        return;
    }
    // The callee's call counts from its answer, as the caller's does from the answer's arrival,
    // not from the media that follows it: both records of the call then agree.
    persistCallAnswerTime(session);
    transport->incomingCallAccepted();
    // If accepting has already ended the call, the slot is empty and there is nothing left to make
    // active.
    if (m_waitingSessionId.isEmpty())
        return;
    // The signals follow the move, so their handlers find the call in the active slot.
    moveWaitingToActive();
    emit activeCallChanged();
    emit waitingCallChanged();
    emit activeCallStarted(&m_activePeer, m_activeSessionId);
    if (created)
        emit transportReady(transport->webRtcCall(), m_activeSessionId);
}

// Only adds groups: one missing from the answer stays listed until onEndCallPush removes it.
void CallManager::loadGroupCalls(const QString &groupUuid)
{
    qCDebug(lcCallManager) << "loadGroupCalls" << groupUuid;
    auto *request = new GetGroupCallRequest(groupUuid);
    QPointer<CallManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        if (!request->errors().isEmpty()) {
            qCWarning(lcCallManager) << "operator()"
                                     << "GetGroupCallRequest failed" << request->errorString(false)
                                     << lastErrorCode(request);
            return;
        }
        GetGroupCallResponse response;
        response.fromJson(self->m_net->api()->getJsonResponse(request, true));
        qCDebug(lcCallManager) << "operator()"
                               << "GetGroupCallResponse" << response.errorCode();
        bool appended = false;
        for (const QVariant &entry : response.conferences()) {
            // Spelled "groupUdid" here but "groupudid" in the pushes. The lookup is
            // case-sensitive, so the two can't share a key.
            const QString group = entry.toMap().value(QStringLiteral("groupUdid")).toString();
            if (group.isEmpty())
                continue;
            if (self->m_activeGroupCalls.contains(group)) {
                qCDebug(lcCallManager) << "operator()"
                                       << "group already active";
                continue;
            }
            qCDebug(lcCallManager) << "operator()"
                                   << "set active group" << group;
            self->m_activeGroupCalls.append(group);
            appended = true;
        }
        // One signal covers the whole answer, however many groups it added; if all were known,
        // none is sent.
        if (appended)
            emit self->activeGroupCallsChanged();
    });
    m_net->send(request, false);
}

// Works only as a slot: in a direct call sender() is null and nothing happens. An error from a
// transport whose session has left m_transports is ignored, so a late one can't end the call
// again.
void CallManager::onSessionError()
{
    auto *transport = qobject_cast<calls::BaseCallTransport *>(sender());
    if (!transport || !m_transports.contains(transport->sessionId()))
        return;
    const QString session = transport->sessionId();
    qCWarning(lcCallManager) << "P2P sessionError:" << tag(session);
    if (session == m_waitingSessionId)
        sendDeleteSession(session);
    callEnded(false, transport);
}

} // namespace vorlane
