import QtQuick
import QtQuick.Controls.impl as Impl

// A picture, usually a single-colour icon of Theme.image(), painted in one colour with its alpha
// kept; without a colour (undefined) it shows its own colours.
Item {
    id: control

    property alias source: image.source
    property alias sourceSize: image.sourceSize
    property alias fillMode: image.fillMode
    property alias asynchronous: image.asynchronous
    // Drawn flipped left to right.
    property alias mirror: image.mirror
    property var color: undefined

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Impl.ColorImage {
        id: image

        anchors.fill: parent
        // A colour without alpha leaves the picture as it is. Not "??": Qt 6.4's compiled form
        // of it takes a colour held in a var for undefined.
        color: control.color === undefined ? "transparent" : control.color
    }
}
