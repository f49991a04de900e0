import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Renames a group and changes or removes its picture. Every opening starts from the group's
// stored name and picture; Save checks the name (blank after trimming every kind of white space
// is refused), stores or removes the picture, sends the trimmed name and closes.
EditPopup {
    id: root

    property GroupInfo group: null

    function requestSave(): void {
        nameTextField.text = nameTextField.text.trim()
        nameTextField.validate()
        if (nameTextField.errorType !== "")
            return
        const storage = Messenger.avatarStorage
        if (root.avatarSource === "")
            storage.saveImage(root.group.uuid, "")
        else if (root.newSource !== "")
            storage.saveImage(root.group.uuid, root.newSource, root.newPoint, root.newSize)
        Messenger.groups.updateGroupName(root.group.uuid, nameTextField.text)
        root.close()
    }

    objectName: "groupEditPopup"
    //% "Change the data"
    title: qsTrId("SettingsTab.MyProfile.EditPopup.Title")
    avatarSource: root.group ? root.group.avatar : ""
    avatarColor: root.group ? root.group.color : 0
    showDeleteAvatarButton: root.group !== null
                            && ((root.group.hasAvatar && !root.avatarTemporarilyDeleted)
                                || root.avatarTemporarilyAdded)
    onSave: root.requestSave()
    onOpened: {
        nameTextField.text = root.group ? root.group.name : ""
        root.avatarSource = root.group ? root.group.avatar : ""
        root.newSource = ""
        root.avatarTemporarilyAdded = false
        root.avatarTemporarilyDeleted = false
        nameTextField.textField.forceActiveFocus()
    }

    ColumnLayout {
        width: parent.width
        spacing: px(16)

        EditTextField {
            id: nameTextField

            objectName: "nameTextField"
            Layout.preferredWidth: px(350)
            Layout.alignment: Qt.AlignHCenter
            requiredField: true
            //% "Group chat name"
            title: qsTrId("GroupChatCreate.titleFieldPlaceholder")
            placeholderText: qsTrId("GroupChatCreate.titleFieldPlaceholder")
            // Return only: the keypad's Enter does nothing here.
            Keys.onReturnPressed: root.requestSave()
        }
    }
}
