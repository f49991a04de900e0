import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Edits how one contact is shown to the user: its name, organisation, position and photo. The
// edits stay on the user's devices. The restore button puts back what the contact published,
// photo included; the photo menu's restore acts at once. The name is required: one of white
// space alone is refused.
EditPopup {
    id: root

    required property UserInfo user
    // Set by the restore button: the save puts back the contact's own data.
    property bool userProfileReset: false

    function requestSave(): void {
        if (root.userProfileReset) {
            if (root.user.avatarEdited)
                root.user.resetAvatar()
            root.user.resetProfile()
            root.close()
            return
        }
        nameTextField.text = nameTextField.text.trim()
        nameTextField.validate()
        if (nameTextField.errorType !== "")
            return
        root.user.updateName(nameTextField.text)
        root.user.updateOrganization(companyTextField.text.trim())
        root.user.updatePosition(positionTextField.text.trim())
        root.user.notifyClients()
        if (root.newSource !== "") {
            const storage = Messenger.avatarStorage
            if (storage.saveImage(root.user.pkHash, root.newSource, root.newPoint, root.newSize)) {
                storage.uploadImage(root.user.pkHash)
                Messenger.contacts.updateEditedAvatar(root.user.pkHash, true)
            }
        }
        root.close()
    }

    function restore(): void {
        nameTextField.text = root.user.userName
        companyTextField.text = root.user.userOrganisation
        positionTextField.text = root.user.userPosition
        root.userProfileReset = true
        root.requestSave()
    }

    objectName: "contactEditPopup"
    //% "Change contact details"
    title: qsTrId("ContactsTab.ContactPage.EditPopup.Title")
    avatarColor: root.user ? root.user.color : 0
    avatarSource: root.user ? root.user.avatar : ""
    popupMenu: avatarMenu
    onSave: root.requestSave()
    onOpened: {
        nameTextField.text = root.user.name
        companyTextField.text = root.user.organization
        positionTextField.text = root.user.position
        nameTextField.textField.forceActiveFocus()
    }

    EditTextField {
        id: nameTextField

        objectName: "nameTextField"
        width: parent.width
        requiredField: true
        //% "Name"
        title: qsTrId("ContactsTab.ContactPage.EditPopup.Name")
        //% "Enter the name"
        placeholderText: qsTrId("ContactsTab.ContactPage.EditPopup.NamePlaceholder")
        // Return only: the keypad's Enter does nothing here.
        Keys.onReturnPressed: companyTextField.textField.forceActiveFocus()
    }

    EditTextField {
        id: companyTextField

        objectName: "companyTextField"
        width: parent.width
        //% "Organization"
        title: qsTrId("ContactsTab.ContactPage.EditPopup.Company")
        //% "Enter the place of work"
        placeholderText: qsTrId("ContactsTab.ContactPage.EditPopup.CompanyPlaceholder")
        Keys.onReturnPressed: positionTextField.textField.forceActiveFocus()
    }

    EditTextField {
        id: positionTextField

        objectName: "positionTextField"
        width: parent.width
        //% "Position"
        title: qsTrId("ContactsTab.ContactPage.EditPopup.Position")
        //% "Enter the position"
        placeholderText: qsTrId("ContactsTab.ContactPage.EditPopup.PositionPlaceholder")
        Keys.onReturnPressed: root.requestSave()
    }

    TextButton {
        objectName: "revertPublicButton"
        width: parent.width
        height: px(48)
        visible: root.user !== null && root.user.valid && root.user.profileEdited
        type: TextButton.TypeTertiary
        icon.source: Theme.image("Icon/24/line/reload")
        //% "Restore original contact data"
        text: qsTrId("ContactsTab.ContactPage.EditPopup.ReturnContactDetailsTitle")
        onClicked: root.restore()
    }

    Label {
        objectName: "revertPublicNote"
        width: parent.width
        visible: root.user !== null && root.user.valid && root.user.profileEdited
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font: Theme.regularBodyFont
        color: Theme.textSecondaryColor
        //% "The original data specified by the user will be restored"
        text: qsTrId("ContactsTab.ContactPage.EditPopup.ReturnContactDetailsMessage")
    }

    PopupMenu {
        id: avatarMenu

        MenuItem {
            objectName: "viewPhotoItem"
            icon.source: Theme.image("Icon/16/line/user_big")
            font: Theme.regularBodyFont
            //% "View contact's photo"
            text: qsTrId("ContactsTab.ContactPage.EditPopup.ViewPhoto")
            onClicked: {
                avatarMenu.close()
                photoPreviewPopupShow(root.user.avatar, true)
            }
        }

        MenuItem {
            id: reloadItem

            objectName: "reloadItem"
            // Room for the contact's own photo at the end of the row.
            implicitWidth: reloadItem.naturalWidth + px(24) + px(34)
            visible: root.user !== null && root.user.avatarEdited
            icon.source: Theme.image("Icon/16/line/reload")
            font: Theme.regularBodyFont
            //% "Restore original contact’s photo"
            text: qsTrId("ContactsTab.ContactPage.EditPopup.ReturnPhoto")
            onClicked: {
                root.user.resetAvatar()
                avatarMenu.close()
            }

            Avatar {
                objectName: "publicAvatar"
                parent: reloadItem.contentRow
                Layout.preferredWidth: px(34)
                Layout.preferredHeight: px(34)
                Layout.leftMargin: px(24)
                name: root.user ? root.user.userName : ""
                color: root.user ? root.user.color : 0
                source: root.user ? root.user.publicAvatar : ""
            }
        }

        MenuItem {
            objectName: "setupPhotoItem"
            icon.source: Theme.image("Icon/16/line/camera")
            font: Theme.regularBodyFont
            //% "Set a photo for a contact"
            text: qsTrId("ContactsTab.ContactPage.EditPopup.SetupPhoto")
            //% "You can replace the contact's photo. It will only be visible to you"
            description.text: qsTrId("ContactsTab.ContactPage.EditPopup.SetupPhotoDescription")
            onClicked: root.chooseAvatar()
        }
    }
}
