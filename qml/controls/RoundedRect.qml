import QtQuick

// A filled rectangle whose corners are round except along the edges marked square: one rounded
// rectangle inside this clipping item, reaching past each square edge by its radius, so that the
// two corners of that edge lie outside and the edge shows straight. Square edges are physical
// (left is left in a mirrored layout too). No fill is drawn twice, so a translucent colour stays
// even.
Item {
    id: root

    property color color: "white"
    property real radius: 0
    property bool squareTop: false
    property bool squareBottom: false
    property bool squareLeft: false
    property bool squareRight: false

    clip: root.squareTop || root.squareBottom || root.squareLeft || root.squareRight

    Rectangle {
        objectName: "roundedRectBody"
        x: root.squareLeft ? -root.radius : 0
        y: root.squareTop ? -root.radius : 0
        width: root.width + (root.squareLeft ? root.radius : 0) + (root.squareRight ? root.radius : 0)
        height: root.height + (root.squareTop ? root.radius : 0) + (root.squareBottom ? root.radius : 0)
        radius: root.radius
        color: root.color
    }
}
