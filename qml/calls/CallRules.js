.pragma library

// The call window's rules that need no window: which end label, which calling text, the
// counters and the panel's geometry. Texts are named by their ids; the documents translate.

// The end screen's label: "failed" (the call page could not run), "declined" (the call had
// connected, or it came in), "busy" or "rejected" (an outgoing call that ended before it
// connected).
function endLabel(declined, userBusy, failed) {
    if (failed)
        return "failed"
    if (declined)
        return "declined"
    return userBusy ? "busy" : "rejected"
}

// The line under the name while no end label shows.
function callingText(isActive, isIncoming, groupValid) {
    if (isActive)
        return "connecting"
    if (isIncoming)
        return "dialing"
    return groupValid ? "waitingForMembers" : "calling"
}

// Joined over expected: a one-to-one call is 1 of 2 until it is active, a group call counts
// who joined (the user at least) over the group's other members plus the user.
function participantsCount(oneToOne, isActive, joined) {
    if (oneToOne)
        return isActive ? 2 : 1
    return Math.max(1, joined)
}

function totalMembersCount(oneToOne, otherMembers) {
    return oneToOne ? 2 : Math.max(1, otherMembers + 1)
}

// The window after the participants panel is toggled, so that the call area keeps its width:
// {x, width, panelVisible}. screen: {x, width} of the window's screen; win: {x, width,
// maximised} (maximised also for full screen); the panel's width now and its preferred one.
function toggledSplit(screen, win, panelVisible, panelWidth, panelPreferred, panelMinimum) {
    if (win.maximised || screen.width - win.width < 20)
        return { "x": win.x, "width": win.width, "panelVisible": !panelVisible }
    if (panelVisible)
        return { "x": win.x, "width": win.width - panelWidth, "panelVisible": false }
    const extra = Math.max(panelPreferred, panelMinimum)
    const width = win.width + extra
    if (width > screen.width)
        return { "x": screen.x, "width": screen.width, "panelVisible": true }
    if (win.x + width > screen.x + screen.width)
        return { "x": win.x - extra, "width": width, "panelVisible": true }
    return { "x": win.x, "width": width, "panelVisible": true }
}

// The page's device records by list, in their order, without the platform's entries for the
// system defaults ("default", "communications", an empty id) and other kinds; the outputs
// start with the Default row, whose label is a text id.
function deviceLists(devices) {
    const lists = {
        "audioinput": [],
        "videoinput": [],
        "audiooutput": [{ "deviceId": "", "kind": "audiooutput",
                          "label": "HostsSettingsViewController.Buttons.Default", "groupId": "" }]
    }
    for (const device of devices || []) {
        const id = device && device.deviceId ? String(device.deviceId) : ""
        if (id === "" || id === "default" || id === "communications")
            continue
        const list = lists[device.kind]
        if (list)
            list.push({ "deviceId": id, "kind": String(device.kind),
                        "label": device.label ? String(device.label) : "",
                        "groupId": device.groupId ? String(device.groupId) : "" })
    }
    return lists
}
