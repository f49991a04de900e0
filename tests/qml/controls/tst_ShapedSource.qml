import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The shaped picture offscreen, on the software scene graph: the ShapedPicture it makes lies at
// the shape and finds the whole picture where it lies, a soft edge always cuts an ellipse, and
// nothing is made while the shape is hidden or has no source (tests/qml/controlsscreens checks
// the pixels on both scene graphs).
TestHost {
    id: host

    Image {
        id: picture

        width: 100
        height: 60
        visible: false
        source: Qt.resolvedUrl("quadrants.svg")
    }

    Component {
        id: shapeComponent

        ShapedSource {
            width: 100
            height: 60
            sourceItem: picture
        }
    }

    TestCase {
        name: "ShapedSource"
        when: windowShown

        function test_paintedShape_data() {
            return [{
                    "tag": "whole item",
                    "properties": {
                        "radius": 10
                    },
                    "shape": Qt.rect(0, 0, 100, 60),
                    "radius": 10,
                    "picture": Qt.rect(0, 0, 100, 60)
                }, {
                    "tag": "inset shape, the picture over the item",
                    "properties": {
                        "radius": 29.5,
                        "shapeRect": Qt.rect(0.5, 0.5, 99, 59)
                    },
                    "shape": Qt.rect(0.5, 0.5, 99, 59),
                    "radius": 29.5,
                    "picture": Qt.rect(-0.5, -0.5, 100, 60)
                }, {
                    "tag": "fitted picture",
                    "properties": {
                        "radius": 8,
                        "shapeRect": Qt.rect(20, 0, 60, 60),
                        "pictureRect": Qt.rect(20, 0, 60, 60)
                    },
                    "shape": Qt.rect(20, 0, 60, 60),
                    "radius": 8,
                    "picture": Qt.rect(0, 0, 60, 60)
                }, {
                    "tag": "cropped picture",
                    "properties": {
                        "radius": 8,
                        "pictureRect": Qt.rect(-20, 0, 140, 60)
                    },
                    "shape": Qt.rect(0, 0, 100, 60),
                    "radius": 8,
                    "picture": Qt.rect(-20, 0, 140, 60)
                }, {
                    "tag": "soft edge",
                    "properties": {
                        "softEdge": 2
                    },
                    "shape": Qt.rect(0, 0, 100, 60),
                    "radius": 100,
                    "picture": Qt.rect(0, 0, 100, 60)
                }]
        }

        function test_paintedShape(data) {
            const shape = createTemporaryObject(shapeComponent, host, data.properties)
            verify(!shape.shaderEffects)
            compare(findChild(shape, "shapedSourceMask"), null)
            const painted = findChild(shape, "shapedSourcePicture")
            verify(painted !== null)
            compare(painted.sourceItem, picture)
            compare(Qt.rect(painted.x, painted.y, painted.width, painted.height), data.shape)
            compare(painted.radius, data.radius)
            compare(painted.softEdge, data.properties.softEdge ?? 0)
            compare(painted.pictureRect, data.picture)
        }

        function test_madeOnlyWhenShown_data() {
            return [{
                    "tag": "hidden",
                    "properties": {
                        "visible": false
                    }
                }, {
                    "tag": "without a source",
                    "properties": {
                        "sourceItem": null
                    }
                }]
        }

        function test_madeOnlyWhenShown(data) {
            const shape = createTemporaryObject(shapeComponent, host, data.properties)
            compare(findChild(shape, "shapedSourcePicture"), null)
            shape.visible = true
            shape.sourceItem = picture
            verify(findChild(shape, "shapedSourcePicture") !== null)
        }
    }
}
