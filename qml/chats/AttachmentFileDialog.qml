import QtQuick
import QtQuick.Dialogs as Dialogs
import dwel.vorlane

// The file dialog of the paperclip menu and of the attachment preview, a document of its own so
// that Qt's dialog libraries are loaded when it is first opened rather than with every chat
// page. Opened for pictures and videos it lists those by default (any file on request) from the
// user's pictures folder; for files it lists every file from the home folder.
Dialogs.FileDialog {
    id: dialog

    function openFor(media: bool): void {
        dialog.nameFilters = media ? Format.translated.mediaNameFilters() : []
        dialog.currentFolder = Format.pickerFolder(media)
        dialog.open()
    }

    fileMode: Dialogs.FileDialog.OpenFiles
}
