import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The calls tab on the fakes: the tabs and the placeholder, selection and deletion with its
// singular and plural questions, the row menu, the new call menu, what becoming current resets,
// the hiding password and scrolling to the top.
TestHost {
    id: host

    StackLayout {
        id: tabs

        width: 400
        height: 700

        CallsPage {
            id: page

            searchDelay: 30
        }
        Item {}
    }

    TestCase {
        name: "CallsPage"
        when: windowShown

        readonly property var allList: findChild(page, "allCallsListView")
        readonly property var missedList: findChild(page, "missedCallsListView")

        // Ann's outgoing call, Ben's missed call, Cid's answered one, newest first.
        function fill() {
            Calls.storePeople(Records, Fixture, [[1, "Ann"], [2, "Ben"], [3, "Cid"]])
            Records.store("calls", [Calls.call(101, {
                                                   "contactPkHash": Fixture.keyHash(1),
                                                   "startedAt": 3000,
                                                   "chatName": "Ann"
                                               }), Calls.call(102, {
                                                                  "contactPkHash": Fixture.keyHash(2),
                                                                  "startedAt": 2000,
                                                                  "incoming": true,
                                                                  "chatName": "Ben"
                                                              }), Calls.call(103, {
                                                                                 "contactPkHash": Fixture.keyHash(3),
                                                                                 "startedAt": 1000,
                                                                                 "incoming": true,
                                                                                 "voiceStartedAt": 1500,
                                                                                 "duration": 5000,
                                                                                 "chatName": "Cid"
                                                                             })])
            Records.store("chats", [1, 2, 3].map(n => ({
                                                        "chatId": n,
                                                        "contactPkHash": Fixture.keyHash(n),
                                                        "name": ["Ann", "Ben", "Cid"][n - 1]
                                                    })))
            tryCompare(allList, "count", 3)
            tryCompare(missedList, "count", 1)
            // The rows are laid out in a later frame.
            tryVerify(() => allList.itemAtIndex(2) !== null && missedList.itemAtIndex(0) !== null)
        }
        // The loaded row of a list with that call id.
        function row(list, callId) {
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.content && item.content.record.callId === callId)
                    return item.content
            }
            return null
        }
        function deleteButton(list) {
            for (let i = 0; i < list.children.length; ++i)
                if (list.children[i].objectName === "deleteCallsButton")
                    return list.children[i]
            return null
        }

        function init() {
            Rig.reset()
            AppSettings.setHidePassword("")
            tabs.currentIndex = 0
            page.tabBar.setCurrentIndex(0)
            page.selectionButton.checked = false
            page.searchField.hideSearch()
            // A menu window that was open took the activation.
            host.Window.window.requestActivate()
            tryVerify(() => host.Window.window.active)
        }

        function test_placeholderWithoutCalls() {
            compare(allList.count, 0)
            const placeholder = findChild(page, "placeholderDescription")
            verify(placeholder.visible)
            compare(placeholder.text, "To create a personal or group call, click the “Create call” icon at the top of the screen")
            fill()
            tryCompare(placeholder, "visible", false)
        }

        function test_tabsListTheirCalls() {
            fill()
            compare(row(allList, "101").name, "Ann")
            compare(row(missedList, "102").name, "Ben")
            compare(row(missedList, "101"), null)
            mouseClick(findChild(page, "missedCallsTabButton"))
            compare(findChild(page, "callsStack").currentIndex, 1)
        }

        function test_deleteSelected_data() {
            return [{
                    "tag": "one",
                    "ids": ["102"],
                    "title": "Delete call?",
                    "message": "Call record will be deleted only for you"
                }, {
                    "tag": "two",
                    "ids": ["103", "101"],
                    "title": "Delete all calls?",
                    "message": "Call records will be deleted only for you"
                }]
        }
        function test_deleteSelected(data) {
            fill()
            const button = deleteButton(allList)
            mouseClick(page.selectionButton)
            compare(page.selectionButton.text, "Done")
            compare(allList.mode, MultiSelectListView.ViewMode.ModeMultiSelect)
            compare(missedList.mode, MultiSelectListView.ViewMode.ModeMultiSelect)
            compare(button.visible, false)
            for (const id of data.ids)
                mouseClick(row(allList, id))
            compare(button.visible, true)
            compare(button.text, "Delete (" + data.ids.length + ")")
            mouseClick(button)
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog.slice(0, 5), [data.title, data.message, "Delete", "Cancel", true])
            // Cancelled: nothing changes.
            compare(Journal.count("calls", "removeCalls"), 0)
            compare(allList.selectedCount, data.ids.length)
            dialog[5]()
            compare(Journal.last("calls", "removeCalls").arguments[0], data.ids)
            compare(page.selectionButton.checked, false)
            compare(allList.selectedCount, 0)
        }

        function test_selectionsStayPerList() {
            fill()
            mouseClick(page.selectionButton)
            mouseClick(row(allList, "101"))
            page.tabBar.setCurrentIndex(1)
            compare(deleteButton(missedList).visible, false)
            mouseClick(row(missedList, "102"))
            mouseClick(deleteButton(missedList))
            Journal.last("host", "showConfirmationDialogMessage").arguments[5]()
            compare(Journal.last("calls", "removeCalls").arguments[0], ["102"])
        }

        function test_contextMenuDeletesOne() {
            fill()
            mouseClick(page.selectionButton)
            mouseClick(row(allList, "101"))
            mouseClick(row(allList, "103"))
            mouseClick(row(allList, "102"), 30, 30, Qt.RightButton)
            const menu = findChild(page, "callContextMenu")
            compare(menu.callId, "102")
            menu.close()
            mouseClick(findChild(menu, "deleteCallItem"))
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], "Delete call?")
            dialog[5]()
            compare(Journal.last("calls", "removeCalls").arguments[0], ["102"])
            compare(page.selectionButton.checked, false)
            compare(allList.selectedCount, 0)
        }

        function test_clickInViewModeAsksToCall() {
            fill()
            mouseClick(row(allList, "103"))
            compare(Journal.last("host", "showConfirmationDialog").arguments[0], "Call Cid?")
        }

        function test_newCallMenu_data() {
            return [{
                    "tag": "personal",
                    "item": "newCallItem",
                    "group": false
                }, {
                    "tag": "conference",
                    "item": "newGroupCallItem",
                    "group": true
                }]
        }
        function test_newCallMenu(data) {
            const menu = findChild(page, "createCallMenu")
            mouseClick(findChild(page, "createCallButton"))
            tryCompare(menu, "visible", true)
            mouseClick(findChild(menu, data.item))
            compare(Journal.last("host", "changeView").arguments,
                    ["calls/CreateCallPage.qml", {
                         "isGroupCall": data.group,
                         "pageChain": "new_call"
                     }])
            tryCompare(menu, "visible", false)
        }

        function test_becomingCurrentResets() {
            fill()
            page.tabBar.setCurrentIndex(1)
            mouseClick(page.selectionButton)
            mouseClick(row(missedList, "102"))
            tabs.currentIndex = 1
            tabs.currentIndex = 0
            compare(page.tabBar.currentIndex, 0)
            compare(page.selectionButton.checked, false)
            compare(missedList.selectedCount, 0)
        }

        function test_hidingPasswordShowsHiddenCalls() {
            fill()
            AppSettings.setHidePassword("wombat")
            Records.store("chats", {
                              "chatId": 2,
                              "contactPkHash": Fixture.keyHash(2),
                              "name": "Ben",
                              "hidden": true
                          })
            tryCompare(allList, "count", 2)
            tryCompare(missedList, "count", 0)
            page.searchField.text = "wombat"
            tryCompare(page, "searchFilter", "wombat")
            compare(page.showHidden, true)
            tryCompare(allList, "count", 1)
            tryVerify(() => row(allList, "102") !== null)
            compare(row(allList, "102").name, "Ben")
            tryCompare(page, "searching", false)
            page.searchField.text = "wombat2"
            tryCompare(page, "showHidden", false)
            tryCompare(allList, "count", 0)
            page.searchField.text = "ci"
            tryCompare(allList, "count", 1)
            tryVerify(() => row(allList, "103") !== null)
            compare(row(allList, "103").name, "Cid")
        }

        function test_scrollToTop() {
            fill()
            page.scrollToTop()
            compare(allList.contentY, allList.originY)
            compare(missedList.contentY, missedList.originY)
        }

        function test_keyboard() {
            fill()
            page.focusToSearch()
            keyClick(Qt.Key_Down)
            verify(allList.activeFocus)
            compare(allList.currentIndex, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(Journal.last("host", "showConfirmationDialog").arguments[0], "Call Ben?")
            page.selectionButton.checked = true
            keyClick(Qt.Key_Space)
            compare(allList.getCheckedIndexes(), ["102"])
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            verify(page.searchField.activeFocus)
        }
    }
}
