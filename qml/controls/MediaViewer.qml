import QtQuick
import dwel.vorlane

// Stub of the media viewer.
StubPopup {
    property var selectedMessage
    property var peer

    objectName: "mediaViewer"
    name: "MediaViewer"
}
