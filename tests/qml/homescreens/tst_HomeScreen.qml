import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The home tab as the window shows it: the dashboard of every card on the left, the own
// profile with its contact link and QR code on the right (the main device); the QR code on the
// screen reads back as the link. Both themes and Arabic.
TestHost {
    id: host

    // The main device: the profile shows the QR code, not the log-out row.
    readonly property bool isMaster: true
    readonly property string link: "https://vorlane.invalid/c/Q7xmWk2p"

    width: Rig.windowWidth
    height: Rig.windowHeight

    QtObject {
        id: navigationBar

        property int currentIndex: 2
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Loader {
        id: dashboard

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 400
        active: false
        sourceComponent: CentralPage {}
    }

    Loader {
        id: profile

        anchors.left: dashboard.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        active: false
        sourceComponent: MyProfilePage {}
    }

    ScreenTest {
        id: screen

        name: "HomeScreen"

        function initTestCase(): void {
            Rig.reset()
            const own = "b3duLWtleS1oYXNo"
            Messenger.ownPkHash = own
            verify(Records.store("users", {"userId": 1, "pkHash": own, "name": "Anna Petrova",
                                     "organisation": "Northwind", "position": "Designer"}),
                   Records.error)
            Messenger.account.shortContactLink = host.link
            Messenger.contacts.newRequestsCount = 3
            Messenger.account.dashboardLayout = JSON.stringify([
                {"id": "my_contact"},
                {"id": "horizontal_grid", "items": [{"id": "friend_requests"}, {"id": "friend_invite"}]},
                {"id": "support"},
                {"id": "news"},
                {"id": "ads", "items": [{"id": "vpn", "title": "Private network", "external_url": "https://ads.example/vpn"}]},
                {"id": "donate"}
            ])
            dashboard.active = true
            profile.active = true
            waitForRendering(dashboard.item)
        }

        // The QR picture is made again whenever its frame's size settles: shoot it once drawn.
        function prepare(language: string, theme: string): void {
            const qr = findChild(profile.item, "qrImage")
            tryVerify(() => qr.status === Image.Ready && qr.paintedWidth > 0
                      && qr.sourceSize.width === Math.ceil(qr.width))
            waitForRendering(profile.item)
        }

        function test_home() {
            const shots = shoot("home", (language, theme) => ({
                                    "apart": ["myContactCard", "friendRequestsCard", "inviteCard",
                                              "supportCard", "newsCard", "donateCard",
                                              "profileInfo", "linkCaption", "linkCard"],
                                    "geometry": {
                                        "qrFrame": {"width": 300, "height": 300}
                                    }
                                }))
            for (const key in shots) {
                compare(Rig.decodeQr(shots[key]), host.link, key)
            }
            // On the main device: the QR code, and the log-out row under the link card, which
            // asks first.
            verify(findChild(profile.item, "qrFrame").visible)
            const logOut = findChild(profile.item, "logOutRow")
            verify(logOut.visible)
            const card = findChild(profile.item, "linkCard")
            verify(logOut.mapToItem(null, 0, 0).y >= card.mapToItem(null, 0, card.height).y + 32 - 1)
            logOut.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(Journal.last("host", "showConfirmationDialogMessage").arguments[0],
                    "Do you really want to log out of your profile?")
        }
    }
}
