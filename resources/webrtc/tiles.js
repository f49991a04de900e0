"use strict";

// Participant tiles: 1 is the own tile, 2 the other party of a one-to-one call, any other id a
// group call's feed. Texts from peers are set as text, never as markup.
const state = { videosData: [] };
const participantName = {};
const participantAvatar = {};
const SLOT_ASPECT_X = 270, SLOT_ASPECT_Y = 172, SLOT_MIN_HEIGHT = 172, SLOT_GAP = 8;
let videosGrid = null;

function tileOf(id) {
    return state.videosData.find(tile => tile.id === Number(id));
}

function buildTile(src, id) {
    const element = document.createElement("div");
    element.className = "video-content";
    const video = document.createElement("video");
    video.className = Number(id) === 1 ? "video self" : "video";
    video.autoplay = true;
    video.playsInline = true;
    if (Number(id) === 1)
        video.muted = true;
    if (src)
        video.srcObject = src;
    const avatarContainer = document.createElement("div");
    avatarContainer.className = "avatar-container";
    const avatar = document.createElement("div");
    avatar.className = "avatar";
    const avatarText = document.createElement("span");
    avatarText.className = "avatar-text";
    const avatarImage = document.createElement("img");
    avatarImage.className = "avatar-image";
    // A picture that does not load leaves the initials and colours.
    avatarImage.addEventListener("error", () => avatarImage.classList.remove("enabled"));
    avatar.appendChild(avatarText);
    avatar.appendChild(avatarImage);
    avatarContainer.appendChild(avatar);
    const name = document.createElement("div");
    name.className = "name truncate";
    name.textContent = String(id);
    const speaking = document.createElement("div");
    speaking.className = "speaking";
    element.append(video, avatarContainer, name, speaking);
    return element;
}

function addParticipant(src, id) {
    const element = buildTile(src, id);
    const cleanup = () => { if (src) src.getTracks().forEach(track => track.stop()); };
    state.videosData.push({ id: Number(id), element, cleanup });
    videosGrid.setElements(state.videosData.map(tile => tile.element));
}

function removeParticipant(id) {
    const index = state.videosData.findIndex(tile => tile.id === Number(id));
    if (index < 0) {
        console.error("removeParticipant", id, "not found");
        return;
    }
    state.videosData[index].cleanup();
    state.videosData.splice(index, 1);
    videosGrid.setElements(state.videosData.map(tile => tile.element));
}

function setParticipant(id, params) {
    const tile = tileOf(id);
    if (!tile) {
        console.error("setParticipant", id, "not found");
        return;
    }
    const element = tile.element;
    if ("name" in params)
        element.querySelector(".name").textContent = params.name;
    if ("speaking" in params)
        element.querySelector(".speaking").classList.toggle("enabled", !!params.speaking);
    if ("videoHidden" in params)
        element.classList.toggle("video-hidden", !!params.videoHidden);
    if ("srcObject" in params)
        element.querySelector(".video").srcObject = params.srcObject;
    if (params.avatar) {
        const avatar = params.avatar;
        const image = element.querySelector(".avatar-image");
        if ("src" in avatar) {
            if (avatar.src) {
                image.src = avatar.src;
                image.classList.add("enabled");
            } else {
                image.classList.remove("enabled");
                image.removeAttribute("src");
            }
        }
        if ("text" in avatar)
            element.querySelector(".avatar-text").textContent = avatar.text;
        if (avatar.colorTop && avatar.colorBottom)
            element.querySelector(".avatar").style.background =
                `linear-gradient(to bottom, ${cssColor(avatar.colorTop)}, ${cssColor(avatar.colorBottom)})`;
    }
}

// Only colour texts reach the style: anything else would be markup in a style value.
function cssColor(value) {
    return /^#[0-9a-fA-F]{3,8}$/.test(String(value)) ? value : "transparent";
}

function setDarkTheme(value) {
    document.documentElement.classList.toggle("dark", !!value);
    document.documentElement.style.colorScheme = value ? "dark" : "light";
}

// The interface's direction: a right-to-left one lays the grid out from the right, with the
// names at the tiles' bottom right and the arrows swapped.
function setRightToLeft(value) {
    document.documentElement.dir = value ? "rtl" : "ltr";
}

function applyRecordedDetails(id) {
    const params = {};
    if (participantName[id] !== undefined)
        params.name = participantName[id];
    if (participantAvatar[id])
        params.avatar = participantAvatar[id];
    setParticipant(id, params);
}

function setParticipantSource(id, src) {
    const tile = tileOf(id);
    if (tile) {
        if (src)
            tile.element.querySelector(".video").srcObject = src;
    } else {
        addParticipant(src, id);
        if (typeof local !== "undefined" && local) {
            local.participantAdded(Number(id));
            if (local.outputDeviceId)
                setSinkId(id, local.outputDeviceId);
        }
    }
    applyRecordedDetails(id);
    setParticipant(id, { videoHidden: !(src && src.getVideoTracks().length > 0) });
}

function setSinkId(id, sinkId) {
    const video = getParticipantVideo(id);
    if (!video || !video.setSinkId)
        return;
    video.setSinkId(sinkId === "default" ? "" : sinkId);
    video.volume = 1;
}

function setSinkIdAll(sinkId) {
    state.videosData.filter(tile => tile.id !== 1).forEach(tile => setSinkId(tile.id, sinkId));
}

function getParticipantVideo(id) {
    const tile = tileOf(id);
    return tile ? tile.element.querySelector(".video") : null;
}

function participantSpeakingChanged(id, speaking) {
    setParticipant(id, { speaking });
}

function participantNameChanged(id, name) {
    participantName[id] = name;
    if (tileOf(id))
        setParticipant(id, { name });
}

function avatarRecord(id) {
    if (!participantAvatar[id])
        participantAvatar[id] = {};
    return participantAvatar[id];
}

function applyAvatar(id) {
    if (tileOf(id))
        setParticipant(id, { avatar: participantAvatar[id] });
}

function participantInitialsChanged(id, initials) {
    avatarRecord(id).text = initials;
    applyAvatar(id);
}

function participantAvatarChanged(id, avatar) {
    avatarRecord(id).src = avatar;
    applyAvatar(id);
}

function participantColorsChanged(id, colors) {
    const record = avatarRecord(id);
    record.colorTop = colors[0];
    record.colorBottom = colors[1];
    applyAvatar(id);
}

function initializeGrid() {
    videosGrid = new VideosGridLayout(document.getElementById("videos-grid-container"),
                                      SLOT_MIN_HEIGHT * SLOT_ASPECT_X / SLOT_ASPECT_Y,
                                      SLOT_MIN_HEIGHT, SLOT_GAP, SLOT_ASPECT_X, SLOT_ASPECT_Y, 4, 3);
}
