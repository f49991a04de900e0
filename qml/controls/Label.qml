import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The text label of the interface: the template label in the theme's primary text colour. It
// shows its text as plain text, markup included, so a name or message from a peer never renders
// as rich text (which would also load the pictures it names); a label that needs rich text sets
// textFormat and escapes what it shows.
T.Label {
    id: control

    color: Theme.textPrimaryColor
    textFormat: Text.PlainText
}
