import QtQuick

// Gives the keyboard focus back, as a popup closes, to the item that had it when the popup
// opened (Qt Quick leaves it on the window's content otherwise), unless that item has gone,
// hidden or been disabled meanwhile.
QtObject {
    id: root

    required property var popup
    property Item __focusedBefore: null

    readonly property Connections __popupEvents: Connections {
        target: root.popup

        function onAboutToShow() {
            const parent = root.popup.parent
            root.__focusedBefore = parent ? parent.Window.activeFocusItem : null
        }
        function onClosed() {
            const item = root.__focusedBefore
            root.__focusedBefore = null
            if (item && item.visible && item.enabled)
                item.forceActiveFocus()
        }
    }
}
