import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The text button gallery: the seven colour types at rest, pressed and disabled, with an icon and
// a text, and the action link plain and bare; both themes and Arabic, with the fills, borders
// and the underline probed.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property var types: ["TypePrimary", "TypeSecondary", "TypeTertiary", "TypeQuaternary",
        "TypeQuaternaryWarning", "TypeQuaternaryPrimary", "TypeNoBackground"]
    readonly property var states: ["rest", "pressed", "disabled"]

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    GridLayout {
        id: grid

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        columns: 4
        columnSpacing: 24
        rowSpacing: 12

        Repeater {
            model: host.types.length * 4

            delegate: Item {
                id: cell

                required property int index
                readonly property int row: Math.floor(cell.index / 4)
                readonly property int column: cell.index % 4

                Layout.preferredWidth: cell.column === 0 ? 200 : Math.ceil(button.implicitWidth)
                Layout.preferredHeight: 40

                Label {
                    objectName: "caption-" + cell.row
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: cell.column === 0
                    elide: Text.ElideRight
                    font: Theme.boldBodyFont
                    color: Theme.textSecondaryColor
                    text: host.types[cell.row]
                }
                TextButton {
                    id: button

                    objectName: cell.column === 0 ? "" : "text-" + cell.row + "-" + host.states[cell.column - 1]
                    visible: cell.column > 0
                    height: 40
                    leftPadding: 16
                    rightPadding: 16
                    type: cell.row
                    down: cell.column === 2 ? true : undefined
                    enabled: cell.column !== 3
                    icon.source: Theme.image("Icon/24/line/add_contact")
                    text: host.arabic ? "إضافة جهة اتصال" : "Add contact"
                }
            }
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.top: grid.bottom
        anchors.leftMargin: 40
        anchors.topMargin: 40
        spacing: 24

        TextButton {
            id: highlightedButton

            objectName: "highlightedCancel"
            Layout.preferredHeight: 40
            highlighted: true
            icon.source: Theme.image("Icon/24/line/close")
            font: Theme.regularBodyFont
            leftPadding: 8
            rightPadding: 12
            text: host.arabic ? "إلغاء" : "Cancel"
        }
        ActionLink {
            id: link

            objectName: "link"
            text: host.arabic ? "تواصل مع الدعم" : "Contact support"
        }
        ActionLink {
            objectName: "bareLink"
            showUnderline: false
            color: Theme.textSecondaryColor
            text: host.arabic ? "نسخ معرّف الطلب" : "Copy the request ID"
        }
    }

    ScreenTest {
        id: screen

        name: "TextButtons"

        function button(type, state) {
            return findChild(grid, "text-" + TextButton[type] + "-" + state)
        }

        function probes() {
            const bg = Theme.surfaceBgColor
            const clear = Qt.rgba(0, 0, 0, 0)
            // type, state, colour, opacity
            const fills = [["TypePrimary", "rest", Theme.surfaceAccentColor, 1],
                           ["TypePrimary", "pressed", Theme.surfaceButtonStatusAccentPressedColor, 1],
                           ["TypePrimary", "disabled", Theme.surfaceAccentColor, 0.3],
                           ["TypeSecondary", "rest", Theme.surfaceUpper1Color, 0.18],
                           ["TypeSecondary", "pressed", Theme.surfaceActionStatusPressedColor, 1],
                           ["TypeSecondary", "disabled", Theme.surfaceUpper1Color, 0.3],
                           ["TypeTertiary", "pressed", Theme.surfaceButtonStatusTertiaryPressedColor, 0.05],
                           ["TypeQuaternary", "rest", clear, 1],
                           ["TypeQuaternaryWarning", "pressed", Theme.surfaceButtonStatusTertiaryWarningPressedColor, 0.05],
                           ["TypeQuaternaryPrimary", "pressed", Theme.surfaceButtonStatusTertiaryPrimaryPressedColor, 1],
                           ["TypeNoBackground", "pressed", clear, 1],
                           ["TypeNoBackground", "disabled", Qt.rgba(0, 0, 0, 1), 0.3]]
            const taken = []
            for (const fill of fills) {
                const item = button(fill[0], fill[1])
                taken.push(Probe.at(item, 6, item.height / 2, Probe.over(fill[2], fill[3], bg), fill[0] + " " + fill[1]))
            }
            // Only the tertiary type draws its border.
            const tertiary = button("TypeTertiary", "rest")
            taken.push(Probe.at(tertiary, 0, tertiary.height / 2, Theme.surfaceAccentDisableColor, "tertiary border", 4))
            const quaternary = button("TypeQuaternary", "rest")
            taken.push(Probe.at(quaternary, 0, quaternary.height / 2, bg, "quaternary without border"))
            // The link's underline lies just below its box.
            taken.push(Probe.at(link, link.width / 2, link.height, Theme.surfaceAccentColor, "underline", 4))
            return taken
        }

        function test_gallery() {
            const taken = {}
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    const left = language === "ar"
                                    return {
                                        "apart": ["text-0-rest", "text-0-pressed", "text-0-disabled", "link", "bareLink"],
                                        "geometry": {
                                            "caption-0": {
                                                "x": left ? 1280 - 40 - 200 : 40,
                                                "width": 200
                                            },
                                            "highlightedCancel": {
                                                "x": left ? 1280 - 40 - highlightedButton.width : 40
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
        }
    }
}
