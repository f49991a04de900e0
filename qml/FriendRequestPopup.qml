import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "contacts/TextLimit.js" as TextLimit

// Writes the message of a friend request and sends it, closing at once: the contact manager
// carries it to the server. The text may hold 100 UTF-16 units: an insertion past that keeps
// what fits of its start, never half of a surrogate pair. The account's template can be stored
// from the text (asking before it replaces a stored one, which then also goes to the user's
// other devices) and pasted into the field; the panel and the buttons follow the stored template
// while the popup is open. Return sends, Shift+Return breaks the line.
Popup {
    id: popup

    readonly property int maxLength: 100
    property alias pkHash: user.pkHash
    property bool hasError: false
    readonly property bool hadTemplate: String(Messenger.account.friendRequestTemplate ?? "") !== ""
    readonly property string trimmedText: messageField.text.trim()

    function send(): void {
        const text = popup.trimmedText
        if (text !== "") {
            Messenger.contacts.sendFriendRequest(popup.pkHash, text)
            popup.close()
            return
        }
        popup.hasError = true
        messageField.forceActiveFocus()
    }
    function doSaveTemplate(callback: var): void {
        const text = popup.trimmedText
        Messenger.account.friendRequestTemplate = text
        Messenger.messages.sendFriendRequestTemplateUpdate(text)
        callback()
    }
    function saveTemplate(): void {
        showConfirmationDialogMessage(
                    //% "Overwrite message template?"
                    qsTrId("UserRequestDrawer.alertSaveAsTemplate.title"),
                    //% "Previous template will be deleted"
                    qsTrId("UserRequestDrawer.alertSaveAsTemplate.description"),
                    //% "Yes"
                    qsTrId("button.yes"),
                    //% "Cancel"
                    qsTrId("Button.Cancel"), false,
                    () => popup.doSaveTemplate(() => saveTemplateIconButton.icon.source
                                               = Theme.image("Icon/16/line/check")))
    }
    function pasteTemplate(): void {
        messageField.text = TextLimit.fit(String(Messenger.account.friendRequestTemplate ?? ""),
                                          popup.maxLength)
        messageField.cursorPosition = messageField.length
    }

    objectName: "friendRequestPopup"
    width: px(388)

    onOpened: messageField.forceActiveFocus()

    UserInfo {
        id: user
    }

    // The one child: the popup takes its implicit size.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "friendRequestHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(title.implicitHeight, closeButton.implicitHeight)

            Label {
                id: title

                objectName: "friendRequestTitle"
                // Centred, and clear of the close button at either end.
                anchors.fill: parent
                anchors.leftMargin: closeButton.width + px(8)
                anchors.rightMargin: closeButton.width + px(8)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "Message for %@"
                text: Utils.fill(qsTrId("FriendMessageComposerView.messageFor"), user.displayName)
            }
            ToolButton {
                id: closeButton

                objectName: "friendRequestClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: popup.close()
            }
        }

        Rectangle {
            objectName: "messageBox"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            Layout.preferredHeight: px(136)
            radius: px(8)
            clip: true
            color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
            border.width: popup.hasError ? px(1) : 0
            border.color: Theme.surfaceInputStatusErrorColor

            Flickable {
                id: messageFieldFlickable

                objectName: "messageFieldFlickable"
                anchors.top: parent.top
                width: parent.width
                height: px(72)
                contentWidth: width
                contentHeight: messageField.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                T.TextArea.flickable: T.TextArea {
                    id: messageField

                    // The last cursor position seen while no cut is under way.
                    property int lastCursorPos: 0
                    // The units the cut under way removes; 0 when none is.
                    property int ignore: 0

                    objectName: "messageField"
                    leftPadding: px(18)
                    rightPadding: px(18)
                    topPadding: px(9)
                    bottomPadding: px(9)
                    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    font: Theme.regularBodyFont
                    color: Theme.textPrimaryColor
                    selectionColor: Theme.textAccentColor
                    selectedTextColor: Theme.textAlwaysWhiteColor
                    focus: true

                    onCursorPositionChanged: {
                        if (messageField.ignore === 0)
                            messageField.lastCursorPos = messageField.cursorPosition
                    }
                    onTextChanged: {
                        if (popup.hasError && messageField.text !== "")
                            popup.hasError = false
                        if (messageField.ignore !== 0) {
                            messageField.cursorPosition = messageField.lastCursorPos - messageField.ignore
                            messageField.ignore = 0
                            return
                        }
                        const cut = TextLimit.cutInsertion(messageField.text, messageField.lastCursorPos,
                                                           popup.maxLength)
                        if (cut === null)
                            return
                        messageField.ignore = cut.removed
                        messageField.text = cut.text
                    }
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return && !(event.modifiers & Qt.ShiftModifier)) {
                            event.accepted = true
                            popup.send()
                        }
                    }

                    Label {
                        objectName: "messagePlaceholder"
                        anchors.fill: parent
                        anchors.leftMargin: px(18)
                        anchors.rightMargin: px(18)
                        anchors.topMargin: px(9)
                        wrapMode: Text.Wrap
                        font: Theme.regularBodyFont
                        color: Theme.textSecondaryColor
                        visible: messageField.text === ""
                        //% "Introduce yourself so the other person knows who you are…"
                        text: qsTrId("UserRequestDrawer.textPlaceholder")
                    }
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        cursorShape: Qt.IBeamCursor
                        onClicked: mouse => {
                            const point = messageField.mapToItem(mainWindow.contentItem, mouse.x, mouse.y)
                            menuLoader.source = "chats/MessageFieldMenu.qml"
                            const menu = menuLoader.item
                            menu.textField = messageField
                            menu.closed.connect(() => menuLoader.source = "")
                            menu.popup(point.x, point.y)
                        }
                    }
                    Loader {
                        id: menuLoader

                        objectName: "messageFieldMenuLoader"
                    }
                }
            }

            TextButton {
                id: saveTemplateButton

                objectName: "saveTemplateButton"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: px(12)
                height: px(40)
                type: TextButton.TypeSecondary
                visible: !popup.hadTemplate
                enabled: popup.trimmedText !== ""
                icon.source: Theme.image("Icon/16/fill/bookmark")
                //% "Save text as template"
                text: qsTrId("UserRequestDrawer.button.saveTextAsTemplate")
                onClicked: popup.doSaveTemplate(() => {
                                                    saveTemplateButton.icon.source = Theme.image("Icon/16/line/check")
                                                    //% "Text saved as template"
                                                    saveTemplateButton.text = qsTrId("UserRequestDrawer.button.textSavedAsTemplate")
                                                })
            }
            ToolButton {
                id: saveTemplateIconButton

                objectName: "saveTemplateIconButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: px(12)
                width: px(40)
                height: px(40)
                highlighted: false
                filled: true
                flat: true
                radius: px(20)
                bgColor: Theme.surfaceLowerColor
                visible: !saveTemplateButton.visible
                enabled: popup.trimmedText !== ""
                opacity: enabled ? 1 : 0.5
                icon.source: Theme.image("Icon/16/fill/bookmark")
                onClicked: popup.saveTemplate()
            }
        }

        Rectangle {
            objectName: "templatePanel"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            Layout.preferredHeight: px(64)
            radius: px(8)
            color: Theme.surfaceActionStatusDisableColor
            visible: popup.hadTemplate

            Label {
                objectName: "templatePanelText"
                anchors.left: parent.left
                anchors.leftMargin: px(16)
                anchors.right: templatePaste.left
                anchors.rightMargin: px(16)
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                font: Theme.regularBodyFont
                color: Theme.textPrimaryColor
                //% "Insert text from saved template?"
                text: qsTrId("UserRequestDrawer.insertSavedTemplate")
            }
            Button {
                id: templatePaste

                objectName: "templatePaste"
                anchors.right: parent.right
                anchors.rightMargin: px(12)
                anchors.verticalCenter: parent.verticalCenter
                width: px(102)
                flat: true
                highlighted: true
                //% "Paste"
                text: qsTrId("button.paste")
                onClicked: popup.pasteTemplate()
            }
        }

        Label {
            objectName: "friendRequestError"
            Layout.topMargin: px(10)
            Layout.alignment: Qt.AlignLeft
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            visible: popup.hasError
            //% "You can't send a request without a text"
            text: qsTrId("UserRequestDrawer.error.textIsEmpty")
        }
        Button {
            objectName: "sendRequestButton"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            highlighted: true
            //% "Send request"
            text: qsTrId("UserRequestDrawer.button.sendRequest")
            onClicked: popup.send()
        }
    }
}
