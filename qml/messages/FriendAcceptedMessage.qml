import QtQuick
import dwel.vorlane

// The notice that a contact is now in the contact list, whichever side accepted; the name opens
// the contact's page.
SystemMessage {
    id: root

    readonly property string contactLink: root.nameLink(sender.pkHash, sender.displayName)

    contentLabel.text: Utils.fill(
                           //% "%@ added to contacts"
                           qsTrId("FriendRequest.Message.Accepted"), [root.contactLink])
    contentLabel.onLinkActivated: link => {
                                      peer.peerId = link
                                      changeView("ContactPage.qml", {
                                                     "peer": peer
                                                 })
                                  }

    UserInfo {
        id: sender

        pkHash: root.senderPkHash
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }
}
