import QtQuick

// The press area over an attachment: left and right clicks as any mouse area, and, while
// dragEnabled, dragStarted once the left button has moved the pointer farther than the
// platform's start-drag distance (that press then gives no click).
MouseArea {
    id: root

    property bool dragEnabled: true

    signal dragStarted

    acceptedButtons: Qt.LeftButton | Qt.RightButton

    DragHandler {
        id: handler

        enabled: root.dragEnabled
        // The area stays where it is: the drag only announces the file drag.
        target: null
        onActiveChanged: {
            if (handler.active)
                root.dragStarted()
            else
                root.Drag.active = false
        }
    }
}
