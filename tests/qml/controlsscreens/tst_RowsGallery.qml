import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The list row gallery: plain rows with an icon and a text at their default size, one of them
// highlighted and one pressed (neither changes the look), and a round press area over an avatar
// that takes presses only inside its circle; both themes and Arabic (icons at the right).
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    ColumnLayout {
        id: list

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        spacing: 0

        Repeater {
            model: [{
                    "name": "plain",
                    "en": "Forward to Ann Lee",
                    "ar": "إعادة توجيه إلى آن لي"
                }, {
                    "name": "highlighted",
                    "en": "Forward to the book club",
                    "ar": "إعادة توجيه إلى نادي الكتاب"
                }, {
                    "name": "pressed",
                    "en": "Forward to Family",
                    "ar": "إعادة توجيه إلى العائلة"
                }]

            delegate: ItemDelegate {
                id: row

                required property var modelData

                objectName: "row-" + row.modelData.name
                leftPadding: 16
                rightPadding: 16
                spacing: 12
                highlighted: row.modelData.name === "highlighted"
                down: row.modelData.name === "pressed" ? true : undefined
                icon.source: Theme.image("Icon/24/line/add_contact")
                icon.color: Theme.textSecondaryColor
                text: host.arabic ? row.modelData.ar : row.modelData.en
            }
        }
    }

    Avatar {
        id: disc

        objectName: "disc"
        anchors.left: parent.left
        anchors.top: list.bottom
        anchors.margins: 40
        width: 112
        height: 112
        color: 4
        name: host.arabic ? "آن لي" : "Ann Lee"

        RoundMouseArea {
            id: round

            anchors.fill: parent
        }
    }

    SignalSpy {
        id: presses

        target: round
        signalName: "clicked"
    }

    ScreenTest {
        id: screen

        name: "Rows"

        function probes() {
            const bg = Theme.surfaceBgColor
            const taken = []
            // Nothing is painted behind any row, in any state.
            for (const name of ["plain", "highlighted", "pressed"]) {
                const row = findChild(list, "row-" + name)
                taken.push(Probe.at(row, row.width - 4, 4, bg, name + " row"))
            }
            return taken
        }

        function test_gallery() {
            const taken = {}
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    return {
                                        "apart": ["row-plain", "row-highlighted", "row-pressed", "disc"],
                                        "geometry": {
                                            "row-plain": {
                                                "x": language === "ar" ? 1280 - 40 - 515 : 40,
                                                "width": 515,
                                                "height": 50
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
        }

        // A press on the disc reports where it was in the window; a press in its corner nothing.
        function test_roundPress() {
            waitForRendering(disc)
            presses.clear()
            mousePress(disc, 56, 56)
            mouseRelease(disc, 56, 56)
            compare(presses.count, 1)
            const corner = disc.mapToItem(null, 56, 56)
            compare(presses.signalArguments[0][0], Qt.point(corner.x, corner.y))
            mousePress(disc, 6, 6)
            mouseRelease(disc, 6, 6)
            compare(presses.count, 1)
        }
    }
}
