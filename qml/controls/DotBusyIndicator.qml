import QtQuick
import dwel.vorlane

// Three dots that fade in and out one after another, each 200 ms behind the one before, from
// their creation on.
Item {
    width: px(24)
    height: px(4)

    Row {
        spacing: px(4)

        Repeater {
            model: 3

            Rectangle {
                id: dot

                required property int index

                objectName: "dot" + index
                width: px(4)
                height: px(4)
                radius: px(2)
                color: Theme.textSecondaryColor
                opacity: 0.0

                SequentialAnimation {
                    id: animation

                    loops: Animation.Infinite

                    NumberAnimation {
                        target: dot
                        property: "opacity"
                        to: 1.0
                        duration: 600
                    }
                    NumberAnimation {
                        target: dot
                        property: "opacity"
                        to: 0.0
                        duration: 600
                    }
                }

                Timer {
                    interval: 200 * dot.index
                    running: true
                    onTriggered: animation.start()
                }
            }
        }
    }
}
