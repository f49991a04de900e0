import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture

// The contacts tab as a user meets it: forty contacts under their letters beside the adding
// hint, the friend requests tab with its count, the friend request popup with a stored template,
// and the tab of someone without contacts; both themes and Arabic.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    readonly property var firstNames: host.arabic
                                      ? ["آنا", "بوريس", "فيرا", "غريغوري", "داريا", "يفغيني", "زويا", "إيغور"]
                                      : ["Anna", "Boris", "Vera", "Gregory", "Daria", "Evgeny", "Zoya", "Igor"]
    readonly property var lastNames: host.arabic
                                     ? ["الحسن", "بكر", "جابر", "داود", "سالم"]
                                     : ["Andersen", "Brightwater-Okonkwo", "Castellanos", "Duval", "Ekström"]
    property var page: null

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: pageComponent

        ContactsPage {
            rightPaneStackView: rightPane
        }
    }
    Component {
        id: contactPageStub

        Item {
            property bool hasPagesBelow: false
            property bool showBackButton: hasPagesBelow
            property Peer peer: Peer {
                peerId: Fixture.keyHash(3)
                type: PeerData.PeerTypeUser
            }

            signal back
        }
    }

    Row {
        anchors.fill: parent

        Item {
            id: leftColumn

            width: 375
            height: parent.height
        }
        RightPaneStackView {
            id: rightPane

            objectName: "rightPane"
            width: parent.width - leftColumn.width
            height: parent.height
        }
    }

    ScreenTest {
        id: screen

        name: "ContactsScreens"

        property int contactCount: 40
        property bool withRequests: false
        // The page's tab in the pictures: 0 contacts, 1 requests.
        property int tab: 0

        function personName(n: int): string {
            return host.firstNames[n % host.firstNames.length] + " "
                    + host.lastNames[Math.floor(n / host.firstNames.length) % host.lastNames.length]
        }
        function fill(): void {
            Records.clear("contacts")
            Records.clear("users")
            Records.clear("friend_requests")
            const contacts = []
            const users = []
            const requests = []
            const now = Date.now()
            for (let n = 1; n <= screen.contactCount; ++n) {
                const name = screen.personName(n)
                contacts.push(Fixture.contact(n, name, {"lastSeen": n % 3 === 0 ? now - 10000 : now - n * 3600000}))
                users.push(Fixture.user(n, name))
                requests.push(Fixture.request(n, Messenger.ownPkHash, n % 2 === 0, n % 5 === 0 ? "pending" : "accepted"))
            }
            if (screen.withRequests) {
                for (let n = 101; n <= 103; ++n) {
                    const name = screen.personName(n)
                    users.push(Fixture.user(n, name))
                    requests.push(Fixture.request(n, Messenger.ownPkHash, true, "pending", {
                                                      "name": name,
                                                      "inviteMessage": host.arabic ? "مرحبًا، أود إضافتك إلى جهات اتصالي"
                                                                                   : "Hello, I’d like to add you to my contacts",
                                                      "timeUpdated": 5000 + n
                                                  }))
                }
            }
            if (contacts.length > 0)
                Records.store("contacts", contacts)
            if (users.length > 0)
                Records.store("users", users)
            if (requests.length > 0)
                Records.store("friend_requests", requests)
            Messenger.contacts.newRequestsCount = screen.withRequests ? 3 : 0
        }
        function prepare(language: string, theme: string): void {
            if (host.page)
                host.page.destroy()
            host.page = null
            wait(0)
            screen.fill()
            host.page = pageComponent.createObject(leftColumn, {
                                                       "width": leftColumn.width,
                                                       "height": leftColumn.height
                                                   })
            tryVerify(() => findChild(host.page, "contactsList").count > 0 || screen.contactCount === 0, 3000)
            host.page.openContactsPage(screen.tab)
            if (screen.name === "ContactsScreens" && Messenger.account.friendRequestTemplate !== "") {
                while (host.popups.length > 0)
                    host.popPopup()
                const popup = host.pushPopup("FriendRequestPopup.qml", {"pkHash": Fixture.keyHash(3)})
                findChild(popup, "messageField").text = host.arabic ? "مرحبًا، التقينا في المؤتمر" : "Hello, we met at the conference"
            }
            // The new page's rows lay out in the next frame.
            waitForRendering(host.page)
            wait(100)
        }

        function init() {
            Rig.reset()
            rightPane.clear()
            rightPane.push("qrc:/dwel/vorlane/contacts/ContactsPlaceholderPage.qml", {}, QQC.StackView.Immediate)
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            if (host.page)
                host.page.destroy()
            host.page = null
        }

        function test_contactList() {
            screen.contactCount = 40
            screen.withRequests = false
            shoot("list", (language, theme) => ({
                               "apart": ["sortRightButton", "addContactButton", "betaButton", "searchField",
                                         "contactsTabBar"],
                               "geometry": {
                                   "contactsList": {"width": 375},
                                   "addingHint": {"width": 368}
                               }
                           }))
        }

        // The second step's first line, text and icon, starts where its second line does: at the
        // left, and at the right when mirrored.
        function test_addingHintLinesUp_data() {
            return [{
                    "tag": "en"
                }, {
                    "tag": "ar"
                }]
        }
        function test_addingHintLinesUp(data) {
            Rig.setLanguage(data.tag)
            const tap = findChild(rightPane, "secondStepStart")
            const end = findChild(rightPane, "secondStepEnd")
            verify(tap && end)
            // The row of the text and the icon.
            const start = tap.parent
            waitForRendering(rightPane)
            const startAt = start.mapToItem(null, 0, 0)
            const endAt = end.mapToItem(null, 0, 0)
            if (data.tag === "ar")
                fuzzyCompare(startAt.x + start.width, endAt.x + end.width, 0.5)
            else
                fuzzyCompare(startAt.x, endAt.x, 0.5)
        }

        // In the window's first column width and in Russian too, whose three sub-tabs are the
        // longest: all three in sight, none cut.
        function test_requestsTab() {
            screen.contactCount = 4
            screen.withRequests = true
            screen.tab = 1
            screen.languages = ["en", "ru", "ar"]
            leftColumn.width = 300
            shoot("requests", {
                      // The invitation shows its first line, elided.
                      "allowTruncated": ["requestMessage"],
                      "apart": ["addContactButton", "betaButton", "searchField", "contactsTabBar",
                                "requestsBubble", "requestsTabLabel", "incomingDot", "outgoingTabButton"],
                      "whole": ["contactsTabButton", "requestsTabButton", "incomingTabButton",
                                "outgoingTabButton", "rejectedTabButton"]
                  })
            screen.languages = ["en", "ar"]
            leftColumn.width = 375
            screen.tab = 0
        }

        function test_requestPopup() {
            screen.contactCount = 10
            screen.withRequests = false
            Messenger.account.friendRequestTemplate = "Hi, it is Maria from the conference"
            shoot("requestPopup", (language, theme) => {
                      return {
                          "apart": ["friendRequestTitle", "friendRequestClose", "messageBox", "templatePanel",
                                    "sendRequestButton"],
                          "geometry": {
                              "messageBox": {"width": 388 - 2 * 24, "height": 136}
                          }
                      }
                  })
        }

        function test_emptyTab() {
            screen.contactCount = 0
            screen.withRequests = false
            shoot("empty", {
                      "apart": ["contactsPlaceholder", "searchField"]
                  })
        }
    }
}
