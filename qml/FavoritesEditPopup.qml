import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// Renames the favourites chat; its avatar cannot be changed here. A name of spaces only is
// refused; a name is stored trimmed, and only when it changed.
EditPopup {
    id: root

    property var favoritesChat
    readonly property alias nameTextField: nameTextField

    function saveName(): void {
        nameTextField.validate()
        if (nameTextField.errorType !== "")
            return
        const name = nameTextField.text.trim()
        if (name !== root.favoritesChat.name)
            Messenger.chats.updateFavoritesName(name)
        root.close()
    }

    //% "Change the data"
    title: qsTrId("SettingsTab.MyProfile.EditPopup.Title")
    avatarSource: Messenger.chats.favoritesAvatar
    canEditAvatar: false
    showDeleteAvatarButton: false

    onOpened: {
        nameTextField.text = root.favoritesChat ? root.favoritesChat.name : ""
        nameTextField.textField.forceActiveFocus()
    }
    onSave: root.saveName()

    ColumnLayout {
        width: px(350)
        spacing: px(16)

        EditTextField {
            id: nameTextField

            objectName: "nameTextField"
            Layout.fillWidth: true
            //% "Chat name"
            title: qsTrId("FavoritesPage.EditPopup.ChatName")
            requiredField: true
        }
        Connections {
            target: nameTextField.textField

            function onAccepted(): void {
                root.saveName()
            }
        }
    }
}
