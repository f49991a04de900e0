import dwel.vorlane

// Stands in for the image message item until it is built: the not-supported notice.
UnsupportedMessage {
    // The chat's peer, for the media viewer.
    property var peer
}
