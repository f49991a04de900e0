import QtQuick
import dwel.vorlane

// The notice that somebody took a screenshot of the conversation: the user's own reads without
// a link; another member's starts with their name, which opens their contact page.
SystemMessage {
    id: root

    readonly property UserInfo author: authorHold.info
    readonly property string actorLink: root.nameLink("actor", root.author.displayName)

    contentLabel.text: root.incoming
                       //% "made a screenshot"
                       ? root.actorLink + " " + Format.htmlEscaped(qsTrId("Message.madeScreenshot"))
                       //% "I made a screenshot"
                       : Format.htmlEscaped(qsTrId("ChatViewController.ScreenshotMessage"))
    contentLabel.onLinkActivated: {
        peer.peerId = root.author.pkHash
        changeView("ContactPage.qml", {
                       "peer": peer
                   })
    }

    SharedUserInfo {
        id: authorHold

        pkHash: root.incoming ? root.senderPkHash : String(Messenger.selfPkHash())
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }
}
