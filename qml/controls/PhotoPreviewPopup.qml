import QtQuick
import dwel.vorlane

// One picture over the whole window, zoomed by the standard keys or the wheel and panned by
// dragging; with rounded, shown as a disc with a soft rim of 1 px (scaled) at every zoom, the
// way avatars show (ShapedSource). Escape or the close button closes it.
Popup {
    id: root

    property string imageSource: ""
    property bool rounded: false
    // The displayed width of the picture; nothing round is drawn while it is 0.
    readonly property real shapeSize: view.image.width * view.image.scale

    objectName: "photoPreviewPopup"
    width: appWindow ? appWindow.width : 0
    height: appWindow ? appWindow.height : 0
    focus: true

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    ZoomImageView {
        id: view

        objectName: "photoPreviewView"
        anchors.fill: parent
        focus: true
        source: root.imageSource

        WheelHandler {
            parent: view.content
            onWheel: event => {
                         view.wheelZoom(event.x, event.y, event.angleDelta.y)
                         event.accepted = true
                     }
        }
        // The disc as wide as the displayed picture, stretched over it (so a picture of another
        // shape shows as its inscribed ellipse).
        ShapedSource {
            objectName: "photoPreviewRound"
            parent: view.content
            x: (view.content.width - width) / 2
            y: (view.content.height - height) / 2
            width: root.shapeSize
            height: view.image.height * view.image.scale
            visible: root.rounded && root.shapeSize > 0
            sourceItem: view.image
            softEdge: px(1)
        }
    }

    Binding {
        target: view.image
        property: "visible"
        value: !root.rounded
    }

    ToolButton {
        objectName: "photoPreviewClose"
        anchors.top: parent.top
        anchors.right: parent.right
        highlighted: false
        icon.source: Theme.image("Icon/24/line/close")
        onClicked: root.close()
    }
}
