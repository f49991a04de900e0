import dwel.vorlane

// Stands in for the video message item until it is built: the not-supported notice.
UnsupportedMessage {
    // The chat's peer, for the media viewer.
    property var peer
}
