import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The hiding password: sets the first one (free text, six or four digits, typed twice), changes
// it once the current one was typed, or asks for it before it hides one chat, group or contact.
// The typed text lives only in the field and, until the repeat matches, in newPinValue; the
// settings keep its stored form. The entry is hidden through an Info object of the popup's own,
// keyed as hiddenObject: a message arriving while the popup is open rebuilds the row that handed
// hiddenObject over, and the row's object with it.
Popup {
    id: root

    property var hiddenObject: null
    readonly property var __entry: heldEntry.info
    readonly property bool passwordSet: AppSettings.hasHidePassword
    property bool haveChat: !!root.__entry && root.__entry.valid
    readonly property bool actionHideChat: root.haveChat && !root.__entry.hidden && root.passwordSet
    // Replacing a set password; an entry that is hidden already only gets the new password.
    readonly property bool actionChangePassword: !root.actionHideChat && (!root.haveChat || root.passwordSet)
    // A set password is replaced only by one who typed it first.
    property bool currentVerified: false
    readonly property bool askCurrent: root.passwordSet && root.actionChangePassword && !root.currentVerified
    // The entry checks the stored password: the hide case and the first step of a change.
    readonly property bool checkingStored: root.actionHideChat || root.askCurrent
    property bool pinRepeatMode: false
    property string newPinValue: ""
    property bool inputError: false
    property bool showPassword: false
    property int newPasswordStrength: 0
    property bool initFinished: false
    readonly property int cellCount: root.newPasswordStrength === 1 ? 6 : root.newPasswordStrength === 2 ? 4 : 0
    readonly property bool mainEnabled: passwordInput.text !== ""
                                        && (root.cellCount === 0
                                            || passwordInput.text.length === passwordInput.maximumLength)

    function setHidden(value: bool): void {
        updateChatHidden(root.__entry, value)
    }

    function choosePasswordStrength(s: int): void {
        if (s < 0 || s > 2)
            return
        passwordInput.clear()
        passwordInput.forceActiveFocus()
        root.newPasswordStrength = s
    }

    function setPin(pin: string): void {
        AppSettings.setHidePassword(pin)
        AppSettings.hidePasswordStrength = root.newPasswordStrength
        if (root.haveChat && !root.__entry.hidden)
            root.setHidden(true)
        else
            //% "Hiding password was set"
            showSnackbar(qsTrId("HideChatMessage.PasswordSet"), undefined, true)
    }

    function __retry(): void {
        root.inputError = true
        passwordInput.clear()
        passwordInput.forceActiveFocus()
    }

    function __back(): void {
        root.pinRepeatMode = false
        passwordInput.forceActiveFocus()
    }

    function accept(): void {
        if (!root.mainEnabled)
            return
        const text = passwordInput.text
        if (root.checkingStored) {
            if (!AppSettings.verifyHidePassword(text)) {
                root.__retry()
                return
            }
            if (root.actionHideChat) {
                root.setHidden(true)
                root.close()
                return
            }
            // The current password is known: the new one may be chosen.
            root.currentVerified = true
            root.inputError = false
            root.choosePasswordStrength(AppSettings.hidePasswordStrength)
            return
        }
        if (root.pinRepeatMode) {
            if (text !== root.newPinValue) {
                root.__retry()
                return
            }
            root.setPin(root.newPinValue)
            root.newPinValue = ""
            root.close()
            return
        }
        root.pinRepeatMode = true
        root.newPinValue = text
        passwordInput.clear()
        passwordInput.forceActiveFocus()
    }

    width: px(420)
    closePolicy: T.Popup.NoAutoClose

    background: Rectangle {
        radius: px(16)
        color: Theme.surfaceBgAlertsColor

        MouseArea {
            anchors.fill: parent
            onClicked: passwordInput.forceActiveFocus()
        }
    }

    onOpened: {
        root.inputError = false
        root.pinRepeatMode = false
        passwordInput.forceActiveFocus()
        if (root.passwordSet)
            root.choosePasswordStrength(AppSettings.hidePasswordStrength)
        root.initFinished = true
    }
    onClosed: root.newPinValue = ""

    HeldEntry {
        id: heldEntry

        source: root.hiddenObject
    }

    contentWidth: content.implicitWidth
    contentHeight: content.implicitHeight

    // In the popup's own content item, whose replacement would be created deferred.
    ColumnLayout {
        id: content

        anchors.fill: parent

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
                text: root.pinRepeatMode
                      //% "Repeat the password"
                      ? qsTrId("HideEntryPopup.RepeatPinTitle")
                      : root.checkingStored
                        //% "Enter password for hiding"
                        ? qsTrId("HideEntryPopup.EnterPinTitle")
                        //% "Contacts and chats hiding passcode"
                        : qsTrId("HideEntryPopup.SetPinTitle")
            }
            ToolButton {
                id: backButton

                objectName: "backButton"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: root.pinRepeatMode
                flat: true
                focusPolicy: Qt.TabFocus
                icon.source: Theme.image("Icon/24/line/Chevron (left)")
                mirrorIcon: true
                onClicked: root.__back()
            }
            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                focusPolicy: Qt.TabFocus
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: root.close()
            }
        }

        Label {
            objectName: "descriptionLabel"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            visible: root.checkingStored
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            text: root.askCurrent
                  //% "Enter the current password to change it"
                  ? qsTrId("HideEntryPopup.EnterCurrentPinDescription")
                  //% "Enter password using for hiding contacts and chats"
                  : qsTrId("HideEntryPopup.EnterPinDescription")
        }

        Rectangle {
            id: passwordStrengthArea

            readonly property int itemWidth: Math.floor(width / 3)

            objectName: "passwordStrengthArea"
            Layout.fillWidth: true
            Layout.topMargin: px(32)
            Layout.preferredHeight: px(48)
            visible: !root.checkingStored && !root.pinRepeatMode
            color: Theme.surfaceUpperColor
            radius: px(12)

            // Under the chosen label, which the row of labels lays out from the right in a
            // mirrored layout.
            Item {
                objectName: "strengthHighlight"
                x: (passwordStrengthArea.LayoutMirroring.enabled ? 2 - root.newPasswordStrength
                                                                 : root.newPasswordStrength)
                   * passwordStrengthArea.itemWidth
                width: passwordStrengthArea.itemWidth
                height: passwordStrengthArea.height

                Behavior on x {
                    enabled: root.initFinished

                    NumberAnimation {
                        duration: 300
                    }
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(px(116), parent.width)
                    height: px(40)
                    radius: px(8)
                    color: Theme.surfaceUpper1Color
                    opacity: 0.18
                }
            }

            Row {
                Repeater {
                    id: strengthSelectorRepeater

                    model: [
                        //% "Custom"
                        qsTrId("HideEntryPopup.PasswordStrengthText"),
                        //% "6 digits"
                        qsTrId("HideEntryPopup.PasswordStrength6Digits"),
                        //% "4 digits"
                        qsTrId("HideEntryPopup.PasswordStrength4Digits")
                    ]

                    T.AbstractButton {
                        id: strengthItem

                        required property int index
                        required property string modelData

                        objectName: "strength" + index
                        width: passwordStrengthArea.itemWidth
                        height: passwordStrengthArea.height
                        // Reached by Tab; choosing gives the field the focus back.
                        focusPolicy: Qt.TabFocus
                        onClicked: root.choosePasswordStrength(strengthItem.index)

                        contentItem: Label {
                            text: strengthItem.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font: Theme.boldBodyFont
                            color: root.newPasswordStrength === strengthItem.index ? Theme.textAccentColor
                                                                                   : Theme.textSecondaryColor
                        }
                        background: Rectangle {
                            anchors.centerIn: parent
                            width: Math.min(px(116), parent.width)
                            height: px(40)
                            radius: px(8)
                            color: "transparent"
                            border.width: strengthItem.visualFocus ? px(1) : 0
                            border.color: Theme.textAccentColor
                        }
                    }
                }
            }
        }

        Label {
            objectName: "passwordLabel"
            Layout.topMargin: px(24)
            visible: !root.passwordSet && !root.pinRepeatMode
            //% "Password"
            text: qsTrId("HideEntryPopup.PasswordLabel")
            font: Theme.boldBodyFont
            color: Theme.textPrimaryColor
        }

        Rectangle {
            id: pinArea

            objectName: "pinArea"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            Layout.preferredHeight: px(48)
            color: Theme.surfaceUpperColor
            radius: px(12)
            border.width: root.inputError ? px(1) : 0
            border.color: Theme.surfaceInputStatusErrorColor
            // As every password entry: the text and the cells read left to right in every
            // language, the show button after them, clear of the first cell and the field's text.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextField {
                id: passwordInput

                objectName: "passwordInput"
                anchors.fill: parent
                leftPadding: px(12)
                topPadding: px(14)
                bottomPadding: px(14)
                rightPadding: px(44)
                focus: true
                // In the digit forms the field collects the keys while the cells show them.
                opacity: root.cellCount === 0 ? 1 : 0
                echoMode: root.showPassword ? TextInput.Normal : TextInput.Password
                inputMask: root.newPasswordStrength === 1 ? "999999"
                                                          : root.newPasswordStrength === 2 ? "9999" : ""
                maximumLength: root.newPasswordStrength === 1 ? 6 : root.newPasswordStrength === 2 ? 4 : 255
                // A password field to the input method also while the characters are shown:
                // nothing it learns or predicts.
                inputMethodHints: (root.cellCount === 0 ? Qt.ImhNone : Qt.ImhDigitsOnly) | Qt.ImhSensitiveData
                                  | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                font: Theme.regularBodyFont
                background: null

                Keys.onEscapePressed: event => {
                    if (root.pinRepeatMode)
                        root.__back()
                    else
                        root.close()
                }
                Keys.onReturnPressed: root.accept()
            }

            Row {
                id: pinRow

                objectName: "pinRow"
                x: px(16)
                y: px(12)
                spacing: px(16)
                visible: root.cellCount > 0

                Repeater {
                    id: pinRepeater

                    model: root.cellCount

                    Item {
                        id: cell

                        required property int index

                        objectName: "cell" + index
                        width: (pinArea.width - hideButton.width - 2 * pinRow.spacing) / root.cellCount - pinRow.spacing
                        height: px(26)

                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: root.showPassword
                            text: passwordInput.text.charAt(cell.index)
                            font: Theme.regularBodyFont
                            color: Theme.textPrimaryColor
                        }
                        Rectangle {
                            objectName: "dot"
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: px(7)
                            width: px(6)
                            height: px(6)
                            radius: width / 2
                            color: Theme.textPrimaryColor
                            visible: !root.showPassword && cell.index < passwordInput.text.length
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

                objectName: "hideButton"
                anchors.right: parent.right
                anchors.rightMargin: px(16)
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                focusPolicy: Qt.TabFocus
                icon.source: Theme.image("Icon/24/line/Icon_Password_" + (root.showPassword ? "Show" : "Hide"))
                onClicked: {
                    root.showPassword = !root.showPassword
                    passwordInput.forceActiveFocus()
                }
            }
        }

        Label {
            objectName: "errorLabel"
            Layout.fillWidth: true
            Layout.topMargin: px(10)
            visible: root.inputError
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            text: root.pinRepeatMode
                  //% "Passwords does not match"
                  ? qsTrId("HideEntryPopup.RepeatPinError")
                  //% "Incorrect PIN"
                  : qsTrId("HideEntryPopup.EnterPinError")
        }

        Label {
            id: onlyDigitsLabel

            objectName: "onlyDigitsLabel"
            Layout.fillWidth: true
            Layout.topMargin: px(10)
            visible: root.newPasswordStrength > 0 && (!root.passwordSet || root.actionChangePassword)
                     && !root.pinRepeatMode && !root.checkingStored
            wrapMode: Text.Wrap
            font: Theme.regularFootnoteFont
            color: Theme.textSecondaryColor
            //% "Only digits"
            text: qsTrId("HideEntryPopup.OnlyDigitsDescription")
        }

        Label {
            objectName: "informationBox"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            visible: (!root.passwordSet || root.actionChangePassword) && !root.checkingStored
            topPadding: px(12)
            leftPadding: LayoutMirroring.enabled ? px(12) : px(44)
            rightPadding: LayoutMirroring.enabled ? px(44) : px(12)
            bottomPadding: px(12)
            wrapMode: Text.Wrap
            font: Theme.boldFoornoteFont
            color: Theme.textAccentColor
            //% "After you set a password, enter it in the search box of the chat or contact list to display hidden chats and contacts"
            text: qsTrId("HideEntryPopup.PasswordInformationText")

            background: Rectangle {
                radius: px(12)
                color: Theme.surfaceUpperColor

                ColorizedImage {
                    x: LayoutMirroring.enabled ? parent.width - width - px(12) : px(12)
                    y: px(12)
                    source: Theme.image("Icon/24/line/info")
                    color: Theme.textAccentColor
                }
            }
        }

        Button {
            id: mainButton

            objectName: "mainButton"
            Layout.fillWidth: true
            Layout.topMargin: px(16)
            highlighted: true
            enabled: root.mainEnabled
            text: !root.pinRepeatMode || root.actionHideChat
                  //% "Continue"
                  ? qsTrId("HideEntryPopup.ContinueButton")
                  //% "Turn Hiding Passcode On"
                  : qsTrId("HideEntryPopup.SetPinButton")
            onClicked: root.accept()
        }
    }
}
