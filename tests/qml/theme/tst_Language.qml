import QtQuick
import QtQuick.Window
import QtTest
import dwel.vorlane
import Vorlane.Test

// The run-time language switch as the documents see it: texts retranslated and the window
// mirrored for Arabic, without the documents being made again.
TestCase {
    name: "Language"
    when: windowShown

    Component {
        id: windowComponent

        Window {
            property alias row: row
            property alias label: label
            property int completions: 0

            width: 300
            height: 100
            visible: true
            LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            Component.onCompleted: completions += 1

            Row {
                id: row

                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 10

                Rectangle {
                    width: 40
                    height: 40
                    color: "red"
                }
                Text {
                    id: label

                    //% "Hang up"
                    text: qsTrId("CallWindow.HangUp")
                }
            }
        }
    }

    function init() {
        TestLog.start()
    }

    function cleanup() {
        TestLanguage.load("en")
        compare(TestLog.stop(), [])
    }

    function test_switch_data() {
        return [{
                "tag": "ru",
                "text": "Завершить",
                "direction": Qt.LeftToRight
            }, {
                "tag": "ar",
                "text": "إنهاء المكالمة",
                "direction": Qt.RightToLeft
            }, {
                "tag": "en",
                "text": "Hang up",
                "direction": Qt.LeftToRight
            }]
    }

    function test_switch(data) {
        const window = createTemporaryObject(windowComponent, null)
        verify(waitForRendering(window.contentItem))
        const first = window.row.children[0]
        compare(first.x, 0)
        compare(window.label.text, "Hang up")

        verify(TestLanguage.load(data.tag))
        compare(Application.layoutDirection, data.direction)
        compare(Qt.locale().name.substring(0, 2), data.tag)
        compare(window.label.text, data.text)
        if (data.direction === Qt.RightToLeft) {
            compare(first.x, window.width - first.width)
            verify(window.label.x < first.x)
        } else {
            compare(first.x, 0)
        }

        verify(TestLanguage.load("en"))
        compare(Application.layoutDirection, Qt.LeftToRight)
        compare(first.x, 0)
        compare(window.label.text, "Hang up")
        compare(window.completions, 1)
    }

    // Only the three languages load; the English texts stay after a refused one.
    function test_refusedLanguage_data() {
        return [{
                "tag": "de"
            }, {
                "tag": "AR"
            }, {
                "tag": ""
            }]
    }

    function test_refusedLanguage(data) {
        verify(!TestLanguage.load(data.tag))
        compare(qsTrId("CallWindow.HangUp"), "Hang up")
    }
}
