import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
import dwel.vorlane

// The picture of sourceItem, which lies over this item, cut to a shape at shapeRect: a rounded
// rectangle of radius (an ellipse once the radius reaches half its shorter side) with an
// antialiased edge, or with a softEdge an ellipse fading out over its last softEdge pixels inside
// the rim. pictureRect is where the source's whole picture lies (an image that crops or fits it);
// both rectangles are in this item's coordinates, the whole item while empty. The source is
// usually invisible; it still gives its picture.
// Shader scene graphs draw it through a mask of the shape; the software one, which draws none,
// paints the picture through the shape (ShapedPicture), and there a layer given as the source
// must not mirror its picture. Made only while visible.
SceneGraphCheck {
    id: root

    property Item sourceItem: null
    property real radius: 0
    property real softEdge: 0
    property rect shapeRect
    property rect pictureRect
    readonly property rect __shape: root.__whole(root.shapeRect)
    readonly property rect __picture: root.__whole(root.pictureRect)

    function __whole(rect: rect): rect {
        return rect.width > 0 && rect.height > 0 ? rect : Qt.rect(0, 0, root.width, root.height)
    }

    Loader {
        active: root.visible && root.sourceItem !== null
        sourceComponent: root.shaderEffects ? masked : painted
    }

    Component {
        id: masked

        GE.OpacityMask {
            objectName: "shapedSourceMask"
            width: root.width
            height: root.height
            source: root.sourceItem
            maskSource: mask

            Item {
                id: mask

                width: root.width
                height: root.height
                visible: false
                layer.enabled: true
                layer.smooth: true
                layer.samples: root.softEdge > 0 ? 4 : 0

                Loader {
                    x: root.__shape.x
                    y: root.__shape.y
                    width: root.__shape.width
                    height: root.__shape.height
                    sourceComponent: root.softEdge > 0 ? softDisc : roundedRect
                }
            }
        }
    }

    Component {
        id: roundedRect

        Rectangle {
            radius: root.radius
            antialiasing: true
            color: "white"
        }
    }

    // Opaque out to softEdge inside its rim, fading to nothing at the rim: a disc as wide as the
    // shape, stretched to its height.
    Component {
        id: softDisc

        Item {
            id: disc

            readonly property real discRadius: width / 2

            Shape {
                width: disc.width
                height: disc.width
                antialiasing: true
                transform: Scale {
                    yScale: disc.width > 0 ? disc.height / disc.width : 1
                }

                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: disc.discRadius
                        centerY: disc.discRadius
                        centerRadius: disc.discRadius
                        focalX: disc.discRadius
                        focalY: disc.discRadius

                        GradientStop {
                            position: 0
                            color: "black"
                        }
                        GradientStop {
                            position: disc.discRadius > 0 ? Math.max(0, 1 - root.softEdge / disc.discRadius) : 0
                            color: "black"
                        }
                        GradientStop {
                            position: 1
                            color: "transparent"
                        }
                    }

                    PathAngleArc {
                        centerX: disc.discRadius
                        centerY: disc.discRadius
                        radiusX: disc.discRadius
                        radiusY: disc.discRadius
                        startAngle: 0
                        sweepAngle: 360
                    }
                }
            }
        }
    }

    Component {
        id: painted

        ShapedPicture {
            objectName: "shapedSourcePicture"
            x: root.__shape.x
            y: root.__shape.y
            width: root.__shape.width
            height: root.__shape.height
            sourceItem: root.sourceItem
            radius: root.softEdge > 0 ? Math.max(width, height) : root.radius
            softEdge: root.softEdge
            pictureRect: Qt.rect(root.__picture.x - x, root.__picture.y - y, root.__picture.width,
                                 root.__picture.height)
        }
    }
}
