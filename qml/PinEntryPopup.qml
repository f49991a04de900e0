import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The four-digit PIN in front of a chat. With a callback it asks for the PIN and lets the opener
// go on (callback) once it closed; without one it sets a new PIN (typed twice) or removes the PIN
// set (typed once). A user who forgot the PIN may delete the conversation instead: only when the
// conversation was cleared is the PIN removed and the opener let on. The popup keeps no more than
// the digits being typed and, while a PIN is set, its first entry. It acts on an Info object of
// its own, keyed as pinObject: a message arriving while it is open rebuilds the row that handed
// pinObject over, and the row's object with it.
Popup {
    id: root

    property var pinObject
    property var callback
    property bool hasPin: false
    readonly property bool setPinMode: typeof root.callback !== "function" && !root.hasPin
    readonly property bool clearPinMode: typeof root.callback !== "function" && root.hasPin
    property bool setPinRepeat: false
    property string setPinValue: ""
    property bool inputError: false
    property bool showPassword: false
    property bool clearChatStage1: false
    property bool clearChatStage2: false
    // The conversation could not be deleted: the PIN stays.
    property bool clearFailed: false
    property bool __goOn: false
    readonly property var __pinInfo: heldEntry.info
    readonly property bool __objectValid: !!root.__pinInfo && root.__pinInfo.valid

    function setPin(pin: string): void {
        if (root.__objectValid)
            root.__pinInfo.updatePinPass(pin)
    }

    function checkPin(pin: string): bool {
        return root.__objectValid && root.__pinInfo.checkPinPass(pin)
    }

    function __focusInput(): void {
        fakeInput.forceActiveFocus()
    }

    function __closeAndGoOn(): void {
        root.__goOn = typeof root.callback === "function"
        root.close()
    }

    function __digitsEntered(pin: string): void {
        if (root.setPinMode) {
            if (!root.setPinRepeat) {
                root.setPinValue = pin
                root.setPinRepeat = true
                fakeInput.clear()
                return
            }
            if (pin === root.setPinValue) {
                root.setPin(root.setPinValue)
                fakeInput.clear()
                root.setPinValue = ""
                root.close()
                return
            }
            root.inputError = true
            root.setPinRepeat = false
            fakeInput.clear()
            root.setPinValue = ""
            return
        }
        if (!root.hasPin)
            return
        if (root.checkPin(pin)) {
            fakeInput.clear()
            if (typeof root.callback === "function")
                root.__closeAndGoOn()
            else {
                root.close()
                root.setPin("")
            }
            return
        }
        root.inputError = true
        fakeInput.clear()
    }

    function __deleteConversation(): void {
        const isGroup = root.__objectValid && root.__pinInfo instanceof GroupInfo
        const pkHash = root.__objectValid && !isGroup ? root.__pinInfo.pkHash : ""
        const groupUuid = isGroup ? root.__pinInfo.uuid : ""
        if (!Messenger.messages.clearChat(pkHash, groupUuid, false)) {
            root.clearFailed = true
            return
        }
        root.__closeAndGoOn()
        root.clearChatStage1 = false
        root.clearChatStage2 = false
        root.setPin("")
    }

    width: px(294)
    background: Rectangle {
        radius: px(16)
        color: Theme.surfaceBgAlertsColor

        MouseArea {
            anchors.fill: parent
            onClicked: root.__focusInput()
        }
    }

    onOpened: {
        root.hasPin = root.__objectValid && root.__pinInfo.pinPass !== ""
        root.__focusInput()
        root.setPinRepeat = false
    }
    onClosed: {
        root.setPinValue = ""
        if (!root.__goOn)
            return
        root.__goOn = false
        // After the popup below came back, as the main window shows it once this one closed.
        goOnLater.start()
    }

    function __run(action: var): void {
        action()
    }

    HeldEntry {
        id: heldEntry

        source: root.pinObject
    }

    Timer {
        id: goOnLater

        interval: 0
        onTriggered: root.__run(root.callback)
    }

    contentWidth: content.implicitWidth
    contentHeight: content.implicitHeight

    // In the popup's own content item, whose replacement would be created deferred.
    ColumnLayout {
        id: content

        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(titleLabel.implicitHeight, closeButton.implicitHeight)

            Label {
                id: titleLabel

                objectName: "titleLabel"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: closeButton.width + px(8)
                rightPadding: closeButton.width + px(8)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                text: {
                    if (root.clearChatStage2)
                        //% "Are you sure you want to delete conversation?"
                        return qsTrId("PinEntryPopup.DeleteConversationEnsureTitle")
                    if (root.clearChatStage1)
                        //% "Delete converstaion?"
                        return qsTrId("PinEntryPopup.DeleteConversationTitle")
                    if (root.setPinRepeat)
                        //% "Repeat PIN"
                        return qsTrId("PinEntryPopup.RepeatPinTitle")
                    if (root.setPinMode)
                        //% "Set PIN for chat"
                        return qsTrId("PinEntryPopup.SetPinTitle")
                    if (root.clearPinMode)
                        //% "Chat protected with PIN"
                        return qsTrId("PinEntryPopup.ClearPinTitle")
                    //% "Chat protected with PIN"
                    return qsTrId("PinEntryPopup.EnterPinTitle")
                }
            }
            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon.source: Theme.image("Icon/24/line/Close")
                highlighted: false
                onClicked: root.close()
            }
        }

        Label {
            id: descriptionLabel

            objectName: "descriptionLabel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textSecondaryColor
            font: root.clearChatStage1 ? Theme.regularBodyFont : Theme.regularFootnoteFont
            text: {
                if (root.clearChatStage2)
                    //% "Converstation cannot be restored after removal"
                    return qsTrId("PinEntryPopup.DeleteConversationEnsureDescription")
                if (root.clearChatStage1)
                    //% "Delete conversation to clear PIN"
                    return qsTrId("PinEntryPopup.DeleteConversationDescription")
                if (root.setPinRepeat)
                    //% "Please repeat PIN"
                    return qsTrId("PinEntryPopup.RepeatPinDescription")
                if (root.setPinMode)
                    //% "PIN to unlock chat"
                    return qsTrId("PinEntryPopup.SetPinDescription")
                if (root.clearPinMode)
                    //% "Enter PIN to remove protection"
                    return qsTrId("PinEntryPopup.ClearPinDescription")
                //% "Enter PIN to open chat"
                return qsTrId("PinEntryPopup.EnterPinDescription")
            }
        }

        Rectangle {
            id: digitBox

            objectName: "digitBox"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            Layout.preferredHeight: px(48)
            visible: !root.clearChatStage1
            radius: px(12)
            color: Theme.surfaceUpperColor
            border.width: root.inputError ? px(1) : 0
            border.color: Theme.surfaceInputStatusErrorColor
            // Digits read left to right in every language, the eye after them.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            // Receives the digits; the cells show them.
            TextInput {
                id: fakeInput

                objectName: "fakeInput"
                width: 0
                height: 0
                opacity: 0
                focus: true
                maximumLength: 4
                inputMask: "9999"
                // A password field to the input method too: nothing it learns or predicts.
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                cursorVisible: false
                // The input would keep Escape from the popup.
                Keys.onEscapePressed: root.close()
                onTextChanged: {
                    if (fakeInput.text.length === 4)
                        root.__digitsEntered(fakeInput.text)
                    else if (fakeInput.text.length > 0)
                        root.inputError = false
                }
            }

            Row {
                objectName: "cells"
                x: px(16)
                y: px(12)
                spacing: px(16)

                Repeater {
                    model: 4

                    Item {
                        id: cell

                        required property int index

                        objectName: "cell" + index
                        width: px(32)
                        height: px(26)

                        Label {
                            objectName: "digit"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: fakeInput.text.charAt(cell.index)
                            font: Theme.regularBodyFont
                            color: Theme.textPrimaryColor
                            visible: root.showPassword
                        }
                        Rectangle {
                            objectName: "dot"
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: px(7)
                            width: px(6)
                            height: px(6)
                            radius: width / 2
                            color: Theme.textPrimaryColor
                            visible: !root.showPassword && cell.index < fakeInput.text.length
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: px(1)
                            color: "#343438"
                        }
                    }
                }
            }

            ToolButton {
                objectName: "eyeButton"
                anchors.right: parent.right
                anchors.rightMargin: px(12)
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                focusPolicy: Qt.TabFocus
                icon.source: Theme.image("Icon/24/line/Icon_Password_" + (root.showPassword ? "Show" : "Hide"))
                onClicked: {
                    root.showPassword = !root.showPassword
                    root.__focusInput()
                }
            }
        }

        Label {
            objectName: "errorLabel"
            Layout.fillWidth: true
            Layout.topMargin: px(10)
            visible: (root.inputError && !root.clearChatStage1) || root.clearFailed
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            text: root.clearFailed
                  //% "The conversation could not be deleted"
                  ? qsTrId("PinEntryPopup.DeleteConversationError")
                  : root.hasPin
                    //% "Incorrect PIN"
                    ? qsTrId("PinEntryPopup.EnterPinError")
                    //% "PIN codes does not match"
                    : qsTrId("PinEntryPopup.RepeatPinError")
        }

        Button {
            id: forgotButton

            objectName: "forgotButton"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            visible: !root.setPinMode && !root.clearChatStage1
            flat: true
            highlighted: true
            //% "Forgot PIN"
            text: qsTrId("PinEntryPopup.ForgotPinButton")
            onClicked: root.clearChatStage1 = true
        }

        RowLayout {
            objectName: "deleteButtons"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            Layout.preferredHeight: forgotButton.implicitHeight
            visible: root.clearChatStage1
            spacing: 0

            Button {
                objectName: "cancelDeleteButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                rightInset: px(6)
                //% "Cancel"
                text: qsTrId("PinEntryPopup.DeleteConversationCancelButton")
                onClicked: {
                    root.clearChatStage1 = false
                    root.clearChatStage2 = false
                    root.close()
                }
            }
            Button {
                objectName: "deleteButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                leftInset: px(6)
                danger: true
                //% "Delete"
                text: qsTrId("PinEntryPopup.DeleteConversationDeleteButton")
                onClicked: {
                    if (root.clearChatStage2)
                        root.__deleteConversation()
                    else
                        root.clearChatStage2 = true
                }
            }
        }
    }
}
