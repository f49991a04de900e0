import QtQuick
import QtMultimedia

// One video inside a larger view: its still under the frames of the application's shared
// player, which it takes over (its output and a new source) whenever videoSource changes,
// without starting playback. A click plays or pauses; the pointer over the video shows the
// controls row (controls, optional) and leaving it lets them fade out while playing. Children
// are stacked over the picture.
Item {
    id: root

    property url videoSource
    property url previewSource
    // The main window's shared player once it exists; a video to show makes it (opening the
    // audio system), a still alone never does.
    property var player: typeof appWindow !== "undefined" && appWindow && appWindow.__mediaPlayer
                         ? appWindow.__mediaPlayer : null
    property var controls: null
    default property alias overlayData: overlay.data
    readonly property alias videoOutput: videoOutput

    function playPause(): void {
        if (!root.player)
            return
        if (root.player.playing)
            root.player.pause()
        else
            root.player.play()
    }

    function __load(): void {
        if (!root.player && String(root.videoSource) !== "" && typeof appWindow !== "undefined"
                && appWindow && typeof appWindow.player === "function")
            root.player = appWindow.player()
        if (!root.player)
            return
        root.player.videoOutput = videoOutput
        root.player.source = root.videoSource
    }

    onVideoSourceChanged: root.__load()
    // A player that comes later takes a video already chosen; an empty one leaves the shared
    // player to whoever uses it.
    onPlayerChanged: {
        if (String(root.videoSource) !== "")
            root.__load()
    }

    Image {
        objectName: "videoStill"
        anchors.fill: parent
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: root.previewSource
    }

    VideoOutput {
        id: videoOutput

        objectName: "videoOutput"
        anchors.fill: parent
        clip: true

        MouseArea {
            objectName: "videoMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.playPause()
            onEntered: {
                if (root.controls)
                    root.controls.show()
            }
            onPositionChanged: entered()
            onExited: {
                if (root.controls)
                    root.controls.hide()
            }
        }
    }

    Item {
        id: overlay

        anchors.fill: parent
    }
}
