import QtQuick
import QtMultimedia

// The sound of an incoming message, with its own player on the default output (a voice message
// that plays goes on), made on the first notification.
MediaPlayer {
    source: "qrc:/sounds/incoming_message_sound.mp3"
    audioOutput: AudioOutput {}
}
