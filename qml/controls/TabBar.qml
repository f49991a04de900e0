import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A row of tabs on one rounded surface; each tab takes an equal share of the width and the
// whole height inside the padding, which is the tallest tab's when nothing sets the bar's.
T.TabBar {
    id: control

    readonly property real __tallestTab: Math.max(0, ...Array.from(control.contentChildren,
                                                                   tab => tab.implicitHeight))

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             control.__tallestTab + topPadding + bottomPadding)
    contentHeight: control.availableHeight
    padding: px(2)
    spacing: px(2)

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        interactive: false
        highlightMoveDuration: 0
        // A right-to-left list places its content left of its own origin.
        clip: true
    }

    background: Rectangle {
        objectName: "tabBarBackground"
        radius: px(9)
        color: Theme.surfaceLowerColor
    }
}
