import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The page with its header and slots, the view page, the right pane's stack view (Back by
// depth, back() to backPressed, Escape, the chain walk) and the call-already-active note.
TestHost {
    id: host

    Component {
        id: pageComponent

        Page {
            property string name

            objectName: name
            title: name
        }
    }
    // The right pane's placeholder pages are no Page: only the Back contract.
    Component {
        id: placeholderComponent

        Item {
            property string name
            property bool hasPagesBelow
            property bool showBackButton: hasPagesBelow

            signal back

            objectName: name
        }
    }

    RightPaneStackView {
        id: pane

        x: 400
        width: 500
        height: 500
    }

    Item {
        id: paneParent

        Keys.onEscapePressed: host.record("escapeLeftThePane", [])
    }

    Page {
        id: screen

        x: 0
        y: 520
        width: 380
        height: 260
        title: "Screen"
        showEditButton: true
        leftItems: [
            TextButton {
                objectName: "screenLeft"
                text: "Left"
            }
        ]
        rightItems: [
            TextButton {
                objectName: "screenRight"
                text: "Right"
            }
        ]

        TextButton {
            id: contentButton

            objectName: "contentButton"
            anchors.centerIn: parent
            text: "Content"
        }
        TextButton {
            id: leftCallButton

            x: 10
            y: 40
            text: "Call"
        }
        TextButton {
            id: rightCallButton

            x: 330
            y: 120
            width: 50
            text: "Call"
        }
    }

    ViewPage {
        id: viewPage

        x: 400
        y: 520
        width: 400
        height: 200
        title: "View"
    }

    SidebarHeader {
        id: bareHeader

        x: 820
        y: 0
        width: 300
        title: "Title"
    }
    SignalSpy {
        id: headerClicks

        target: bareHeader
        signalName: "clicked"
    }

    SignalSpy {
        id: backs

        target: pane
        signalName: "backPressed"
    }
    SignalSpy {
        id: edits

        target: screen
        signalName: "edit"
    }

    TestCase {
        name: "Pages"
        when: windowShown

        function init() {
            Rig.reset()
            pane.clear()
            pane.parent = paneParent
            host.rightPane = pane
            backs.clear()
            edits.clear()
            screen.showHeader = true
            screen.showBackButton = true
        }

        // chains: one entry per page from the bottom, null for a placeholder page.
        function build(chains) {
            pane.clear()
            for (let i = 0; i < chains.length; ++i) {
                const name = "p" + i
                if (chains[i] === null)
                    pane.push(placeholderComponent, {"name": name}, QQC.StackView.Immediate)
                else
                    pane.push(pageComponent, {"name": name, "pageChain": chains[i]}, QQC.StackView.Immediate)
            }
            compare(pane.depth, chains.length)
        }
        function names() {
            const found = []
            for (let i = 0; i < pane.depth; ++i)
                found.push(pane.get(i).objectName)
            return found
        }
        function marked() {
            const found = []
            for (let i = 0; i < pane.depth; ++i) {
                if (pane.get(i).removeWhenOnTop === true)
                    found.push(pane.get(i).objectName)
            }
            return found
        }
        function childNames(item) {
            const found = []
            for (let i = 0; i < item.children.length; ++i)
                found.push(item.children[i].objectName)
            return found
        }
        function settle() {
            tryCompare(pane, "busy", false)
        }
        function header(page, name) {
            const item = findChild(page.header, name)
            verify(item !== null, name)
            return item
        }

        function test_backButtonByDepth() {
            build([""])
            const first = pane.get(0)
            verify(!first.showBackButton)
            verify(!header(first, "backButton").visible)
            verify(header(first, "betaButton").visible)

            pane.push(pageComponent, {"name": "second"})
            settle()
            const second = pane.currentItem
            verify(second.showBackButton)
            verify(header(second, "backButton").visible)
            verify(!header(second, "betaButton").visible)

            // Back at depth one reaches nobody.
            first.back()
            compare(backs.count, 0)
            mouseClick(header(second, "backButton"))
            compare(backs.count, 1)
        }

        // Each time a page comes on top again it is connected once, not once more.
        function test_backConnectedOnce() {
            build(["", "", ""])
            pane.pop(QQC.StackView.Immediate)
            pane.push(pageComponent, {"name": "again"}, QQC.StackView.Immediate)
            pane.pop(QQC.StackView.Immediate)
            const middle = pane.currentItem
            compare(middle.objectName, "p1")
            middle.back()
            compare(backs.count, 1)
        }

        // The pane tells the page whether pages lie below; a page's own binding of its Back
        // button is never overwritten.
        function test_ownBackBindingStays() {
            build([""])
            const flag = createTemporaryQmlObject("import QtQuick; QtObject { property bool on: false }",
                                                  pane)
            pane.push(pageComponent, {"name": "bound", "showBackButton": Qt.binding(() => flag.on)},
                      QQC.StackView.Immediate)
            const page = pane.currentItem
            verify(page.hasPagesBelow)
            verify(!page.showBackButton)
            pane.push(pageComponent, {"name": "over"}, QQC.StackView.Immediate)
            pane.pop(QQC.StackView.Immediate)
            verify(!page.showBackButton)
            flag.on = true
            verify(page.showBackButton, "the binding still holds")
        }

        function test_escape() {
            build([""])
            pane.currentItem.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(backs.count, 0)
            compare(Journal.count("host", "escapeLeftThePane"), 0)

            pane.push(pageComponent, {"name": "second"}, QQC.StackView.Immediate)
            pane.currentItem.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(backs.count, 1)
            compare(Journal.count("host", "escapeLeftThePane"), 0)

            // A page that shows no Back button (set by the screen) takes no Back by Escape.
            pane.currentItem.showBackButton = false
            keyClick(Qt.Key_Escape)
            compare(backs.count, 1)
        }

        function test_removeChain_data() {
            return [
                        {"tag": "chat and contact on top", "stack": [null, "X", "X"], "chain": "X",
                            "left": ["p0"], "marked": []},
                        {"tag": "under another page", "stack": [null, "X", "settings"], "chain": "X",
                            "left": ["p0", "p1", "p2"], "marked": ["p1"]},
                        {"tag": "the whole stack", "stack": ["X", "X"], "chain": "X",
                            "left": [], "marked": []},
                        {"tag": "the only page", "stack": ["X"], "chain": "X",
                            "left": ["p0"], "marked": ["p0"]},
                        {"tag": "no page of it", "stack": [null, "Y"], "chain": "X",
                            "left": ["p0", "p1"], "marked": []},
                        {"tag": "top run only", "stack": [null, "settings", "Y", "settings"],
                            "chain": "settings", "left": ["p0", "p1", "p2"], "marked": ["p1"]},
                        {"tag": "a marked page joins the run", "stack": [null, "Y", "X"], "premarked": [1],
                            "chain": "X", "left": ["p0"], "marked": []},
                        {"tag": "empty chain pops one", "stack": [null, "X", "Y"], "chain": "",
                            "left": ["p0", "p1"], "marked": []},
                        {"tag": "empty chain keeps the last", "stack": [null], "chain": "",
                            "left": ["p0"], "marked": []}
                    ]
        }
        function test_removeChain(data) {
            build(data.stack)
            for (const index of data.premarked ?? [])
                pane.get(index).removeWhenOnTop = true
            removeViews(data.chain)
            settle()
            compare(names(), data.left)
            compare(marked(), data.marked)
        }

        // A marked page that comes on top again removes its chain; an unmarked one calls nothing.
        function test_markedPageRemovesItsChain() {
            build([null, "X", "settings"])
            removeViews("X")
            settle()
            compare(Journal.count("host", "removeViews"), 1)
            pane.pop()
            settle()
            compare(Journal.count("host", "removeViews"), 2)
            compare(Journal.last("host", "removeViews").arguments, ["X"])
            compare(names(), ["p0"])

            build([null, "Y", "Z"])
            Journal.clear()
            pane.pop()
            settle()
            compare(Journal.count("host", "removeViews"), 0)
        }

        function test_headerSlots() {
            compare(childNames(findChild(screen.header, "headerLeftItems")), ["betaButton", "backButton", "screenLeft"])
            compare(childNames(findChild(screen.header, "headerRightItems")), ["editButton", "screenRight"])
            const back = header(screen, "backButton")
            const screenLeft = header(screen, "screenLeft")
            verify(screenLeft.mapToItem(screen, 0, 0).x > back.mapToItem(screen, 0, 0).x + back.width)
            const edit = header(screen, "editButton")
            verify(header(screen, "screenRight").mapToItem(screen, 0, 0).x > edit.mapToItem(screen, 0, 0).x + edit.width)
            mouseClick(edit)
            compare(edits.count, 1)
        }

        function test_tabOrder() {
            header(screen, "backButton").forceActiveFocus()
            const order = ["screenLeft", "editButton", "screenRight", "contentButton"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                compare(screen.Window.activeFocusItem.objectName, name)
            }
            for (const name of order.slice(0, 3).reverse()) {
                keyClick(Qt.Key_Backtab)
                compare(screen.Window.activeFocusItem.objectName, name)
            }
            keyClick(Qt.Key_Backtab)
            compare(screen.Window.activeFocusItem.objectName, "backButton")
        }

        function test_hiddenHeader() {
            const splitter = findChild(screen, "pageSplitter")
            compare(screen.contentItem.y, screen.header.height)
            compare(splitter.mapToItem(screen, 0, 0).y, screen.header.height)
            screen.showHeader = false
            verify(!screen.header.visible)
            compare(screen.contentItem.y, 0)
            compare(splitter.mapToItem(screen, 0, 0).y, 0)
        }

        // Each click flips the main window's flag before opening the welcome popup.
        function test_questionMark() {
            screen.showBackButton = false
            const beta = header(screen, "betaButton")
            verify(beta.visible)
            compare(host.oddBetaAnimation, false)
            mouseClick(beta)
            compare(host.oddBetaAnimation, true)
            compare(Journal.last("host", "pushPopup").arguments[0], "BetaPopup.qml")
            // The popup is modal: it is closed before the next click reaches the button.
            tryCompare(host.popups[host.popups.length - 1], "opened", true)
            host.popPopup()
            compare(host.popups.length, 0)
            mouseClick(beta)
            compare(host.oddBetaAnimation, false)
            compare(Journal.count("host", "pushPopup"), 2)
            host.popPopup()
            compare(host.popups.length, 0)
        }

        function test_callAlreadyActive_data() {
            // Left: under the button; right: moved in to 24 from the page's right edge.
            return [{"tag": "near the left", "button": leftCallButton},
                    {"tag": "near the right", "button": rightCallButton}]
        }
        function test_callAlreadyActive(data) {
            screen.showCallAlreadyActive(data.button)
            const tooltip = screen.tooltipObject
            verify(tooltip !== null)
            const text = findChild(tooltip, "callAlreadyActiveText")
            compare(text.text, "End the active call to make a new one")
            compare(tooltip.width, text.paintedWidth + 24)
            compare(tooltip.height, text.paintedHeight + 16)
            const place = data.button.mapToItem(screen, 0, 0)
            compare(tooltip.y, place.y + data.button.height + 8)
            if (data.button === rightCallButton)
                compare(tooltip.x, screen.width - tooltip.width - 24)
            else
                compare(tooltip.x, place.x)
            tryVerify(() => tooltip.opacity === 1, 1500)
            tryCompare(screen, "tooltipObject", null, 3000)
        }

        function test_callAlreadyActiveTwice() {
            screen.showCallAlreadyActive(leftCallButton)
            const first = screen.tooltipObject
            wait(300)
            const started = Date.now()
            screen.showCallAlreadyActive(rightCallButton)
            const second = screen.tooltipObject
            verify(second !== first)
            verify(second.opacity < 1)
            const notes = () => childNames(screen).filter(name => name === "callAlreadyActiveTooltip").length
            tryVerify(() => notes() === 1, 500)
            tryCompare(screen, "tooltipObject", null, 4000)
            verify(Date.now() - started >= 1450, "the second note ran its full course")
        }

        function test_headerHeight() {
            compare(bareHeader.implicitWidth, 375)
            const title = findChild(bareHeader, "headerTitle")
            compare(bareHeader.implicitHeight, Math.min(56, title.height + 36))
            verify(bareHeader.implicitHeight <= 56)
            bareHeader.topPadding = 16
            bareHeader.bottomPadding = 16
            compare(bareHeader.implicitHeight, Math.min(56, title.height + 32))
            bareHeader.topPadding = 18
            bareHeader.bottomPadding = 18
        }

        // Without items the click area runs from 32 to the width less 32; with rows that leave
        // less than 32 between them no click reaches it.
        function test_headerClickArea() {
            bareHeader.width = 300
            headerClicks.clear()
            const area = findChild(bareHeader, "headerClickArea")
            compare(area.x, 32)
            compare(area.width, 300 - 64)
            mouseClick(bareHeader, 33, 20)
            mouseClick(bareHeader, 300 - 33, 20)
            compare(headerClicks.count, 2)
            mouseClick(bareHeader, 30, 20)
            mouseClick(bareHeader, 300 - 30, 20)
            compare(headerClicks.count, 2)

            bareHeader.width = 60
            mouseClick(bareHeader, 30, 20)
            compare(headerClicks.count, 2)
            bareHeader.width = 300
        }

        function test_viewPage() {
            const back = header(viewPage, "backButton")
            verify(back.visible)
            const edit = header(viewPage, "editButton")
            verify(!edit.visible)
            viewPage.showEditButton = true
            verify(edit.visible)
            compare(findChild(viewPage, "pageSplitter").mapToItem(viewPage, 0, 0).y, viewPage.header.height)

            // In a stack view its Back takes it off.
            build([""])
            pane.push(viewPageComponent, {}, QQC.StackView.Immediate)
            mouseClick(header(pane.currentItem, "backButton"))
            settle()
            compare(pane.depth, 1)
        }

        Component {
            id: viewPageComponent

            ViewPage {
                title: "Pushed"
            }
        }
    }
}
