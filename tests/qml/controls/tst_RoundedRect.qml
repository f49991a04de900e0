import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The rectangle with round corners on some sides only: a square edge shows both its corners
// square and its edge straight, the other corners stay round, and a translucent fill is drawn
// once everywhere.
TestHost {
    id: host

    Rectangle {
        id: backdrop

        x: 10
        y: 10
        width: 120
        height: 80
        color: "#000000"

        RoundedRect {
            id: shape

            x: 10
            y: 10
            width: 100
            height: 60
            radius: 20
            color: "#80ff0000"
        }
    }

    TestCase {
        name: "RoundedRect"
        when: windowShown

        // The colour at the very corner pixels and at the middle of each edge.
        function corners(image) {
            const last = [shape.width - 1, shape.height - 1]
            return {
                "topLeft": String(image.pixel(10, 10)),
                "topRight": String(image.pixel(10 + last[0], 10)),
                "bottomLeft": String(image.pixel(10, 10 + last[1])),
                "bottomRight": String(image.pixel(10 + last[0], 10 + last[1]))
            }
        }

        function test_squareEdges_data() {
            return [{
                    "tag": "all round",
                    "square": [],
                    "round": ["topLeft", "topRight", "bottomLeft", "bottomRight"]
                }, {
                    "tag": "first row of a group",
                    "square": ["bottom"],
                    "round": ["topLeft", "topRight"]
                }, {
                    "tag": "last row of a group",
                    "square": ["top"],
                    "round": ["bottomLeft", "bottomRight"]
                }, {
                    "tag": "middle row",
                    "square": ["top", "bottom"],
                    "round": []
                }, {
                    "tag": "stripe with round left corners",
                    "square": ["right"],
                    "round": ["topLeft", "bottomLeft"]
                }, {
                    "tag": "one round corner",
                    "square": ["bottom", "right"],
                    "round": ["topLeft"]
                }]
        }

        function test_squareEdges(data) {
            shape.squareTop = data.square.indexOf("top") >= 0
            shape.squareBottom = data.square.indexOf("bottom") >= 0
            shape.squareLeft = data.square.indexOf("left") >= 0
            shape.squareRight = data.square.indexOf("right") >= 0
            waitForRendering(backdrop)
            const image = grabImage(backdrop)
            const fill = "#800000"
            const seen = corners(image)
            for (const corner of ["topLeft", "topRight", "bottomLeft", "bottomRight"]) {
                const round = data.round.indexOf(corner) >= 0
                compare(seen[corner], round ? "#000000" : fill, corner)
            }
            // Inside, the translucent fill over black is even: drawn once.
            for (const point of [[60, 40], [12, 40], [107, 40], [60, 12], [60, 67]])
                compare(String(image.pixel(point[0], point[1])), fill, String(point))
            // Nothing is drawn outside the item.
            compare(String(image.pixel(60, 8)), "#000000")
            compare(String(image.pixel(60, 71)), "#000000")
            compare(String(image.pixel(8, 40)), "#000000")
            compare(String(image.pixel(111, 40)), "#000000")
        }
    }
}
