import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The entry of a four-digit application password: four slots that fill with a dot per digit,
// an eye button that shows the digits in the slots instead, and the line "Wrong password" under
// the field in the state "InvalidPassword". The field itself never draws its text: its echo
// mode is NoEcho while the digits are hidden and Normal while they are shown, and the slots
// draw them.
ColumnLayout {
    id: control

    property alias text: passwordField.text
    property alias textField: passwordField
    readonly property bool showPassword: passwordField.showPassword

    // The eye button was used: shown is whether the digits show now.
    signal visibilityToggled(bool shown)

    function toggleVisibility(): void {
        passwordField.showPassword = !passwordField.showPassword
        control.visibilityToggled(passwordField.showPassword)
    }

    spacing: px(10)
    state: "ValidPassword"

    TextField {
        id: passwordField

        property bool showPassword: false

        objectName: "passwordField"
        Layout.fillWidth: true
        echoMode: showPassword ? TextInput.Normal : TextInput.NoEcho
        maximumLength: 4
        validator: RegularExpressionValidator {
            regularExpression: /^\d{0,4}$/
        }
        cursorDelegate: Item {}
        cursorVisible: false
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        font: Theme.boldBodyFont

        background: Rectangle {
            objectName: "passwordBackground"
            implicitWidth: placeholderRow.implicitWidth
            implicitHeight: px(48)
            radius: px(12)
            color: Theme.surfaceUpperColor
            border.width: control.state === "InvalidPassword" ? px(1) : 0
            border.color: control.state === "InvalidPassword" ? Theme.textErrorColor : "transparent"
        }

        // Digits read left to right in every language, so the row is not mirrored.
        RowLayout {
            id: placeholderRow

            anchors.fill: parent
            spacing: px(16)
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Repeater {
                model: 4

                Item {
                    id: slot

                    required property int index
                    readonly property bool filled: index < passwordField.length

                    objectName: "slot" + index
                    Layout.preferredWidth: px(32)
                    Layout.preferredHeight: px(26)
                    Layout.alignment: Qt.AlignBottom | Qt.AlignHCenter
                    Layout.bottomMargin: px(10)
                    Layout.leftMargin: index === 0 ? px(18) : 0

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true

                            Rectangle {
                                objectName: "dot"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                                width: px(6)
                                height: px(6)
                                radius: px(6)
                                color: Theme.textPrimaryColor
                                visible: slot.filled && !passwordField.showPassword
                            }
                            Label {
                                objectName: "digit"
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: parent.bottom
                                text: passwordField.text.charAt(slot.index)
                                font: Theme.boldBodyFont
                                visible: slot.filled && passwordField.showPassword
                            }
                        }
                        // The stroke colour, so that the four places show in an empty field.
                        Rectangle {
                            objectName: "baseLine"
                            Layout.fillWidth: true
                            Layout.preferredHeight: px(1)
                            color: Theme.surfaceStrokeColor
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: px(1)
            }

            T.AbstractButton {
                id: echoModeItem

                objectName: "echoModeItem"
                Layout.preferredWidth: px(24)
                Layout.fillHeight: true
                Layout.rightMargin: px(12)
                // Reached by Tab, but a click leaves the focus in the field.
                focusPolicy: Qt.TabFocus
                onClicked: control.toggleVisibility()

                contentItem: Item {
                    Image {
                        objectName: "eyeIcon"
                        anchors.centerIn: parent
                        width: px(24)
                        height: px(24)
                        sourceSize.width: px(24)
                        sourceSize.height: px(24)
                        source: Theme.image(passwordField.showPassword
                                            ? "Icon/24/line/icon_password_show"
                                            : "Icon/24/line/icon_password_hide")
                    }
                }
                // A ring round the eye, shown only when Tab brought the focus here.
                background: Item {
                    Rectangle {
                        objectName: "focusRing"
                        anchors.centerIn: parent
                        width: px(32)
                        height: px(32)
                        radius: px(8)
                        color: "transparent"
                        border.width: px(1)
                        border.color: Theme.textAccentColor
                        visible: echoModeItem.visualFocus
                    }
                }
            }
        }
    }

    Label {
        objectName: "errorLabel"
        color: Theme.textErrorColor
        //% "Wrong password"
        text: qsTrId("PasswordField.WrongPasswordLabel")
        visible: control.state === "InvalidPassword"
    }
}
