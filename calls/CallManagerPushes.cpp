/*
 * Turns the pushes of the long poll into call state, with the "why" field choosing the handler. A
 * direct call or conference is put in the waiting slot, a conference may also take over a running
 * direct call, and reset, picked and endCall pushes clear what they refer to. Pushes can repeat or
 * come late, so the handlers compare ids with the slots, the stored records and m_transports
 * before acting. Conferences also depend on the marks that makeGroupCall leaves, which tell an own
 * call from an incoming one.
 */
#include "calls/CallManager.h"

#include "calls/CallEnvironment.h"
#include "calls/CallHistoryEnvironment.h"
#include "calls/CallsLogging.h"
#include "calls/LogRedaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorlane {

using calls::ConferenceCallTransport;
using calls::lcCallManager;
using calls::LogRedaction::tag;

namespace {

// A missing key and a value that is not a string both give an empty string, so a number sent as
// "pin" reads as absent.
QString pushText(const QJsonObject &push, const char *key)
{
    return push.value(QLatin1String(key)).toString();
}

} // namespace

void CallManager::onLongPollMessageReceived(const QByteArray &message)
{
    // Malformed JSON gives an empty object, whose empty "why" matches no branch, so such a message
    // is dropped silently.
    const QJsonObject push = QJsonDocument::fromJson(message).object();
    const QString why = pushText(push, "why");
    if (why == QLatin1String("invite")) {
        // Kept for a later conference push that brings no name of its own. An invite without a
        // name leaves an earlier one in place.
        if (push.contains(QLatin1String("groupname")))
            m_groupNames.insert(pushText(push, "groupudid"), pushText(push, "groupname"));
    } else if (why == QLatin1String("incoming")) {
        onIncomingPush(push);
    } else if (why == QLatin1String("reset")) {
        onResetPush(push);
    } else if (why == QLatin1String("picked")) {
        onPickedPush(push);
    } else if (why == QLatin1String("conference")) {
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "Incoming conference call push";
        processConferenceCallPush(push);
    } else if (why == QLatin1String("conference_on_other_device")) {
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "Outgoing conference call push";
        addActiveGroupCall(pushText(push, "groupudid"));
    } else if (why == QLatin1String("endCall")) {
        onEndCallPush(push);
    }
}

void CallManager::addActiveGroupCall(const QString &groupUuid)
{
    if (!m_activeGroupCalls.contains(groupUuid))
        m_activeGroupCalls.append(groupUuid);
    // Sent even if the group was listed already, unlike in processConferenceCallPush.
    emit activeGroupCallsChanged();
}

void CallManager::onIncomingPush(const QJsonObject &push)
{
    qCDebug(lcCallManager) << "onLongPollMessageReceived"
                           << "Incoming call push";
    const QString session = pushText(push, "session");
    const QString caller = pushText(push, "yourpeer");
    if (session.isEmpty() || caller.isEmpty()) {
        qCWarning(lcCallManager) << "onLongPollMessageReceived"
                                 << "Incoming call push without session or caller, ignored";
        return;
    }
    // Only the waiting slot decides, and the placeholder of a call being placed counts as well. A
    // call that is merely active does not refuse the new one: it waits, and pickActiveCall ends
    // the active call first.
    if (!m_waitingSessionId.isEmpty()) {
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "Have existing waiting call, create transport to send busy"
                               << tag(m_waitingSessionId) << tag(m_activeSessionId);
        createDeadTransport(caller, session);
        return;
    }
    // Has to come before the slot is filled: the stored record is what exposes a repeated push,
    // even one that comes after the call has ended.
    if (!saveCallStartedInfoIfNotExists(session, caller, false, false)) {
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "ignored repeated push for call session already added";
        return;
    }
    fillSlot(&m_waitingSessionId, &m_waitingPeer, session, PeerData::PeerTypeUser, caller);
    emit waitingCallChanged();
    // No transport is made yet, so the turns are kept for doPickActiveCall. They are set before
    // activeIncomingCall, whose handler may pick at once.
    m_waitingStunTurns
        = calls::StunTurn::listFromJson(push.value(QLatin1String("turns")).toArray());
    emit activeIncomingCall(&m_waitingPeer, session);
}

void CallManager::onResetPush(const QJsonObject &push)
{
    qCDebug(lcCallManager) << "onLongPollMessageReceived"
                           << "End call push";
    const QString session = pushText(push, "session");
    // Only a waiting call is ended by this push; a reset naming the active session, or one that is
    // already gone, changes nothing.
    if (session.isEmpty() || session != m_waitingSessionId)
        return;
    // Sent while the slot still holds the call. The pointer leads to the slot's own peer, which
    // the next fillSlot overwrites, so receivers should copy what they want to keep.
    emit callSessionEnded(&m_waitingPeer, session);
    m_waitingSessionId.clear();
    persistCallEndTime(session);
    emit waitingCallChanged();
}

void CallManager::onPickedPush(const QJsonObject &push)
{
    QString session;
    if (push.contains(QLatin1String("groupudid"))) {
        const QString group = pushText(push, "groupudid");
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "active session" << tag(m_activeSessionId)
                               << m_activePeer.peerId();
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "waiting session" << tag(m_waitingSessionId)
                               << m_waitingPeer.peerId();
        // A group push names no session, so it is found through the peer. The active slot goes
        // first: if this device has picked group "g" as session "s1", the result is "s1", which is
        // not waiting, and the push is ignored below.
        if (!m_activeSessionId.isEmpty() && m_activePeer.peerId() == group)
            session = m_activeSessionId;
        else if (!m_waitingSessionId.isEmpty() && m_waitingPeer.peerId() == group)
            session = m_waitingSessionId;
        qCDebug(lcCallManager) << "onLongPollMessageReceived"
                               << "Session for groupudid:" << group << tag(session);
    } else {
        session = pushText(push, "session");
    }
    if (session.isEmpty()) {
        qCWarning(lcCallManager) << "onLongPollMessageReceived"
                                 << "session not found!";
        return;
    }
    // Past this point the call was picked while still waiting here, so it stops ringing and its
    // transport is dropped.
    if (session != m_waitingSessionId)
        return;
    qCDebug(lcCallManager) << "onLongPollMessageReceived"
                           << "Calling callSessionEnded for sessionId:" << tag(session);
    emit callSessionEnded(&m_waitingPeer, session);
    m_waitingSessionId.clear();
    emit waitingCallChanged();
    dropTransport(session);
}

void CallManager::onEndCallPush(const QJsonObject &push)
{
    if (!push.contains(QLatin1String("groupudid")))
        return;
    const QString group = pushText(push, "groupudid");
    // removeAll returns how many entries went, so listeners are told only if the list really
    // changed.
    if (m_activeGroupCalls.removeAll(group) > 0)
        emit activeGroupCallsChanged();
    else
        qCWarning(lcCallManager) << "onLongPollMessageReceived"
                                 << "group not in active, check code";
    const QString session = pushText(push, "sessionId");
    // The group's call is over, so a transport still held for its session is reset as well.
    if (const auto transport = m_transports.value(session)) {
        qCWarning(lcCallManager) << "onLongPollMessageReceived"
                                 << "found stale call transport for group" << group << tag(session);
        transport->userResetCall();
    }
}

void CallManager::processConferenceCallPush(const QJsonObject &push)
{
    ConferenceCallTransport::Conference conference;
    conference.groupUdid = pushText(push, "groupudid");
    conference.pmSessionId = pushText(push, "pmSessionId");
    conference.secret = pushText(push, "secret");
    conference.pin = pushText(push, "pin");
    conference.room = pushText(push, "room");
    conference.handlerId = pushText(push, "handlerId");
    conference.mediaServer = pushText(push, "mediaserver");
    conference.sessionId = pushText(push, "sessionId");
    const QString group = conference.groupUdid;
    const QString sessionId = conference.sessionId;
    if (group.isEmpty() || sessionId.isEmpty()) {
        qCWarning(lcCallManager) << "processConferenceCallPush"
                                 << "Conference push without group or session, ignored";
        return;
    }

    // Done before the checks that may ignore the push: the group has a running call even if this
    // device declined it or knows it already.
    if (!m_activeGroupCalls.contains(group)) {
        m_activeGroupCalls.append(group);
        emit activeGroupCallsChanged();
    }

    const bool pending = m_pendingGroupCalls.contains(group);
    // Ids are compared only when present: an empty "pin" must not match an empty entry.
    const auto sentHere = [this](const QString &id) {
        return !id.isEmpty() && m_outgoingGroupSessionIds.contains(id);
    };
    // Three signs of a call started here: the direct session it grew out of, the id sent by
    // makeGroupCall coming back as "pin", or the group still being marked as pending.
    const bool ownCall = sentHere(conference.pmSessionId) || sentHere(conference.pin) || pending;
    // Starting the group's call from here overrides an earlier decline; otherwise the check below
    // would ignore the user's own call.
    if (pending)
        m_declinedConferences.remove(sessionId);
    m_isOutgoingGroupCall = ownCall;
    emit isOutgoingGroupCallChanged();
    // The mark serves one push. Later ones for this group count as own only through their ids.
    m_pendingGroupCalls.remove(group);

    if (m_declinedConferences.contains(sessionId)) {
        qCDebug(lcCallManager) << "processConferenceCallPush"
                               << "Conference" << tag(sessionId) << "is already declined, ignoring";
        return;
    }
    if (m_transports.value(sessionId)) {
        qCDebug(lcCallManager) << "processConferenceCallPush"
                               << "ignored repeated push for conference, session already added";
        return;
    }
    // contains() also finds a key whose transport is null. Such an entry ends the handling below,
    // while one with a live transport means that a direct call turns into this conference.
    const bool hasPmEntry
        = !conference.pmSessionId.isEmpty() && m_transports.contains(conference.pmSessionId);
    if (hasPmEntry && !m_transports.value(conference.pmSessionId)) {
        qCDebug(lcCallManager) << "processConferenceCallPush"
                               << "Not addiing conference because one already exists"
                               << tag(conference.pmSessionId);
        return;
    }
    if (m_history)
        m_history->refreshGroups();

    const bool transfer = hasPmEntry;
    if (ownCall) {
        // The ids have done their work; left in the list, they would mark a later push carrying
        // them as an own call.
        m_outgoingGroupSessionIds.removeAll(conference.pmSessionId);
        m_outgoingGroupSessionIds.removeAll(conference.pin);
    }
    if (transfer) {
        qCDebug(lcCallManager) << "processConferenceCallPush"
                               << "Should transfer p2p to conference";
        // The direct call ends here as a call of its own, with its own end time and duration; the
        // conference gets a separate record under its own session id.
        dropTransport(conference.pmSessionId);
        persistCallEndTime(conference.pmSessionId);
    }
    const auto turns = calls::StunTurn::listFromJson(push.value(QLatin1String("turns")).toArray());
    if (!m_environment) {
        qCWarning(lcCallManager) << "processConferenceCallPush"
                                 << "No environment, no transport";
        return;
    }
    const QString myHash = m_environment->myPkHash(true);
    qCDebug(lcCallManager) << "processConferenceCallPush" << myHash;
    // deleteLater matters because the last reference may go while the transport is still emitting
    // a signal, as in onSessionError; deleting it at once would destroy the sender in the middle
    // of its own call.
    const QSharedPointer<ConferenceCallTransport> transport(
        new ConferenceCallTransport(conference, turns, ownCall || transfer, myHash, m_environment,
                                    this),
        &QObject::deleteLater);
    connectConferenceCallTransportSignals(transport);
    // Signals are connected and the entry is made before anything is emitted, so handlers can
    // already find the transport by its session id.
    m_transports.insert(sessionId, transport);

    if (transfer && m_activeSessionId == conference.pmSessionId) {
        // Goes out under the old id while the active slot still holds it. With direct session "s1"
        // and conference "c1", transportReady names "s1", the slot then changes to "c1", and
        // activePeerCallTransfer carries both so that listeners can link them.
        emit transportReady(transport->webRtcCall(), conference.pmSessionId);
        fillSlot(&m_activeSessionId, &m_activePeer, sessionId, PeerData::PeerTypeGroup, group);
        emit activeCallChanged();
        emit activePeerCallTransfer(&m_activePeer, sessionId, conference.pmSessionId);
    } else if (m_waitingSessionId.isEmpty() || m_waitingSessionId == group) {
        // The slot was free or held the group uuid that makeGroupCall put there, which the
        // conference's session id now replaces.
        fillSlot(&m_waitingSessionId, &m_waitingPeer, sessionId, PeerData::PeerTypeGroup, group);
        emit waitingCallChanged();
        if (ownCall) {
            emit activeCallWithPeer(&m_waitingPeer, sessionId);
        } else {
            emit activeIncomingCall(&m_waitingPeer, sessionId);
            // A name in the push outranks one remembered from an invite. With neither,
            // conferenceGroupCreated is not sent.
            const QString name = push.contains(QLatin1String("groupname"))
                ? pushText(push, "groupname")
                : m_groupNames.value(group);
            if (push.contains(QLatin1String("groupname")) || m_groupNames.contains(group))
                emit conferenceGroupCreated(group, name);
        }
        emit transportReady(transport->webRtcCall(), sessionId);
    } else {
        // Another call is waiting, so this conference is turned away instead of taking its place.
        transport->userResetCall();
    }
    // Reached on all three branches, so a conference that was turned away is recorded too.
    saveCallStartedInfoIfNotExists(sessionId, group, false, true);
}

} // namespace vorlane
