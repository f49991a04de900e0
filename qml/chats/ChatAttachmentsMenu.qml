import QtQuick
import dwel.vorlane

// The paperclip's menu: photos and videos or files through the file dialog (the entry decides
// what the dialog lists first and where it starts, and the isMedia flag sent with the files), or
// contact cards through the contact picker, which is made for each use and destroyed once it has
// closed. The file dialog is made on its first use.
PopupMenu {
    id: root

    property bool isMedia: true
    // The contact picker while it exists.
    property var popupItem: null
    // The file dialog, once it has been opened.
    readonly property var fileDialog: root.__fileDialog
    property var __fileDialog: null

    signal filesSelected(var paths, bool isMedia)
    signal contactsSelected(var contacts)

    // The file dialog's accept.
    function acceptFiles(urls: var): void {
        const paths = Utils.urlsToStringPaths(urls)
        if (paths.length > 0)
            root.filesSelected(paths, root.isMedia)
    }

    function createPopup(): void {
        if (root.popupItem)
            return
        const component = Qt.createComponent("ChatContactAttachmentPopup.qml")
        if (component.status !== Component.Ready) {
            console.warn("Contact picker:", component.errorString())
            return
        }
        const popup = component.createObject(appWindow.contentItem ?? appWindow)
        if (!popup)
            return
        popup.contactsSelected.connect(contacts => root.contactsSelected(contacts))
        popup.closed.connect(() => {
                                 if (root.popupItem === popup)
                                     root.popupItem = null
                                 popup.destroy()
                             })
        root.popupItem = popup
    }

    function __openFiles(media: bool): void {
        root.close()
        root.isMedia = media
        if (!root.__fileDialog) {
            const component = Qt.createComponent("AttachmentFileDialog.qml")
            if (component.status !== Component.Ready) {
                console.warn("File dialog:", component.errorString())
                return
            }
            // In the window the menu opened from: the menu's own window hides as the dialog
            // opens.
            const dialog = component.createObject(root.rootWindow?.contentItem ?? root, {
                                                      "parentWindow": root.rootWindow
                                                  })
            dialog.accepted.connect(() => root.acceptFiles(dialog.selectedFiles))
            root.__fileDialog = dialog
        }
        root.__fileDialog.openFor(media)
    }

    menu.width: px(159)

    MenuItem {
        objectName: "galleryItem"
        height: px(34)
        icon.source: Theme.image("Icon/16/line/Image")
        icon.width: px(16)
        icon.height: px(16)
        font: Theme.regularBodyFont
        //% "Gallery"
        text: qsTrId("ChatsTab.ChatPage.AttachmentsMenu.PhotoAndVideo")
        onClicked: root.__openFiles(true)
    }
    MenuItem {
        objectName: "filesItem"
        height: px(34)
        icon.source: Theme.image("Icon/16/line/file")
        icon.width: px(16)
        icon.height: px(16)
        font: Theme.regularBodyFont
        //% "Files"
        text: qsTrId("ChatsTab.ChatPage.AttachmentsMenu.Documents")
        onClicked: root.__openFiles(false)
    }
    MenuItem {
        objectName: "contactsItem"
        height: px(34)
        icon.source: Theme.image("Icon/16/line/user")
        icon.width: px(16)
        icon.height: px(16)
        font: Theme.regularBodyFont
        //% "Contacts"
        text: qsTrId("ChatsTab.ChatPage.AttachmentsMenu.Contact")
        onClicked: {
            root.close()
            root.createPopup()
            if (root.popupItem)
                root.popupItem.open()
        }
    }
}
