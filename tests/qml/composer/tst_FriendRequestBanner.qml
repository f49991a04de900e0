import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The banner in the composer's place: its texts and buttons in each state of the contact
// request, the first state that holds winning, and what each button asks for.
TestHost {
    id: host

    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtbW9kZWwtdGVzdHM="

    width: 447
    height: 300

    // Keyed once its record is stored; the request has none, so its status is Unknown.
    UserInfo {
        id: annUser
    }

    FriendRequestInfo {
        id: annRequest
    }

    FriendRequestBanner {
        id: banner

        width: 447
        user: annUser
        friend: annRequest
    }

    TestCase {
        name: "FriendRequestBanner"
        when: windowShown

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            annUser.pkHash = host.ann
            tryCompare(annUser, "displayName", "Ann")
        }

        function cleanup() {
            annUser.pkHash = ""
        }

        function item(name) {
            return findChild(banner, name)
        }

        function test_states_data() {
            return [{
                    "tag": "own request pending",
                    "flags": ["requestSent"],
                    "title": "Can't send messages",
                    "description": "Wait for confirmation",
                    "left": "Cancel request",
                    "right": "Add to contacts",
                    "leftCall": ["contacts", "replyToFriendRequest", [host.ann, "remove"]]
                }, {
                    "tag": "peer's request pending",
                    "flags": ["requestIncoming"],
                    "title": "Ann wants to add you as a contact",
                    "description": "Confirm to continue messaging",
                    "left": "Reject",
                    "right": "Confirm",
                    "leftCall": ["host", "showFriendRejectDialog", [host.ann, "Ann"]],
                    "rightCall": ["host", "showFriendRequestPopup", [host.ann]]
                }, {
                    "tag": "declined, the declined state wins over a pending one",
                    "flags": ["requestRejectedIncoming", "requestSent"],
                    "title": "Request previously declined",
                    "description": "Wait for confirmation",
                    "left": "Cancel request",
                    "right": "Confirm"
                }, {
                    "tag": "peer's request declined",
                    "flags": ["requestRejectedIncoming"],
                    "title": "Request previously declined",
                    "description": "Declined requests can be accepted anytime later",
                    "left": null,
                    "right": "Confirm"
                }, {
                    "tag": "own request declined",
                    "flags": ["requestRejectedSent"],
                    "title": "Can't send messages",
                    "description": "Ann declined your contact request",
                    "left": null,
                    "right": null
                }, {
                    "tag": "no request",
                    "flags": [],
                    "title": "Can't send messages",
                    "description": "Add Ann to your contacts to continue communication",
                    "left": null,
                    "right": "Add to contacts",
                    "rightCall": ["host", "showFriendRequestPopup", [host.ann]]
                }]
        }
        // The peer's request arrives while the banner shows "Add to contacts" alone: Reject and
        // Confirm then stand side by side, each pressed where it is drawn.
        function test_requestArrivesOverTheLoneButton() {
            for (const flag of ["requestSent", "requestIncoming", "requestRejectedIncoming",
                                "requestRejectedSent"])
                banner[flag] = false
            waitForRendering(banner)
            banner.requestIncoming = true
            waitForRendering(banner)
            const left = item("bannerLeftButton")
            const right = item("bannerRightButton")
            const l = left.mapToItem(banner, 0, 0, left.width, left.height)
            const r = right.mapToItem(banner, 0, 0, right.width, right.height)
            verify(l.x + l.width <= r.x + 0.5 || r.x + r.width <= l.x + 0.5,
                   "the buttons overlap: " + JSON.stringify([l, r]))
            mouseClick(banner, l.x + l.width / 2, l.y + l.height / 2)
            compare(Journal.last("host", "showFriendRejectDialog").arguments, [host.ann, "Ann"])
        }

        function test_states(data) {
            for (const flag of ["requestSent", "requestIncoming", "requestRejectedIncoming",
                                "requestRejectedSent"])
                banner[flag] = data.flags.indexOf(flag) >= 0
            compare(item("bannerTitle").text, data.title)
            compare(item("bannerDescription").text, data.description)
            const left = item("bannerLeftButton")
            const right = item("bannerRightButton")
            const rowShown = data.flags.indexOf("requestRejectedSent") < 0
            compare(left.visible, rowShown && data.left !== null)
            compare(right.visible, rowShown && data.right !== null)
            if (data.left !== null)
                compare(left.text, data.left)
            if (data.right !== null)
                compare(right.text, data.right)
            for (const [button, call] of [[left, data.leftCall], [right, data.rightCall]]) {
                if (!call)
                    continue
                waitForRendering(banner)
                mouseClick(button)
                compare(Journal.last(call[0], call[1]).arguments, call[2])
            }
        }
    }
}
