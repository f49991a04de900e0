import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Adds a contact from a pasted link. Continue (or Return) checks the trimmed link without
// blocking: a short link of the service is looked up once, and while it is, Continue and Return
// do nothing. A text that stands for no contact link, or the user's own link, keeps the popup
// open with an error under the field; any other closes it and hands the contact URL the link
// stood for to the main window, which reads its card and shows what comes next.
Popup {
    id: popup

    readonly property string link: linkTextField.text.trim()
    readonly property bool busy: linkCheck.busy

    function validateLinkAndContinue(): void {
        linkCheck.check(popup.link)
    }

    // The error the contact URL gives, empty for a link to go on with.
    function errorOf(contactUrl: string): string {
        if (contactUrl === "")
            return "InvalidLink"
        const card = Messenger.contacts.linkInfo(contactUrl)
        return Messenger.contacts.isMyContact(String(card.pkHash)) ? "AddSelf" : ""
    }

    objectName: "addContactPopup"
    width: px(360)

    onOpened: linkTextField.textField.forceActiveFocus()

    ContactLinkCheck {
        id: linkCheck

        checker: Messenger.contacts
        onAnswered: contactUrl => {
            // Closed while the link was looked up: the answer comes too late.
            if (!popup.visible)
                return
            linkTextField.errorType = popup.errorOf(contactUrl)
            if (linkTextField.errorType !== "")
                return
            popup.close()
            addContact(contactUrl)
        }
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: popup.visible && !popup.busy
        onActivated: popup.validateLinkAndContinue()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "addContactHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(title.implicitHeight, closeButton.implicitHeight)

            Label {
                id: title

                objectName: "addContactTitle"
                anchors.fill: parent
                anchors.leftMargin: closeButton.width + px(8)
                anchors.rightMargin: closeButton.width + px(8)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "Add contact"
                text: qsTrId("AddContactPopup.Title")
            }
            ToolButton {
                id: closeButton

                objectName: "addContactClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: popup.close()
            }
        }

        Label {
            objectName: "addContactHint"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
            //% "Get a link from your contact and paste it into the form below"
            text: qsTrId("AddContactPopup.Hint")
        }

        ValidationTextField {
            id: linkTextField

            objectName: "linkTextField"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            //% "Insert link"
            placeholderText: qsTrId("AddContactPopup.LinkTextField.Placeholder")
            showClearButton: true
            errorText: linkTextField.errorType === "InvalidLink"
                       //% "Incorrect link"
                       ? qsTrId("AddContactPopup.Error.InvalidLink")
                       : linkTextField.errorType === "AddSelf"
                         //% "You are not able to add yourself to contacts"
                         ? qsTrId("ContactAddingViewController.Alert.Message.ErrorAddSelf")
                         : ""
        }

        Button {
            objectName: "continueButton"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            highlighted: true
            enabled: !popup.busy
            //% "Continue"
            text: qsTrId("button.continue")
            onClicked: popup.validateLinkAndContinue()
        }
    }
}
