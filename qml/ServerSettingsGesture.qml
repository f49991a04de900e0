import QtQuick

// The hidden way to the server settings: ten Shift-clicks in a row, none more than a second
// after the one before, emit triggered(). A click without Shift starts the count anew (and is
// still reported as a click, for its owner).
MouseArea {
    id: root

    property int clickCount: 0
    property real lastClickTime: 0
    readonly property int clicksNeeded: 10
    readonly property int maxGapMs: 1000

    signal triggered

    onClicked: mouse => {
                   if (!(mouse.modifiers & Qt.ShiftModifier)) {
                       root.clickCount = 0
                       return
                   }
                   const now = Date.now()
                   if (now - root.lastClickTime > root.maxGapMs)
                       root.clickCount = 0
                   root.lastClickTime = now
                   root.clickCount += 1
                   if (root.clickCount >= root.clicksNeeded) {
                       root.clickCount = 0
                       root.triggered()
                   }
               }
}
