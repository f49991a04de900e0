import QtQuick
import dwel.vorlane

// The notice that somebody took a screenshot of the conversation: the user's own reads without
// a link; another member's starts with their name, which opens their contact page.
SystemMessage {
    id: root

    readonly property string actorLink: root.nameLink("actor", author.displayName)

    contentLabel.text: root.incoming
                       //% "made a screenshot"
                       ? root.actorLink + " " + Format.htmlEscaped(qsTrId("Message.madeScreenshot"))
                       //% "I made a screenshot"
                       : Format.htmlEscaped(qsTrId("ChatViewController.ScreenshotMessage"))
    contentLabel.onLinkActivated: {
        peer.peerId = author.pkHash
        changeView("ContactPage.qml", {
                       "peer": peer
                   })
    }

    UserInfo {
        id: author

        pkHash: root.incoming ? root.senderPkHash : String(Messenger.selfPkHash())
    }
    Peer {
        id: peer

        type: PeerData.PeerTypeUser
    }
}
