import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The item of a voice note: a disc that plays and pauses the note on the window's one player
// (and carries the transfer face while the file is not on disk), a strip of 40 bars that fills
// as the note plays, and the duration or the elapsed time. The item shows a playing or paused
// note only while the player holds this attachment. The player's states are read as MediaPlayback's,
// so that a chat page needs neither Qt Multimedia nor the player's module before a note plays.
MessageWithAttachment {
    id: root

    enum AudioState {
        Playing,
        Paused,
        Stopped
    }

    property int audioState: VoiceMessage.Stopped
    // The window's shared player once it exists (a click makes it); null without a main window.
    property var player: typeof appWindow !== "undefined" && appWindow && appWindow.__mediaPlayer
                         ? appWindow.__mediaPlayer : null
    readonly property bool __holdsNote: root.audioState !== VoiceMessage.Stopped
    readonly property real __position: root.__holdsNote && root.player ? root.player.position : 0
    readonly property bool __error: voiceInfo.state === AttachmentInfo.Error

    function setState(state: int): void {
        switch (state) {
        case MediaPlayback.Playing:
            root.audioState = VoiceMessage.Playing
            break
        case MediaPlayback.Paused:
            root.audioState = VoiceMessage.Paused
            break
        default:
            root.audioState = VoiceMessage.Stopped
        }
    }

    function __playerHoldsThis(): bool {
        return root.player !== null && root.attachmentId !== "" && root.player.attachmentId === root.attachmentId
    }

    function __followPlayer(): void {
        if (root.__playerHoldsThis())
            root.setState(root.player.playbackState)
    }

    // The played share of the strip: bar i is dark when 40 / i < D / p.
    function barColor(index: int): color {
        if (root.__holdsNote) {
            const total = voiceInfo.duration * 1000
            return 40 / index < total / root.__position ? "#25387C" : Theme.textAccentColor
        }
        return root.__error ? Theme.surfaceStrokeColor : Theme.textAccentColor
    }

    function __click(): void {
        if (root.transferClick() || !root.attachmentReady)
            return
        if (!root.player && typeof appWindow !== "undefined" && appWindow && typeof appWindow.player === "function")
            root.player = appWindow.player()
        if (!root.player)
            return
        if (root.audioState === VoiceMessage.Playing) {
            root.player.pause()
            return
        }
        // A paused note resumes where it stopped; only a new one is loaded from the start.
        if (root.audioState !== VoiceMessage.Paused || !root.__playerHoldsThis())
            root.player.attachmentId = root.attachmentId
        root.player.play()
    }

    attachmentInfo: voiceInfo

    onPlayerChanged: root.__followPlayer()
    Component.onCompleted: root.__followPlayer()

    VoiceAttachmentInfo {
        id: voiceInfo

        attachmentId: root.attachmentId
    }

    Connections {
        target: root.player

        function onPlaybackStateChanged(): void {
            if (root.__playerHoldsThis())
                root.setState(root.player.playbackState)
            else
                root.audioState = VoiceMessage.Stopped
        }
    }

    RowLayout {
        objectName: "voiceRow"
        Layout.preferredHeight: px(48)
        spacing: px(12)

        AttachmentDisc {
            objectName: "voiceDisc"
            attachmentInfo: voiceInfo
            incoming: root.incoming
            ready: root.attachmentReady
            errorColor: Theme.surfaceDividerColor
            icon: Theme.image(root.audioState === VoiceMessage.Playing ? "icon/28/fill/stop" : "icon/28/fill/play")
            onLeftClicked: root.__click()
            onDragStarted: root.startFileDrag()
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: px(2)

            Row {
                objectName: "voiceBars"
                spacing: px(2)

                Repeater {
                    model: 40

                    Rectangle {
                        required property int index

                        width: px(4)
                        height: px(22)
                        radius: px(2)
                        color: root.barColor(index)
                    }
                }
            }
            RowLayout {
                spacing: px(5)

                Label {
                    objectName: "voiceTime"
                    font: Theme.regularBodyMonoFont
                    color: Theme.textSecondaryColor
                    text: Utils.formatDuration(root.__holdsNote ? root.__position / 1000 : voiceInfo.duration)
                }
                Rectangle {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: px(6)
                    Layout.preferredHeight: px(6)
                    radius: px(3)
                    color: Theme.textAccentColor
                }
            }
        }
    }
}
