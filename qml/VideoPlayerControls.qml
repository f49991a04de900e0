import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The row under a video: back and forward by 15 s, play or pause, and a bar that seeks where it
// is clicked. Every seek stays within 0..duration and does nothing until the duration (and the
// bar's width) is known. While the video plays the row fades out 2 s after show() or hide();
// it shows again at once when playback stops. A faded row still takes clicks.
Item {
    id: root

    property var player: null
    readonly property alias hideTimer: hideTimer
    readonly property alias controlsRow: controlsRow
    property int hideIntervalMs: 2000

    function playPause(): void {
        if (!root.player)
            return
        if (root.player.playing)
            root.player.pause()
        else
            root.player.play()
    }

    function show(): void {
        controlsRow.opacity = 1
        if (root.player && root.player.playing)
            hideTimer.restart()
    }

    function hide(): void {
        if (root.player && root.player.playing)
            hideTimer.restart()
    }

    // Moves to position (ms), clamped to the video; nothing while the duration is unknown.
    function seekTo(position: real): void {
        if (!root.player || !(root.player.duration > 0))
            return
        root.player.position = Math.round(Math.max(0, Math.min(root.player.duration, position)))
    }

    function skip(deltaMs: int): void {
        if (root.player)
            root.seekTo(root.player.position + deltaMs)
    }

    // A click at x on the seek bar.
    function seekAt(x: real): void {
        if (!root.player || !(seekBar.width > 0))
            return
        root.seekTo(root.player.duration / seekBar.width * x)
    }

    Timer {
        id: hideTimer

        interval: root.hideIntervalMs
        onTriggered: controlsRow.opacity = 0
    }

    Connections {
        target: root.player
        ignoreUnknownSignals: true

        function onPlayingChanged() {
            if (root.player.playing) {
                hideTimer.restart()
            } else {
                controlsRow.opacity = 1
                hideTimer.stop()
            }
        }
    }

    RowLayout {
        id: controlsRow

        objectName: "controlsRow"
        anchors.fill: parent
        spacing: px(8)

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }

        ToolButton {
            objectName: "backButton"
            icon.source: Theme.image("Icon/28/line/rewape_left")
            flat: true
            baseColor: Theme.textPrimaryColor
            onClicked: root.skip(-15000)
        }
        ToolButton {
            objectName: "playButton"
            icon.source: root.player && root.player.playing ? Theme.image("Icon/28/fill/stop")
                                                            : Theme.image("Icon/28/fill/play")
            flat: true
            baseColor: Theme.textPrimaryColor
            onClicked: root.playPause()
        }
        ToolButton {
            objectName: "forwardButton"
            icon.source: Theme.image("Icon/28/line/rewape_right")
            flat: true
            baseColor: Theme.textPrimaryColor
            onClicked: root.skip(15000)
        }
        MouseArea {
            id: seekBar

            objectName: "seekBar"
            Layout.leftMargin: px(16)
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredHeight: px(8)
            onReleased: mouse => root.seekAt(mouse.x)

            Rectangle {
                width: parent.width
                height: parent.height
                radius: height / 2
                color: Theme.textTertiaryColor
                opacity: 0.3
            }
            Rectangle {
                objectName: "seekFill"
                height: px(8)
                radius: height / 2
                color: Theme.textPrimaryColor
                width: root.player && root.player.duration > 0
                       ? seekBar.width * Math.max(0, Math.min(1, root.player.position
                                                             / root.player.duration))
                       : 0
            }
        }
    }
}
