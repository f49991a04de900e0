"use strict";

// The call page's peer connections and its binding to the program's two web channel objects:
// "call" (the transport's bridge) and "local" (the call window).
let peerConnection = null;
const subscribePeerConnections = {};
let peerConnectionStatsCheckInterval = null;
const participantStream = {};
let webChannel = null;
let isInitiator, isConference;
let pickedUp = false;
let remoteOs;
let initializePeerConnectionCallback = null;
let call = null;
let local = null;

const OFFER_OPTIONS = { offerToReceiveAudio: true, offerToReceiveVideo: true };
const TALKING_CHECK_MS = 500;
const TALKING_LEVEL = 0.05;

function log(...parts) {
    const line = "WebRTCCall JS: " + parts.map(String).join(" ");
    if (local)
        local.log(line);
    else
        console.log(line);
}

function peerConfig(iceServers) {
    return {
        iceServers: (iceServers || []).map(server => ({
            urls: server.address, username: server.user, credential: server.password,
        })),
        sdpSemantics: "plan-b",
    };
}

const callHandlers = [
    ["remoteDescription", (os, sdp) => setRemoteDescription(os, sdp)],
    ["askedForRenegotiation", () => askedForRenegotiation()],
    ["addAudioTrack", () => addAudioTrack()],
    ["initializePeerConnection", (...args) => initializePeerConnection(...args)],
    ["initializeSubscribePeerConnection", (id, servers) => initializeSubscribePeerConnection(id, servers)],
    ["subscribeRemoteDescription", (id, sdp) => setSubscribeRemoteDescription(id, sdp)],
    ["subscribeUnpublished", id => onSubscribeUnpublished(id)],
    ["addIceCandidate", (mid, sdp, index) => addIceCandidate(mid, sdp, index)],
    ["pickupRequest", () => log("pickupRequest")],
    ["subscriptionWebSocketConnected", () => onSubscriptionWebSocketConnected()],
];

const localHandlers = ["darkThemeChanged", "rightToLeftChanged", "initializeLocalStream", "muteMicrophoneChanged",
    "enableVideoChanged", "isActiveCallChanged", "participantSpeakingChanged",
    "participantNameChanged", "participantInitialsChanged", "participantColorsChanged",
    "participantAvatarChanged", "chooseLocalMediaDevice", "selectLocalVideoDevice",
    "selectLocalAudioDevice", "selectLocalOutputDevice", "chooseDisplayMediaDevices"];

function darkThemeChanged() {
    setDarkTheme(local.darkTheme);
}

function rightToLeftChanged() {
    setRightToLeft(local.rightToLeft);
}

function bindChannel(channel) {
    webChannel = channel;
    const objects = channel.objects;
    if (objects.local) {
        local = objects.local;
        localHandlers.forEach(name => {
            if (local[name] && local[name].connect)
                local[name].connect((...args) => window[name](...args));
        });
        log("Local Channel initialized");
        local.channelReady();
        setDarkTheme(local.darkTheme);
        setRightToLeft(local.rightToLeft);
    }
    if (objects.call) {
        call = objects.call;
        callHandlers.forEach(([name, handler]) => {
            if (call[name] && call[name].connect)
                call[name].connect(handler);
        });
        log("WebRTC Channel initialized");
        call.channelReady();
    } else {
        call = null;
    }
}

function initializeLocalChannel() {
    new QWebChannel(webChannelTransport(), bindChannel);
    navigator.mediaDevices.addEventListener("devicechange", () => {
        log("!! media devices changed !!");
        scheduleDeviceEnumeration();
    });
    pickedUp = false;
}

function initializeCallChannel() {
    new QWebChannel(webChannelTransport(), bindChannel);
}

// The engine's transport, or the one a test page provides.
function webChannelTransport() {
    return window.testChannelTransport || qt.webChannelTransport;
}

// True, with a line, when connection is no longer the main one: what was being made for it
// (named by what) is dropped, as the connection that replaced it makes its own.
function replaced(connection, what) {
    if (connection === peerConnection)
        return false;
    log(what, "of a replaced peerConnection dropped");
    return true;
}

async function sendOffer(connection) {
    const offer = await connection.createOffer(OFFER_OPTIONS);
    if (replaced(connection, "offer"))
        return;
    await connection.setLocalDescription(offer);
    if (replaced(connection, "offer"))
        return;
    call.onLocalSdpReady(offer.sdp, true);
}

async function initializePeerConnection(conference, initiator, iceServers, withAudioTrack,
                                        connectionId) {
    isInitiator = initiator;
    if (localMediaStarting()) {
        // The latest wins: a re-creation that arrives while the first one waits carries the
        // connection id the transport expects, and the waiting one's id is outdated by then.
        if (initializePeerConnectionCallback)
            log("initializePeerConnectionCallback already set, replaced by connectionId",
                connectionId);
        initializePeerConnectionCallback = () => {
            initializePeerConnectionCallback = null;
            return initializePeerConnection(conference, initiator, iceServers, withAudioTrack,
                                            connectionId);
        };
        log("initializePeerConnection wait for initializeLocalStream completion");
        return;
    }
    const config = peerConfig(iceServers);
    log("Creating peerConnection with config ", config.iceServers.map(s => s.urls).join(","));
    log("isInitiator", initiator, "withAudioTrack", withAudioTrack, "connectionId", connectionId);
    if (peerConnection) {
        log("clean previous peerConnection");
        peerConnection.close();
        peerConnection = null;
        forgetSenders();
        if (conference !== isConference && tileOf(2))
            removeParticipant(2);
    }
    delete participantStream[2];
    isConference = conference;
    // Every step after a wait checks that this connection is still the main one: a
    // re-creation during the wait makes its own offer and its own report.
    const connection = new RTCPeerConnection(config);
    peerConnection = connection;
    attachMainHandlers(connection);
    if (conference && initiator) {
        log("Conference - start streaming");
        await startLocalStream();
        if (replaced(connection, "start"))
            return;
        if (peerConnectionStatsCheckInterval)
            clearInterval(peerConnectionStatsCheckInterval);
        peerConnectionStatsCheckInterval = setInterval(checkTalking, TALKING_CHECK_MS);
    }
    if (withAudioTrack) {
        await startLocalStream();
        if (replaced(connection, "start"))
            return;
    }
    // Without a microphone nothing was attached, so no negotiation is asked for: the caller
    // offers all the same, to hear and see the other side.
    const attached = connection.getSenders().some(sender => sender.track);
    if (initiator && !conferenceCall && (!withAudioTrack || !attached)) {
        log("Creating offer");
        await sendOffer(connection);
        if (replaced(connection, "creation report"))
            return;
    }
    call.onPeerConnectionCreated(connectionId);
}

function watchTrack(track, stream, id) {
    if (track.kind === "video") {
        track.addEventListener("mute", () => setParticipant(id, { videoHidden: true }));
        track.addEventListener("ended", () => setParticipant(id, { videoHidden: true }));
        track.addEventListener("unmute", () => setParticipant(id, { videoHidden: false }));
    }
    if (stream) {
        stream.addEventListener("removetrack", event => {
            if (event.track.kind === "video")
                setParticipant(id, { videoHidden: true });
            if (stream.getTracks().length === 0)
                log("remote stream of", id, "emptied");
        });
        stream.getTracks().forEach(t => updateParticipantStream(id, t));
    } else {
        updateParticipantStream(id, track);
    }
}

function attachMainHandlers(connection) {
    connection.ontrack = event => watchTrack(event.track, event.streams[0], 2);
    connection.onnegotiationneeded = async () => {
        if (!isInitiator || connection !== peerConnection)
            return;
        if (connection.signalingState !== "stable") {
            log("SKIP nested negotiations");
            return;
        }
        try {
            await sendOffer(connection);
        } catch (error) {
            log("onnegotiationneeded error: ", error);
        }
    };
    // A replaced connection reports nothing more: its candidates and states are not the
    // current connection's.
    connection.onicecandidate = event => {
        if (connection === peerConnection && event.candidate && event.candidate.candidate)
            call.onNewIceCandidate(event.candidate.sdpMid, event.candidate.candidate,
                                   event.candidate.sdpMLineIndex);
    };
    connection.oniceconnectionstatechange = () => {
        if (local && connection === peerConnection)
            local.iceState = connection.iceConnectionState;
    };
    connection.onconnectionstatechange = () => {
        if (connection !== peerConnection)
            return;
        if (local)
            local.connectionState = connection.connectionState;
        call.onNewConnectionState(connection.connectionState);
        if (connection.connectionState === "connected")
            connection.getTransceivers().forEach(t => log("transceiver", t.direction,
                                                             t.receiver.track && t.receiver.track.kind));
    };
}

async function setRemoteDescription(os, sdp) {
    remoteOs = os;
    log("setRemoteDescription os", os, "isInitiator", isInitiator);
    const connection = peerConnection;
    await connection.setRemoteDescription({ type: isInitiator ? "answer" : "offer", sdp });
    if (replaced(connection, "remote description"))
        return;
    if (!isInitiator) {
        const answer = await connection.createAnswer();
        if (replaced(connection, "answer"))
            return;
        await connection.setLocalDescription(answer);
        if (replaced(connection, "answer"))
            return;
        call.onLocalSdpReady(answer.sdp, true);
    }
    log("Has remote SDP");
}

function addIceCandidate(sdpMid, sdp, sdpMLineIndex) {
    log("New remote candidate");
    peerConnection.addIceCandidate({ candidate: sdp, sdpMid, sdpMLineIndex });
    log("Has new remote candidate");
}

async function askedForRenegotiation() {
    log("askedForRenegotiation");
    if (!isInitiator)
        return;
    log("Creating renegotiation offer");
    await sendOffer(peerConnection);
}

function onSubscriptionWebSocketConnected() {
    log("onSubscriptionWebSocketConnected");
    if (peerConnection) {
        log("main ice state", peerConnection.iceConnectionState);
        peerConnection.restartIce();
    }
    Object.entries(subscribePeerConnections).forEach(([id, connection]) => {
        if (!connection || connection.connectionState === "closed")
            return;
        log("feed", id, connection.iceConnectionState);
        connection.restartIce();
    });
}

function updateParticipantStream(id, track) {
    let stream = participantStream[id];
    if (!stream) {
        stream = new MediaStream();
        participantStream[id] = stream;
    }
    stream.getTracks().filter(t => t.kind === track.kind).forEach(t => stream.removeTrack(t));
    stream.addTrack(track);
    // The caller neither sees nor hears the callee before the call is picked up.
    if (isConference || pickedUp || !isInitiator)
        setParticipantSource(id, stream);
    if (local)
        local.participantStreamUpdated(Number(id));
}

function isActiveCallChanged() {
    log("isActiveCall", local.isActiveCall);
    if (isConference)
        return;
    setParticipantSource(2, participantStream[2]);
    pickedUp = true;
}

async function checkTalking() {
    if (!peerConnection || microphoneMuted)
        return;
    const stats = await peerConnection.getStats();
    stats.forEach(report => {
        if (report.audioLevel && !microphoneMuted)
            call.reportTalking(report.audioLevel > TALKING_LEVEL);
    });
}

function initializeSubscribePeerConnection(id, iceServers) {
    log("New subscribe peer connection for ", id);
    const connection = new RTCPeerConnection(peerConfig(iceServers));
    connection.ontrack = event => watchTrack(event.track, event.streams[0], id);
    connection.onnegotiationneeded = () => log("Needs subscribe negotiation");
    connection.onicecandidate = event => {
        if (event.candidate && event.candidate.candidate)
            call.onSubscribeNewIceCandidate(id, event.candidate.sdpMid, event.candidate.candidate,
                                            event.candidate.sdpMLineIndex);
    };
    connection.onconnectionstatechange = () => {
        log("New subscription connection state: ", connection.connectionState);
        call.onSubscribeNewConnectionState(id, connection.connectionState);
    };
    subscribePeerConnections[id] = connection;
    call.onSubscribePeerConnectionCreated(id);
}

async function setSubscribeRemoteDescription(id, sdp) {
    log("Has remote subscribe SDP for id ", id);
    const connection = subscribePeerConnections[id];
    await connection.setRemoteDescription({ type: "offer", sdp });
    const answer = await connection.createAnswer();
    await connection.setLocalDescription(answer);
    call.onSubscribeLocalSdpReady(id, answer.sdp, true);
}

function onSubscribeUnpublished(id) {
    removeParticipant(id);
    log("Destroying peer connection for ", id);
    const connection = subscribePeerConnections[id];
    if (connection)
        connection.close();
    delete subscribePeerConnections[id];
}
