import QtQuick
import dwel.vorlane

// A label of plain text, after an optional prefix in its own colour, whose emoji are drawn in
// colour: the interface font holds grey text forms of a few of them ("❤" with its presentation
// selector among them), which only rich text naming the colour font avoids. A text without emoji
// is shown as plain text and elided by the label itself; one with emoji is cut to the label's
// lines in C++ first (rich text elides nothing), at the right end whatever elide mode other than
// none is set. Nothing of the text is read as markup. As every Label it lines up with the layout.
Label {
    id: label

    property string sourceText: ""
    property string prefix: ""
    property color prefixColor: label.color
    // The pixel size of the emoji; 0 for the text's own.
    property int emojiSize: 0
    readonly property bool __rich: EmojiMarkup.holdsEmoji(label.prefix + label.sourceText)

    textFormat: label.__rich ? Text.RichText : label.prefix !== "" ? Text.StyledText : Text.PlainText
    text: label.__rich
          ? EmojiMarkup.fittedRichText(label.prefix, label.prefixColor, label.sourceText, label.font,
                                       label.width - label.leftPadding - label.rightPadding,
                                       label.elide === Text.ElideNone ? 0
                                       : label.wrapMode === Text.NoWrap ? 1 : label.maximumLineCount,
                                       label.emojiSize)
          : label.prefix !== ""
            ? "<font color=\"" + label.prefixColor + "\">" + Format.htmlEscaped(label.prefix) + "</font>"
              + Format.htmlEscaped(label.sourceText)
            : label.sourceText
}
