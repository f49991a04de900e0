import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The page with search: the debounced filter, search mode and its clear button, Escape, leaving
// the page in its stack layout.
TestHost {
    id: host

    StackLayout {
        id: column

        width: 375
        height: 600

        PageWithSearch {
            id: page

            showBackButton: false
            title: "Calls"
            searchDelay: 800

            Item {
                objectName: "screenItem"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        Item {
            id: otherList
        }
    }

    TextButton {
        id: elsewhere

        x: 500
        text: "Elsewhere"
    }

    SignalSpy {
        id: filters

        target: page
        signalName: "searchFilterChanged"
    }

    TestCase {
        name: "PageWithSearch"
        when: windowShown

        property var field: findChild(page, "searchField")

        function init() {
            Rig.reset()
            column.currentIndex = 0
            field.text = ""
            page.searchFilter = ""
            page.activeSearch = false
            page.searching = false
            elsewhere.forceActiveFocus()
            Journal.clear()
            filters.clear()
        }

        function type(text) {
            for (const letter of text)
                keyClick(letter)
        }
        function clearButton() {
            return field.clearButton
        }

        function test_layout() {
            const pane = findChild(page, "searchPane")
            compare(pane.mapToItem(page.contentItem, 0, 0).y, 0)
            compare(pane.height, 52)
            compare(pane.width, 375)
            compare(field.x, 16)
            compare(field.y, 8)
            compare(field.width, 375 - 32)
            compare(field.height, 52 - 16)
            // The screen's own items follow the search pane and its line.
            compare(findChild(page, "screenItem").mapToItem(page.contentItem, 0, 0).y, 53)
        }

        function test_threeLettersOneFilterChange() {
            field.forceActiveFocus()
            keyClick("a")
            verify(page.searching)
            keyClick("b")
            keyClick("c")
            compare(page.searchFilter, "")
            tryCompare(page, "searchFilter", "abc")
            compare(filters.count, 1)
            // The screen clears searching when its model is done.
            verify(page.searching)
            wait(page.searchDelay * 2)
            compare(filters.count, 1)
        }

        function test_typingAndDeletingChangesNothing() {
            field.forceActiveFocus()
            keyClick("a")
            keyClick(Qt.Key_Backspace)
            verify(page.searching)
            tryCompare(page, "searching", false)
            compare(filters.count, 0)
            compare(page.searchFilter, "")
        }

        function test_clearButtonStates() {
            verify(!clearButton().visible)
            mouseClick(field)
            verify(page.activeSearch)
            verify(clearButton().visible)
            compare(String(clearButton().source), Theme.image("Icon/16/fill/close"))
            compare(clearButton().color, Theme.textSecondaryColor)
            compare(clearButton().anchors.rightMargin, 10)

            keyClick("x")
            verify(page.searching)
            compare(String(clearButton().source), Theme.image("Icon/24/line/loading"))
            compare(clearButton().color, Theme.textPrimaryColor)
            compare(clearButton().anchors.rightMargin, 6)
            tryVerify(() => clearButton().rotation > 0, 1000)

            // The screen's model is done: the close icon stands upright again.
            tryCompare(page, "searchFilter", "x")
            page.searching = false
            compare(clearButton().rotation, 0)
            compare(String(clearButton().source), Theme.image("Icon/16/fill/close"))

            // Losing the focus keeps search mode.
            elsewhere.forceActiveFocus()
            verify(page.activeSearch)
        }

        function test_clearAndClose() {
            mouseClick(field)
            mouseClick(clearButton())
            verify(!page.activeSearch)
            verify(!clearButton().visible)
            compare(Journal.count("host", "focusToRightPane"), 1)
        }

        function test_escapeTwice() {
            page.focusToSearch()
            verify(page.activeSearch)
            verify(clearButton().visible)
            type("ab")
            tryCompare(page, "searchFilter", "ab")
            keyClick(Qt.Key_Escape)
            compare(field.text, "")
            verify(page.activeSearch)
            compare(page.searchFilter, "ab")
            tryCompare(page, "searchFilter", "")
            compare(Journal.count("host", "focusToRightPane"), 0)
            keyClick(Qt.Key_Escape)
            verify(!page.activeSearch)
            compare(Journal.count("host", "focusToRightPane"), 1)
        }

        function test_leavingThePage_data() {
            return [{"tag": "with text", "text": "ab", "activeAfter": true},
                    {"tag": "empty", "text": "", "activeAfter": false}]
        }
        function test_leavingThePage(data) {
            page.focusToSearch()
            type(data.text)
            tryVerify(() => page.searchFilter === data.text && page.searching === (data.text !== ""))
            column.currentIndex = 1
            compare(field.text, data.text)
            compare(page.searchFilter, data.text)
            compare(page.activeSearch, data.activeAfter)
            verify(Journal.count("host", "focusToRightPane") >= 1)
            // Coming back changes nothing.
            Journal.clear()
            column.currentIndex = 0
            compare(field.text, data.text)
            compare(page.activeSearch, data.activeAfter)
            compare(Journal.count("host", "focusToRightPane"), 0)
        }
    }
}
