import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// A plain-text area whose text is mirrored in sourceText, both ways, and whose Backspace deletes
// the whole grapheme before the cursor: an emoji of several code points (a skin tone, a joined
// family, a flag, a keycap) goes with one stroke. Emoji are ordinary characters here, drawn with
// the colour emoji font. Writing
// sourceText refills the area and puts the cursor back where the user left it, or at the end
// when the new text is shorter. Text and cursor start at the leading end of the layout, at the
// right when mirrored, also while the area is empty.
QQC.TextArea {
    id: area

    property string sourceText: ""
    // True while the area is refilled from sourceText; edits then are not mirrored back.
    property bool parsing: false
    property int lastCursorPosition: 0

    function deletePreviousGrapheme(): void {
        const position = area.cursorPosition
        if (position <= 0)
            return
        const start = QmlUtils.previousGraphemeBoundary(area.sourceText, position)
        area.remove(start < 0 ? position - 1 : start, position)
    }

    textFormat: TextEdit.PlainText
    horizontalAlignment: TextEdit.AlignLeft
    onTextChanged: {
        if (area.parsing)
            return
        area.lastCursorPosition = area.cursorPosition
        area.sourceText = area.getText(0, area.length)
    }
    onSourceTextChanged: {
        if (area.getText(0, area.length) === area.sourceText)
            return
        area.parsing = true
        area.clear()
        area.insert(0, area.sourceText)
        area.cursorPosition = Math.min(area.lastCursorPosition, area.length)
        area.parsing = false
    }
    onCursorPositionChanged: {
        if (!area.parsing)
            area.lastCursorPosition = area.cursorPosition
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace && event.modifiers === Qt.NoModifier
                && area.selectedText === "" && area.length > 0) {
            event.accepted = true
            area.deletePreviousGrapheme()
        }
    }

    EmojiHighlighter {
        textDocument: area.textDocument
    }
}
