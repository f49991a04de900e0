import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// An earlier sign-in page, kept unwired: the application password and two buttons that do
// nothing yet.
Item {
    id: root

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: px(32)
            Layout.preferredWidth: px(100)
            Layout.preferredHeight: px(32)
            source: "qrc:/images/logoVorlane.svg"
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(114)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: px(214)
            Layout.rightMargin: px(214)
            spacing: px(10)

            Label {
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
                //% "Password for the application"
                text: qsTrId("AuthPage.PasswortField.Title")
            }
            PasswordField {
                id: passwordField

                objectName: "authPasswordField"
                Layout.preferredHeight: px(48)
            }
        }
        Item {
            Layout.preferredWidth: 1
            Layout.preferredHeight: px(24)
        }
        ColumnLayout {
            // Its own width, not only its buttons': a nested layout does not always take up a
            // width its items learn after it has been laid out.
            Layout.preferredWidth: passwordField.width
            Layout.alignment: Qt.AlignHCenter
            spacing: px(8)

            Button {
                objectName: "authLogInButton"
                Layout.preferredWidth: passwordField.width
                Layout.preferredHeight: px(46)
                highlighted: true
                //% "Enter the application"
                text: qsTrId("AuthPage.LogInButton")
            }
            Button {
                objectName: "authOtherAccountButton"
                Layout.preferredWidth: passwordField.width
                Layout.preferredHeight: px(46)
                highlighted: true
                flat: true
                //% "Sign in to another account"
                text: qsTrId("AuthPage.LogInToAnotherAccountButton")
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: px(52)
            spacing: px(4)

            Label {
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                //% "Having problems?"
                text: qsTrId("AuthPage.ProblemsHint")
            }
            ActionLink {
                objectName: "authFaqLink"
                font: Theme.regularBodyFont
                //% "Open the FAQ here"
                text: qsTrId("AuthPage.FaqLink")
                onLinkActivated: console.debug("open FAQ content")
            }
        }
    }
}
