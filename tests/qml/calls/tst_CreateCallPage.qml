import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "Calls.js" as Calls

// The new call page in both modes: a row's call buttons (the video flag, the call, closing the
// chain right after, nothing while a call runs), and in group mode the ticks, their count and
// order as Next hands them on; the search with the hiding password and Escape.
TestHost {
    id: host

    Component {
        id: pageComponent

        CreateCallPage {
            width: 500
            height: 700
            pageChain: "new_call"
        }
    }

    TestCase {
        name: "CreateCallPage"
        when: windowShown

        property var page: null
        readonly property var list: page ? findChild(page, "contactsList") : null

        function open(isGroupCall) {
            page = createTemporaryObject(pageComponent, host, {
                                             "isGroupCall": isGroupCall
                                         })
            tryCompare(list, "count", 3)
        }
        function row(n) {
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.content && item.content.pkHash === Fixture.keyHash(n))
                    return item.content
            }
            return null
        }

        function init() {
            Rig.reset()
            AppSettings.setHidePassword("")
            Messenger.calls.activeCall = ""
            Messenger.calls.waitingCall = ""
            host.shouldEnableVideo = false
            Calls.storePeople(Records, Fixture, [[1, "Ann"], [2, "Ben"], [3, "Cid"], [4, "Dot", {
                                                                                      "hidden": true
                                                                                  }]])
            Records.store("friend_requests", Fixture.request(1, Messenger.myPkHash(true), true, "accepted"))
        }

        function test_oneToOneLooks() {
            open(false)
            compare(findChild(page, "pageTitle").text, "New call")
            compare(findChild(page, "pageSubtitle").visible, false)
            compare(findChild(page, "nextButton").visible, false)
            verify(findChild(row(1), "callButtons").visible)
            compare(list.mode, MultiSelectListView.ViewMode.ModeView)
            tryCompare(row(1).friend, "isFriend", true)
            compare(findChild(row(1), "contactLastSeen").visible, true)
            compare(findChild(row(2), "contactLastSeen").visible, false)
            // A click beside the buttons does nothing.
            mouseClick(row(2), 60, 20)
            compare(Journal.count("host", "makeCall"), 0)
        }

        function test_callButtons_data() {
            return [{
                    "tag": "video, friend",
                    "n": 1,
                    "button": "videoCallButton",
                    "video": true,
                    "friend": true
                }, {
                    "tag": "audio, not a friend",
                    "n": 2,
                    "button": "audioCallButton",
                    "video": false,
                    "friend": false
                }]
        }
        function test_callButtons(data) {
            open(false)
            tryCompare(row(1).friend, "isFriend", true)
            host.shouldEnableVideo = !data.video
            mouseClick(findChild(row(data.n), data.button))
            compare(host.shouldEnableVideo, data.video)
            compare(Journal.names("host").filter(n => n !== "changeView"), ["makeCall", "removeViews"])
            compare(Journal.last("host", "makeCall").arguments, [Fixture.keyHash(data.n), data.friend, false, ""])
            compare(Journal.last("host", "removeViews").arguments, ["new_call"])
        }

        function test_nothingWhileACallRuns_data() {
            return [{
                    "tag": "active",
                    "property": "activeCall"
                }, {
                    "tag": "waiting",
                    "property": "waitingCall"
                }]
        }
        function test_nothingWhileACallRuns(data) {
            open(false)
            Messenger.calls[data.property] = Fixture.keyHash(9)
            mouseClick(findChild(row(1), "videoCallButton"))
            compare(host.shouldEnableVideo, false)
            compare(Journal.count("host"), 0)
        }

        function test_groupTicksInOrder() {
            open(true)
            compare(findChild(page, "pageTitle").text, "Conference call")
            compare(findChild(row(1), "callButtons").visible, false)
            const next = findChild(page, "nextButton")
            const subtitle = findChild(page, "pageSubtitle")
            compare(subtitle.text, "Selected: 0")
            compare(next.enabled, false)
            mouseClick(row(3))
            mouseClick(row(2))
            mouseClick(row(1))
            compare(subtitle.text, "Selected: 3")
            mouseClick(row(2))
            compare(subtitle.text, "Selected: 2")
            compare(next.enabled, true)
            mouseClick(next)
            compare(Journal.last("host", "changeView").arguments,
                    ["calls/CreateGroupCallPage.qml", {
                         "callParticipants": [Fixture.keyHash(3), Fixture.keyHash(1)],
                         "pageChain": "new_call"
                     }])
            compare(Journal.count("host", "makeCall"), 0)
        }

        function test_hidingPasswordListsHidden() {
            AppSettings.setHidePassword("wombat")
            open(false)
            compare(row(4), null)
            findChild(page, "newCallSearchField").text = "wombat"
            tryVerify(() => row(4) !== null)
            findChild(page, "newCallSearchField").text = "be"
            tryCompare(list, "count", 1)
            verify(row(2) !== null)
        }

        function test_escapeClearsThenLeaves() {
            open(false)
            const search = findChild(page, "newCallSearchField")
            search.forceActiveFocus()
            search.text = "an"
            keyClick(Qt.Key_Escape)
            compare(search.text, "")
            compare(Journal.count("host", "focusToRightPane"), 1)
            search.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(Journal.count("host", "focusToRightPane"), 2)
        }

        function test_keyboardCalls() {
            open(false)
            findChild(page, "newCallSearchField").forceActiveFocus()
            keyClick(Qt.Key_Down)
            verify(list.activeFocus)
            keyClick(Qt.Key_Return)
            compare(Journal.count("host", "makeCall"), 1)
            compare(host.shouldEnableVideo, false)
        }
    }
}
