import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../contacts/ContactFixture.js" as Fixture

// The contact page of a friend, of someone whose request waits, of someone the user's request
// waits for and of a blocked contact, at 562 and 563 pixels (three buttons and five), and the
// invitation page; both themes and Arabic.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"
    property var page: null
    property int pageWidth: 563
    property string kind: "friend"
    property string invitationLanguage: ""

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: contactComponent

        ContactPage {
            peer: Peer {
                peerId: Fixture.keyHash(1)
                type: PeerData.PeerTypeUser
            }
        }
    }
    Component {
        id: invitationComponent

        InvitationPage {}
    }

    ScreenTest {
        id: screen

        name: "ContactPageScreens"

        property var popupData: null

        function fill(): void {
            Records.clear("contacts")
            Records.clear("users")
            Records.clear("friend_requests")
            const name = host.arabic ? "آنا الحسن" : "Anna Castellanos"
            Records.store("contacts", Fixture.contact(1, name, {
                                                          "organization": host.arabic ? "شركة النور" : "Northwind Traders",
                                                          "position": host.arabic ? "مهندسة" : "Engineer",
                                                          "lastSeen": Date.now() - 3600000,
                                                          "hasMessages": host.kind !== "incoming"
                                                      }))
            Records.store("users", Fixture.user(1, name, {
                                                    "organisation": host.arabic ? "شركة النور" : "Northwind Traders",
                                                    "position": host.arabic ? "مهندسة" : "Engineer"
                                                }))
            const incoming = host.kind === "incoming"
            const pending = incoming || host.kind === "outgoing"
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, incoming,
                                                             pending ? "pending" : "accepted", {
                                                                 "inviteMessage": host.arabic
                                                                                  ? "مرحبًا، التقينا في المؤتمر"
                                                                                  : "Hello, we met at the conference"
                                                             }))
            Messenger.contacts.blocklist = host.kind === "blocked" ? [Fixture.keyHash(1)] : []
        }
        function prepare(language: string, theme: string): void {
            if (host.page)
                host.page.destroy()
            host.page = null
            screen.fill()
            if (host.kind === "invitation") {
                AppSettings.language = language
                Messenger.selfContactLink = "https://vorlane.invalid/redirect?to=tavrel%3A%2F%2Fimportcontact"
                // The template as the program's file of the invitation language holds it.
                const code = host.invitationLanguage !== "" ? host.invitationLanguage : language
                Rig.setLanguage(code)
                const texts = {}
                texts[code + ":Invitation.Message"] = qsTrId("Invitation.Message")
                Rig.setLanguage(language)
                App.texts = texts
                App.invitationLanguage = host.invitationLanguage
                host.page = invitationComponent.createObject(host, {
                                                                 "width": 700,
                                                                 "height": host.height
                                                             })
            } else {
                host.page = contactComponent.createObject(host, {
                                                              "width": host.pageWidth,
                                                              "height": host.height
                                                          })
            }
            while (host.popups.length > 0)
                host.popPopup()
            if (screen.popupData) {
                const popup = host.pushPopup(screen.popupData.url, screen.popupData.props)
                tryCompare(popup, "opened", true)
                if (screen.popupData.tag === "addContactError") {
                    findChild(popup.contentItem, "linkTextField").text = "https://example.org/nothing"
                    popup.validateLinkAndContinue()
                }
            }
            waitForRendering(host.page)
        }

        function init() {
            Rig.reset()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
            if (host.page)
                host.page.destroy()
            host.page = null
        }

        function test_contactPage_data() {
            return [
                        {"tag": "friend-562", "kind": "friend", "width": 562},
                        {"tag": "friend-563", "kind": "friend", "width": 563},
                        {"tag": "incoming-562", "kind": "incoming", "width": 562},
                        {"tag": "incoming-563", "kind": "incoming", "width": 563},
                        {"tag": "outgoing-563", "kind": "outgoing", "width": 563},
                        {"tag": "blocked-563", "kind": "blocked", "width": 563}
                    ]
        }
        function test_contactPage(data) {
            host.kind = data.kind
            host.pageWidth = data.width
            const buttons = data.kind === "incoming" || data.kind === "outgoing" ? []
                          : data.width < 563 ? ["messageButton", "callButton", "moreButton"]
                                             : ["messageButton", "callButton", "videoCallButton",
                                                "muteButton", "shareButton"]
            // Reject and Confirm side by side, neither under the other.
            const requestButtons = data.kind === "incoming" ? ["rejectButton", "confirmButton"] : []
            shoot(data.tag, {
                      "apart": buttons.concat(requestButtons, ["contactInfo", "pageHeader"])
                  })
        }

        // The popups of adding by link and the delete dialog, over the contact page.
        function test_popups_data() {
            return [
                        {"tag": "addContactError", "url": "contacts/AddContactPopup.qml", "props": {},
                            "apart": ["addContactTitle", "addContactClose", "addContactHint", "linkTextField", "continueButton"]},
                        {"tag": "sameContact", "url": "contacts/SameContactAdditionWarningPopup.qml",
                            "props": {"contactImportCard": {"pkHash": Fixture.keyHash(1), "name": "", "organization": "", "position": ""}},
                            "apart": ["sameContactTitle", "sameContactName", "okButton"]},
                        {"tag": "confirmContact", "url": "contacts/ConfirmContactAdditionPopup.qml", "props": {"contactLink": "x"},
                            "apart": ["confirmContactTitle", "confirmContactQuestion", "confirmContactName", "noButton", "yesButton"]},
                        {"tag": "deleteContact", "url": "contacts/DeleteContactAndChatPopup.qml",
                            "props": {"pkHash": Fixture.keyHash(1), "removeContact": true},
                            "apart": ["deleteForAll", "deleteCancelButton", "deleteConfirmButton"]}
                    ]
        }
        function test_popups(data) {
            host.kind = "friend"
            host.pageWidth = 700
            const longName = "Maximilian Alexander Castellanos-Brightwater of Northwind"
            Messenger.contacts.linkCard = {"pkHash": Fixture.keyHash(2), "name": longName,
                "organization": "Northwind Traders", "position": ""}
            screen.popupData = data
            shoot(data.tag, {"apart": data.apart, "allowTruncated": ["confirmContactName"]})
            screen.popupData = null
        }

        function test_invitation_data() {
            return [{"tag": "invitation", "language": ""}, {"tag": "invitationRu", "language": "ru"}]
        }
        function test_invitation(data) {
            host.kind = "invitation"
            host.invitationLanguage = data.language
            shoot(data.tag, {
                      "apart": ["languageRow", "previewCaption", "previewBox", "copyButton"]
                  })
            host.invitationLanguage = ""
        }
    }
}
