import QtQuick
import QtMultimedia
import dwel.vorlane

// The tones of a call window: the one it plays, its loop count and whether it sounds. One
// player, on the system's default output whatever the call's output is, is made with the first
// tone and follows them. Without an output no tone can sound, and a player whose sink cannot
// start holds the window's thread for many seconds on each stop: then no player is made.
Item {
    id: tones

    enum CallSound {
        SoundRingtone,
        SoundCalling,
        SoundConnecting,
        SoundDeclined,
        SoundReconnecting,
        SoundWaiting,
        SoundBusy,
        SoundEnded,
        SoundConnected,
        SoundNone
    }

    property url source: ""
    property int loops: MediaPlayer.Infinite
    property bool playing: false
    // Off in tests without audio: the tone is still chosen, no player is made.
    property bool sounds: true
    property bool hasAudioOutput: tones.audioDevices !== null
                                  && tones.audioDevices.audioOutputs.length > 0
    // The system's outputs, looked at from the first tone while the tones sound.
    property var audioDevices: null
    readonly property var player: playerLoader.item

    function sourceOf(callSound: int): string {
        switch (callSound) {
        case CallTones.CallSound.SoundRingtone: return "qrc:/sounds/ringtone.mp3"
        case CallTones.CallSound.SoundCalling: return "qrc:/sounds/calling.mp3"
        case CallTones.CallSound.SoundConnecting: return "qrc:/sounds/voip_connecting.mp3"
        case CallTones.CallSound.SoundDeclined: return "qrc:/sounds/declined.mp3"
        case CallTones.CallSound.SoundReconnecting: return "qrc:/sounds/reconnecting.mp3"
        case CallTones.CallSound.SoundWaiting: return "qrc:/sounds/waiting.mp3"
        case CallTones.CallSound.SoundBusy: return "qrc:/sounds/busy.mp3"
        case CallTones.CallSound.SoundEnded: return "qrc:/sounds/ended.mp3"
        case CallTones.CallSound.SoundConnected: return "qrc:/sounds/connected.mp3"
        }
        return ""
    }

    // The loop count of a tone; none for SoundNone, which keeps the count it had.
    function loopsOf(callSound: int): var {
        switch (callSound) {
        case CallTones.CallSound.SoundDeclined:
        case CallTones.CallSound.SoundBusy:
        case CallTones.CallSound.SoundEnded:
        case CallTones.CallSound.SoundConnected:
            return 1
        case CallTones.CallSound.SoundNone:
            return undefined
        }
        return MediaPlayer.Infinite
    }

    // Plays a tone; the tone already playing goes on.
    function play(callSound: int): void {
        const source = tones.sourceOf(callSound)
        const player = tones.player
        if (String(tones.source) === source && tones.playing
                && (!player || player.playbackState === MediaPlayer.PlayingState))
            return
        tones.source = source
        const loops = tones.loopsOf(callSound)
        if (loops !== undefined)
            tones.loops = loops
        tones.playing = source !== ""
        if (tones.playing && tones.sounds && !tones.audioDevices)
            tones.audioDevices = audioDevicesComponent.createObject(tones)
        if (player) {
            player.stop()
            player.source = tones.source
            player.loops = tones.loops
            if (tones.playing)
                player.play()
        }
    }

    function stop(): void {
        // Stopped before its loader lets it go: Qt 6.4's GStreamer player, destroyed while it
        // plays, is called back on its pipeline's teardown and crashes the program.
        if (tones.player)
            tones.player.stop()
        tones.playing = false
    }

    Component {
        id: audioDevicesComponent

        MediaDevices {}
    }

    Loader {
        id: playerLoader

        active: tones.sounds && tones.hasAudioOutput && tones.playing
        sourceComponent: MediaPlayer {
            id: mediaPlayerCallSounds

            source: tones.source
            loops: tones.loops
            audioOutput: AudioOutput {
                device: tones.audioDevices.defaultAudioOutput
            }
            // The window closing with a tone on: stopped while it still exists.
            Component.onDestruction: mediaPlayerCallSounds.stop()
            Component.onCompleted: mediaPlayerCallSounds.play()
        }
    }
}
