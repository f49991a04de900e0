import QtQuick
import QtQuick.Controls.impl
import QtQuick.Window
import dwel.vorlane

// A window to look at: the theme's fonts, a row of icons tinted in each colour set, and a row
// mirrored as Arabic text lays it out.
Window {
    id: sheet

    readonly property var icons: ["Icon/24/line/Close", "Icon/24/line/chevron (left)",
        "Icon/24/line/search-glyph", "Icon/24/fill/Lock", "Icon/28/fill/paperplane",
        "Icon/28/line/paperclip", "Icon/16/line/no answer", "Icon/32/fill/microphone",
        "icon/12/fill/viewed_chatlist", "Icon/40/fill/phone-add", "Icon/28/line/Warning-bold"]
    readonly property var pictures: ["Icon/29/Bell", "Icon/29/Shield", "Icon/29/Palette",
        "Icon/29/Planet", "Icon/29/refresh", "Icon/29/devices", "Loader",
        "logo vorlane/light/62-container", "Icon/32/line/Error"]
    property alias arabicRow: arabicRow

    width: 720
    height: 760
    visible: true
    color: Theme.surfaceBgColor

    component IconRow: Rectangle {
        id: panel

        property string set: "dark"
        readonly property var colors: Theme.__colorSets[panel.set]

        width: parent.width
        height: 56
        radius: 10
        color: panel.colors.surfaceLowerColor

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 14

            Text {
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                text: panel.set
                color: panel.colors.textSecondaryColor
                font: Theme.regularFootnoteFont
            }
            Repeater {
                model: sheet.icons
                delegate: ColorImage {
                    required property string modelData
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image(modelData)
                    color: panel.colors.textPrimaryColor
                }
            }
            ColorImage {
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.image("Icon/24/line/check")
                color: panel.colors.textAccentColor
            }
        }
    }

    // The window's own colour is not part of a grab of its content.
    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Column {
        x: 16
        y: 16
        width: sheet.width - 32
        spacing: 6

        Repeater {
            model: ["boldLargeTitleFont", "regularLargeTitleFont", "boldTitle1Font",
                "regularTitle1Font", "regularTitle25Font", "boldTitle2Font", "regularTitle2Font",
                "boldTitle3Font", "regularTitle3Font", "boldBodyFont", "regularBodyFont",
                "regularBodyMonoFont", "boldFoornoteFont", "regularFootnoteFont",
                "boldCaption1Font"]
            delegate: Text {
                required property string modelData
                text: modelData + "  Съешь ещё 0123 Vorlane"
                font: Theme[modelData]
                color: Theme.textPrimaryColor
            }
        }

        IconRow {
            set: "dark"
        }
        IconRow {
            set: "light"
        }

        Row {
            spacing: 14

            Repeater {
                model: sheet.pictures
                delegate: Image {
                    required property string modelData
                    source: Theme.image(modelData)
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 48
            radius: 10
            color: Theme.surfaceLowerColor
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true

            Row {
                id: arabicRow

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                ColorImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("Icon/24/line/chevron (left)")
                    color: Theme.textPrimaryColor
                    mirror: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "مرحبا بالعالم، ١٢٣ Vorlane 😀"
                    font: Theme.regularTitle3Font
                    color: Theme.textPrimaryColor
                }
                ColorImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("Icon/16/line/check-circle")
                    color: Theme.textAccentColor
                }
            }
        }
    }
}
