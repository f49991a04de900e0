import QtQuick
import dwel.vorlane

// The right-click menu of the editable text fields: Cut, Copy, Paste, Select all and Delete on
// textField, each enabled by the field's text and selection. Paste pastes the clipboard's text;
// in a host that takes files (canPasteFile) it hands the clipboard's files, or its picture
// written to a file, to filesInserted instead. Folders are never handed on, and a clipboard of
// folders only leaves Paste disabled.
PopupMenu {
    id: root

    property var textField: null
    readonly property bool hasText: !!root.textField && root.textField.text !== ""
    readonly property bool hasSelectedText: !!root.textField && root.textField.selectedText !== ""
    property bool canPasteFile: false
    readonly property bool tryToPasteFolders: clipboard.urls.length > 0
                                              && QmlUtils.pathsIsFolders(
                                                  Utils.urlsToStringPaths(clipboard.urls))
    // What a paste of files would hand on: files, folders or a picture.
    readonly property bool hasFiles: clipboard.urls.length > 0 || clipboard.hasImage
    readonly property bool canPaste: !(!root.canPasteFile && root.hasFiles)
                                     && (clipboard.text !== ""
                                         || (root.canPasteFile && root.hasFiles))
                                     && !root.tryToPasteFolders

    // The files as URL strings, folders left out; a pasted picture is a file of the clipboard's
    // own, which the host hands back to clipboard.discardPasted() when it does not send it.
    signal filesInserted(var files)

    function paste(): void {
        if (root.canPasteFile && (clipboard.urls.length > 0 || clipboard.hasImage)) {
            const files = clipboard.pasteFiles()
            if (files.length > 0)
                root.filesInserted(files)
        } else if (clipboard.text !== "") {
            root.textField.paste()
        }
    }

    MenuItem {
        id: cutItem

        objectName: "cutItem"
        icon.source: Theme.image("Icon/16/line/cut")
        //% "Cut"
        text: qsTrId("MessageFieldMenu.Cut")
        font: Theme.regularBodyFont
        enabled: root.hasSelectedText
        onClicked: root.textField.cut()
    }
    MenuItem {
        id: copyItem

        objectName: "copyItem"
        icon.source: Theme.image("Icon/16/line/copy")
        //% "Copy"
        text: qsTrId("MessageFieldMenu.Copy")
        font: Theme.regularBodyFont
        enabled: root.hasSelectedText
        onClicked: root.textField.copy()
    }
    MenuItem {
        id: pasteItem

        objectName: "pasteItem"
        icon.source: Theme.image("Icon/16/line/paste")
        //% "Paste"
        text: qsTrId("MessageFieldMenu.Paste")
        font: Theme.regularBodyFont
        enabled: root.canPaste
        onClicked: root.paste()
    }
    MenuItem {
        id: selectAllItem

        objectName: "selectAllItem"
        icon.source: Theme.image("Icon/16/line/check-circle")
        //% "Select all"
        text: qsTrId("MessageFieldMenu.SelectAll")
        font: Theme.regularBodyFont
        enabled: root.hasText
        onClicked: root.textField.selectAll()
    }
    MenuItem {
        id: deleteSelectionItem

        objectName: "deleteSelectionItem"
        icon.source: Theme.image("Icon/16/line/trash")
        //% "Delete"
        text: qsTrId("MessageFieldMenu.Delete")
        font: Theme.regularBodyFont
        danger: true
        enabled: root.hasSelectedText
        onClicked: root.textField.remove(root.textField.selectionStart,
                                         root.textField.selectionEnd)
    }
}
