import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The tool button gallery: the variants in use at rest, hovered and pressed (lent by an outer
// area) and disabled, a filled chip, and a row of tile buttons; both themes and Arabic, with the
// icon, background and tile colours probed.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    // name, settings
    readonly property var variants: [["accent", {}], ["close", {
                "highlighted": false
            }], ["delete", {
                "highlighted": false,
                "danger": true
            }], ["back", {
                "flat": true,
                "baseColor": Theme.textPrimaryColor
            }], ["chip", {
                "flat": true,
                "filled": true,
                "highlighted": false,
                "bgColor": Theme.surfaceLower1Color,
                "baseColor": Theme.textPrimaryColor
            }]]
    readonly property var states: ["rest", "hovered", "pressed", "disabled"]

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    GridLayout {
        id: grid

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        columns: 5
        columnSpacing: 32
        rowSpacing: 16

        Repeater {
            model: host.variants.length * 5

            delegate: Item {
                id: cell

                required property int index
                readonly property int row: Math.floor(cell.index / 5)
                readonly property int column: cell.index % 5
                readonly property var variant: host.variants[cell.row]

                Layout.preferredWidth: cell.column === 0 ? 120 : 40
                Layout.preferredHeight: 40

                Label {
                    objectName: "caption-" + cell.row
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: cell.column === 0
                    elide: Text.ElideRight
                    font: Theme.boldBodyFont
                    color: Theme.textSecondaryColor
                    text: cell.variant[0]
                }
                ToolButton {
                    objectName: cell.column === 0 ? "" : "tool-" + cell.variant[0] + "-" + host.states[cell.column - 1]
                    anchors.fill: parent
                    visible: cell.column > 0
                    icon.source: Theme.image("Icon/24/fill/trash")
                    radius: 20
                    extHovered: cell.column === 2
                    extDown: cell.column === 3
                    enabled: cell.column !== 4
                    highlighted: cell.variant[1].highlighted ?? true
                    danger: cell.variant[1].danger ?? false
                    flat: cell.variant[1].flat ?? false
                    filled: cell.variant[1].filled ?? false
                    bgColor: cell.variant[1].bgColor ?? "transparent"
                    baseColor: cell.variant[1].baseColor ?? "transparent"
                }
            }
        }
    }

    RowLayout {
        id: tiles

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: grid.bottom
        anchors.margins: 40
        spacing: 8

        Repeater {
            model: [{
                    "name": "chat",
                    "icon": "Icon/24/fill/phone_bold",
                    "en": "Call",
                    "ar": "اتصال"
                }, {
                    "name": "pressed",
                    "icon": "Icon/24/fill/unmute",
                    "en": "Sound",
                    "ar": "الصوت"
                }, {
                    "name": "disabled",
                    "icon": "Icon/24/fill/trash",
                    "en": "Delete",
                    "ar": "حذف"
                }]

            delegate: TransparencyButton {
                id: tile

                required property var modelData

                objectName: "tile-" + tile.modelData.name
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                down: tile.modelData.name === "pressed" ? true : undefined
                enabled: tile.modelData.name !== "disabled"

                Column {
                    anchors.centerIn: parent
                    spacing: 4

                    ColorizedImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: Theme.image(tile.modelData.icon)
                        color: Theme.textAccentColor
                    }
                    Label {
                        objectName: "tileCaption-" + tile.modelData.name
                        anchors.horizontalCenter: parent.horizontalCenter
                        font: Theme.regularFootnoteFont
                        text: host.arabic ? tile.modelData.ar : tile.modelData.en
                    }
                }
            }
        }
    }

    ScreenTest {
        id: screen

        name: "ToolButtons"

        function tool(variant, state) {
            return findChild(grid, "tool-" + variant + "-" + state)
        }

        function probes() {
            const bg = Theme.surfaceBgColor
            const taken = []
            // The trash icon is solid at (7, 14) of its 24 pixels, in the middle of the button.
            // variant, state, icon colour, icon opacity, the colour beneath it
            const lower = Theme.surfaceLower1Color
            const icons = [["accent", "rest", Theme.surfaceAccentColor, 1, bg],
                           ["accent", "hovered", Theme.surfaceButtonStatusAccentHoverColor, 1, bg],
                           ["accent", "pressed", Theme.surfaceButtonStatusAccentPressedColor, 1, bg],
                           ["accent", "disabled", Theme.textQuaternaryColor, 0.18, bg],
                           ["close", "rest", Theme.textSecondaryColor, 1, bg],
                           ["close", "pressed", Theme.surfaceButtonStatusSecondaryPressedColor, 1, bg],
                           ["close", "disabled", Theme.surfaceLowerColor, 1, bg],
                           ["delete", "rest", Theme.surfaceButtonStatusTertiaryWarningHoverColor, 1, bg],
                           ["delete", "hovered", Theme.surfaceButtonStatusWarningHoverColor, 1, bg],
                           ["delete", "pressed", Theme.surfaceButtonStatusWarningPressedColor, 1, bg],
                           ["back", "rest", Theme.textPrimaryColor, 1, bg],
                           ["back", "hovered", Theme.surfaceButtonStatusTertiaryHoverColor, 1, bg],
                           ["chip", "rest", Theme.textPrimaryColor, 1, lower],
                           ["chip", "pressed", Theme.surfaceButtonStatusTertiaryPrimaryPressedColor, 1,
                            Probe.over(Theme.surfaceButtonStatusTertiaryPrimaryPressedColor, 0.05, bg)]]
            for (const icon of icons) {
                const item = tool(icon[0], icon[1])
                taken.push(Probe.at(item, 8 + 7, 8 + 14, Probe.over(icon[2], icon[3], icon[4]), icon[0] + " " + icon[1] + " icon"))
            }
            // The chip's background at rest, as a wash while hovered and pressed, and at rest
            // colour "transparent" while disabled; nothing beneath the others. The software scene
            // graph rounds a faint wash by a unit more than OpenGL.
            const backgrounds = [["chip", "rest", lower, 1],
                                 ["chip", "hovered", Theme.surfaceButtonStatusTertiaryPrimaryHoverColor, 0.1],
                                 ["chip", "pressed", Theme.surfaceButtonStatusTertiaryPrimaryPressedColor, 0.05],
                                 ["chip", "disabled", bg, 1], ["accent", "hovered", bg, 1]]
            for (const background of backgrounds) {
                const item = tool(background[0], background[1])
                taken.push(Probe.at(item, 20, 4, Probe.over(background[2], background[3], bg), background[0] + " "
                                    + background[1] + " background", 3))
            }
            // The tiles: the lower surface, faded to 0.7 while pressed and to 0.3 when disabled.
            for (const tile of [["chat", 1], ["pressed", 0.7], ["disabled", 0.3]]) {
                const item = findChild(tiles, "tile-" + tile[0])
                taken.push(Probe.at(item, 12, 6, Probe.over(Theme.surfaceLower1Color, tile[1], bg), "tile " + tile[0]))
            }
            return taken
        }

        function test_gallery() {
            const taken = {}
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    const tileWidth = (1280 - 80 - 16) / 3
                                    return {
                                        "apart": ["tile-chat", "tile-pressed", "tile-disabled", "tool-accent-rest",
                                            "tool-accent-hovered"],
                                        "geometry": {
                                            "caption-0": {
                                                "x": language === "ar" ? 1280 - 40 - 120 : 40
                                            },
                                            "tool-accent-rest": {
                                                "x": language === "ar" ? 1280 - 40 - 120 - 32 - 40 : 40 + 120 + 32,
                                                "width": 40
                                            },
                                            "tile-chat": {
                                                "x": language === "ar" ? 1240 - tileWidth : 40,
                                                "width": tileWidth
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
        }
    }
}
