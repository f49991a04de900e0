import QtQuick
import QtQuick.Controls.impl as Impl

// A picture, usually a single-colour icon of Theme.image(), painted in one colour with its alpha
// kept; without a colour (undefined) it shows its own colours. A directional one (an arrow along
// the reading direction: reply, forward, send) is drawn mirrored in a mirrored layout.
Item {
    id: control

    property alias source: image.source
    property alias sourceSize: image.sourceSize
    property alias fillMode: image.fillMode
    property alias asynchronous: image.asynchronous
    property var color: undefined
    property bool directional: false

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Impl.ColorImage {
        id: image

        anchors.fill: parent
        mirror: control.directional && control.LayoutMirroring.enabled
        // A colour without alpha leaves the picture as it is. Not "??": Qt 6.4's compiled form
        // of it takes a colour held in a var for undefined.
        color: control.color === undefined ? "transparent" : control.color
    }
}
