import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The modal popup and the short dialog: centred over a dimmed window, closed by Escape alone
// (the focus going back where it was), and the dialog's width from its buttons and its title.
TestHost {
    id: host

    Rectangle {
        id: backdrop

        anchors.fill: parent
        color: "#ffffff"
    }

    TextField {
        id: field

        width: 300
    }

    Popup {
        id: popup

        width: 400
        height: 300

        Label {
            text: "Content"
        }
    }

    Popup {
        id: stubborn

        closePolicy: Popup.NoAutoClose
    }

    Component {
        id: dialogComponent

        Dialog {
            property var widths: []

            buttons: Repeater {
                model: widths

                Button {
                    required property real modelData

                    width: modelData
                    text: "OK"
                }
            }
        }
    }

    TestCase {
        name: "Popups"
        when: windowShown

        function cleanup() {
            popup.close()
            stubborn.close()
            tryCompare(popup, "visible", false)
        }

        function test_popupLook() {
            popup.open()
            tryCompare(popup, "opened", true)
            compare(popup.x, (host.width - 400) / 2)
            compare(popup.y, (host.height - 300) / 2)
            compare(popup.padding, 24)
            verify(popup.modal)
            compare(popup.background.radius, 16)
            compare(popup.background.color, Theme.surfaceBgAlertsColor)
            popup.bgColor = "red"
            compare(popup.background.color, Qt.color("red"))
            popup.bgColor = Qt.binding(() => Theme.surfaceBgAlertsColor)
        }

        // The window beside the sheet shows through the dimming layer.
        function test_windowDimmed() {
            popup.overlayColor = "#000000"
            popup.open()
            tryCompare(popup, "opened", true)
            waitForRendering(host)
            const seen = grabImage(host).pixel(host.width - 4, host.height - 4)
            fuzzyCompare(seen.r * 255, 102, 3)
            fuzzyCompare(seen.g * 255, 102, 3)
            popup.overlayColor = Qt.binding(() => Theme.surfaceDimmer2Color)
        }

        // A press outside changes nothing; Escape closes and the focus goes back to the field.
        function test_closedByEscapeOnly() {
            field.forceActiveFocus()
            popup.open()
            tryCompare(popup, "opened", true)
            verify(!field.activeFocus)
            mouseClick(host, 5, 5)
            verify(popup.opened)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            verify(field.activeFocus)
        }

        function test_noAutoClose() {
            stubborn.open()
            tryCompare(stubborn, "opened", true)
            keyClick(Qt.Key_Escape)
            mouseClick(host, 5, 5)
            verify(stubborn.opened)
        }

        // The row is 24 + the buttons + 12 between each two + 24; the title's one-line width
        // counts up to 360.
        function test_dialogWidth_data() {
            return [{
                    "tag": "two buttons of 138",
                    "widths": [138, 138],
                    "title": "",
                    "width": 336
                }, {
                    "tag": "one button of 280",
                    "widths": [280],
                    "title": "Remove chat?",
                    "width": 328
                }, {
                    "tag": "a long title is capped",
                    "widths": [110.5, 110.5],
                    "title": "Remove this chat and its whole history for everyone on every device?",
                    "width": 360
                }]
        }

        function test_dialogWidth(data) {
            const dialog = createTemporaryObject(dialogComponent, host, {
                                                     "widths": data.widths,
                                                     "title": data.title
                                                 })
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.width, data.width)
            const header = dialog.headerLabel
            compare(header.padding, data.title === "" ? 0 : 24)
            if (data.width === 360) {
                verify(header.lineCount > 1, "the title wraps")
                compare(header.width - header.leftPadding - header.rightPadding, 312)
            }
            // Title and buttons only: the default height leaves no room for content.
            compare(dialog.height, header.implicitHeight + dialog.footer.implicitHeight)
            compare(dialog.background.radius, 16)
        }

        // A title between the row's width and 360: the dialog takes the title's one-line width,
        // without the header's paddings.
        function test_dialogAsWideAsItsTitle() {
            const dialog = createTemporaryObject(dialogComponent, host, {
                                                     "widths": [100],
                                                     "title": "Remove the chat for all?"
                                                 })
            dialog.open()
            tryCompare(dialog, "opened", true)
            const metrics = Qt.createQmlObject("import QtQuick; TextMetrics {}", dialog)
            metrics.font = Theme.boldTitle3Font
            metrics.text = dialog.title
            verify(metrics.width > 148 && metrics.width < 360, metrics.width)
            compare(dialog.width, metrics.width)
        }

        function test_dialogClosedByEscape() {
            const dialog = createTemporaryObject(dialogComponent, host, {
                                                     "widths": [280],
                                                     "title": "Done"
                                                 })
            field.forceActiveFocus()
            dialog.open()
            tryCompare(dialog, "opened", true)
            mouseClick(host, 5, 5)
            verify(dialog.opened)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            verify(field.activeFocus)
        }
    }
}
