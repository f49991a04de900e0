import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The item of a text message: its text with Markdown in the bubble, wrapped at most px(560)
// wide, the in-chat search text marked in it, selectable across messages.
Message {
    id: root

    readonly property alias selectedText: label.selectedText
    // The in-chat search text while the search bar is open, else empty.
    property string highlightedText: ""
    // The message time that heads a copied selection.
    readonly property string messageTime: root.time ? Format.messageTimeStamp(root.time) : ""

    MarkdownLabel {
        id: label

        objectName: "messageText"
        Layout.rightMargin: root.showsOriginalButton ? 0 : px(55)
        text: root.text
        color: Theme.textPrimaryColor
        font: Theme.regularBodyFont
        linkColor: Theme.textAccentColor
        highlightedText: root.highlightedText
        listView: root.listView
        maxWidth: Math.min(px(560), root.width - label.Layout.rightMargin - px(68)
                           - (root.showsOriginalButton ? px(56) : 0))
    }
}
