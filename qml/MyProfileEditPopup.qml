import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Edits the user's own name, organisation, position and avatar. The name is required: one of
// white space alone is refused. A changed name is confirmed first, as it reaches everybody who
// has the user's contact. Saving stores the avatar (a cropped picture, or none when the popup
// shows none), writes the three values into the account through user and sends the profile.
EditPopup {
    id: root

    required property UserInfo user
    // The name the field started with: the account's own, or none.
    property string __initialName: ""

    function requestSave(): void {
        nameTextField.text = nameTextField.text.trim()
        nameTextField.validate()
        if (nameTextField.errorType !== "")
            return
        if (nameTextField.text === root.__initialName) {
            root.doSave()
            return
        }
        //% "Are you sure you want to change your name?"
        showConfirmationDialogMessage(qsTrId("AbstractNameAndAvatarViewController.ChangeNameAlertTitle"),
                                      //% "Your name will also change for users who have previously received your contact and have not renamed it."
                                      qsTrId("AbstractNameAndAvatarViewController.ChangeNameAlertMessage"),
                                      //% "Continue"
                                      qsTrId("button.continue"),
                                      //% "Cancel"
                                      qsTrId("button.cancel"), false,
                                      () => root.doSave())
    }

    function doSave(): void {
        const storage = Messenger.avatarStorage
        if (root.avatarSource === "") {
            storage.saveImage(root.user.pkHash, "")
        } else if (root.newSource !== "") {
            if (storage.saveImage(root.user.pkHash, root.newSource, root.newPoint, root.newSize))
                storage.uploadImage(root.user.pkHash)
        }
        root.user.name = nameTextField.text.trim()
        root.user.organization = companyTextField.text.trim()
        root.user.position = positionTextField.text.trim()
        root.user.notifyClients()
        root.close()
    }

    objectName: "myProfileEditPopup"
    //% "Change the data"
    title: qsTrId("SettingsTab.MyProfile.EditPopup.Title")
    avatarSource: root.user ? root.user.avatar : ""
    avatarColor: root.user ? root.user.color : 0
    onSave: root.requestSave()
    onOpened: {
        // Without a name of its own in the account the field starts empty, with its hint.
        root.__initialName = String(Messenger.account.config("user.name", "")) !== ""
                ? root.user.name : ""
        nameTextField.text = root.__initialName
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
        title: qsTrId("SettingsTab.MyProfile.EditPopup.Name")
        //% "Your name"
        placeholderText: qsTrId("SettingsTab.MyProfile.EditPopup.NamePlaceholder")
        // Return only: the keypad's Enter does nothing here.
        Keys.onReturnPressed: companyTextField.textField.forceActiveFocus()
    }

    EditTextField {
        id: companyTextField

        objectName: "companyTextField"
        width: parent.width
        //% "Organization"
        title: qsTrId("SettingsTab.MyProfile.EditPopup.Company")
        //% "Place of work"
        placeholderText: qsTrId("SettingsTab.MyProfile.EditPopup.CompanyPlaceholder")
        Keys.onReturnPressed: positionTextField.textField.forceActiveFocus()
    }

    EditTextField {
        id: positionTextField

        objectName: "positionTextField"
        width: parent.width
        //% "Position"
        title: qsTrId("SettingsTab.MyProfile.EditPopup.Position")
        //% "Your position"
        placeholderText: qsTrId("SettingsTab.MyProfile.EditPopup.PositionPlaceholder")
        Keys.onReturnPressed: root.requestSave()
    }

    Rectangle {
        objectName: "publicNameHint"
        width: parent.width
        height: px(56)
        radius: px(8)
        color: Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: px(12)
            anchors.rightMargin: px(12)
            spacing: px(12)

            ColorizedImage {
                Layout.alignment: Qt.AlignVCenter
                source: Theme.image("Icon/29/Shield")
            }

            Label {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font: Theme.regularFootnoteFont
                // White would not read on the light theme's pale box.
                color: Theme.textPrimaryColor
                //% "The name will be available to all users who received your contact"
                text: qsTrId("AbstractNameAndAvatarViewController.publicNameHint")
            }
        }
    }
}
