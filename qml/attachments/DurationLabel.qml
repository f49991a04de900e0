import QtQuick
import dwel.vorlane

// The running time of a video in the corner of its thumbnail.
Label {
    objectName: "durationLabel"
    anchors.left: parent.left
    anchors.top: parent.top
    anchors.leftMargin: px(4)
    anchors.topMargin: px(4)
    padding: px(4)
    leftPadding: px(6)
    rightPadding: px(6)
    font: Theme.regularFootnoteFont
    background: Rectangle {
        radius: px(16)
        color: Theme.surfaceChrome1Color
        opacity: 0.75
    }
}
