import QtQuick
import dwel.vorlane

// A rich-text edit showing a message text, already in the rich form its owner prepared; a text
// of one to five emoji and nothing else shows them large (88, 56, 36, 28, 22). Any other text is
// shown as it came, its emoji at the body size (14), so an ordinary message costs no rewriting.
TextEdit {
    id: edit

    property string sourceText: ""

    function pxSize(): real {
        return px(EmojiMarkup.emojiSize(edit.sourceText))
    }

    textFormat: TextEdit.RichText
    text: {
        const size = EmojiMarkup.emojiSize(edit.sourceText)
        return size === 14 ? edit.sourceText : EmojiMarkup.emojifyMarkup(edit.sourceText, px(size))
    }
}
