// The message layer of the one-to-one call session: building and sending the call signalling
// messages, and the receive path (time gate, pickup gate, generation order, repeated ids,
// dispatch by request type).
#include "calls/CallTransport.h"

#include "api/Base64Text.h"
#include "calls/CallEnvironment.h"
#include "calls/CallSignalMessage.h"
#include "calls/CallsLogging.h"
#include "calls/SignalingTransport.h"
#include "foundation/logger/BoolText.h"

#include <QJsonDocument>

#include <algorithm>

namespace vorlane::calls {

namespace {

// A missing key or a non-string value yields an empty array, and the decoder skips characters
// outside the standard alphabet instead of reporting them.
QByteArray standardBase64(const QJsonObject &request, const char *key)
{
    return QByteArray::fromBase64(request.value(QLatin1String(key)).toString().toLatin1());
}

} // namespace

// Common exit of the send methods below. Each call draws its own id, so sending the same request
// twice makes two separate messages.
void CallTransport::sendOverSignaling(QJsonObject request)
{
    m_signalingTransport->sendData(
        CallSignalMessage::envelope(std::move(request), CallSignalMessage::newId()));
}

void CallTransport::sendCallStartedInfo()
{
    sendOverSignaling(CallSignalMessage::startCall());
}

void CallTransport::sendCallEndedInfo()
{
    sendOverSignaling(CallSignalMessage::endCall());
}

void CallTransport::sendUserBusy()
{
    sendOverSignaling(CallSignalMessage::userBusy());
}

void CallTransport::sendPickup()
{
    sendOverSignaling(CallSignalMessage::pickup());
}

void CallTransport::sendPersonalContact()
{
    // A linked desktop speaks as its main device.
    sendOverSignaling(CallSignalMessage::contact(m_environment->myPkHash(true)));
}

// The own clock is stored as the last signal time, so signalingReadyRead() then drops frames
// stamped before the question was asked: asked at 1000, a frame of 998 is ignored and one of 1000
// still passes.
void CallTransport::sendAskRenegotiation(bool hasLocalVideo)
{
    sendOverSignaling(CallSignalMessage::askRenegotiation(hasLocalVideo));
    m_lastSignalTime = currentSeconds();
}

// Sends whatever m_localSdp holds at this moment, so it has to be filled first. The connection id
// names the generation the description belongs to; passesOrdering() is the receiving counterpart.
void CallTransport::sendLocalSdp(QString payloadType)
{
    sendOverSignaling(CallSignalMessage::sdp(payloadType, m_localSdp, m_connectionId));
}

void CallTransport::sendCandidate(QJsonObject candidate)
{
    sendOverSignaling(CallSignalMessage::candidate(m_connectionId, candidate));
}

void CallTransport::signalingReadyRead(QByteArray data)
{
    const CallSignalMessage::Frame frame = CallSignalMessage::parseFrame(data);
    // Zero switches the gate off. With 1000 stored, a frame of 997 is dropped as 3 seconds old,
    // while an equal time passes, so several messages within one second all get through.
    if (m_lastSignalTime > 0 && frame.messageTime < m_lastSignalTime) {
        qCWarning(lcCallTransport)
            << "signalingReadyRead"
            << "Signalling message is" << m_lastSignalTime - frame.messageTime
            << "seconds old, ignoring";
        return;
    }
    // Must come before the body is handled: a pickup resets the time to 0 and an askRenegotiation
    // sets it to the own clock, and storing the frame's time afterwards would overwrite both. A
    // frame whose body is then rejected has moved the time forward all the same.
    m_lastSignalTime = frame.messageTime;
    incomingRequest(frame.body);
}

void CallTransport::incomingRequest(QString jsonRequest)
{
    // Peer input: malformed text is logged by its size only.
    const QByteArray bytes = jsonRequest.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCCritical(lcCallTransport).nospace()
            << "incomingRequest Signal JSON packet is not a JSON: " << bytes.size() << " bytes";
        return;
    }
    if (!document.isObject()) {
        qCCritical(lcCallTransport).nospace()
            << "incomingRequest Signal JSON is not an object "
            << vorlane::boolText(document.isNull()) << " " << vorlane::boolText(document.isArray())
            << " " << vorlane::boolText(document.isEmpty());
        return;
    }
    // toObject() gives an empty object for a value of another type, so the type can be read before
    // the check and a single test covers a missing request, a non-object and a missing or
    // non-string type.
    const QJsonValue inner = document.object().value(QLatin1String("request"));
    const QJsonValue type = inner.toObject().value(QLatin1String("requestType"));
    if (!inner.isObject() || !type.isString()) {
        qCCritical(lcCallTransport).nospace()
            << "incomingRequest Wrong request format " << bytes.size() << " bytes";
        return;
    }
    const QJsonObject request = inner.toObject();
    const QString requestType = type.toString();
    if (!passesPickupGate(requestType))
        return;
    // Runs on the first request let through after others were held back. Held at generation 2, it
    // expects 3; if the current one is already 5, it stays 5. A request held at generation 0
    // leaves nothing pending, so the step is skipped.
    if (m_pendingConnectionId > 0) {
        // The initiator reconnects after the answer: expect its next generation, unless this
        // side has moved past it meanwhile.
        m_connectionId = std::max(m_connectionId, m_pendingConnectionId + 1);
        qCDebug(lcCallTransport) << "incomingRequest"
                                 << "Increasing expected connectionId to" << m_connectionId;
        // Cleared so that the step runs once per hold; otherwise every later message would set
        // m_expectOlderConnectionId again.
        m_pendingConnectionId = 0;
        m_expectOlderConnectionId = true;
    }
    // The order matters: a message refused for its generation is not entered among the processed
    // ids, since the second check is then not evaluated.
    if (!passesOrdering(request) || !passesDeduplication(request))
        return;
    dispatch(requestType, request);
}

// Returns false for a pickup too, because it is dealt with completely here and never reaches
// dispatch(). Until pickup, the side that did not start the call drops other requests, without
// queueing them, and remembers the current generation for incomingRequest() to raise.
bool CallTransport::passesPickupGate(const QString &requestType)
{
    if (requestType == QLatin1String("pickup")) {
        m_pickedUp = true;
        // With the time at 0, the next frame is accepted whatever its timestamp and sets the new
        // reference.
        m_lastSignalTime = 0;
        emit webRtcCall()->pickupRequest();
        return false;
    }
    if (!m_isInitiator && !m_pickedUp) {
        m_pendingConnectionId = m_connectionId;
        return false;
    }
    return true;
}

// A request without a connectionId belongs to no generation and passes. With generation 4 current,
// 3 is dropped, 4 passes, and 6 first calls reconnect(6) and then passes, so that its content is
// handled after the switch.
bool CallTransport::passesOrdering(const QJsonObject &request)
{
    if (!request.contains(QLatin1String("connectionId")))
        return true;
    // A value that is not a whole number reads as 0 and is therefore dropped as old once the
    // generation is above 0.
    const int id = request.value(QLatin1String("connectionId")).toInt();
    // Tested before the comparisons below, so that a number out of range never reaches
    // reconnect().
    if (id > kMaxConnectionId) {
        qCWarning(lcCallTransport) << "incomingRequest"
                                   << "Incoming packet with a connectionId out of range, ignoring";
        return false;
    }
    if (id < m_connectionId) {
        qCInfo(lcCallTransport)
            << "incomingRequest"
            << "Incoming packet with connecitonId less than current connectionId";
        return false;
    }
    if (id > m_connectionId) {
        qCInfo(lcCallTransport) << "incomingRequest"
                                << "Reconnecting due to received higher connectionId";
        reconnect(id);
    }
    return true;
}

// Records an id the first time it is seen and refuses it from then on. Requests without an id are
// not tracked and pass each time.
bool CallTransport::passesDeduplication(const QJsonObject &request)
{
    if (!request.contains(QLatin1String("id")))
        return true;
    const int id = request.value(QLatin1String("id")).toInt();
    if (m_processedIds.contains(id)) {
        qCInfo(lcCallTransport) << "incomingRequest"
                                << "Ignoring message with processed id" << id;
        return false;
    }
    qCInfo(lcCallTransport) << "incomingRequest"
                            << "New id" << id;
    m_processedIds.insert(id);
    return true;
}

// Stores the peer's system as a side effect but only returns the description, which lets the
// caller decide whether it may replace m_remoteSdp.
QString CallTransport::processRemoteSdp(const QJsonObject &request)
{
    m_remoteOs = request.value(QLatin1String("os")).toString();
    return request.value(QLatin1String("sdp")).toString();
}

// Expects a request that has passed all the gates of incomingRequest(). Types are compared
// exactly, spelling and case included; one that matches no literal is logged and otherwise
// ignored.
void CallTransport::dispatch(const QString &requestType, const QJsonObject &request)
{
    if (requestType == QLatin1String("startCall")) {
        if (m_isInitiator) {
            emit callStarted();
            qCDebug(lcCallTransport) << "incomingRequest"
                                     << "Got call start signal";
        } else {
            qCCritical(lcCallTransport) << "incomingRequest"
                                        << "startCall should not be received by acceptor";
            emit sessionError();
        }
    } else if (requestType == QLatin1String("endCall")) {
        // The reply text is announced before the end of the call, so listeners get it first. The
        // key's presence decides, so an empty reply is announced as well.
        if (request.contains(QLatin1String("reply_message")))
            emit quickCallAnswer(request.value(QLatin1String("reply_message")).toString(),
                                 m_peerPkHash);
        emit callEnded(false);
        qCDebug(lcCallTransport) << "incomingRequest"
                                 << "Got end call signal";
    } else if (requestType == QLatin1String("userBusy")) {
        emit callEnded(true);
        qCDebug(lcCallTransport) << "incomingRequest"
                                 << "Got user busy signal";
    } else if (requestType == QLatin1String("contact")) {
        emit sessionContactInfo(
            Base64Text::decodeAny(request.value(QLatin1String("fingerprint")).toString()),
            standardBase64(request, "userSignature"), standardBase64(request, "transportSignature"),
            standardBase64(request, "userPublicKey"));
    } else if (requestType == QLatin1String("sdp")) {
        // Kept even when the peer connection is not ready yet, so that it can be applied later.
        // The description is flushed before the buffered candidates because WebRTC accepts remote
        // candidates only once a remote description is set.
        m_remoteSdp = processRemoteSdp(request);
        if (m_peerConnectionReady) {
            flushRemoteDescription();
            flushCandidatesBuffer();
        }
    } else if (requestType == QLatin1String("renegotiation")) {
        m_remoteSdp = processRemoteSdp(request);
        // Unlike the sdp case, this depends on the role or on the call being in progress, not on
        // m_peerConnectionReady; otherwise the description is just stored.
        if (m_isInitiator || m_inProgress)
            flushRemoteDescription();
    } else if (requestType == QLatin1String("dataInfo")) {
        qCDebug(lcCallTransport).noquote()
            << "incomingRequest"
            << QStringLiteral("Received new remote sdp. isInitiator: %1").arg(m_isInitiator);
        const QString sdp = processRemoteSdp(request);
        // An empty description leaves the earlier m_remoteSdp in place, although the peer's system
        // has already been updated.
        if (!sdp.isEmpty()) {
            m_remoteSdp = sdp;
            if (m_peerConnectionReady)
                flushRemoteDescription();
        }
    } else if (requestType == QLatin1String("candidate")) {
        addCandidateFromJsonObject(request.value(QLatin1String("candidate")).toObject());
    } else if (requestType == QLatin1String("askRenegatiation")) {
        onAskRenegotiation(request);
    } else {
        qCWarning(lcCallTransport)
            << "incomingRequest"
            << "Unknown request" << requestType << "from peer" << m_peerPkHash;
    }
}

void CallTransport::onAskRenegotiation(const QJsonObject &request)
{
    // Replaces the frame time stored by signalingReadyRead() with the own clock, so messages
    // stamped before this moment are ignored from here on.
    m_lastSignalTime = currentSeconds();
    qCDebug(lcCallTransport) << "incomingRequest"
                             << "Asked for renegotiation at:" << m_lastSignalTime
                             << ". isInitiator:" << vorlane::boolText(m_isInitiator)
                             << "accepted:" << vorlane::boolText(m_inProgress);
    const bool slave = request.value(QLatin1String("slave")).toBool();
    // Announced on both sides and before the role check; the rest concerns the initiator only.
    emit askRenegotiation(sessionId());
    if (!m_isInitiator)
        return;
    // The first question starts the call and sets m_inProgress; a later one finds it set and only
    // renegotiates.
    if (m_inProgress) {
        webRtcCall()->renegotiationNeeded();
    } else if (slave) {
        // The pickup goes first because a peer still behind its pickup gate would drop the contact
        // message.
        sendPickup();
        sendPersonalContact();
        // Set before reconnect() and the signal, so that code they run already sees the call in
        // progress.
        m_inProgress = true;
        reconnect(0);
        emit callStarted();
    } else {
        m_inProgress = true;
        webRtcCall()->startLocalStream();
        emit callStarted();
    }
}

} // namespace vorlane::calls
