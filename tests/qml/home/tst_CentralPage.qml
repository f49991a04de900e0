import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The dashboard built from the account's layout: the cards in the layout's order, unknown ids
// left out, a text that is no layout keeping the cards shown, and what the cards open.
TestHost {
    id: host

    width: 800
    height: 1200

    // The main window's names the cards reach.
    QtObject {
        id: navigationBar

        property int currentIndex: 2
    }
    QtObject {
        id: contactsView

        function openContactsPage(index: int): void {
            host.record("openContactsPage", [index])
        }
        function openRequetsPage(index: int): void {
            host.record("openRequetsPage", [index])
        }
    }

    Component {
        id: pageComponent

        CentralPage {
            width: 600
            height: 1100
        }
    }

    TestCase {
        id: test

        when: windowShown

        property var page: null

        readonly property string everyKind: JSON.stringify([
            {"id": "my_contact"},
            {"id": "horizontal_grid", "items": [{"id": "friend_requests"}, {"id": "friend_invite"}]},
            {"id": "weather"},
            {"id": "support"},
            {"id": "news", "external_url": "https://news.example/today"},
            {"id": "ads", "items": [{"id": "vpn", "title": "Fast VPN", "external_url": "http://ads.example/vpn"}]},
            {"id": "donate"}
        ])

        function init(): void {
            Rig.reset()
            Messenger.support.supportGroup.peerId = ""
        }
        function cleanup(): void {
            if (page)
                page.destroy()
            page = null
        }

        function build(layout: string): void {
            Messenger.account.dashboardLayout = layout
            page = createTemporaryObject(pageComponent, host)
            verify(page !== null)
            waitForRendering(page)
        }

        // The cards top to bottom, a row's cards in brackets.
        function outline(): string {
            const parts = []
            const column = findChild(page, "centralContent")
            for (let i = 0; i < column.children.length; ++i) {
                const child = column.children[i]
                if (child.objectName !== "") {
                    parts.push(child.objectName)
                    continue
                }
                const row = []
                for (let j = 0; j < child.children.length; ++j)
                    row.push(child.children[j].objectName)
                parts.push("[" + row.join(",") + "]")
            }
            return parts.join(",")
        }

        function test_cardsInLayoutOrder() {
            build(everyKind)
            compare(outline(), "myContactCard,[friendRequestsCard,inviteCard],supportCard,newsCard,[adCard],donateCard")
        }

        // A new layout replaces the cards; one that is no JSON array leaves them.
        function test_layoutChanges() {
            build(everyKind)
            Messenger.account.dashboardLayout = JSON.stringify([{"id": "donate"}, {"id": "support"}])
            tryVerify(() => outline() === "donateCard,supportCard", 1000, outline())
            ignoreWarning(/cards The layout is no JSON array/)
            Messenger.account.dashboardLayout = "{\"id\": \"news\"}"
            wait(0)
            compare(outline(), "donateCard,supportCard")
        }

        function test_cardAddresses_data() {
            return [
                {"tag": "https news", "layout": [{"id": "news", "external_url": "https://news.example/a"}], "card": "newsCard", "opened": "https://news.example/a"},
                {"tag": "http news", "layout": [{"id": "news", "external_url": "http://news.example/a"}], "card": "newsCard", "opened": "http://news.example/a"},
                {"tag": "file news", "layout": [{"id": "news", "external_url": "file:///etc/passwd"}], "card": "newsCard", "opened": DashboardLayout.newsAddress},
                {"tag": "javascript news", "layout": [{"id": "news", "external_url": "javascript:alert(1)"}], "card": "newsCard", "opened": DashboardLayout.newsAddress},
                {"tag": "https ad", "layout": [{"id": "ads", "items": [{"id": "vpn", "title": "A", "external_url": "https://ads.example/x"}]}], "card": "adCard", "opened": "https://ads.example/x"},
                {"tag": "file ad", "layout": [{"id": "ads", "items": [{"id": "vpn", "title": "A", "external_url": "file:///etc/passwd"}]}], "card": "adCard", "opened": ""},
                {"tag": "javascript ad", "layout": [{"id": "ads", "items": [{"id": "vpn", "title": "A", "external_url": "javascript:alert(1)"}]}], "card": "adCard", "opened": ""},
                {"tag": "donate", "layout": [{"id": "donate"}], "card": "donateButton", "opened": DashboardLayout.donationAddress}
            ]
        }

        function test_cardAddresses(data) {
            build(JSON.stringify(data.layout))
            const card = findChild(page, data.card)
            verify(card !== null)
            mouseClick(card)
            if (data.opened === "") {
                compare(Journal.count("desktop", "openUrl"), 0)
            } else {
                compare(Journal.count("desktop", "openUrl"), 1)
                compare(Journal.last("desktop", "openUrl").arguments[0], data.opened)
            }
        }

        // The support card opens the support group's chat, and nothing before the group is known.
        function test_supportCard() {
            build(JSON.stringify([{"id": "support"}]))
            const card = findChild(page, "supportCard")
            mouseClick(card)
            compare(Journal.count("host", "openChat"), 0)
            Messenger.support.supportGroup.peerId = "support-group"
            mouseClick(card)
            compare(Journal.count("host", "openChat"), 1)
            compare(Journal.last("host", "openChat").arguments[0], "support-group")
        }

        function test_profileAndRequests() {
            build(everyKind)
            mouseClick(findChild(page, "myContactCard"))
            compare(Journal.last("host", "changeView").arguments[0], "MyProfilePage.qml")
            mouseClick(findChild(page, "friendRequestsCard"))
            compare(navigationBar.currentIndex, 0)
            compare(Journal.last("host", "openContactsPage").arguments, [1])
            compare(Journal.last("host", "openRequetsPage").arguments, [0])
        }
    }
}
