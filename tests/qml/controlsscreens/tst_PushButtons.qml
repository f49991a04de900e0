import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The push button gallery: every look and emphasis at rest, pressed and disabled, in both
// themes and in Arabic, with the body colours probed.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property var looks: [{
            "name": "standard",
            "outline": false,
            "flat": false
        }, {
            "name": "outline",
            "outline": true,
            "flat": false
        }, {
            "name": "flat",
            "outline": false,
            "flat": true
        }]
    readonly property var kinds: [{
            "name": "plain",
            "highlighted": false,
            "danger": false
        }, {
            "name": "highlighted",
            "highlighted": true,
            "danger": false
        }, {
            "name": "danger",
            "highlighted": false,
            "danger": true
        }]
    readonly property var states: ["rest", "pressed", "disabled"]

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    GridLayout {
        id: grid

        objectName: "grid"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        columns: 4
        columnSpacing: 24
        rowSpacing: 14

        Repeater {
            model: host.looks.length * host.kinds.length * (host.states.length + 1)

            delegate: Item {
                id: cell

                required property int index
                readonly property int row: Math.floor(cell.index / 4)
                readonly property int column: cell.index % 4
                readonly property var look: host.looks[Math.floor(cell.row / 3)]
                readonly property var kind: host.kinds[cell.row % 3]

                Layout.preferredWidth: cell.column === 0 ? 180 : Math.ceil(button.implicitWidth)
                Layout.preferredHeight: 46

                Label {
                    objectName: "caption-" + cell.row
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: cell.column === 0
                    elide: Text.ElideRight
                    font: Theme.boldBodyFont
                    color: Theme.textSecondaryColor
                    text: cell.look.name + " " + cell.kind.name
                }
                Button {
                    id: button

                    objectName: cell.column === 0 ? "" : "push-" + cell.look.name + "-" + cell.kind.name + "-"
                                                         + host.states[cell.column - 1]
                    visible: cell.column > 0
                    outline: cell.look.outline
                    flat: cell.look.flat
                    highlighted: cell.kind.highlighted
                    danger: cell.kind.danger
                    down: cell.column === 2 ? true : undefined
                    enabled: cell.column !== 3
                    icon.source: cell.row % 3 === 0 ? Theme.image("Icon/24/line/add") : ""
                    text: host.arabic ? "حفظ التغييرات" : "Save changes"
                }
            }
        }
    }

    ScreenTest {
        id: screen

        name: "PushButtons"

        function button(look, kind, state) {
            return findChild(grid, "push-" + look + "-" + kind + "-" + state)
        }

        // The colours the Part gives the bodies and borders, in the theme that is on.
        function probes() {
            const bg = Theme.surfaceBgColor
            const taken = []
            // look, kind, state, body colour, opacity
            const bodies = [["standard", "plain", "rest", Theme.surfaceUpper1Color, 0.18],
                            ["standard", "plain", "pressed", Theme.surfaceActionStatusPressedColor, 1],
                            ["standard", "plain", "disabled", Theme.surfaceLowerColor, 0.3],
                            ["standard", "highlighted", "rest", Theme.surfaceAccentColor, 1],
                            ["standard", "highlighted", "pressed", Theme.surfaceButtonStatusAccentPressedColor, 1],
                            ["standard", "highlighted", "disabled", Theme.surfaceActionStatusDisableColor, 1],
                            ["standard", "danger", "rest", Theme.surfaceButtonStatusTertiaryWarningHoverColor, 1],
                            ["standard", "danger", "pressed", Theme.surfaceButtonStatusWarningPressedColor, 1],
                            ["standard", "danger", "disabled", Theme.surfaceButtonStatusWarningColor, 0.3],
                            ["outline", "highlighted", "pressed", Theme.surfaceButtonStatusTertiaryPressedColor, 0.05],
                            ["flat", "danger", "pressed", Theme.surfaceButtonStatusTertiaryWarningPressedColor, 0.05],
                            ["flat", "plain", "pressed", Theme.surfaceButtonStatusTertiaryPrimaryPressedColor, 0.05],
                            ["flat", "highlighted", "rest", bg, 1],
                            ["outline", "plain", "disabled", bg, 1]]
            for (const body of bodies) {
                const item = button(body[0], body[1], body[2])
                // A little inside the body's left edge, clear of the content and the corners.
                taken.push(Probe.at(item, 5, item.height / 2, Probe.over(body[3], body[4], bg), body.slice(0, 3).join(" ")))
            }
            // The outline's border, one pixel at the left edge: the primary text colour, the
            // accent-disable colour when highlighted, faded when disabled.
            const borders = [["plain", "rest", Theme.textPrimaryColor, 1],
                             ["highlighted", "rest", Theme.surfaceAccentDisableColor, 1],
                             ["plain", "disabled", Theme.textPrimaryColor, 0.3]]
            for (const border of borders) {
                const item = button("outline", border[0], border[1])
                taken.push(Probe.at(item, 0, item.height / 2, Probe.over(border[2], border[3], bg),
                                    "outline border " + border[0] + " " + border[1], 4))
            }
            return taken
        }

        function test_gallery() {
            const names = ["push-standard-plain-rest", "push-standard-plain-pressed", "push-standard-plain-disabled"]
            const taken = {}
            // Mirrored in Arabic: the captions stand at the right.
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    return {
                                        "apart": names,
                                        "geometry": {
                                            "caption-0": {
                                                "x": language === "ar" ? 1280 - 40 - 180 : 40,
                                                "width": 180
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
        }

        // Hovered bodies, under the real pointer.
        function test_hovered_data() {
            return [{
                    "tag": "standard plain",
                    "look": "standard",
                    "kind": "plain",
                    "token": "surfaceButtonStatusSecondaryHoverColor",
                    "opacity": 1
                }, {
                    "tag": "standard highlighted",
                    "look": "standard",
                    "kind": "highlighted",
                    "token": "surfaceButtonStatusAccentHoverColor",
                    "opacity": 1
                }, {
                    "tag": "standard danger",
                    "look": "standard",
                    "kind": "danger",
                    "token": "surfaceButtonStatusWarningHoverColor",
                    "opacity": 1
                }, {
                    "tag": "flat highlighted",
                    "look": "flat",
                    "kind": "highlighted",
                    "token": "surfaceButtonStatusTertiaryHoverColor",
                    "opacity": 0.1
                }, {
                    "tag": "outline danger",
                    "look": "outline",
                    "kind": "danger",
                    "token": "surfaceButtonStatusTertiaryWarningHoverColor",
                    "opacity": 0.1
                }]
        }

        function test_hovered(data) {
            waitForRendering(grid)
            const item = button(data.look, data.kind, "rest")
            mouseMove(item, item.width / 2, item.height / 2)
            tryVerify(() => item.hovered)
            const probe = Probe.at(item, 5, item.height / 2, Probe.over(Theme[data.token], data.opacity,
                                                                        Theme.surfaceBgColor), "hovered")
            const path = Rig.saveScreenshot(screen.Window.window, screen.name, "hovered-" + data.look + "-" + data.kind)
            Probe.check(screen, {
                            "en-dark": path
                        }, {
                            "en-dark": [probe]
                        })
            mouseMove(grid, 0, 0)
        }
    }
}
