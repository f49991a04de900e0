import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture

// The main window over the real messenger with a chat open, switched en -> ar -> ru -> en on
// every tab through the setting "language", as the languages page does, and with a group chat
// open: after each switch no
// text the window shows is left in the language before (by its script), the names and message
// texts of the people and the own contact link aside. The texts made in C++ are among them
// (the favourites chat's name, the user's default name, the day headings, the call durations,
// the last-seen counts). Pictures: <screens>/LanguageScreens/<tab>[-chat]-<language>.png.
TestCase {
    id: testCase

    property var window: null
    readonly property var tabs: ["contactsButton", "chatsButton", "centralButton", "callsButton",
        "settingsButton"]
    // Friday 15 March 2024, noon UTC: the messages of the chat lie on that day and on 5 March.
    readonly property real now: Date.UTC(2024, 2, 15, 12, 0, 0)
    readonly property string own: Messenger.myPkHash(true)
    // The user's own name is the default a new account gets: it follows the language.
    readonly property var names: ["Ann", "Bob", "Lee", "Team"]
    readonly property var texts: ["Morning, are you there?", "Yes, here", "See you at noon",
        "Call me later", "Lunch?"]
    property string ann: ""
    property string team: ""

    name: "LanguageScreens"
    when: windowShown

    function item(name: string): var {
        return findChild(testCase.window.contentItem, name)
    }

    function at(day: int, hour: int, minute: int): real {
        return Date.UTC(2024, 2, day, hour, minute, 0)
    }

    function seed(): void {
        const set = Fixture.records()
        const hour = 3600000
        testCase.ann = Fixture.addContactChat(set, 1, "Ann", own, at(15, 11, 0), {
                                                  "lmMessageId": 5
                                              }, {
                                                  "lastSeen": now - hour
                                              })
        const bob = Fixture.addContactChat(set, 2, "Bob", own, at(14, 18, 0), {
                                               "lmMessageId": 6
                                           }, {
                                               "lastSeen": now - 3 * 60000
                                           })
        const lee = Fixture.addContactChat(set, 3, "Lee", own, at(12, 9, 0), {
                                               "lmMessageId": 7
                                           }, {
                                               "lastSeen": now - 3 * 24 * hour
                                           })
        const team = Fixture.addGroupChat(set, 4, "Team", own, at(15, 10, 0), {
                                              "lmMessageId": 8
                                          })
        testCase.team = team
        const ann = testCase.ann
        set.messages.push(Fixture.message(1, ann, own, "text", texts[0], at(5, 10, 0), {
                                              "incoming": true
                                          }),
                          Fixture.message(2, own, ann, "text", texts[1], at(5, 10, 5)),
                          Fixture.message(3, ann, own, "call", "", at(15, 9, 0), {
                                              "incoming": true
                                          }),
                          Fixture.message(4, own, ann, "conference", "", at(15, 9, 30)),
                          Fixture.message(5, ann, own, "text", texts[2], at(15, 11, 0), {
                                              "incoming": true
                                          }),
                          Fixture.message(6, bob, own, "call", "", at(14, 18, 0), {
                                              "incoming": true
                                          }),
                          Fixture.message(7, lee, own, "text", texts[3], at(12, 9, 0), {
                                              "incoming": true
                                          }),
                          Fixture.message(8, ann, bob, "group_member_change", "invite", at(15, 10, 0), {
                                              "groupUuid": team,
                                              "incoming": true
                                          }))
        set.calls.push({
                           "callId": 3,
                           "sessionId": "session-3",
                           "contactPkHash": ann,
                           "incoming": true,
                           "startedAt": at(15, 9, 0),
                           "voiceStartedAt": at(15, 9, 0),
                           "endTime": at(15, 9, 0) + 95000,
                           "duration": 95000
                       }, {
                           "callId": 4,
                           "sessionId": "session-4",
                           "contactPkHash": "",
                           "groupUuid": team,
                           "startedAt": at(15, 9, 30),
                           "incoming": false,
                           "endTime": at(15, 9, 30) + 3725000,
                           "duration": 3725000
                       }, {
                           "callId": 6,
                           "sessionId": "session-6",
                           "contactPkHash": bob,
                           "incoming": true,
                           "startedAt": at(14, 18, 0),
                           "voiceStartedAt": 0,
                           "endTime": at(14, 18, 1),
                           "duration": 0
                       })
        const failed = Fixture.store(Records, set)
        verify(failed === "", failed)
        Messenger.chats.createFavorites()
    }

    function initTestCase() {
        Rig.reset()
        AppSettings.language = "en"
        Rig.now = testCase.now
        seed()
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        testCase.window = component.createObject(null)
        testCase.window.width = 1280
        testCase.window.height = 800
        tryVerify(() => testCase.window.visible)
        waitForRendering(testCase.window.contentItem)
        testCase.window.openChat(testCase.ann, PeerData.PeerTypeUser)
        tryCompare(item("rightPane"), "busy", false)
    }

    function cleanupTestCase() {
        testCase.window.destroy()
        AppSettings.language = "en"
    }

    // What the window shows after the queued work of a switch (the favourites chat's new name
    // comes back from the database) has run.
    function settle(): void {
        wait(100)
        waitForRendering(testCase.window.contentItem)
    }

    // Each switch of en -> ar -> ru -> en; faults are appended, the pictures named after shot.
    function switchAndCheck(shot: string, ignored: var, faults: var): void {
        for (const language of ["ar", "ru", "en"]) {
            AppSettings.language = language
            settle()
            Rig.saveScreenshot(testCase.window, "LanguageScreens", shot + "-" + language)
            // The contact link carries the user's name, which follows the language.
            const people = ignored.concat([Messenger.selfContactLink])
            for (const fault of LanguageCheck.check(testCase.window, language, people))
                faults.push(shot + ", " + language + ": " + fault)
        }
    }

    // Every tab with the page it opens beside it, and with the chat open.
    function test_everyTextFollowsTheSwitch() {
        // The names' initials stand for them too (avatars, the contact list's sections).
        const ignored = testCase.names.concat(testCase.names.map(name => name[0]), testCase.texts)
        const faults = []
        for (const tab of testCase.tabs) {
            mouseClick(item(tab))
            tryCompare(item("rightPane"), "busy", false)
            settle()
            const chatOpen = item("rightPane").currentItem instanceof ChatPage
            switchAndCheck(tab, ignored, faults)
            if (chatOpen)
                continue
            testCase.window.openChat(testCase.ann, PeerData.PeerTypeUser)
            tryCompare(item("rightPane"), "busy", false)
            switchAndCheck(tab + "-chat", ignored, faults)
        }
        // A group chat: its member changes and its header.
        mouseClick(item("chatsButton"))
        testCase.window.openChat(testCase.team, PeerData.PeerTypeGroup)
        tryCompare(item("rightPane"), "busy", false)
        switchAndCheck("group", ignored, faults)
        // One line each: a failure's own message is cut short.
        for (const fault of faults)
            console.log(fault)
        verify(faults.length === 0, faults.length + " texts in another language, the first: " + faults[0])
    }
}
