import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// One picture over the whole window, zoomed by the standard keys or the wheel and panned by
// dragging; with rounded, shown as a disc with a soft rim of 1 px (scaled) at every zoom, the
// way avatars show. Escape or the close button closes it. The disc is a shader mask; the
// software scene graph, which draws none, paints the picture through the disc (ShapedPicture).
Popup {
    id: root

    property string imageSource: ""
    property bool rounded: false
    // The displayed width of the picture; nothing round is drawn while it is 0.
    readonly property real shapeSize: view.image.width * view.image.scale
    readonly property real shapeRadius: root.shapeSize / 2
    // Where the rim's fade begins, as a share of the radius: 1 px (scaled) inside the rim.
    readonly property real shadeOffset: root.shapeSize > 0 ? 1 - px(2) / root.shapeSize : 0
    // A popup has no graphics information of its own: its view's.
    readonly property bool shaderEffects: view.GraphicsInfo.api !== GraphicsInfo.Software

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
        // The mask: a disc as wide as the displayed picture, opaque out to 1 px (scaled) inside
        // its rim and fading to nothing at the rim, stretched over the picture (so a picture of
        // another shape shows as its inscribed ellipse).
        Shape {
            id: shape

            parent: view.content
            width: root.shapeSize
            height: root.shapeSize
            visible: false
            antialiasing: true
            layer.enabled: root.rounded && root.shapeSize > 0 && root.shaderEffects
            layer.smooth: true
            layer.samples: 4

            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: root.shapeRadius
                    centerY: root.shapeRadius
                    centerRadius: root.shapeRadius
                    focalX: root.shapeRadius
                    focalY: root.shapeRadius

                    GradientStop {
                        position: 0
                        color: "black"
                    }
                    GradientStop {
                        position: root.shadeOffset
                        color: "black"
                    }
                    GradientStop {
                        position: 1
                        color: "transparent"
                    }
                }

                PathAngleArc {
                    centerX: root.shapeRadius
                    centerY: root.shapeRadius
                    radiusX: root.shapeRadius
                    radiusY: root.shapeRadius
                    startAngle: 0
                    sweepAngle: 360
                }
            }
        }
        Loader {
            objectName: "photoPreviewRound"
            parent: view.content
            x: (view.content.width - width) / 2
            y: (view.content.height - height) / 2
            width: root.shapeSize
            height: view.image.height * view.image.scale
            visible: root.rounded && root.shapeSize > 0
            active: root.rounded
            sourceComponent: root.shaderEffects ? shaderRound : paintedRound
        }
        Component {
            id: shaderRound

            GE.OpacityMask {
                antialiasing: true
                source: view.image
                maskSource: shape
            }
        }
        Component {
            id: paintedRound

            ShapedPicture {
                sourceItem: view.image
                radius: Math.max(width, height)
                softEdge: px(1)
            }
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
