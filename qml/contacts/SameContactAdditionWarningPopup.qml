import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Tells that the contact of a link is stored already, with its name, organisation and position
// (the stored ones when there is a record, else the card's), and opens its chat on OK or Return.
Popup {
    id: popup

    property var contactImportCard
    readonly property string name: contactInfo.valid ? contactInfo.displayName
                                                     : String(popup.contactImportCard?.name ?? "")
    readonly property string organization: contactInfo.valid
                                           ? contactInfo.organization
                                           : String(popup.contactImportCard?.organization ?? "")
    readonly property string position: contactInfo.valid
                                       ? contactInfo.position
                                       : String(popup.contactImportCard?.position ?? "")

    component CardLabel: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
        visible: text !== ""
    }

    objectName: "sameContactAdditionWarningPopup"
    width: px(360)

    UserInfo {
        id: contactInfo

        pkHash: String(popup.contactImportCard?.pkHash ?? "")
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: popup.visible
        onActivated: okButton.clicked()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "sameContactTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.boldTitle3Font
            //% "This contact is already exists in your contact list:"
            text: qsTrId("AddContactPopup.AlreadyInContactsList")
        }

        Item {
            Layout.preferredHeight: px(16)
        }

        CardLabel {
            objectName: "sameContactName"
            text: popup.name
        }
        CardLabel {
            objectName: "sameContactOrganization"
            text: popup.organization
        }
        CardLabel {
            objectName: "sameContactPosition"
            text: popup.position
        }

        Button {
            id: okButton

            objectName: "okButton"
            Layout.fillWidth: true
            Layout.topMargin: px(24)
            highlighted: true
            //% "OK"
            text: qsTrId("Ок")
            onClicked: {
                openChat(contactInfo.pkHash, PeerData.PeerTypeUser)
                popup.close()
            }
        }
    }
}
