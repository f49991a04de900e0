import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A thin track with an accent fill and a round handle. The fill runs from the start of the range:
// from the leading edge (the right one in a right-to-left layout), or from the bottom of a
// vertical slider.
T.Slider {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)

    handle: Rectangle {
        x: control.leftPadding + (control.horizontal ? control.visualPosition * (control.availableWidth - width)
                                                     : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2
                                                    : control.visualPosition * (control.availableHeight - height))
        implicitWidth: px(16)
        implicitHeight: px(16)
        radius: width / 2
        color: Theme.textPrimaryColor
    }

    background: Rectangle {
        x: control.leftPadding + (control.horizontal ? 0 : (control.availableWidth - width) / 2)
        y: control.topPadding + (control.horizontal ? (control.availableHeight - height) / 2 : 0)
        implicitWidth: control.horizontal ? px(200) : px(2)
        implicitHeight: control.horizontal ? px(2) : px(200)
        width: control.horizontal ? control.availableWidth : implicitWidth
        height: control.horizontal ? implicitHeight : control.availableHeight
        color: Theme.textSecondaryColor

        Rectangle {
            objectName: "fill"
            x: control.horizontal && control.mirrored ? parent.width - width : 0
            y: control.horizontal ? 0 : control.visualPosition * parent.height
            width: control.horizontal ? control.position * parent.width : px(2)
            height: control.horizontal ? px(2) : control.position * parent.height
            color: Theme.textAccentColor
        }
    }
}
