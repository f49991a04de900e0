import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// The text label of the interface: the template label in the theme's primary text colour. It
// shows its text as plain text, markup included, so a name or message from a peer never renders
// as rich text (which would also load the pictures it names); a label that needs rich text sets
// textFormat and escapes what it shows. Its text lines up with the layout, not with the script of
// the text: a Latin name in a mirrored layout stands at the right, as the rest of the row.
T.Label {
    id: control

    color: Theme.textPrimaryColor
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
}
