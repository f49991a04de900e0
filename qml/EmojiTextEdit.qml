import QtQuick
import dwel.vorlane

// A rich-text edit showing a message text, already in the rich form its owner prepared; a text
// of one to five emoji and nothing else shows them large (88, 56, 36, 28, 22). Any other text is
// shown as it came, its emoji at the text's size (a text without emoji costs no rewriting);
// emoji are drawn with the colour emoji font.
TextEdit {
    id: edit

    property string sourceText: ""

    function pxSize(): real {
        return px(EmojiMarkup.emojiSize(edit.sourceText))
    }

    textFormat: TextEdit.RichText
    text: {
        const size = EmojiMarkup.emojiSize(edit.sourceText)
        return size === 14 ? EmojiMarkup.colourEmoji(edit.sourceText)
                           : EmojiMarkup.emojifyMarkup(edit.sourceText, px(size))
    }
}
