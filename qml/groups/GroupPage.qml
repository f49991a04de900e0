import QtQuick
import dwel.vorlane

// Stub of a group's page.
StubPage {
    id: page

    property Peer peer: null

    objectName: "groupPage"
    name: "GroupPage"
    pageChain: page.peer ? page.peer.peerId : ""
}
