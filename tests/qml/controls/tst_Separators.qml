import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The separator lines take their width from their parent or layout and one scaled pixel of
// height; the shadow rectangle's shadow follows its radius and takes its colour by either name.
TestHost {
    id: host

    Item {
        id: holder
        width: 200
        height: 40

        HorizontalLine {
            id: line
        }
        HorizontalLine {
            id: sizedLine
            width: 50
        }
        HorizontalBreak {
            id: looseBreak
        }
    }
    ColumnLayout {
        id: column
        y: 60
        width: 240
        spacing: 0

        HorizontalLine {
            id: layoutLine
        }
        HorizontalBreak {
            id: layoutBreak
        }
    }
    ShadowRectangle {
        id: card
        y: 120
        width: 200
        height: 100
        color: Theme.surfaceLowerColor
    }

    TestCase {
        name: "Separators"
        when: windowShown

        function test_lineFollowsItsParent() {
            compare(line.width, 200)
            compare(line.height, px(1))
            compare(String(line.color), String(Theme.surfaceStrokeColor))
            compare(line.opacity, 0.4)
            holder.width = 320
            compare(line.width, 320)
            compare(sizedLine.width, 50)
            holder.width = 200
        }

        function test_inALayout_data() {
            return [{
                    "tag": "line",
                    "item": () => layoutLine,
                    "opacity": 0.4
                }, {
                    "tag": "break",
                    "item": () => layoutBreak,
                    "opacity": 1
                }]
        }

        function test_inALayout(data) {
            const item = data.item()
            compare(item.width, column.width)
            compare(item.height, px(1))
            compare(String(item.color), String(Theme.surfaceStrokeColor))
            compare(item.opacity, data.opacity)
        }

        function test_breakHasNoSizeOfItsOwn() {
            compare(looseBreak.width, 0)
            compare(looseBreak.height, 0)
        }

        function test_shadowDefaults() {
            const shadow = card.shadow
            compare(shadow.blur, px(20))
            compare(shadow.spread, 0)
            compare(shadow.offset, Qt.point(0, px(4)))
            compare(shadow.color, Qt.rgba(0, 0, 0, 0.5))
            compare(shadow.z, -1)
            compare(shadow.width, card.width)
            compare(shadow.height, card.height)
        }

        // Offscreen (the software scene graph) the shadow is a picture around its rectangle.
        function test_shadowCornersFollowTheRadius() {
            const picture = findChild(card, "shadowPicture")
            verify(picture !== null)
            card.radius = 12
            compare(card.shadow.radius, 12)
            compare(picture.radius, 12)
            card.shadow.blur = px(10)
            compare(picture.blur, px(10))
            card.shadow.spread = 3
            compare(picture.radius, 15)
            card.shadow.spread = 0
            card.radius = 0
            card.shadow.blur = px(20)
            compare(picture.radius, 0)
        }

        function test_shadowOffsetAndSpread() {
            const picture = findChild(card, "shadowPicture")
            const blur = px(20)
            compare(Qt.rect(picture.x, picture.y, picture.width, picture.height),
                    Qt.rect(-blur, px(4) - blur, card.width + 2 * blur, card.height + 2 * blur))
            card.shadow.spread = 3
            compare(Qt.rect(picture.x, picture.y, picture.width, picture.height),
                    Qt.rect(-3 - blur, px(4) - 3 - blur, card.width + 6 + 2 * blur,
                            card.height + 6 + 2 * blur))
            card.shadow.spread = 0
        }

        // Both names set the one property: the last assignment wins.
        function test_shadowColourByEitherName() {
            card.shadowColor = "#FF0000"
            card.shadow.color = "#0000FF"
            compare(String(card.shadowColor), "#0000ff")
            card.shadowColor = "#00FF00"
            compare(String(card.shadow.color), "#00ff00")
            compare(String(findChild(card, "shadowPicture").color), "#00ff00")
            card.shadowColor = Qt.rgba(0, 0, 0, 0.5)
        }
    }
}
