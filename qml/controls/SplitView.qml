import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The split view: panes edge to edge, their boundary drawn as a thin line that takes no room,
// and grabbed in a strip handleWidth wide centred on it. Right to left, the first pane stands at
// the right: the view holds its panes in reverse order while it is mirrored.
T.SplitView {
    id: control

    property real handleWidth: px(8)
    // Whether the panes are held in reverse order.
    property bool __reversed: false

    function __arrange(): void {
        if (control.__reversed === control.mirrored)
            return
        for (let i = 0; i < control.count - 1; ++i)
            control.moveItem(control.count - 1, i)
        control.__reversed = control.mirrored
    }

    implicitWidth: Math.max(control.implicitBackgroundWidth + control.leftInset + control.rightInset,
                            control.implicitContentWidth + control.leftPadding + control.rightPadding)
    implicitHeight: Math.max(control.implicitBackgroundHeight + control.topInset + control.bottomInset,
                             control.implicitContentHeight + control.topPadding + control.bottomPadding)

    onMirroredChanged: control.__arrange()
    Component.onCompleted: control.__arrange()

    handle: Item {
        id: handleDelegate

        objectName: "splitHandle"
        implicitWidth: 0
        implicitHeight: 0
        containmentMask: grabStrip

        Rectangle {
            objectName: "splitLine"
            width: control.orientation === Qt.Horizontal ? px(1) : control.width
            height: control.orientation === Qt.Horizontal ? control.height : px(1)
            color: Theme.surfaceStrokeColor
            opacity: 0.4
        }
        Item {
            id: grabStrip

            x: (handleDelegate.width - control.handleWidth) / 2
            width: control.handleWidth
            height: handleDelegate.height
        }
    }
}
