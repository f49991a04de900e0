import QtQuick
import dwel.vorlane

// The notice that a contact is now in the contact list, whichever side accepted; the name opens
// the contact's page.
SystemMessage {
    id: root

    readonly property UserInfo sender: senderHold.info
    readonly property string contactLink: root.nameLink(root.sender.pkHash, root.sender.displayName)

    contentLabel.text: Utils.fill(
                           //% "%@ added to contacts"
                           qsTrId("FriendRequest.Message.Accepted"), [root.contactLink])
    contentLabel.onLinkActivated: link => {
                                      peer.peerId = link
                                      changeView("ContactPage.qml", {
                                                     "peer": peer
                                                 })
                                  }

    SharedUserInfo {
        id: senderHold

        pkHash: root.senderPkHash
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }
}
