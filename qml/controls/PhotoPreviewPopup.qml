import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// One picture over the whole window, zoomed by the standard keys or the wheel and panned by
// dragging; with rounded, shown as a disc with a soft rim of 1 px (scaled) at every zoom, the
// way avatars show. Escape or the close button closes it.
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
        // The mask: the ellipse inscribed in the displayed picture (a disc for a square one).
        Shape {
            id: shape

            parent: view.content
            x: (view.content.width - width) / 2
            y: (view.content.height - height) / 2
            width: root.shapeSize
            height: view.image.height * view.image.scale
            visible: false
            antialiasing: true
            layer.enabled: root.rounded && root.shapeSize > 0
            layer.smooth: true
            layer.samples: 4

            ShapePath {
                strokeColor: "transparent"
                fillColor: "black"

                PathAngleArc {
                    centerX: shape.width / 2
                    centerY: shape.height / 2
                    radiusX: shape.width / 2
                    radiusY: shape.height / 2
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }
        GE.OpacityMask {
            objectName: "photoPreviewRound"
            parent: view.content
            x: shape.x
            y: shape.y
            width: shape.width
            height: shape.height
            visible: root.rounded && root.shapeSize > 0
            antialiasing: true
            source: view.image
            maskSource: shape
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
