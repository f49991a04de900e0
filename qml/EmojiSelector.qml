import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import dwel.vorlane.controls

// The frameless emoji window: a search field, the emoji picked lately and the emoji table in
// its nine categories. A click on an emoji emits emojiSelected() and records it as recent; a
// right click on one with skin tones offers its five variants. The window closes on Escape and
// when it stops being the focus window (its own skin-tone menu aside); picking does not close
// it.
Window {
    id: selector

    property string searchText: ""

    signal emojiSelected(string glyph)

    function updateRecentEmoji(glyph: string): void {
        const recent = AppSettings.emojiRecent
        if (recent.length > 0 && recent[0] === glyph)
            return
        AppSettings.emojiRecent = EmojiMarkup.recentAfterPick(recent, glyph)
    }

    function pick(glyph: string): void {
        selector.emojiSelected(glyph)
        selector.updateRecentEmoji(glyph)
    }

    // The title of a category of the emoji table (its name there), or of the header's "Recent"
    // and "Search results", in the interface language.
    function categoryTitle(name: string): string {
        switch (name) {
        case "Recent":
            //% "Recent"
            return qsTrId("EmojiSelector.Recent")
        case "Search results":
            //% "Search results"
            return qsTrId("EmojiSelector.SearchResults")
        case "Smileys & Emotion":
            //% "Smileys & Emotion"
            return qsTrId("EmojiSelector.Category.Smileys")
        case "People & Body":
            //% "People & Body"
            return qsTrId("EmojiSelector.Category.People")
        case "Animals & Nature":
            //% "Animals & Nature"
            return qsTrId("EmojiSelector.Category.Animals")
        case "Food & Drink":
            //% "Food & Drink"
            return qsTrId("EmojiSelector.Category.Food")
        case "Activities":
            //% "Activities"
            return qsTrId("EmojiSelector.Category.Activities")
        case "Travel & Places":
            //% "Travel & Places"
            return qsTrId("EmojiSelector.Category.Travel")
        case "Objects":
            //% "Objects"
            return qsTrId("EmojiSelector.Category.Objects")
        case "Symbols":
            //% "Symbols"
            return qsTrId("EmojiSelector.Category.Symbols")
        case "Flags":
            //% "Flags"
            return qsTrId("EmojiSelector.Category.Flags")
        }
        return name
    }

    // Focus lost to a window other than the skin-tone menu closes the window.
    function __closeUnlessFocused(): void {
        if (selector.visible && !windowFocus.focused && !skinToneMenu.menu.isOpen)
            selector.close()
    }

    width: px(324)
    height: px(476)
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.Window
    onActiveChanged: {
        if (selector.active)
            list.forceActiveFocus()
    }

    component EmojiCategory: ColumnLayout {
        id: category

        property string categoryName: ""
        property var emoji: []

        spacing: px(12)

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(20)

            Label {
                objectName: "categoryTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: selector.categoryTitle(category.categoryName)
                textFormat: Text.PlainText
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
            }
        }

        Grid {
            objectName: "emojiGrid"
            Layout.fillWidth: true
            columns: 8
            spacing: px(12)

            Repeater {
                model: category.emoji

                delegate: Text {
                    id: cell

                    required property var modelData
                    readonly property string glyph: typeof cell.modelData === "string"
                                                    ? cell.modelData : cell.modelData.glyph
                    readonly property var modifiers: typeof cell.modelData === "string"
                                                     ? [] : cell.modelData.modifiers

                    width: px(26)
                    height: px(26)
                    text: cell.glyph
                    textFormat: Text.PlainText
                    font.family: "Noto Color Emoji"
                    font.pixelSize: px(26)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        cursorShape: Qt.PointingHandCursor
                        onClicked: mouse => {
                            if (mouse.button === Qt.LeftButton) {
                                selector.pick(cell.glyph)
                            } else if (cell.modifiers.length > 0) {
                                skinToneMenu.emojiModifiers = cell.modifiers
                                const point = mapToItem(selector.contentItem, mouse.x, mouse.y)
                                skinToneMenu.popup(point.x, point.y)
                            }
                        }
                    }
                }
            }
        }
    }

    WindowFocus {
        id: windowFocus

        window: selector
        onFocusedChanged: selector.__closeUnlessFocused()
    }

    // The window it stands over took the focus back, the skin-tone menu's closing included.
    WindowFocus {
        window: selector.transientParent
        onFocusedChanged: {
            if (focused)
                selector.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceLowerColor
        radius: px(10)
        // Mirroring does not cross windows.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        ListView {
            id: list

            objectName: "emojiList"
            anchors.fill: parent
            anchors.margins: px(16)
            spacing: px(12)
            clip: true
            focus: true
            Keys.onEscapePressed: selector.close()
            model: EmojiSortFilterProxyModel {
                sourceModel: EmojiModel {
                    searchName: selector.searchText
                }
            }

            header: Item {
                width: list.width
                height: searchField.height + px(12)

                SearchField {
                    id: searchField

                    objectName: "emojiSearchField"
                    width: parent.width
                    height: px(36)
                    backgroundColor: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
                    onTextChanged: selector.searchText = searchField.text
                    Keys.onEscapePressed: selector.close()
                }
            }

            delegate: EmojiCategory {
                id: row

                required property int index
                required property var model
                readonly property bool header: row.index === 0

                width: list.width
                visible: !row.header || selector.searchText !== ""
                         || AppSettings.emojiRecent.length > 0
                height: row.visible ? row.implicitHeight : 0
                categoryName: !row.header ? row.model.categoryName
                                          : selector.searchText !== "" ? "Search results"
                                                                       : "Recent"
                emoji: !row.header || selector.searchText !== "" ? row.model.emoji
                                                                 : AppSettings.emojiRecent
            }
        }
    }

    PopupMenu {
        id: skinToneMenu

        property var emojiModifiers: []

        rootWindow: selector
        // A variant was picked, or the menu was dismissed: the window takes the focus back
        // unless another window took it.
        onClosed: selector.requestActivate()

        Row {
            objectName: "skinTones"
            leftPadding: px(12)
            rightPadding: px(12)
            topPadding: px(8)
            bottomPadding: px(8)
            spacing: px(12)

            Repeater {
                model: skinToneMenu.emojiModifiers

                delegate: Text {
                    id: variant

                    required property var modelData
                    readonly property string glyph: EmojiMarkup.glyphOf(String(variant.modelData))

                    width: px(26)
                    height: px(26)
                    text: variant.glyph
                    textFormat: Text.PlainText
                    font.family: "Noto Color Emoji"
                    font.pixelSize: px(26)
                    horizontalAlignment: Text.AlignHCenter

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            selector.pick(variant.glyph)
                            skinToneMenu.close()
                        }
                    }
                }
            }
        }
    }
}
