import QtQuick
import dwel.vorlane

// The media viewer's menu of a shown attachment: "Save" writes a decrypted copy into Downloads
// and reveals it.
PopupMenu {
    id: root

    property string attachmentId: ""

    objectName: "mediaMenu"
    width: px(152)

    MenuItem {
        objectName: "saveMediaItem"
        icon.source: Theme.image("Icon/28/line/Download")
        //% "Save"
        text: qsTrId("ChatsTab.ChatPage.ImageMenu.Save")
        font: Theme.regularBodyFont
        onClicked: Messenger.files.saveFile(root.attachmentId)
    }
}
