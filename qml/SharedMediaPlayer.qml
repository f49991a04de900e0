import QtQuick
import QtMultimedia
import dwel.vorlane

// The window's one player of voice messages and videos, on the default audio output. A
// document of its own, made on first use, so the window's start does not load Qt Multimedia's
// QML types.
DecryptMediaPlayer {
    id: sharedPlayer

    property MediaDevices mediaDevices: MediaDevices {}

    audioOutput: AudioOutput {
        device: sharedPlayer.mediaDevices.defaultAudioOutput
    }
}
