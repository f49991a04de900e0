import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The chat feed's search field: the clear mark only while there is text, emptying the field,
// and the marks at the mirrored ends in a right-to-left language.
TestHost {
    id: host

    width: 320
    height: 120

    ChatFeedSearch {
        id: field

        width: 300
        height: 36
    }

    TestCase {
        name: "ChatFeed"
        when: windowShown

        function init() {
            Rig.reset()
            field.clear()
        }

        function cleanup() {
            Rig.setLanguage("en")
        }

        function test_clearMark() {
            const clear = findChild(field, "clearIcon")
            verify(!clear.visible)
            field.forceActiveFocus()
            keyClick("a")
            keyClick("b")
            compare(field.text, "ab")
            verify(clear.visible)
            mouseClick(clear)
            compare(field.text, "")
            verify(!clear.visible)
        }

        function test_mirrored_data() {
            return [{
                    "tag": "en",
                    "rtl": false
                }, {
                    "tag": "ar",
                    "rtl": true
                }]
        }

        function test_mirrored(data) {
            Rig.setLanguage(data.tag)
            field.text = "x"
            const search = findChild(field, "searchIcon")
            const clear = findChild(field, "clearIcon")
            waitForRendering(field)
            const searchCentre = search.mapToItem(field, search.width / 2, 0).x
            const clearCentre = clear.mapToItem(field, clear.width / 2, 0).x
            compare(searchCentre > clearCentre, data.rtl)
            // The text starts past the magnifier.
            if (data.rtl)
                verify(field.rightPadding > field.width - search.x - px(12))
            else
                verify(field.leftPadding > search.x + search.width)
        }
    }
}
