"use strict";

// Local media of the call page: microphone, camera and screen, the device menus of the call
// window and the system's default devices while the call runs.
let audioStream = null, videoStream = null, displayStream = null;
let audioSender = null, videoSender = null, displaySender = null;
// The local-media start and the sending start that run, as promises: a start that comes
// meanwhile waits for them instead of going on without their streams.
let localMediaStart = null;
let sendingStart = null;
let conferenceCall = false;
let microphoneMuted = false;
let deviceEnumerationTimer = null;
let mediaDevicesList = null;
let silenceContext = null;
let silentTrack = null;
const DEVICE_DEBOUNCE_MS = 1000;

// Pseudo devices the engine lists beside the real ones.
function isPseudoDevice(id) {
    return id === "default" || id === "communications";
}

function trackText(track) {
    return track ? `${track.kind} ${track.label} ${track.id}` : "none";
}

function localMediaStarting() {
    return localMediaStart !== null;
}

// The main connection is re-created: its senders go with it. The microphone and camera streams
// stay, and the next sending start attaches them to the new connection.
function forgetSenders() {
    audioSender = null;
    videoSender = null;
    displaySender = null;
    conferenceCall = false;
}

function scheduleDeviceEnumeration() {
    clearTimeout(deviceEnumerationTimer);
    deviceEnumerationTimer = setTimeout(getAllAudioVideoDevices, DEVICE_DEBOUNCE_MS);
}

function deviceList(devices) {
    return devices.map(d => ({ deviceId: d.deviceId, groupId: d.groupId, kind: d.kind, label: d.label }));
}

// Enumerates the devices, writes the list under title and keeps it as the page's known list.
async function listDevices(title) {
    const devices = deviceList(await navigator.mediaDevices.enumerateDevices());
    log(title, JSON.stringify(devices, null, 2));
    mediaDevicesList = devices;
    return devices;
}

// The engine lists the default device of a kind as a pseudo entry ("communications" before
// "default") sharing its group with the real device.
function defaultDevice(devices, kind) {
    const pseudo = devices.find(d => d.kind === kind && d.deviceId === "communications")
        || devices.find(d => d.kind === kind && d.deviceId === "default");
    if (!pseudo)
        return { found: null, groupId: "" };
    const real = devices.find(d => d.kind === kind && !isPseudoDevice(d.deviceId)
                                   && d.groupId === pseudo.groupId);
    return { found: real || null, groupId: pseudo.groupId };
}

// A track opened on a pseudo device stands for the real device of its group.
function realDeviceId(track, kind) {
    const settings = track.getSettings();
    const real = mediaDevicesList && mediaDevicesList.find(d => d.kind === kind
        && !isPseudoDevice(d.deviceId) && d.groupId === settings.groupId);
    return real ? real.deviceId : settings.deviceId || "";
}

// Cameras of phones reached through the desktop are taken only when the user picks them.
const EXCLUDED_CAMERA = /iphone|continuity|apple/i;

function automaticCamera(devices) {
    const camera = (devices || []).find(d => d.kind === "videoinput" && !EXCLUDED_CAMERA.test(d.label));
    return camera ? camera.deviceId : "";
}

function exactDevice(id) {
    return id ? { deviceId: { exact: id } } : true;
}

// Stands in for a microphone the page cannot open (none there, access refused): a side that
// sends no track gives the other side no stream, and a one-to-one call counts as connected
// from the other side's first stream. So the call connects as with a muted microphone; the
// first microphone chosen or plugged in replaces the silence in the same sender.
function silentAudioStream() {
    try {
        if (!silenceContext)
            silenceContext = new AudioContext();
        const stream = silenceContext.createMediaStreamDestination().stream;
        silentTrack = stream.getAudioTracks()[0];
        log("sending silence: no microphone");
        return stream;
    } catch (error) {
        log("no silent audio track: ", error);
        return null;
    }
}

function stopVideoTracks(stream) {
    stream.getVideoTracks().forEach(t => { t.stop(); stream.removeTrack(t); });
}

function senderWithTrack(kind) {
    return peerConnection.getSenders().find(s => s.track && s.track.kind === kind);
}

// The microphone of the local-media start; the camera in the same request only gives access
// and labels. Without a camera the request is repeated for the microphone alone, or a call
// that asked for video would have no sound either.
async function requestMicrophone(audio, haveVideo) {
    let stream;
    try {
        stream = await navigator.mediaDevices.getUserMedia({ audio, video: !!haveVideo });
    } catch (error) {
        if (!haveVideo)
            throw error;
        log("microphone with camera error: ", error);
        stream = await navigator.mediaDevices.getUserMedia({ audio });
    }
    stopVideoTracks(stream);
    return stream;
}

async function initializeMicrophone(haveVideo) {
    const chosen = local.lastAudioDeviceId;
    if (mediaDevicesList && chosen) {
        audioStream = await requestMicrophone(exactDevice(chosen), haveVideo);
        return;
    }
    audioStream = await requestMicrophone(true, haveVideo);
    log("!!! ENUMERATE MANUALLY !!!");
    const devices = await listDevices("devices");
    local.mediaDevices = devices;
    const microphone = defaultDevice(devices, "audioinput");
    if (microphone.found && microphone.found.deviceId !== chosen) {
        log("selecting audio stream by: ", microphone.found.deviceId);
        audioStream.getAudioTracks().forEach(t => t.stop());
        audioStream = await navigator.mediaDevices.getUserMedia(
            { audio: exactDevice(microphone.found.deviceId) });
        local.lastAudioDeviceId = microphone.found.deviceId;
    } else if (!microphone.found) {
        log("!! error locating audioinput by groupId: ", microphone.groupId);
    }
    const speaker = defaultDevice(devices, "audiooutput");
    if (speaker.found && speaker.found.deviceId !== local.outputDeviceId) {
        log("selecting audio output device by: ", speaker.found.deviceId);
        selectLocalOutputDevice(speaker.found.deviceId);
    } else if (!speaker.found) {
        log("!! error locating audiooutput by groupId: ", speaker.groupId);
    }
}

async function initializeCamera() {
    const chosen = mediaDevicesList ? local.lastVideoDeviceId : "";
    try {
        videoStream = await navigator.mediaDevices.getUserMedia(
            { video: exactDevice(chosen || automaticCamera(mediaDevicesList)) });
    } catch (error) {
        log("video error: ", error);
        log("stack: ", error && error.stack);
    }
}

// Acquires the microphone (and the camera when haveVideo) and shows the own tile; a call
// while one runs waits for that one.
async function initializeLocalStream(haveVideo, myName, conference) {
    log("initializeLocalStream Getting user media video: ", haveVideo, "conference", conference);
    isConference = conference;
    if (videoStream || (audioStream && !haveVideo))
        return;
    if (!localMediaStart)
        localMediaStart = acquireLocalMedia(haveVideo, myName);
    await localMediaStart;
}

async function acquireLocalMedia(haveVideo, myName) {
    // Whatever fails, the mark is cleared below: a deferred peer connection and the sending
    // start wait for it for the rest of the call.
    try {
        try {
            await initializeMicrophone(haveVideo);
        } catch (error) {
            log("initializeLocalStream microphone error: ", error, error && error.stack);
        }
        if (!audioStream)
            audioStream = silentAudioStream();
        if (haveVideo && !videoStream)
            await initializeCamera();
        log("initializeLocalStream streams", audioStream && audioStream.id,
            videoStream && videoStream.id);
        setParticipantSource(1, haveVideo ? videoStream : null);
        participantNameChanged(1, myName);
        // A camera that failed shows the avatar, as a camera turned off does.
        setParticipant(1, { videoHidden: !(haveVideo && videoStream) });
        log("initializeLocalStream finished");
    } finally {
        localMediaStart = null;
    }
    // Not waited for: its sending start waits for the one that may be waiting for this.
    if (initializePeerConnectionCallback)
        initializePeerConnectionCallback().catch(
            error => log("deferred initializePeerConnection error: ", error, error && error.stack));
}

// Attaches the local media to the main connection that is current when they are ready. Starts
// run one after the other: a start that finds one running waits for it, then attaches what it
// acquired to the connection current by then.
async function startLocalStream() {
    log("startLocalStream isInitiator", isInitiator, "conferenceCall", conferenceCall,
        "isConference", isConference);
    while (sendingStart) {
        log("startLocalStream already in progress!");
        await sendingStart.catch(() => {});
    }
    if (conferenceCall)
        return;
    const start = attachLocalMedia();
    sendingStart = start;
    try {
        await start;
    } finally {
        sendingStart = null;
    }
}

async function attachLocalMedia() {
    if (!tileOf(1) || !audioStream)
        await initializeLocalStream(local.enableVideo, participantName[1], isConference);
    log("startLocalStream streams", audioStream && audioStream.id, videoStream && videoStream.id,
        "muted", local.muteMicrophone);
    if (!peerConnection) {
        log("peerConnection not created yet");
        return;
    }
    const track = audioStream && audioStream.getAudioTracks()[0];
    if (track) {
        log("startLocalStream audio track", trackText(track));
        // Silence is no microphone: none is chosen.
        local.lastAudioDeviceId = track === silentTrack ? "" : realDeviceId(track, "audioinput");
        const existing = senderWithTrack("audio");
        if (existing) {
            log("startLocalStream existing audio sender track: ", existing.track.id);
        } else {
            log("adding track", trackText(track));
            audioSender = peerConnection.addTrack(track, audioStream);
        }
        track.enabled = !local.muteMicrophone;
        microphoneMuted = !!local.muteMicrophone;
    }
    const video = videoStream && videoStream.getVideoTracks()[0];
    if (video) {
        const existing = senderWithTrack("video");
        if (existing)
            log("startLocalStream existing video sender track: ", existing.track.id);
        else
            videoSender = peerConnection.addTrack(video, videoStream);
        local.lastVideoDeviceId = video.getSettings().deviceId || "";
    }
    if (isConference && isInitiator)
        conferenceCall = true;
    log("startLocalStream finished!");
}

async function addAudioTrack() {
    log("addAudioTrack");
    await startLocalStream();
}

async function muteMicrophoneChanged() {
    log("muteMicrophoneChanged: ", local.muteMicrophone);
    microphoneMuted = !!local.muteMicrophone;
    if (!audioSender)
        return;
    if (peerConnection)
        peerConnection.getSenders().forEach(s => log("sender", trackText(s.track)));
    if (local.muteMicrophone) {
        const sender = peerConnection && senderWithTrack("audio");
        if (sender)
            sender.track.enabled = false;
        else if (audioStream)
            audioStream.getAudioTracks().forEach(t => { t.enabled = false; });
        call.reportTalking(false);
    } else {
        await switchMicrophone();
    }
    log("Mute microphone: ", local.muteMicrophone);
}

// A chosen microphone that fails (unplugged, taken) is forgotten and any microphone follows.
async function switchMicrophone() {
    const chosen = local.lastAudioDeviceId;
    try {
        await replaceMicrophone(!chosen);
    } catch (error) {
        log("error loading audio device id: ", chosen);
        log("error: ", error);
        log("stack: ", error && error.stack);
        local.lastAudioDeviceId = "";
        if (!chosen)
            return;
        try {
            await replaceMicrophone(true);
        } catch (again) {
            log("error loading audio device id: ", "");
            log("error: ", again);
            log("stack: ", again && again.stack);
        }
    }
}

async function replaceMicrophone(noneChosen) {
    if (audioStream)
        audioStream.getAudioTracks().forEach(t => t.stop());
    audioStream = await navigator.mediaDevices.getUserMedia(
        { audio: exactDevice(local.lastAudioDeviceId) });
    const track = audioStream.getAudioTracks()[0];
    track.enabled = true;
    local.lastAudioDeviceId = realDeviceId(track, "audioinput");
    if (noneChosen)
        local.resetAudioDevice(track.label);
    if (!peerConnection)
        return;
    const sender = senderWithTrack("audio");
    if (!sender) {
        audioSender = peerConnection.addTrack(track, audioStream);
    } else if (sender.track !== track) {
        log("replace existing audio sender: ", trackText(sender.track));
        log("new audio track: ", trackText(track));
        await sender.replaceTrack(track);
        if (noneChosen)
            call.turnLocalVideo(local.enableVideo);
    }
}

async function enableVideoChanged() {
    log("enableVideoChanged: ", local.enableVideo);
    setParticipant(1, { videoHidden: !local.enableVideo });
    if (!local.enableVideo) {
        if (videoStream)
            videoStream.getVideoTracks().forEach(t => {
                log("stop existing video track: ", t.id);
                t.stop();
            });
        videoStream = null;
        setParticipantSource(1, null);
    } else {
        let wanted = local.lastVideoDeviceId;
        try {
            if (videoStream)
                videoStream.getVideoTracks().forEach(t => t.stop());
            // Access first: the labels the camera filter reads are empty before it.
            const probe = await navigator.mediaDevices.getUserMedia({ video: true });
            const devices = await listDevices("devices");
            probe.getTracks().forEach(t => t.stop());
            wanted = wanted || automaticCamera(devices);
            videoStream = await navigator.mediaDevices.getUserMedia({ video: exactDevice(wanted) });
            const track = videoStream.getVideoTracks()[0];
            log("camera track", trackText(track));
            track.enabled = true;
            local.lastVideoDeviceId = track.getSettings().deviceId || "";
            if (peerConnection) {
                const existing = senderWithTrack("video");
                if (existing && existing.track !== track) {
                    log("replace existing video sender: ", trackText(track));
                    existing.track.stop();
                    await existing.replaceTrack(track);
                } else if (!existing) {
                    videoSender = peerConnection.addTrack(track, videoStream);
                }
            }
            setParticipantSource(1, videoStream);
        } catch (error) {
            log("error loading camera device id: ", wanted, error, error && error.stack);
            local.lastVideoDeviceId = "";
            local.enableVideo = false;
            return;
        }
    }
    if (call)
        call.turnLocalVideo(local.enableVideo);
    log("Enable video: ", local.enableVideo);
}

async function getAllAudioVideoDevices() {
    const devices = await listDevices("!!! ENUMERATE !!!");
    const microphone = defaultDevice(devices, "audioinput");
    if (microphone.found && microphone.found.deviceId !== local.lastAudioDeviceId) {
        log("default audio input changed: ", microphone.found.deviceId, local.lastAudioDeviceId);
        const previous = local.lastAudioDeviceId;
        if (previous && !isPseudoDevice(previous))
            local.resetAudioDevice(microphone.found.label);
        local.lastAudioDeviceId = microphone.found.deviceId;
        if (!local.muteMicrophone)
            await muteMicrophoneChanged();
    } else if (!microphone.found) {
        log("!! error locating audioinput by groupId: ", microphone.groupId);
    }
    const speaker = defaultDevice(devices, "audiooutput");
    if (speaker.found && speaker.found.deviceId !== local.outputDeviceId) {
        log("default audio output changed: ", speaker.found.deviceId, local.outputDeviceId);
        if (local.outputDeviceId && !isPseudoDevice(local.outputDeviceId))
            local.resetOutputDevice(speaker.found.label);
        selectLocalOutputDevice(speaker.found.deviceId);
    } else if (!speaker.found) {
        log("!! error locating audiooutput by groupId: ", speaker.groupId);
    }
    const camera = local.lastVideoDeviceId;
    if (camera && !devices.some(d => d.kind === "videoinput" && d.deviceId === camera)) {
        log("selected video input removed: ", camera);
        local.lastVideoDeviceId = "";
        local.enableVideo = false;
    }
    local.mediaDevices = devices;
    log("getAllAudioVideoDevices finished");
}

async function chooseLocalMediaDevice() {
    log("chooseLocalMediaDevice");
    try {
        const stream = await navigator.mediaDevices.getUserMedia({ audio: true, video: true });
        stream.getTracks().forEach(t => {
            log("stop probe track", trackText(t));
            t.stop();
        });
    } catch (error) {
        log("chooseLocalMediaDevice error: ", error && error.stack);
    }
    await getAllAudioVideoDevices();
}

function selectLocalVideoDevice(id) {
    log("should select video device id: ", id);
    local.lastVideoDeviceId = id;
    if (!local.enableVideo)
        local.enableVideo = true;
    else
        enableVideoChanged();
}

function selectLocalAudioDevice(id) {
    log("should select audio device id: ", id);
    local.lastAudioDeviceId = id;
    if (local.muteMicrophone)
        local.muteMicrophone = false;
    else
        muteMicrophoneChanged();
}

function selectLocalOutputDevice(id) {
    log("should select audio output device id: ", id);
    local.outputDeviceId = id;
    setSinkIdAll(id);
}

async function chooseDisplayMediaDevices() {
    log("chooseDisplayMediaDevices");
    try {
        const captured = await navigator.mediaDevices.getDisplayMedia({ video: true });
        const track = captured.getVideoTracks()[0];
        displayStream = new MediaStream([track]);
        track.enabled = true;
        displaySender = peerConnection.addTrack(track, displayStream);
        log("selected display stream: ", trackText(track));
    } catch (error) {
        log("canceling display ", error, error && error.stack);
        if (displaySender && peerConnection)
            peerConnection.removeTrack(displaySender);
        displaySender = null;
    }
}
