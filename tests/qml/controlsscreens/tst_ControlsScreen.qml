import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The first controls on a real window: a grid of avatars (discs with initials at the sizes the
// screens use, and the same sizes with an image cut to a circle), labels that show peer names as
// typed, a shadowed card with separators and colourised icons, and the stub; in both themes,
// English and Arabic. The circle is probed at the four corners of each image avatar (the
// window's background shows) and inside each quadrant (the image shows).
TestHost {
    id: host

    readonly property var sizes: [28, 40, 64, 111, 112, 160]
    readonly property var names: ["Анна Ли", "😀 smile", "", "<b>x</b> y", " Leading space",
        "ليلى حسن"]
    // The colours of the image's quadrants: top left, top right, bottom left, bottom right.
    readonly property var quadrants: ["#e53935", "#43a047", "#1e88e5", "#fdd835"]
    // The window rectangles of the image avatars, by "<language>-<theme>".
    property var photoRects: ({})
    // The same of the discs.
    property var discRects: ({})

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor

        Column {
            x: 40
            y: 32
            width: parent.width - 80
            spacing: 24

            Row {
                objectName: "discs"
                width: parent.width
                spacing: 24

                Repeater {
                    model: host.sizes.length

                    Column {
                        id: cell

                        required property int index

                        spacing: 8

                        Avatar {
                            objectName: "disc" + cell.index
                            anchors.left: parent.left
                            width: host.sizes[cell.index]
                            height: width
                            color: cell.index
                            name: host.names[cell.index]
                        }
                        Label {
                            objectName: "discName" + cell.index
                            width: Math.max(host.sizes[cell.index], 100)
                            // Set, so that it mirrors: names start where the layout starts.
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font: Theme.regularFootnoteFont
                            color: Theme.textSecondaryColor
                            text: host.names[cell.index] === "" ? "(no name)" : host.names[cell.index]
                        }
                    }
                }
            }
            Row {
                objectName: "photos"
                width: parent.width
                spacing: 24

                Repeater {
                    model: host.sizes.length

                    Avatar {
                        required property int index

                        objectName: "photo" + index
                        width: host.sizes[index]
                        height: width
                        color: index
                        name: host.names[index]
                        source: Qt.resolvedUrl("../controls/quadrants.svg")
                    }
                }
            }
            // The shadow's effect reaches past the card by a little more than twice its blur.
            Row {
                width: parent.width
                leftPadding: 24
                rightPadding: 24
                spacing: 40

                ShadowRectangle {
                    id: card
                    objectName: "card"
                    width: 420
                    height: 124
                    radius: px(12)
                    color: Theme.surfaceLowerColor

                    Column {
                        anchors.fill: parent
                        anchors.margins: px(16)
                        spacing: px(12)

                        Row {
                            spacing: px(12)

                            Avatar {
                                objectName: "cardAvatar"
                                width: px(40)
                                height: px(40)
                                color: 4
                                name: "Ann Lee"
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter

                                Label {
                                    objectName: "cardTitle"
                                    anchors.left: parent.left
                                    font: Theme.boldBodyFont
                                    text: "<b>Ann</b> <i>Lee</i>"
                                }
                                Label {
                                    anchors.left: parent.left
                                    font: Theme.regularFootnoteFont
                                    color: Theme.textSecondaryColor
                                    //% "Connected"
                                    text: qsTrId("MainWindow.Connection.Connected")
                                }
                            }
                        }
                        HorizontalLine {}
                        Row {
                            spacing: px(16)

                            ColorizedImage {
                                source: Theme.image("icon/24/line/close")
                                color: Theme.textPrimaryColor
                            }
                            ColorizedImage {
                                source: Theme.image("icon/24/line/close")
                                color: Theme.textAccentColor
                            }
                            ColorizedImage {
                                source: Theme.image("icon/24/line/close")
                            }
                        }
                    }
                }
                Stub {
                    objectName: "stub"
                    width: 300
                    height: 100
                }
            }
        }
    }

    ScreenTest {
        id: screen
        name: "ControlsScreen"

        function windowRect(item) {
            const point = item.mapToItem(null, 0, 0)
            return Qt.rect(point.x, point.y, item.width, item.height)
        }

        function prepare(language, theme) {
            const rects = []
            for (let i = 0; i < host.sizes.length; ++i) {
                const photo = findChild(host, "photo" + i)
                tryCompare(photo, "imageStatus", Image.Ready)
                rects.push(windowRect(photo))
            }
            const taken = host.photoRects
            taken[language + "-" + theme] = rects
            host.photoRects = taken
            const discs = host.discRects
            discs[language + "-" + theme] = host.sizes.map((size, i) => windowRect(findChild(host, "disc" + i)))
            host.discRects = discs
            waitForRendering(host)
        }

        function near(actual, expected, path, where) {
            const a = Qt.color(actual)
            const e = Qt.color(expected)
            const off = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
            verify(off <= 3 / 255, path + " at " + where + ": " + a + " instead of " + e)
        }

        function test_avatarGrid() {
            verify(Rig.onScreen)
            const discs = host.sizes.map((size, i) => "disc" + i)
            const photos = host.sizes.map((size, i) => "photo" + i)
            const shots = shoot("avatars", (language, theme) => ({
                "apart": discs.concat(photos, ["card", "stub"]),
                "geometry": {
                    "disc0": {
                        "x": language === "ar" ? host.width - 40 - 28 : 40,
                        "width": 28,
                        "height": 28
                    },
                    "photo5": {
                        "width": 160,
                        "height": 160
                    }
                }
            }))
            compare(Object.keys(shots).sort(), ["ar-dark", "ar-light", "en-dark", "en-light"])
            for (const key in shots) {
                const path = shots[key]
                const background = key.endsWith("dark") ? "#0f0f10" : "#f2f2f6"
                // The disc's rim is smooth where it meets the square's edges: the outermost
                // pixel at the middle of each side blends into the background.
                const distance = (a, b) => Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
                const back = Qt.color(background)
                for (const rect of host.discRects[key]) {
                    const midX = Math.round(rect.x + rect.width / 2)
                    const midY = Math.round(rect.y + rect.height / 2)
                    const sides = [[rect.x, midY, 3, 0], [rect.x + rect.width - 1, midY, -3, 0],
                                   [midX, rect.y, 0, 3], [midX, rect.y + rect.height - 1, 0, -3]]
                    for (const [x, y, dx, dy] of sides) {
                        const rim = pixelAt(path, Math.round(x), Math.round(y))
                        const inner = pixelAt(path, Math.round(x + dx), Math.round(y + dy))
                        verify(distance(rim, back) < 0.75 * distance(inner, back),
                               path + " at " + Math.round(x) + "," + Math.round(y) + ": the rim " + rim
                               + " is as strong as the disc " + inner)
                    }
                }
                for (const rect of host.photoRects[key]) {
                    const last = rect.width - 2
                    const corners = [[1, 1], [last, 1], [1, last], [last, last]]
                    const inside = [[0.3, 0.3], [0.7, 0.3], [0.3, 0.7], [0.7, 0.7]]
                    for (let c = 0; c < 4; ++c) {
                        const cx = Math.round(rect.x + corners[c][0])
                        const cy = Math.round(rect.y + corners[c][1])
                        near(pixelAt(path, cx, cy), background, path, cx + "," + cy)
                        const ix = Math.round(rect.x + inside[c][0] * rect.width)
                        const iy = Math.round(rect.y + inside[c][1] * rect.height)
                        near(pixelAt(path, ix, iy), host.quadrants[c], path, ix + "," + iy)
                    }
                }
            }
        }
    }
}
