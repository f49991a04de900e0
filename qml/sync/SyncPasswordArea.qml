import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The password screen: the main device's application password as free text or as a four- or
// six-digit code drawn in cells, sent on Return, on the code's last digit or by the button. A
// wrong password clears the field and marks it until the code is renewed.
Item {
    id: verifyingArea

    // Width of one PIN cell: the cells and their gaps end one spacing before the toggle.
    function pinCellWidth(areaWidth: real, toggleWidth: real, spacing: real, cells: int): real {
        return (areaWidth - toggleWidth - 2 * spacing) / cells - spacing
    }

    // Puts the field into the input mode of the main device's password kind: 0 free text,
    // 1 a four-digit code, 2 a six-digit code; another value keeps the mode set last.
    function choosePasswordStrength(strength: int): void {
        passwordInput.clear()
        passwordInput.forceActiveFocus()
        const cells = strength === 1 ? 4 : strength === 2 ? 6 : 0
        if (strength === 0) {
            pinRow.visible = false
            passwordInput.inputMask = ""
            passwordInput.maximumLength = 255
            passwordInput.inputMethodHints = Qt.ImhNone
        } else if (cells > 0) {
            pinRepeater.model = cells
            passwordInput.inputMask = "9".repeat(cells)
            passwordInput.maximumLength = cells
            passwordInput.inputMethodHints = Qt.ImhDigitsOnly
            pinRow.visible = true
        }
    }

    function verify(): void {
        Messenger.sync.verifyPassword(passwordInput.text)
    }

    objectName: "verifyingArea"
    onVisibleChanged: {
        if (!verifyingArea.visible)
            return
        verifyingArea.choosePasswordStrength(Messenger.sync.passwordStrength)
        passwordInput.forceActiveFocus()
    }

    Connections {
        target: Messenger.sync

        function onStatusChanged() {
            if (Messenger.sync.status === SyncManager.Ready)
                passwordInput.inputError = false
        }
        function onPasswordError() {
            if (Messenger.sync.status !== SyncManager.Verifying)
                return
            passwordInput.clear()
            passwordInput.inputError = true
            passwordInput.forceActiveFocus()
        }
    }

    // A click on the empty screen leaves the keyboard with the field.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
                       passwordInput.forceActiveFocus()
                       mouse.accepted = false
                   }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: px(372)
        spacing: px(8)

        Label {
            Layout.alignment: Qt.AlignLeft
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
            //% "Application password"
            text: qsTrId("Sync.PasswordVerify.Input.LabelText")
        }
        Rectangle {
            id: pinArea

            objectName: "pinArea"
            Layout.fillWidth: true
            Layout.topMargin: px(2)
            Layout.preferredHeight: px(48)
            radius: px(12)
            color: Theme.surfaceUpperColor
            border.color: Theme.surfaceInputStatusErrorColor
            border.width: passwordInput.inputError ? px(1) : 0
            // As every password entry: the text and the cells read left to right in every
            // language, the show button after them.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextField {
                id: passwordInput

                property bool showPassword: false
                property bool inputError: false

                objectName: "passwordInput"
                anchors.fill: parent
                leftPadding: px(12)
                topPadding: px(14)
                bottomPadding: px(14)
                rightPadding: px(44)
                background: null
                maximumLength: 255
                inputMethodHints: Qt.ImhNone
                inputMask: ""
                echoMode: passwordInput.showPassword ? TextInput.Normal : TextInput.Password
                font: Theme.regularBodyFont
                focus: true
                // In the code modes the cells draw the text; the field stays in place with
                // the keyboard focus, drawn transparent.
                opacity: pinRow.visible ? 0 : 1
                Keys.onReturnPressed: {
                    if (verifyingArea.visible && passwordInput.text !== "")
                        verifyingArea.verify()
                }
                onTextChanged: {
                    if (verifyingArea.visible && pinRow.visible
                            && passwordInput.text.length === passwordInput.maximumLength)
                        verifyingArea.verify()
                }
            }
            Row {
                id: pinRow

                objectName: "pinRow"
                anchors.left: parent.left
                anchors.leftMargin: px(16)
                anchors.top: parent.top
                anchors.topMargin: px(12)
                spacing: px(16)
                visible: false

                Repeater {
                    id: pinRepeater

                    model: 4

                    delegate: Item {
                        id: pinCell

                        required property int index
                        readonly property bool filled: pinCell.index < passwordInput.text.length

                        objectName: "pinCell" + pinCell.index
                        width: verifyingArea.pinCellWidth(pinArea.width, hideButton.width,
                                                     pinRow.spacing, pinRepeater.count)
                        height: px(26)

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.top: parent.top
                            visible: passwordInput.showPassword
                            text: passwordInput.text.charAt(pinCell.index)
                            textFormat: Text.PlainText
                            font: Theme.regularBodyFont
                            color: Theme.textPrimaryColor
                        }
                        Rectangle {
                            objectName: "pinDot"
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: px(7)
                            width: px(6)
                            height: px(6)
                            radius: px(3)
                            visible: !passwordInput.showPassword && pinCell.filled
                            color: Theme.textPrimaryColor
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
                id: hideButton

                objectName: "passwordToggle"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: px(16)
                flat: true
                focusPolicy: Qt.NoFocus
                icon.source: Theme.image("Icon/24/line/Icon_Password_"
                                         + (passwordInput.showPassword ? "Show" : "Hide"))
                onClicked: {
                    passwordInput.showPassword = !passwordInput.showPassword
                    passwordInput.forceActiveFocus()
                }
            }
        }
        Label {
            objectName: "passwordError"
            Layout.fillWidth: true
            Layout.topMargin: px(2)
            visible: passwordInput.inputError
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            //% "Incorrect password"
            text: qsTrId("Sync.PasswordVerify.PasswordError.LabelText")
        }
        Button {
            id: verifyButton

            objectName: "verifyButton"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            highlighted: true
            // A click leaves the keyboard with the field; Tab still reaches the button.
            focusPolicy: Qt.TabFocus
            enabled: passwordInput.text !== ""
            //% "Log in to the application"
            text: qsTrId("Sync.PasswordVerify.Verify.ButtonText")
            onClicked: verifyingArea.verify()
        }
        Button {
            id: cancelVerifyButton

            objectName: "cancelVerifyButton"
            Layout.fillWidth: true
            flat: true
            highlighted: true
            focusPolicy: Qt.TabFocus
            //% "Sign in to another account"
            text: qsTrId("Sync.PasswordVerify.Cancel.ButtonText")
            onClicked: {
                showConfirmationDialog(
                            //% "Are you sure you want to stop synchronization and sign in to another account?"
                            qsTrId("Sync.PasswordVerify.Cancel.ConfirmationText"),
                            qsTrId("button.yes"), qsTrId("button.no"), false, () => {
                                if (Messenger.sync.status >= SyncManager.Importing)
                                    return
                                Messenger.sync.cancelSync()
                            })
            }
        }
    }
}
