import QtQuick
import dwel.vorlane

// Stub of a contact's profile page.
StubPage {
    id: page

    property Peer peer: null

    objectName: "contactPage"
    name: "ContactPage"
    pageChain: page.peer ? page.peer.peerId : ""
}
