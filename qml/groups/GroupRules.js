.pragma library

// The rules of the group screens, kept out of the documents so that they are tested on their
// own: which rows and dialogs the user's membership gives, the geometry of the member list, the
// name search and the heights of the member popups.

// The dialog a click on Leave opens: "lastMember" (the owner alone), "owner" (the owner must
// pass the ownership on first) or "leave". owner: the role is "owner"; canLeave: the membership
// has the leave right.
function leaveDialog(owner, canLeave, otherMembers) {
    if (owner && !canLeave)
        return otherMembers === 0 ? "lastMember" : "owner"
    return "leave"
}

// The rows of the ownership and deletion blocks and their rounded corners; deleteApart tells
// whether the delete row stands in a card of its own. oldOwner: the membership holds both the
// delete and the leave right; canDelete: the delete right.
function actionRows(owner, oldOwner, canDelete, otherMembers) {
    const transfer = owner && !oldOwner && otherMembers > 0
    return {
        "transfer": transfer,
        "remove": canDelete,
        "leaveFirst": !transfer,
        "leaveLast": !canDelete || transfer,
        "removeFirst": transfer,
        "deleteApart": transfer
    }
}

// Whether the name search hides a row: the search text anywhere in the name, case ignored.
function filtered(name, search) {
    const text = String(search ?? "")
    if (text === "")
        return false
    return String(name ?? "").toUpperCase().indexOf(text.toUpperCase()) < 0
}

// y of the page's header column over a list scrolled by yPosition x contentHeight: it moves with
// the list and stops once wholly above the page.
function headerY(hasView, yPosition, contentHeight, headerImplicitHeight) {
    if (!hasView)
        return 0
    return Math.max(-(yPosition * contentHeight), -headerImplicitHeight)
}

// Height of the card's part under the list, whose top lies at y: its lower edge stays 24 px
// below the page while more than 48 px of rows remain, else 8 px below the last row (above the
// 32 px footer).
function cardHeight(hasView, heightRatio, yPosition, contentHeight, y) {
    if (!hasView)
        return 0
    const below = (1 - heightRatio - yPosition) * contentHeight
    return heightRatio * contentHeight - y + Math.min(below, 48) - 24
}

// The list's middle as a share of the member rows' extent (header and footer left out), clamped
// to 0..1; a value that is not a number stays one, and the model ignores it.
function scrollChain(yPosition, heightRatio, contentHeight, headerHeight, footerHeight) {
    const headerRatio = headerHeight / contentHeight
    const footerRatio = footerHeight / contentHeight
    const clearRatio = 1 - headerRatio - footerRatio
    const myPosRatio = yPosition - headerRatio
    const scrollRatio = heightRatio / clearRatio
    const minRatio = myPosRatio / clearRatio
    const maxRatio = minRatio + scrollRatio
    const midRatio = Math.min(Math.max(minRatio + (maxRatio - minRatio) / 2, 0), 1)
    return {
        "headerRatio": headerRatio,
        "footerRatio": footerRatio,
        "clearRatio": clearRatio,
        "myPosRatio": myPosRatio,
        "scrollRatio": scrollRatio,
        "minRatio": minRatio,
        "maxRatio": maxRatio,
        "midRatio": midRatio
    }
}

// The add-members popup keeps 140 px of the window free; its contact list is at least 300 px
// tall and leaves room for the 48 px button and the 16 px bottom padding.
function addMembersListHeight(listContentHeight, headerHeight, windowHeight) {
    return Math.min(Math.max(listContentHeight + headerHeight + 52, 300), windowHeight - 140 - 48 - 16)
}

function addMembersPopupHeight(columnHeight, windowHeight) {
    return Math.min(columnHeight + 16, windowHeight - 140)
}

// The transfer popup grows with its list up to 498 px, never past the window.
function transferPopupHeight(windowHeight, staticHeight, listContentHeight) {
    return Math.min(windowHeight, 498, staticHeight + listContentHeight)
}
