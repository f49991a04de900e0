import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "../Utils.js" as Utils

// The problem report of a desktop that cannot be linked: the user's words with a request ID go
// to the support service together with the application's logs. Sending deletes the current
// link request on the server; closing with a button after a send asks for a new one. The error
// reported by the server is shown escaped, never as markup.
Popup {
    id: supportPopup

    readonly property bool wsOnline: Messenger.net.api.wsConnected
    property bool hasError: false
    property bool isSending: false
    property bool isSent: false
    property string randomId: ""
    property string requestTime: ""
    property string errorMessage: ""
    property bool sentClicked: false
    property var messageIds: []

    // A request ID of length characters from A-Z and 0-9; it only lets support find the report.
    function generateRandomId(length = 6): void {
        const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        let id = ""
        for (let i = 0; i < length; ++i)
            id += alphabet.charAt(Math.floor(Math.random() * alphabet.length))
        supportPopup.randomId = id
    }

    function showError(msg: string): void {
        if (!supportPopup.wsOnline)
            return
        supportPopup.hasError = true
        supportPopup.errorMessage = msg
        supportPopup.isSending = false
        supportPopup.isSent = false
    }

    // Rich-text line breaks for the marker "\n" and for line feeds.
    function withLineBreaks(text: string): string {
        return text.split("\\n").join("<br>").split("\n").join("<br>")
    }

    function send(): void {
        if (supportPopup.isSent) {
            supportPopup.close()
            if (supportPopup.sentClicked)
                Messenger.sync.requestSyncId()
            return
        }
        const message = messageField.text.trim()
        if (message === "") {
            supportPopup.hasError = true
            messageField.forceActiveFocus()
            return
        }
        supportPopup.hasError = false
        supportPopup.errorMessage = ""
        supportPopup.isSending = true
        supportPopup.generateRandomId()
        supportPopup.sentClicked = true
        Messenger.sync.deleteSync("", true)
        Messenger.messages.sendSyncLogs(message + Utils.fill("\n\nID: %1", [supportPopup.randomId]))
    }

    function closeByButton(): void {
        supportPopup.close()
        if (supportPopup.sentClicked)
            Messenger.sync.requestSyncId()
    }

    objectName: "supportPopup"
    width: px(388)
    onOpened: messageField.forceActiveFocus()

    AttachmentInfo {
        id: attachmentInfo
    }

    Connections {
        target: Messenger.messages

        function onSyncLogsSent() {
            supportPopup.requestTime = Qt.formatTime(new Date(), "hh:mm:ss")
            supportPopup.isSent = true
            supportPopup.isSending = false
            supportPopup.hasError = false
            supportPopup.errorMessage = ""
            messageField.clear()
        }
        function onSendingSyncLogs(ids) {
            supportPopup.messageIds = Array.from(ids, id => Number(id))
            if (supportPopup.messageIds.length > 1)
                attachmentInfo.attachmentId = String(supportPopup.messageIds[1] - 1)
        }
        function onSendMessageError(messageId, errorMessage) {
            if (supportPopup.messageIds.indexOf(Number(messageId)) >= 0)
                supportPopup.showError(errorMessage)
        }
    }

    Connections {
        target: Messenger.groups

        function onGroupFailedOneshot(errorMessage) {
            supportPopup.showError(errorMessage)
        }
    }

    ColumnLayout {
        id: contentLayout

        width: supportPopup.availableWidth
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: title.implicitHeight

            Label {
                id: title

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: px(20)
                anchors.rightMargin: px(20)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "Vorlane Support"
                text: qsTrId("ChatListViewController.SupportNameVorlane")
            }
            ToolButton {
                objectName: "supportCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                enabled: !supportPopup.isSending
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: supportPopup.closeByButton()
            }
        }
        Rectangle {
            id: supportMessageArea

            objectName: "supportMessageArea"
            Layout.topMargin: px(24)
            Layout.fillWidth: true
            Layout.preferredHeight: px(138)
            implicitHeight: px(138)
            color: Theme.alpha(Theme.surfaceUpper1Color, 0.18)
            radius: px(8)
            clip: true
            border.width: supportPopup.hasError ? px(1) : 0
            border.color: Theme.surfaceInputStatusErrorColor
            visible: !supportPopup.isSent
            enabled: !supportPopup.isSending
            opacity: supportMessageArea.enabled ? 1.0 : 0.3

            Flickable {
                id: messageFieldFlickable

                anchors.fill: parent
                contentWidth: messageFieldFlickable.width
                contentHeight: messageField.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                T.TextArea.flickable: T.TextArea {
                    id: messageField

                    objectName: "supportMessageField"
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
                    enabled: !supportPopup.isSending
                    onTextChanged: {
                        if (supportPopup.hasError && messageField.text !== "")
                            supportPopup.hasError = false
                    }

                    Label {
                        anchors.fill: parent
                        anchors.leftMargin: px(18)
                        anchors.rightMargin: px(18)
                        anchors.topMargin: px(9)
                        wrapMode: Text.Wrap
                        font: Theme.regularBodyFont
                        color: Theme.textSecondaryColor
                        visible: messageField.text === ""
                        //% "Enter a message for support"
                        text: qsTrId("Sync.SupportPopup.PlaceholderText")
                    }
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        cursorShape: Qt.IBeamCursor
                        enabled: messageField.enabled
                        onClicked: mouse => {
                                       const point = messageField.mapToItem(mainWindow.contentItem,
                                                                            mouse.x, mouse.y)
                                       menuLoader.source = "../chats/MessageFieldMenu.qml"
                                       const menu = menuLoader.item
                                       menu.textField = messageField
                                       menu.closed.connect(() => menuLoader.source = "")
                                       menu.popup(point.x, point.y)
                                   }
                    }
                    Loader {
                        id: menuLoader
                    }
                }
            }
        }
        Label {
            objectName: "supportLogsHint"
            Layout.topMargin: px(10)
            Layout.fillWidth: true
            visible: !supportPopup.isSent
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "The application's logs are attached to the message"
            text: qsTrId("Sync.SupportPopup.LogsHint")
        }
        Label {
            id: errorLabel

            objectName: "supportErrorLabel"
            Layout.topMargin: px(10)
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            visible: !supportPopup.isSent && (supportPopup.errorMessage !== ""
                                              || (supportPopup.hasError && !supportPopup.isSending)
                                              || !supportPopup.wsOnline)
            text: {
                if (supportPopup.errorMessage !== "")
                    return supportPopup.withLineBreaks(
                                //% "An error occurred while sending the message: %1.\nPlease check your internet connection"
                                Utils.fill(qsTrId("Sync.SupportPopup.ErrorText"),
                                           [Format.htmlEscaped(supportPopup.errorMessage)]))
                if (supportPopup.wsOnline)
                    //% "Required field"
                    return qsTrId("EditPopup.Warning.EmptyFiled")
                return qsTrId("Sync.QRArea.NetworkInaccessible.LabelText")
            }
        }
        Label {
            id: supportSendingLabel

            objectName: "supportSendingLabel"
            Layout.topMargin: px(10)
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            visible: (supportPopup.isSending && !errorLabel.visible) || supportPopup.isSent
            text: supportPopup.isSent
                  //% "Technical information successfully sent.\n\nTo continue communication, write to us in the Vorlane mobile version support chat.\nTo help us identify you, please be sure to include"
                  ? supportPopup.withLineBreaks(qsTrId("Sync.SupportPopup.SuccessText"))
                  //% "Sending message... (%1%)"
                  : Utils.fill(qsTrId("Sync.SupportPopup.SendingText"),
                               [attachmentInfo.valid ? Math.floor(attachmentInfo.progress * 100) : 0])
        }
        ActionLink {
            id: dataLabel

            objectName: "supportDataLabel"
            Layout.topMargin: px(10)
            Layout.fillWidth: true
            showUnderline: false
            textFormat: Text.RichText
            font: Theme.boldTitle3Font
            color: dataLabel.containsMouse ? Theme.textAccentColor : Theme.textPrimaryColor
            visible: supportPopup.isSent
            scale: dataLabel.pressed ? 0.97 : 1.0
            //% "ID: %1"
            text: "<pre>" + Utils.fill(qsTrId("Sync.SupportPopup.IdLabel.Text"), [supportPopup.randomId])
                  //% "Time: %1"
                  + "</pre><pre>" + Utils.fill(qsTrId("Sync.SupportPopup.TimeLabel.Text"),
                                               [supportPopup.requestTime]) + "</pre>"
            onLinkActivated: {
                clipboard.text = Utils.fill("ID: %1\nTime: %2",
                                            [supportPopup.randomId, supportPopup.requestTime])
                //% "Data copied to clipboard"
                showSnackbar(qsTrId("Sync.SupportPopup.CopiedAction.SnackbarText"))
            }

            ColorizedImage {
                anchors.right: parent.right
                anchors.rightMargin: px(8)
                anchors.verticalCenter: parent.verticalCenter
                width: px(16)
                height: px(16)
                source: Theme.image("Icon/16/line/Copy")
                color: dataLabel.color
            }
        }
        Button {
            id: sendButton

            objectName: "supportSendButton"
            Layout.topMargin: px(16)
            Layout.fillWidth: true
            highlighted: true
            enabled: supportPopup.wsOnline && !supportPopup.isSending
            text: supportPopup.isSent
                  //% "Close"
                  ? qsTrId("button.close")
                  //% "Send"
                  : qsTrId("send.send")
            onClicked: supportPopup.send()
        }
    }
}
