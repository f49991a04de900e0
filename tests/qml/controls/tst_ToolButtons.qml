import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The tool button's icon and background as its state and variant change, lent states
// included, and the tile button's fading.
TestHost {
    id: host

    Row {
        x: 20
        y: 20
        spacing: 20

        // Hover tracking is the platform's default, on for desktops (off offscreen).
        ToolButton {
            id: tool

            hoverEnabled: true
            icon.source: Theme.image("Icon/24/line/close")
        }
        TransparencyButton {
            id: tile

            width: 80
            height: 60
        }
        Item {
            id: away

            width: 10
            height: 10
        }
    }

    SignalSpy {
        id: clicks

        signalName: "clicked"
    }

    TestCase {
        name: "ToolButtons"
        when: windowShown

        function init() {
            tool.enabled = true
            tool.highlighted = true
            tool.danger = false
            tool.flat = false
            tool.outline = false
            tool.filled = false
            tool.extDown = false
            tool.extHovered = false
            tool.baseColor = "transparent"
            tool.bgColor = "transparent"
            tile.enabled = true
            tile.down = undefined
            mouseMove(away, 5, 5)
            clicks.clear()
        }

        function icon() {
            return findChild(tool, "toolButtonIcon")
        }

        // The lent states show what the button's own would; a disabled button ignores them.
        function test_iconByState_data() {
            return [{
                    "tag": "at rest",
                    "set": {},
                    "color": "surfaceAccentColor"
                }, {
                    "tag": "lent hover",
                    "set": {
                        "extHovered": true
                    },
                    "color": "surfaceButtonStatusAccentHoverColor"
                }, {
                    "tag": "lent press",
                    "set": {
                        "extDown": true,
                        "extHovered": true
                    },
                    "color": "surfaceButtonStatusAccentPressedColor"
                }, {
                    "tag": "disabled with lent states",
                    "set": {
                        "enabled": false,
                        "extDown": true,
                        "extHovered": true
                    },
                    "color": "textQuaternaryColor",
                    "opacity": 0.18
                }, {
                    "tag": "close: disabled, not highlighted",
                    "set": {
                        "enabled": false,
                        "highlighted": false
                    },
                    "color": "surfaceLowerColor"
                }, {
                    "tag": "close: hovered",
                    "set": {
                        "highlighted": false,
                        "extHovered": true
                    },
                    "color": "surfaceButtonStatusAccentHoverColor"
                }, {
                    "tag": "close: pressed",
                    "set": {
                        "highlighted": false,
                        "extDown": true
                    },
                    "color": "surfaceButtonStatusSecondaryPressedColor"
                }, {
                    "tag": "delete: at rest",
                    "set": {
                        "highlighted": false,
                        "danger": true
                    },
                    "color": "surfaceButtonStatusTertiaryWarningHoverColor"
                }, {
                    "tag": "delete: pressed",
                    "set": {
                        "highlighted": false,
                        "danger": true,
                        "extDown": true
                    },
                    "color": "surfaceButtonStatusWarningPressedColor"
                }, {
                    "tag": "back (flat): at rest",
                    "set": {
                        "flat": true,
                        "baseColor": "#123456"
                    },
                    "color": "#123456"
                }, {
                    "tag": "back (flat): hovered",
                    "set": {
                        "flat": true,
                        "extHovered": true
                    },
                    "color": "surfaceButtonStatusTertiaryHoverColor"
                }, {
                    "tag": "outline, disabled and highlighted",
                    "set": {
                        "outline": true,
                        "enabled": false,
                        "baseColor": "#123456"
                    },
                    "color": "#123456",
                    "opacity": 1
                }]
        }

        function test_iconByState(data) {
            for (const key in data.set)
                tool[key] = data.set[key]
            const wanted = data.color.charAt(0) === "#" ? data.color : Theme[data.color]
            compare(icon().color, Qt.color(wanted))
            compare(tool.color, Qt.color(wanted))
            compare(icon().opacity, data.opacity ?? 1)
        }

        function test_ownMouse() {
            mouseMove(tool, 12, 12)
            verify(tool.myHovered)
            compare(tool.color, Theme.surfaceButtonStatusAccentHoverColor)
            mousePress(tool, 12, 12)
            verify(tool.myDown)
            compare(tool.color, Theme.surfaceButtonStatusAccentPressedColor)
            mouseRelease(tool, 12, 12)
            mouseMove(away, 5, 5)
            compare(tool.color, Theme.surfaceAccentColor)
        }

        function test_background() {
            const background = findChild(tool, "toolButtonBackground")
            tool.bgColor = "#102030"
            verify(!background.visible, "not filled")
            tool.filled = true
            verify(background.visible)
            compare(background.color, Qt.color("#102030"))
            compare(background.opacity, 1)
            compare(background.radius, 8)
            tool.extHovered = true
            compare(background.color, Theme.surfaceButtonStatusTertiaryPrimaryHoverColor)
            compare(background.opacity, 0.1)
            tool.extDown = true
            compare(background.color, Theme.surfaceButtonStatusTertiaryPrimaryPressedColor)
            compare(background.opacity, 0.05)
            tool.extDown = false
            tool.enabled = false
            compare(background.color, Qt.rgba(0, 0, 0, 0))
            compare(background.opacity, 0.1)
        }

        // An owner's colour holds in every state; the opacity rule still applies.
        function test_fixedColour() {
            const button = createTemporaryObject(fixedColour, host)
            verify(button)
            compare(button.color, Qt.color("#00ff00"))
            button.extDown = true
            compare(button.color, Qt.color("#00ff00"))
            button.enabled = false
            compare(button.color, Qt.color("#00ff00"))
            compare(findChild(button, "toolButtonIcon").opacity, 0.18)
        }

        function test_checkedChangesNothing() {
            tool.checkable = true
            tool.checked = true
            compare(tool.color, Theme.surfaceAccentColor)
            tool.checkable = false
        }

        function test_keyboard() {
            clicks.target = tool
            tool.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(clicks.count, 2)
            clicks.target = tile
            clicks.clear()
            tile.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Enter)
            compare(clicks.count, 2)
        }

        function test_tileOpacity_data() {
            return [{
                    "tag": "at rest",
                    "enabled": true,
                    "down": false,
                    "opacity": 1
                }, {
                    "tag": "pressed",
                    "enabled": true,
                    "down": true,
                    "opacity": 0.7
                }, {
                    "tag": "disabled",
                    "enabled": false,
                    "down": false,
                    "opacity": 0.3
                }, {
                    "tag": "disabled and pressed",
                    "enabled": false,
                    "down": true,
                    "opacity": 0.3
                }]
        }

        function test_tileOpacity(data) {
            tile.enabled = data.enabled
            tile.down = data.down
            compare(tile.opacity, data.opacity)
            compare(tile.background.color, Theme.surfaceLower1Color)
            compare(tile.background.radius, 10)
        }

        function test_tilePressedByMouse() {
            mousePress(tile, 40, 30)
            compare(tile.opacity, 0.7)
            mouseMove(tile, 45, 30)
            mouseRelease(tile, 45, 30)
            compare(tile.opacity, 1)
        }
    }

    Component {
        id: fixedColour

        ToolButton {
            icon.source: Theme.image("Icon/24/line/close")
            color: "#00ff00"
        }
    }
}
