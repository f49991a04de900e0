import QtQuick
import dwel.vorlane

// A label whose links show the pointing hand under the mouse.
Label {
    id: linkLabel

    HoverHandler {
        cursorShape: linkLabel.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
