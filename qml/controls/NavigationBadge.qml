import QtQuick
import dwel.vorlane

// The count on a navigation tab: its right edge at the right of the 42-wide square centred in
// the button, its top at the button's top, drawn over the tab's icon (the button's content item,
// which the button stacks above the children declared in it).
NumberBubble {
    z: 1
    anchors.right: parent.horizontalCenter
    anchors.rightMargin: -parent.implicitWidth / 2
    maxNumber: 999
    backgroundColor: Theme.textErrorColor
    font: Theme.regularFootnoteFont
}
