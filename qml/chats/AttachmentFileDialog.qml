import QtQuick
import QtQuick.Dialogs as Dialogs

// The paperclip menu's file dialog, a document of its own so that Qt's dialog libraries are
// loaded when it is first opened rather than with every chat page.
Dialogs.FileDialog {
    fileMode: Dialogs.FileDialog.OpenFiles
}
