import QtQuick
import QtQuick.Dialogs as Dialogs
import dwel.vorlane

// The file dialog of the paperclip menu and of the attachment preview, a document of its own so
// that Qt's dialog libraries are loaded when it is first opened rather than with every chat
// page. Opened for pictures and videos it lists those by default (any file on request) from the
// user's pictures folder; for files it lists every file from the home folder. Either way its
// first row is selected.
Dialogs.FileDialog {
    id: dialog

    // The row the dialog highlights as it opens is its selection, so that "Open" takes it.
    function openFor(media: bool): void {
        dialog.nameFilters = Format.translated.pickerNameFilters(media)
        dialog.currentFolder = Format.pickerFolder(media)
        const first = Format.pickerFirstEntry(media)
        if (String(first) !== "")
            dialog.selectedFile = first
        dialog.open()
    }

    fileMode: Dialogs.FileDialog.OpenFiles
}
