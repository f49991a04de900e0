import QtQuick
import dwel.vorlane

// A rich-text edit showing a message text, already in the rich form its owner prepared; a text
// of one to five emoji and nothing else shows them large (88, 56, 36, 28, 22), any other text
// keeps its emoji at the body size.
TextEdit {
    id: edit

    property string sourceText: ""

    function pxSize(): real {
        return px(EmojiMarkup.emojiSize(edit.sourceText))
    }

    textFormat: TextEdit.RichText
    text: EmojiMarkup.emojifyMarkup(edit.sourceText, edit.pxSize())
}
