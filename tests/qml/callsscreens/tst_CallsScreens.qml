import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture
import "../calls"
import "../calls/Calls.js" as Calls

// The calls tab as a user meets it: the history with every outcome beside the active-call bar
// with one call and with two, the new call page in both modes and the conference step; both
// themes and Arabic, the colours at the ends of the bar's still gradient and the contrast of the
// bar's texts against what lies behind them.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    readonly property string groupUuid: "{6f1c3a52-0000-4000-8000-00000000000a}"
    property var rightPage: null
    readonly property var bar: barLoader.item

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: windowComponent

        FakeCallWindow {}
    }
    Component {
        id: createCallComponent

        CreateCallPage {}
    }
    Component {
        id: createGroupCallComponent

        CreateGroupCallPage {}
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: 375
            Layout.fillHeight: true

            CallsPage {
                id: callsPage

                searchDelay: 30
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // As the main window holds it: a new bar for the first call of a test.
            Loader {
                id: barLoader

                Layout.fillWidth: true
                Layout.preferredHeight: 48
                visible: !!host.bar && host.bar.callWindow !== null
                sourceComponent: ActiveCallIndicator {}
            }
            Item {
                id: rightColumn

                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    ScreenTest {
        id: screen

        name: "CallsScreens"

        property var windows: []
        // What the right column shows: "", "new", "newGroup" or "groupStep".
        property string rightView: ""

        function names() {
            return host.arabic ? ["ليلى الحسن", "بوريس بكر", "فيرا جابر", "غريغوري داود", "داريا سالم", "الطاقم"]
                               : ["Leila Andersen", "Boris Brightwater-Okonkwo", "Vera Castellanos", "Gregory Duval",
                                  "Daria Ekström", "Night crew"]
        }
        function fill() {
            const n = names()
            Records.clear("contacts")
            Records.clear("calls")
            Records.clear("groups")
            Records.clear("users")
            Calls.storePeople(Records, Fixture, [1, 2, 3, 4, 5].map(i => [i, n[i - 1], {
                                                                              "lastSeen": host.noon - i * 3600000
                                                                          }]))
            Records.store("friend_requests", [1, 2, 3].map(i => Fixture.request(i, Messenger.myPkHash(true), true,
                                                                                "accepted")))
            Records.store("groups", {
                              "groupId": 1,
                              "uuid": host.groupUuid,
                              "name": n[5]
                          })
            const hour = 3600000
            Records.store("calls", [Calls.call(1, {
                                                   "contactPkHash": Fixture.keyHash(1),
                                                   "startedAt": host.noon - hour,
                                                   "incoming": true,
                                                   "voiceStartedAt": 5,
                                                   "duration": 3725000
                                               }), Calls.call(2, {
                                                                  "contactPkHash": Fixture.keyHash(2),
                                                                  "startedAt": host.noon - 2 * hour,
                                                                  "voiceStartedAt": 5,
                                                                  "duration": 65000
                                                              }), Calls.call(3, {
                                                                                 "contactPkHash": Fixture.keyHash(3),
                                                                                 "startedAt": host.noon - 20 * hour,
                                                                                 "incoming": true
                                                                             }), Calls.call(4, {
                                                                                                "contactPkHash": Fixture.keyHash(4),
                                                                                                "startedAt": host.noon - 50 * hour
                                                                                            }), Calls.call(5, {
                                                                                                               "groupUuid": host.groupUuid,
                                                                                                               "startedAt": host.noon - 300 * hour,
                                                                                                               "duration": 1800000
                                                                                                           })])
        }
        // The lowest contrast of the bar's white texts against what lies directly beside their
        // glyphs (three pixels either side of the text, over its line), as the window shows it.
        function barTextContrast(names) {
            const image = grabImage(host)
            let lowest = 21
            let where = ""
            for (const name of names) {
                const label = findChild(host.bar, name)
                verify(label && label.visible, name + " is shown")
                const origin = label.mapToItem(host, label.leftPadding, label.topPadding)
                const top = Math.ceil(origin.y) + 2
                const bottom = Math.floor(origin.y + label.contentHeight) - 2
                const xs = [-3, -2, -1].map(d => Math.floor(origin.x) + d)
                        .concat([1, 2, 3].map(d => Math.ceil(origin.x + Math.min(label.contentWidth, label.width - label.leftPadding - label.rightPadding)) + d))
                for (let y = top; y <= bottom; ++y)
                    for (const x of xs) {
                        const ratio = Rig.contrast(Theme.textAlwaysWhiteColor, image.pixel(x, y))
                        if (ratio < lowest) {
                            lowest = ratio
                            where = name + " at " + x + "," + y
                        }
                    }
            }
            return {"ratio": lowest, "where": where}
        }
        function clearWindows() {
            for (const w of [host.bar.callWindow1, host.bar.callWindow2])
                if (w)
                    host.bar.removeCallWindow(w, w.sessionId, false)
            for (const w of windows)
                w.destroy()
            windows = []
        }
        function addWindow(props) {
            const w = windowComponent.createObject(host, props)
            windows.push(w)
            host.bar.addCallWindow(w, w.sessionId)
            return w
        }
        function showRight() {
            if (host.rightPage)
                host.rightPage.destroy()
            host.rightPage = null
            if (rightView === "")
                return
            const component = rightView === "groupStep" ? createGroupCallComponent : createCallComponent
            const props = rightView === "groupStep" ? {
                                                      "callParticipants": [Fixture.keyHash(2), Fixture.keyHash(1),
                                                                           Fixture.keyHash(5)]
                                                  } : {
                                                      "isGroupCall": rightView === "newGroup"
                                                  }
            host.rightPage = component.createObject(rightColumn, Object.assign({
                                                                                   "width": rightColumn.width,
                                                                                   "height": rightColumn.height
                                                                               }, props))
            if (rightView === "newGroup") {
                const list = findChild(host.rightPage, "contactsList")
                tryCompare(list, "count", 5)
                waitForRendering(host.rightPage)
                for (const i of [0, 2])
                    mouseClick(list.itemAtIndex(i).content)
            }
        }
        function prepare(language, theme) {
            Rig.now = host.noon
            fill()
            tryCompare(findChild(callsPage, "allCallsListView"), "count", 5)
            showRight()
            waitForRendering(host)
            wait(100)
        }

        function init() {
            Rig.reset()
            fill()
            barLoader.active = false
            barLoader.active = true
            rightView = ""
            clearWindows()
        }
        function cleanup() {
            clearWindows()
            if (host.rightPage)
                host.rightPage.destroy()
            host.rightPage = null
        }

        function test_historyWithOneCall() {
            addWindow({
                          "sessionId": "{one}",
                          "peer": {
                              "peerId": Fixture.keyHash(1)
                          },
                          "isActive": true,
                          "isConnected": true,
                          "startedAt": new Date(host.noon - 65000)
                      })
            shoot("history", (language, theme) => {
                      const seen = screen.barTextContrast(["timeLabel", "statusLabel"])
                      verify(seen.ratio >= 4.5, language + "-" + theme + ": " + seen.ratio.toFixed(2) + " at " + seen.where)
                      return {
                          "apart": ["selectionButton", "createCallButton", "searchField", "callsTabBar",
                                    "microphoneButton", "timeLabel", "statusLabel", "endCallButton"],
                          "whole": ["allCallsTabButton", "missedCallsTabButton"],
                          "geometry": {
                              "activeCallIndicator": {
                                  "height": 48
                              }
                          }
                      }
                  })
        }

        function test_twoCalls() {
            addWindow({
                          "sessionId": "{one}",
                          "peer": {
                              "peerId": Fixture.keyHash(1)
                          },
                          "isActive": true,
                          "isConnected": true
                      })
            addWindow({
                          "sessionId": "{two}",
                          "peer": {
                              "peerId": Fixture.keyHash(2)
                          },
                          "isIncoming": true
                      })
            compare(host.bar.waitingCall, true)
            shoot("twoCalls", {
                      "apart": ["answerButton", "acceptLabel", "statusLabel", "endCallButton"]
                  })
        }

        // A call ringing alone: the gradient stands still from azure to dark blue.
        function test_ringingGradient() {
            addWindow({
                          "sessionId": "{ring}",
                          "peer": {
                              "peerId": Fixture.keyHash(3)
                          },
                          "isIncoming": true
                      })
            const shots = shoot("ringing", (language, theme) => {
                                    const seen = screen.barTextContrast(["acceptLabel", "statusLabel"])
                                    verify(seen.ratio >= 4.5, language + "-" + theme + ": " + seen.ratio.toFixed(2)
                                           + " at " + seen.where)
                                    return {
                                        "apart": ["answerButton", "acceptLabel", "statusLabel", "endCallButton"]
                                    }
                                })
            for (const key in shots) {
                const dark = key.endsWith("dark")
                // The bar stands right of the calls page, left of it in Arabic.
                const x0 = key.startsWith("ar") ? 0 : host.width - host.bar.width
                const left = screen.pixelAt(shots[key], x0 + 1, 2)
                const rightEnd = screen.pixelAt(shots[key], x0 + host.bar.width - 2, 2)
                const azure = dark ? "#4c7edf" : "#91b6ff"
                const blueDark = dark ? "#2c46a3" : "#6898f2"
                verify(Qt.colorEqual(left, azure), key + " left " + left)
                verify(Qt.colorEqual(rightEnd, blueDark), key + " right " + rightEnd)
            }
        }

        // The All/Missed switch in a script whose fallback font has taller lines: the segments
        // fill the bar and their texts sit on its middle (the history's pictures check that the
        // tabs are drawn whole).
        function test_tabTextsCentred_data() {
            return [{
                    "tag": "en"
                }, {
                    "tag": "ar"
                }]
        }
        function test_tabTextsCentred(data) {
            Rig.setLanguage(data.tag)
            waitForRendering(host)
            const bar = findChild(callsPage, "callsTabBar")
            compare(bar.height, 32)
            for (const name of ["allCallsTabButton", "missedCallsTabButton"]) {
                // The segments fill the bar inside its padding.
                compare(findChild(bar, name).height, bar.availableHeight, name)
                const text = findChild(findChild(bar, name), "tabButtonText")
                const middle = text.mapToItem(bar, 0, text.height / 2).y
                verify(Math.abs(middle - bar.height / 2) <= 1, name + " text centred at " + middle)
            }
        }

        function test_newCall() {
            rightView = "new"
            shoot("newCall", {
                      "apart": ["backButton", "pageTitle", "sortButton", "newCallSearchField"]
                  })
        }

        function test_newGroupCall() {
            rightView = "newGroup"
            shoot("newGroupCall", {
                      "apart": ["backButton", "pageTitle", "pageSubtitle", "sortButton", "nextButton"]
                  })
        }

        function test_conferenceStep() {
            rightView = "groupStep"
            shoot("groupStep", {
                      "apart": ["backButton", "pageTitle", "pageSubtitle", "participantsCard", "videoCallButton",
                                "audioCallButton"]
                  })
        }
    }
}
