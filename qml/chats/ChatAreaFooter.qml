import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The composer at the bottom of a conversation: a paperclip, a text box that grows with its
// lines and carries the emoji button, and a send button whose menu sends without sound. It sends
// nothing itself: when canSend allows, it hands the trimmed text to its owner through send() and
// empties the field. Return sends, Control+Return and Shift+Return (and the keypad's Enter) make
// a new line, Control+V with files on the clipboard hands them on as an attachment, and two
// spaces typed one right after the other after some text end a sentence with a full stop.
Item {
    id: root

    property alias text: field.sourceText
    property alias textField: field
    property bool showAttachmentButton: true
    property alias emojiButton: field.emojiButton
    property bool hasEdit: false
    property bool hasForward: false
    // Set by the attachment preview popup; the composer does not read it.
    property bool hasAttachments: false
    property int textAreaMaxHeight: px(200)
    property bool textRequired: true
    property bool canSend: ComposerRules.canSend(field.sourceText, root.textRequired,
                                                 root.permissionAllowed, root.hasEdit,
                                                 root.hasForward)
    property bool permissionAllowed: true
    // Set by the chat page for the favourites chat; the composer does not read it.
    property bool isFavorites: false
    property alias sendButton: sendButton

    signal send(string message, var attachments, bool silent, bool isMedia, int compression)
    signal filesAttached(var paths, bool isMedia)
    signal contactsAttached(var contacts)
    signal openEmojiSelector

    function validateMessageText(): bool {
        return !root.textRequired || !ComposerRules.isBlank(field.sourceText)
    }

    function sendText(silent: bool): void {
        if (!root.canSend)
            return
        root.send(ComposerRules.outgoingText(field.sourceText), null, silent, false, 0)
        field.clear()
    }

    function __openMenu(menu: var, item: Item, x: real, y: real): void {
        const point = item.mapToItem(mainWindow.contentItem, x, y)
        menu.popup(point.x, point.y)
    }

    // The field's key rules on top of the text area's own; Backspace is the area's.
    function __keyPressed(event: var): void {
        // A chat message has no tab characters: Tab and Shift+Tab move the focus on.
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            event.accepted = true
            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
            const next = field.nextItemInFocusChain(forward)
            if (next)
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            return
        }
        const hasFiles = clipboard.urls.length > 0 || clipboard.hasImage
        const action = ComposerRules.keyAction(event.key, event.modifiers, event.isAutoRepeat,
                                               field.sourceText, hasFiles)
        if (ComposerRules.breaksSpacePair(event.key, action))
            field.lastSpacePress = 0
        switch (action) {
        case ComposerRules.InsertNewline:
            event.accepted = true
            field.insert(field.cursorPosition, "\n")
            break
        case ComposerRules.Send:
            event.accepted = true
            root.sendText(false)
            break
        case ComposerRules.PasteFiles:
            event.accepted = true
            const files = clipboard.pasteFiles()
            if (files.length > 0)
                root.filesAttached(files, true)
            break
        case ComposerRules.CountSpace:
            root.__countSpace(event)
            break
        }
    }

    function __countSpace(event: var): void {
        const now = ComposerRules.nowMs()
        const at = field.cursorPosition
        if (at > 0 && ComposerRules.completesDoubleSpace(field.lastSpacePress, now,
                                                         field.doublePressIntervalMs)) {
            event.accepted = true
            field.insert(at - 1, ".")
            field.cursorPosition = at + 1
            field.lastSpacePress = 0
        } else {
            field.lastSpacePress = now
        }
    }

    component ChatMessageField: EmojiTextArea {
        property alias emojiButton: emojiButton

        ToolButton {
            id: emojiButton

            objectName: "emojiButton"
            anchors.top: parent.top
            anchors.topMargin: px(6)
            anchors.right: parent.right
            anchors.rightMargin: px(12)
            width: px(28)
            height: px(28)
            icon.source: Theme.image("Icon/28/line/emoji")
            icon.width: px(28)
            icon.height: px(28)
            padding: 0
            onClicked: root.openEmojiSelector()
        }
    }

    implicitHeight: Math.max(row.implicitHeight, px(36))

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: px(16)

        ColorizedImage {
            id: attachmentButton

            objectName: "attachmentButton"
            visible: root.showAttachmentButton
            Layout.leftMargin: px(16)
            Layout.preferredWidth: px(28)
            Layout.preferredHeight: px(28)
            Layout.alignment: Qt.AlignVCenter
            source: Theme.image("Icon/28/line/paperclip")
            sourceSize: Qt.size(px(28), px(28))
            color: Theme.textSecondaryColor

            MouseArea {
                objectName: "attachmentButtonArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                // Reached by Tab, it shows a ring and Return, Enter or Space opens the menu.
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                //% "Attach"
                Accessible.name: qsTrId("ChatAreaFooter.Attach")
                onPressed: root.__openMenu(attachmentsMenu, attachmentButton, px(20),
                                           -attachmentsMenu.height)
                Keys.onReturnPressed: root.__openMenu(attachmentsMenu, attachmentButton, px(20),
                                                      -attachmentsMenu.height)
                Keys.onEnterPressed: root.__openMenu(attachmentsMenu, attachmentButton, px(20),
                                                     -attachmentsMenu.height)
                Keys.onSpacePressed: root.__openMenu(attachmentsMenu, attachmentButton, px(20),
                                                     -attachmentsMenu.height)
                Rectangle {
                    anchors.fill: parent
                    radius: px(6)
                    color: "transparent"
                    border.width: px(2)
                    border.color: Theme.textAccentColor
                    visible: parent.activeFocus
                }
            }
        }

        Rectangle {
            id: textBox

            objectName: "textBox"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(px(36), Math.min(field.height,
                                                              root.textAreaMaxHeight))
            color: Theme.surfaceLowerColor
            radius: px(8)
            clip: true

            Flickable {
                id: flickable

                objectName: "textFlickable"
                anchors.fill: parent
                contentWidth: width
                contentHeight: field.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: field.height > height

                function ensureVisible(rect: rect): void {
                    let y = contentY
                    if (rect.y < y)
                        y = rect.y
                    else if (rect.y + rect.height + px(10) > y + height)
                        y = rect.y + rect.height + px(10) - height
                    contentY = Math.max(0, Math.min(y, contentHeight - height))
                }

                ChatMessageField {
                    id: field

                    // The double-space rule: the window between two spaces, and the last
                    // counted press (ms since the epoch, 0 for none; any other key clears it).
                    property int doublePressIntervalMs: 200
                    property real lastSpacePress: 0

                    function addEmoji(emoji: string): void {
                        field.insert(field.length, emoji)
                        field.cursorPosition = field.length
                    }

                    objectName: "messageField"
                    width: flickable.width
                    // 18 per line and the font's size; lines of a taller fallback font
                    // (Arabic) take the room they need.
                    height: Math.max(px(18), px(18) * Math.max(field.lineCount, 1)
                                     + field.font.pixelSize,
                                     field.contentHeight + field.topPadding + px(4))
                    leftPadding: LayoutMirroring.enabled ? px(40) : px(18)
                    rightPadding: LayoutMirroring.enabled ? px(18) : px(40)
                    topPadding: px(10)
                    bottomPadding: 0
                    wrapMode: TextEdit.Wrap
                    color: Theme.textPrimaryColor
                    font: Theme.regularBodyFont
                    background: null
                    //% "Enter message..."
                    placeholderText: qsTrId("ChatComposer.EnterMessage")
                    placeholderTextColor: Theme.textSecondaryColor
                    onCursorRectangleChanged: flickable.ensureVisible(field.cursorRectangle)
                    Keys.onPressed: event => root.__keyPressed(event)
                }
            }

            // Right clicks only: left presses reach the field and the emoji button.
            MouseArea {
                objectName: "fieldMenuArea"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                cursorShape: Qt.IBeamCursor
                onClicked: mouse => root.__openMenu(fieldMenu, textBox, mouse.x, mouse.y)
            }
        }

        Item {
            id: sendButton

            objectName: "sendButton"
            Layout.preferredWidth: px(28)
            Layout.preferredHeight: px(28)
            Layout.alignment: Qt.AlignVCenter

            ColorizedImage {
                anchors.fill: parent
                source: Theme.image(root.hasEdit ? "Icon/28/fill/check" : "Icon/28/fill/paperplane")
                // The paper plane flies along the reading direction.
                mirror: !root.hasEdit && sendButton.LayoutMirroring.enabled
                sourceSize: Qt.size(px(28), px(28))
                color: root.hasEdit ? undefined
                                    : root.canSend ? Theme.textAccentColor
                                                   : Theme.textSecondaryColor
            }

            MouseArea {
                id: sendArea

                // A held press opens the menu and is no click.
                property bool held: false

                objectName: "sendArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                pressAndHoldInterval: 400
                cursorShape: Qt.PointingHandCursor
                // Reached by Tab, it shows a ring; Return or Enter sends, the menu key opens the menu.
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                //% "Send"
                Accessible.name: qsTrId("ChatAreaFooter.Send")
                Keys.onReturnPressed: root.sendText(false)
                Keys.onEnterPressed: root.sendText(false)
                Keys.onMenuPressed: {
                    if (root.canSend)
                        root.__openMenu(sendMenu, sendArea, sendArea.width / 2, sendArea.height / 2)
                }
                onPressed: sendArea.held = false
                onPressAndHold: mouse => {
                    if (mouse.button !== Qt.LeftButton)
                        return
                    sendArea.held = true
                    if (root.canSend)
                        root.__openMenu(sendMenu, sendArea, mouse.x, mouse.y)
                }
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton) {
                        if (root.canSend)
                            root.__openMenu(sendMenu, sendArea, mouse.x, mouse.y)
                    } else if (!sendArea.held) {
                        root.sendText(false)
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: px(6)
                    color: "transparent"
                    border.width: px(2)
                    border.color: Theme.textAccentColor
                    visible: parent.activeFocus
                }
            }
        }
    }

    ChatAttachmentsMenu {
        id: attachmentsMenu

        objectName: "attachmentsMenu"
        onFilesSelected: (paths, isMedia) => root.filesAttached(paths, isMedia)
        onContactsSelected: contacts => root.contactsAttached(contacts)
    }

    MessageFieldMenu {
        id: fieldMenu

        textField: field
        canPasteFile: true
        onFilesInserted: files => root.filesAttached(files, true)
    }

    PopupMenu {
        id: sendMenu

        objectName: "sendMenu"

        MenuItem {
            objectName: "silentItem"
            icon.source: Theme.image("Icon/16/line/notifications_off")
            //% "Send without sound"
            text: qsTrId("ChatViewController.silent")
            font: Theme.regularBodyFont
            onClicked: root.sendText(true)
        }
    }
}
