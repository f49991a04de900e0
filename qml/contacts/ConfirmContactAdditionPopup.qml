import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Asks whether to add the contact of a link. Yes (or Return) stores it and opens its chat; a
// stored contact leads to the duplicate warning instead, and the user's own link gets the error
// of the add-contact popup. A link without a card, or one the manager refuses, keeps the popup
// open.
Popup {
    id: popup

    property string contactLink: ""
    readonly property var contactInfo: Messenger.contacts.linkInfo(popup.contactLink)
    readonly property string pkHash: String(popup.contactInfo?.pkHash ?? "")
    property bool ownLink: false

    function addContact(): void {
        if (Messenger.contacts.isMyContact(popup.pkHash)) {
            popup.ownLink = true
            return
        }
        if (!Messenger.contacts.isNewContact(popup.pkHash)) {
            popup.close()
            pushPopup("./contacts/SameContactAdditionWarningPopup.qml",
                                {"contactImportCard": popup.contactInfo})
            return
        }
        if (Messenger.contacts.importContact(popup.contactLink)) {
            openChat(popup.pkHash, PeerData.PeerTypeUser)
            popup.close()
        }
    }

    component CardLabel: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
        visible: text !== ""
    }

    objectName: "confirmContactAdditionPopup"
    width: px(360)

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: popup.visible
        onActivated: popup.addContact()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "confirmContactTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.boldTitle3Font
            //% "Import contact"
            text: qsTrId("AppMainController.Alert.Title.ContactImportURL")
        }
        Label {
            objectName: "confirmContactQuestion"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            //% "Do you want to add contact from url?"
            text: qsTrId("AppMainController.Alert.Message.ContactImportURL")
        }

        Item {
            Layout.preferredHeight: px(16)
        }

        CardLabel {
            objectName: "confirmContactName"
            font: Theme.boldBodyFont
            text: String(popup.contactInfo?.name ?? "")
        }
        CardLabel {
            objectName: "confirmContactOrganization"
            text: String(popup.contactInfo?.organization ?? "")
        }
        CardLabel {
            objectName: "confirmContactPosition"
            text: String(popup.contactInfo?.position ?? "")
        }
        Label {
            objectName: "confirmContactError"
            Layout.fillWidth: true
            Layout.topMargin: px(8)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: popup.ownLink
            font: Theme.regularFootnoteFont
            color: Theme.textErrorColor
            //% "You are not able to add yourself to contacts"
            text: qsTrId("ContactAddingViewController.Alert.Message.ErrorAddSelf")
        }

        RowLayout {
            objectName: "confirmButtons"
            Layout.topMargin: px(24)
            spacing: px(12)

            Button {
                id: noButton

                objectName: "noButton"
                Layout.preferredWidth: Math.max(noButton.implicitWidth, yesButton.implicitWidth)
                //% "No"
                text: qsTrId("button.no")
                onClicked: popup.close()
            }
            Button {
                id: yesButton

                objectName: "yesButton"
                Layout.preferredWidth: Math.max(noButton.implicitWidth, yesButton.implicitWidth)
                highlighted: true
                //% "Yes"
                text: qsTrId("button.yes")
                onClicked: popup.addContact()
            }
        }
    }
}
