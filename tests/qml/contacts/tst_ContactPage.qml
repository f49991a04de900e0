import QtQuick
import QtQuick.Templates as T
import QtTest
import dwel.vorlane
import vorlane.test
import "ContactFixture.js" as Fixture

// The contact page on the fakes: the request status from the stored request and what each state
// shows, the width rules, the block row over the published list, the link-copied notice, and the
// delete dialog.
TestHost {
    id: host

    width: 800
    height: 1400

    Component {
        id: pageComponent

        ContactPage {
            width: 700
            height: 1400
        }
    }
    Component {
        id: deleteComponent

        DeleteContactAndChatPopup {}
    }
    RightPaneStackView {
        id: stack

        width: 700
        height: 600
        visible: false
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }

    TestCase {
        name: "ContactPage"
        when: windowShown

        function find(page: var, name: string): var {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }
        function shown(page: var, name: string): bool {
            const item = findChild(page, name)
            return !!item && item.visible
        }
        function openPage(n: int, properties: var): var {
            peer.peerId = Fixture.keyHash(n)
            const page = createTemporaryObject(pageComponent, host,
                                               Object.assign({"peer": peer}, properties ?? {}))
            verify(page)
            return page
        }
        function storeContact(n: int, fields: var): void {
            Records.store("contacts", Fixture.contact(n, "Ann", fields))
            Records.store("users", Fixture.user(n, "Ann"))
        }

        function init() {
            Rig.reset()
            Messenger.contacts.blocklist = []
        }

        function test_status_data() {
            const S = ContactPage.FriendRequestStatus
            // visible: message panel, status panel, incoming panel, reject, request row.
            return [
                        {"tag": "no request", "status": "", "incoming": false, "messages": false,
                            "expected": S.None, "visible": [false, false, false, false, true]},
                        {"tag": "no request, messages", "status": "", "incoming": false, "messages": true,
                            "expected": S.None, "visible": [false, true, false, false, true]},
                        {"tag": "unknown status", "status": "weird", "incoming": false, "messages": false,
                            "expected": S.None, "visible": [false, false, false, false, true]},
                        {"tag": "outgoing", "status": "pending", "incoming": false, "messages": false,
                            "expected": S.Outgoing, "visible": [true, true, false, false, true]},
                        {"tag": "incoming", "status": "pending", "incoming": true, "messages": false,
                            "expected": S.Incoming, "visible": [false, false, true, true, false]},
                        {"tag": "outgoing accepted", "status": "accepted", "incoming": false, "messages": false,
                            "expected": S.OutgoingAccepted, "visible": [false, false, false, false, false]},
                        {"tag": "outgoing rejected", "status": "rejected", "incoming": false, "messages": false,
                            "expected": S.OutgoingRejected, "visible": [true, true, false, false, false]},
                        {"tag": "incoming accepted", "status": "accepted", "incoming": true, "messages": false,
                            "expected": S.IncomingAccepted, "visible": [false, false, false, false, false]},
                        {"tag": "incoming rejected", "status": "rejected", "incoming": true, "messages": false,
                            "expected": S.IncomingRejected, "visible": [false, true, true, false, false]}
                    ]
        }
        function test_status(data) {
            storeContact(1, {"hasMessages": data.messages})
            if (data.status !== "")
                Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, data.incoming,
                                                                 data.status, {
                                                                     "inviteMessage": "Hi <b>there</b>"
                                                                 }))
            const page = openPage(1)
            tryCompare(page, "friendRequestStatus", data.expected)
            const names = ["outgoingRequestMessage", "pendingRequestStatus", "pendingRequestControls",
                           "rejectButton", "requestRow"]
            for (let i = 0; i < names.length; ++i)
                compare(shown(page, names[i]), data.visible[i], names[i])
            const friend = data.status === "accepted"
            compare(page.isFriend, friend)
            compare(page.showEditButton, friend)
            compare(shown(page, "lastSeenLabel"), friend)
            compare(shown(page, "actionRow"), friend || data.messages)
            compare(shown(page, "chatRows"), friend || data.messages)
            compare(shown(page, "blockRow"), friend || data.messages)
            if (friend) {
                // The hidden request elements leave no gap.
                const row = find(page, "actionRow")
                const rows = find(page, "chatRows")
                tryVerify(() => row.height > 0 && rows.y === row.y + row.height + 24)
            }
            if (shown(page, "outgoingRequestMessage"))
                compare(find(page, "outgoingMessageText").text, "Hi <b>there</b>")
        }

        function test_requestActions() {
            storeContact(1)
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, true, "pending"))
            const page = openPage(1)
            tryCompare(page, "friendRequestStatus", ContactPage.FriendRequestStatus.Incoming)
            compare(find(page, "incomingRequestTitle").text, "Ann wants to add you as a contact")
            waitForRendering(page)
            mouseClick(find(page, "confirmButton"))
            compare(Journal.last("contacts", "replyToFriendRequest").arguments,
                    [Fixture.keyHash(1), "accept"])
            mouseClick(find(page, "rejectButton"))
            compare(Journal.last("host", "showFriendRejectDialog").arguments, [Fixture.keyHash(1), "Ann"])
            compare(Journal.count("contacts", "replyToFriendRequest"), 1)

            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, false, "pending"))
            tryCompare(page, "friendRequestStatus", ContactPage.FriendRequestStatus.Outgoing)
            waitForRendering(page)
            mouseClick(find(page, "requestRow"))
            compare(Journal.last("contacts", "replyToFriendRequest").arguments,
                    [Fixture.keyHash(1), "remove"])
        }

        function test_width_data() {
            return [
                        {"tag": "562", "width": 562, "column": 514, "wide": false},
                        {"tag": "563", "width": 563, "column": 515, "wide": true},
                        {"tag": "700", "width": 700, "column": 515, "wide": true}
                    ]
        }
        function test_width(data) {
            storeContact(1)
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, false, "accepted"))
            const page = openPage(1, {"width": data.width})
            tryVerify(() => page.isFriend)
            const column = find(page, "contactColumn")
            compare(column.width, data.column)
            compare(column.x, (data.width - data.column) / 2)
            compare(shown(page, "moreButton"), !data.wide)
            for (const name of ["videoCallButton", "muteButton", "shareButton"])
                compare(shown(page, name), data.wide, name)
            verify(shown(page, "messageButton") && shown(page, "callButton"))
        }

        function test_blockRow() {
            storeContact(1)
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, false, "accepted"))
            const page = openPage(1)
            const row = find(page, "blockRow")
            tryVerify(() => row.visible)
            compare(row.text, "Block")
            row.clicked()
            const dialog = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(dialog[0], "Block Ann?")
            compare(Journal.count("contacts", "blockUser"), 0, "nothing is sent before the confirmation")
            dialog[5]()
            compare(Journal.last("contacts", "blockUser").arguments, [Fixture.keyHash(1)])
            compare(row.text, "Block", "the row waits for the new list")

            // The server's list names the hash in the standard alphabet, among 100 others.
            const list = []
            for (let i = 100; i < 200; ++i)
                list.push(Fixture.keyHash(i))
            list.push(Fixture.keyHash(1).replace(/-/g, "+").replace(/_/g, "/"))
            Messenger.contacts.blocklist = list
            compare(row.text, "Unblock")
            row.clicked()
            compare(Journal.last("contacts", "unblockUser").arguments, [Fixture.keyHash(1)])
            compare(Journal.count("host", "showConfirmationDialogMessage"), 1)
        }

        function test_linkCopied_data() {
            return [
                        {"tag": "same alphabet", "hash": Fixture.keyHash(1), "notices": 1},
                        {"tag": "other alphabet", "hash": Fixture.keyHash(1).replace(/-/g, "+").replace(/_/g, "/"), "notices": 1},
                        {"tag": "another user", "hash": Fixture.keyHash(2), "notices": 0}
                    ]
        }
        function test_linkCopied(data) {
            storeContact(1)
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, false, "accepted"))
            const page = openPage(1)
            tryVerify(() => page.isFriend)
            find(page, "shareButton").clicked()
            const menu = find(page, "shareMenu")
            tryVerify(() => menu.menu.isOpen)
            find(menu, "copyContactLinkItem").clicked()
            tryVerify(() => !menu.menu.isOpen)
            compare(Journal.last("contacts", "copyContactLinkAsync").arguments, [Fixture.keyHash(1)])
            Messenger.contacts.contactLinkCopied(data.hash)
            compare(Journal.count("host", "showSnackbar"), data.notices)
        }

        function test_moreMenu() {
            storeContact(1)
            Records.store("friend_requests", Fixture.request(1, Messenger.ownPkHash, false, "accepted"))
            Records.store("chats", {"chatId": 1, "contactPkHash": Fixture.keyHash(1), "muted": false})
            const page = openPage(1, {"width": 562})
            tryVerify(() => page.isFriend)
            const more = find(page, "moreButton")
            compare(find(page, "moreButtonLabel").font.capitalization, Font.AllLowercase)
            compare(find(page, "messageButtonLabel").font.capitalization, Font.MixedCase)
            const menu = find(page, "moreMenu")
            more.clicked()
            tryVerify(() => menu.menu.isOpen)
            const video = find(menu, "videoCallItem")
            compare(video.font.capitalization, Font.Capitalize)
            compare(find(menu, "toggleSoundItem").icon.source, Theme.image("Icon/16/line/unmute"))
            // During a call the note shows under the voice call button, and the call is asked
            // for all the same.
            Messenger.calls.activeCall = "session-1"
            video.clicked()
            compare(host.shouldEnableVideo, true)
            compare(Journal.last("host", "makeCall").arguments.slice(0, 2), [Fixture.keyHash(1), true])
            verify(page.tooltipObject)
            tryVerify(() => !menu.menu.isOpen)

            more.clicked()
            tryVerify(() => menu.menu.isOpen)
            find(menu, "toggleSoundItem").clicked()
            tryCompare(find(page, "contactInfo"), "muted", true)
            tryVerify(() => !menu.menu.isOpen)

            more.clicked()
            tryVerify(() => menu.menu.isOpen)
            const share = find(page, "shareMenu")
            find(menu, "shareContactItem").clicked()
            tryVerify(() => share.menu.isOpen)
            compare(share.openPos, more.windowPos)
            share.close()
            tryVerify(() => !share.menu.isOpen)
        }

        function test_messageButton() {
            storeContact(1, {"hasMessages": true})
            const page = openPage(1)
            tryVerify(() => shown(page, "messageButton"))
            find(page, "messageButton").clicked()
            compare(Journal.last("host", "openChat").arguments.slice(0, 2), [Fixture.keyHash(1), PeerData.PeerTypeUser])
            Records.store("contacts", Fixture.contact(1, "Ann", {"hasMessages": true, "pinPass": "1234"}))
            tryCompare(find(page, "pinRow"), "text", "Unset a PIN for chat")
            find(page, "messageButton").clicked()
            const pin = Journal.last("host", "showPinPopup").arguments
            compare(Journal.count("host", "openChat"), 1, "the PIN comes first")
            pin[1]()
            compare(Journal.count("host", "openChat"), 2)
        }

        // The page goes with its chain when the user's record goes while it is on top, and
        // stays when it is not.
        function test_leavesWhenTheUserGoes() {
            storeContact(1)
            peer.peerId = Fixture.keyHash(1)
            const page = stack.push(pageComponent, {"peer": peer}, T.StackView.Immediate)
            tryCompare(page.T.StackView, "status", T.StackView.Active)
            const user = findChild(page, "contactUser")
            tryVerify(() => user.valid)
            user.valid = false
            compare(Journal.last("host", "removeViews").arguments, [Fixture.keyHash(1)])
            stack.clear()

            const loose = openPage(1)
            const other = findChild(loose, "contactUser")
            tryVerify(() => other.valid)
            other.valid = false
            compare(Journal.count("host", "removeViews"), 1)
        }

        function test_peerCopiedOnce() {
            storeContact(1)
            storeContact(2)
            const page = openPage(1)
            peer.peerId = Fixture.keyHash(2)
            compare(page.peerId, Fixture.keyHash(1))
            page.peer = null
            compare(page.peerId, Fixture.keyHash(1))
        }

        function test_chatRows() {
            storeContact(1, {"hasMessages": true})
            const page = openPage(1)
            tryVerify(() => shown(page, "chatRows"))
            find(page, "clearRow").clicked()
            compare(Journal.last("host", "showCleanChatDialog").arguments.slice(0, 2), [Fixture.keyHash(1), ""])
            find(page, "deleteRow").clicked()
            compare(Journal.last("host", "showDeleteContactAndChatPopup").arguments, [Fixture.keyHash(1), true])
            find(page, "hideRow").clicked()
            compare(Journal.count("host", "showHidePopup"), 1)
        }

        function test_deleteDialog_data() {
            return [
                        {"tag": "Return, for all", "untick": false, "removeContact": true, "key": true},
                        {"tag": "unticked", "untick": true, "removeContact": true, "key": false},
                        {"tag": "history only", "untick": false, "removeContact": false, "key": false}
                    ]
        }
        function test_deleteDialog(data) {
            const dialog = createTemporaryObject(deleteComponent, host, {
                                                     "pkHash": Fixture.keyHash(1),
                                                     "removeContact": data.removeContact
                                                 })
            dialog.open()
            tryCompare(dialog, "opened", true)
            if (data.untick)
                mouseClick(findChild(dialog.contentItem, "deleteForAll"))
            if (data.key)
                keyClick(Qt.Key_Return)
            else
                mouseClick(findChild(dialog.footer, "deleteConfirmButton"))
            compare(Journal.last("messages", "clearChat").arguments.slice(0, 3),
                    [Fixture.keyHash(1), "", !data.untick])
            compare(Journal.count("contacts", "removeContact"), data.removeContact ? 1 : 0)
            tryCompare(dialog, "visible", false)
        }
    }
}
