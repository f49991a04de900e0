import QtQuick
import dwel.vorlane

// A label of plain text cut to its lines by itself: the text is elided as one line to the
// label's width times its line limit, less two widths of "...", then escaped, and its emoji are
// wrapped at the body size. Nothing of the text is read as markup.
Text {
    id: label

    property string sourceText: ""

    textFormat: Text.RichText
    text: EmojiMarkup.emojifyText(elided.elidedText, px(14))

    TextMetrics {
        id: ellipsis

        font: label.font
        text: "..."
    }

    TextMetrics {
        id: elided

        font: label.font
        text: label.sourceText
        elide: Text.ElideRight
        elideWidth: label.width * (label.maximumLineCount < 2147483647 ? label.maximumLineCount : 1)
                    - 2 * ellipsis.width
    }
}
