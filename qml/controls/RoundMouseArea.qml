import QtQuick

// Takes presses only inside the circle inscribed in its width (centred half a width down from
// the top) and reports them at the press, in the coordinates of the main window's content.
// Presses outside the circle are swallowed.
Item {
    id: root

    signal clicked(point pos)

    // Whether the pointer's latest position lies strictly inside the circle.
    function containsMouse(): bool {
        const radius = root.width / 2
        const dx = mouseArea.mouseX - radius
        const dy = mouseArea.mouseY - radius
        return Math.sqrt(dx * dx + dy * dy) < radius
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        onPressed: function (mouse) {
            if (root.containsMouse())
                root.clicked(mouseArea.mapToItem(mainWindow.contentItem, mouse.x, mouse.y))
        }
    }
}
