import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The search field, the edit field and the clearable field: clearing and closing, Escape, the
// placeholder, the required-field check and the clear icons.
TestHost {
    id: host

    // What the screen's own Escape handler saw: the field's text at that moment.
    property var screenEscapes: []

    Item {
        id: container

        x: 20
        y: 20
        width: 400
        height: 600

        // Keys that leave the field reach the screen.
        Keys.onEscapePressed: host.record("containerEscape", [])

        Column {
            width: 400
            spacing: 20

            SearchField {
                id: search

                width: 400
            }
            SearchField {
                id: screenSearch

                width: 400
                Keys.onEscapePressed: host.screenEscapes = host.screenEscapes.concat([screenSearch.text])
            }
            EditTextField {
                id: edit

                width: 400
                title: "Name"
                placeholderText: "Enter a name"
            }
            ValidationTextField {
                id: validation

                width: 400
                showClearButton: true
            }
            ClearableTextField {
                id: clearable

                width: 400
            }
            TextField {
                id: centred

                width: 400
                horizontalAlignment: Qt.AlignHCenter
                placeholderText: "Code"
            }
        }
    }

    Item {
        id: mirrored

        x: 440
        y: 20
        width: 400
        height: 200
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Column {
            width: 400
            spacing: 20

            SearchField {
                id: mirroredSearch

                width: 400
            }
            EmojiTextArea {
                id: mirroredArea

                width: 400
            }
        }
    }

    SignalSpy {
        id: closes

        target: search
        signalName: "close"
    }
    SignalSpy {
        id: texts

        signalName: "textChanged"
    }

    TestCase {
        name: "TextFields"
        when: windowShown

        function init() {
            Rig.reset()
            for (const field of [search, screenSearch, clearable, centred])
                field.text = ""
            search.clearButton.visible = Qt.binding(() => search.length > 0)
            edit.requiredField = false
            edit.errorType = ""
            edit.text = ""
            edit.title = "Name"
            validation.text = ""
            validation.showClearButton = true
            host.screenEscapes = []
            container.forceActiveFocus()
            closes.clear()
            texts.clear()
            texts.target = null
        }

        function clickClear(field) {
            const icon = field.clearButton ?? findChild(field, "clearButton")
            verify(icon.visible)
            mouseClick(icon)
        }

        function test_searchClearEmptiesWithoutClose() {
            search.forceActiveFocus()
            keyClick("a")
            keyClick("b")
            compare(search.text, "ab")
            verify(search.clearButton.visible)
            clickClear(search)
            compare(search.text, "")
            compare(closes.count, 0)
            verify(!search.clearButton.visible)
        }

        function test_searchEscape_data() {
            return [{
                    "tag": "with text: clears",
                    "text": "ann",
                    "closes": 0
                }, {
                    "tag": "empty: closes",
                    "text": "",
                    "closes": 1
                }]
        }
        function test_searchEscape(data) {
            search.text = data.text
            search.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(search.text, "")
            compare(closes.count, data.closes)
            // Taken by the field: it does not travel on to the screen.
            compare(Journal.count("host", "containerEscape"), 0)
            // A second Escape on the now empty field closes.
            keyClick(Qt.Key_Escape)
            compare(closes.count, data.closes + 1)
        }

        function test_clearIconKeptVisibleOnEmptyFieldCloses() {
            search.clearButton.visible = true
            clickClear(search)
            compare(closes.count, 1)
            compare(search.text, "")
        }

        function test_screenEscapeRunsAfterTheFieldsOwn() {
            screenSearch.text = "abc"
            screenSearch.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(screenSearch.text, "")
            compare(host.screenEscapes, [""])
        }

        function test_searchPlaceholder() {
            const placeholder = findChild(search, "placeholder")
            compare(placeholder.text, "Search")
            verify(placeholder.visible)
            search.forceActiveFocus()
            verify(placeholder.visible, "shown while the empty field has focus")
            keyClick("x")
            verify(!placeholder.visible)
            compare(placeholder.color, Theme.textSecondaryColor)
            // A centred field hides it while it has focus.
            const centredPlaceholder = findChild(centred, "placeholder")
            verify(centredPlaceholder.visible)
            centred.forceActiveFocus()
            verify(!centredPlaceholder.visible)
            container.forceActiveFocus()
            verify(centredPlaceholder.visible)
        }

        function test_searchLook() {
            const background = findChild(search, "backgroundRectangle")
            compare(background.color, Theme.surfaceLowerColor)
            compare(background.radius, 8)
            search.backgroundOpacity = 0.18
            compare(background.opacity, 0.18)
            compare(findChild(search, "searchGlyph").opacity, 1)
            search.backgroundOpacity = 1
            compare(search.leftPadding, 45)
            compare(search.rightPadding, 40)
            const glyph = findChild(search, "searchGlyph")
            compare(glyph.x, 8)
            compare(glyph.y, 6)
            compare(glyph.width, 24)
            search.text = "a"
            compare(search.clearButton.x, search.width - 10 - 16)
            compare(search.clearButton.color, Theme.textSecondaryColor)
        }

        function test_validate_data() {
            return [{
                    "tag": "required, three spaces: emptied, error",
                    "required": true,
                    "text": "   ",
                    "errorType": "EmptyString",
                    "after": "",
                    "errorText": "Required field"
                }, {
                    "tag": "required, a letter between spaces: kept",
                    "required": true,
                    "text": " a ",
                    "errorType": "",
                    "after": " a ",
                    "errorText": ""
                }, {
                    "tag": "required, a no-break space passes",
                    "required": true,
                    "text": "\u00a0",
                    "errorType": "",
                    "after": "\u00a0",
                    "errorText": ""
                }, {
                    "tag": "required, empty",
                    "required": true,
                    "text": "",
                    "errorType": "EmptyString",
                    "after": "",
                    "errorText": "Required field"
                }, {
                    "tag": "not required, empty",
                    "required": false,
                    "text": "",
                    "errorType": "",
                    "after": "",
                    "errorText": ""
                }]
        }
        function test_validate(data) {
            edit.requiredField = data.required
            edit.text = data.text
            edit.validate()
            compare(edit.errorType, data.errorType)
            compare(edit.text, data.after)
            compare(edit.errorText, data.errorText)
            const errorLabel = findChild(edit, "errorLabel")
            compare(errorLabel.visible, data.errorType !== "")
            compare(errorLabel.text, data.errorText)
            compare(findChild(edit, "backgroundRectangle").border.color,
                    data.errorType !== "" ? Theme.surfaceInputStatusErrorColor : Theme.surfaceInputStatusFocusColor)
        }

        function test_errorStaysUntilTheNextCheck() {
            edit.requiredField = true
            edit.validate()
            compare(edit.errorType, "EmptyString")
            edit.textField.forceActiveFocus()
            keyClick("z")
            compare(edit.errorType, "EmptyString")
            edit.validate()
            compare(edit.errorType, "")
        }

        function test_notRequiredClearsAnotherError() {
            edit.errorType = "InvalidLink"
            compare(edit.errorText, "")
            verify(findChild(edit, "errorLabel").visible)
            edit.validate()
            compare(edit.errorType, "")
        }

        function test_validationFieldLayout() {
            const field = edit.textField
            compare(field.height, 48)
            compare(findChild(edit, "titleLabel").visible, true)
            const withTitle = field.y
            verify(withTitle > 0)
            // Without a title the field starts at the top (the column lays out on the next frame).
            edit.title = ""
            tryCompare(field, "y", 0)
            compare(findChild(edit, "placeholder").text, "Enter a name")
        }

        function test_validationClearButton() {
            const icon = findChild(validation, "clearButton")
            verify(!icon.visible)
            validation.textField.forceActiveFocus()
            keyClick("q")
            verify(icon.visible)
            compare(icon.x, validation.width - 12 - 16)
            mouseClick(icon)
            compare(validation.text, "")
            verify(!icon.visible)
            validation.showClearButton = false
            validation.text = "q"
            verify(!icon.visible)
        }

        function test_clearableField() {
            texts.target = clearable
            clearable.text = "link"
            compare(clearable.color, Theme.textAccentColor)
            const icon = findChild(clearable, "clearButton")
            clickClear(clearable)
            compare(clearable.text, "")
            verify(!icon.visible)
            compare(texts.count, 2)
        }

        // Mirrored, the cursor of an empty field waits at the right, where the placeholder
        // starts, and Latin text typed there stands at the right too.
        function test_mirroredFieldWritesFromTheRight_data() {
            return [{
                    "tag": "search field",
                    "field": mirroredSearch
                }, {
                    "tag": "text area",
                    "field": mirroredArea
                }]
        }
        function test_mirroredFieldWritesFromTheRight(data) {
            const field = data.field
            field.text = ""
            field.forceActiveFocus()
            verify(field.cursorRectangle.x > field.width - field.rightPadding - 40,
                   "cursor at " + field.cursorRectangle.x)
            field.text = "abc"
            verify(field.positionToRectangle(0).x > field.width / 2,
                   "the text starts at " + field.positionToRectangle(0).x)
            field.text = ""
        }

        function test_mirroredFieldSwapsSides() {
            search.LayoutMirroring.enabled = true
            search.LayoutMirroring.childrenInherit = true
            search.text = "a"
            compare(search.leftPadding, 40)
            compare(search.rightPadding, 45)
            compare(search.clearButton.x, 10)
            compare(findChild(search, "searchGlyph").x, search.width - 8 - 24)
            search.LayoutMirroring.enabled = false
        }
    }
}
