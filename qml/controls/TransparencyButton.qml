import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A tile button: a rounded surface its owner fills with an icon and a caption; the whole tile
// fades while pressed and more while disabled.
T.Button {
    id: root

    function __activate(): void {
        if (root.checkable)
            root.toggle()
        root.clicked()
    }

    opacity: !root.enabled ? 0.3 : root.down ? 0.7 : 1
    // Return and Enter activate a focused button as Space does.
    Keys.onReturnPressed: root.__activate()
    Keys.onEnterPressed: root.__activate()

    background: Rectangle {
        width: root.width
        height: root.height
        radius: px(10)
        color: Theme.surfaceLower1Color
    }
}
