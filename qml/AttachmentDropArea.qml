import QtQuick
import dwel.vorlane

// Takes files dragged in from other applications and reports their URLs as strings, in drag
// order. A drag is refused when it carries no URLs, only folders, or comes from one of the
// application's own items; an accepted one raises the main window and shows a framed hint that
// fades in and grows from the centre. Mouse, wheel and keys pass through to what lies beneath.
Item {
    id: root

    signal attachmentsDropped(var files)

    function __refused(drag: var): bool {
        return QmlUtils.pathsIsFolders(Utils.urlsToStringPaths(drag.urls))
    }

    // The drop area's handlers, callable by tests with a stand-in event.
    function handleEntered(drag: var): void {
        if (root.__refused(drag) || drag.source) {
            drag.accepted = false
            return
        }
        mainWindow.raise()
        mainWindow.requestActivate()
        dropRectangleAnimation.running = true
    }

    function handleDropped(drop: var): void {
        if (root.__refused(drop)) {
            drop.accepted = false
            return
        }
        root.attachmentsDropped(Utils.urlsToStringPaths(drop.urls))
        root.handleExited()
    }

    function handleExited(): void {
        dropRectangleAnimation.running = false
        dropRectangle.opacity = 0
    }

    z: (parent ? parent.z : 0) + 1

    DropArea {
        id: dropArea

        objectName: "attachmentDropArea"
        anchors.fill: parent
        onEntered: drag => root.handleEntered(drag)
        onDropped: drop => root.handleDropped(drop)
        onExited: root.handleExited()
    }

    Rectangle {
        id: dropRectangle

        objectName: "dropRectangle"
        anchors.centerIn: parent
        radius: px(12)
        color: Theme.surfaceLowerColor
        opacity: 0

        Rectangle {
            anchors.fill: parent
            anchors.margins: px(16)
            radius: px(10)
            color: Theme.surfaceBgColor
            border.width: px(2)
            border.color: Theme.textAccentColor

            Column {
                anchors.centerIn: parent
                spacing: px(16)

                ColorizedImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: px(80)
                    height: px(80)
                    sourceSize: Qt.size(px(80), px(80))
                    source: Theme.image("Icon/40/fill/file")
                    color: Theme.textAccentColor
                }
                Label {
                    objectName: "dropHint"
                    width: px(228)
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.boldTitle2Font
                    color: Theme.textAccentColor
                    //% "Drag and drop an attachment here to send it"
                    text: qsTrId("AttachmentDropArea.Hint")
                }
            }
        }
    }

    ParallelAnimation {
        id: dropRectangleAnimation

        OpacityAnimator {
            target: dropRectangle
            from: 0
            to: 1
            duration: 150
        }
        PropertyAnimation {
            target: dropRectangle
            property: "width"
            from: root.width / 2
            to: root.width
            duration: 80
        }
        PropertyAnimation {
            target: dropRectangle
            property: "height"
            from: root.height / 2
            to: root.height
            duration: 80
        }
    }
}
