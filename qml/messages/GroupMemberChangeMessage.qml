import QtQuick
import dwel.vorlane

// The notice of a change of a group's members: who added or removed whom, who left, who became
// the owner. A name opens the chat with an accepted friend, the own profile for the user, the
// contact page for another stored user, and nothing for an unknown one.
SystemMessage {
    id: root

    readonly property UserInfo actor: actorHold.info
    readonly property UserInfo target: targetHold.info
    readonly property string actorLink: root.nameLink("actor", root.actor.displayName)
    readonly property string targetLink: root.nameLink("target", root.target.displayName)

    function openChatOrContactPage(userInfo: var): void {
        const pkHash = String(userInfo.pkHash)
        const isSelf = Messenger.isMyPkHash(pkHash)
        friendInfo.pkHash = pkHash
        if (friendInfo.valid && friendInfo.isFriend && !isSelf) {
            openChat(pkHash, PeerData.PeerTypeUser)
        } else if (userInfo.valid) {
            if (isSelf) {
                changeView("MyProfilePage.qml")
            } else {
                peer.peerId = pkHash
                changeView("ContactPage.qml", {
                               "peer": peer
                           })
            }
        }
    }

    contentLabel.text: root.text === "invite"
                       //% "%@ added %@"
                       ? Utils.fill(qsTrId("GroupMemberChangeInfo.invite"), [root.actorLink, root.targetLink])
                       : root.text === "remove"
                         //% "%@ removed %@"
                         ? Utils.fill(qsTrId("GroupMemberChangeInfo.remove"), [root.actorLink, root.targetLink])
                         : root.text === "leave"
                           //% "%@ left the group"
                           ? Utils.fill(qsTrId("GroupMemberChangeInfo.leave"), [root.actorLink])
                           : root.text === "transfer_ownership"
                             //% "%@ is now a group owner"
                             ? Utils.fill(qsTrId("GroupMemberChangeInfo.transferOwnership"), [root.targetLink])
                             : ""
    contentLabel.onLinkActivated: link => root.openChatOrContactPage(link === "actor" ? root.actor : root.target)

    SharedUserInfo {
        id: actorHold

        pkHash: root.senderPkHash
    }
    SharedUserInfo {
        id: targetHold

        pkHash: root.receiverPkHash
    }
    FriendRequestInfo {
        id: friendInfo
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }
}
