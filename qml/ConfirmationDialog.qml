import QtQuick
import dwel.vorlane

// The main window's confirmation dialog: a title, an optional message, Cancel (hidden when its
// text is empty) and the confirming button; the confirming button and Return or Enter run the
// callback once and close the dialog.
Dialog {
    id: confirmationDialog

    property string message: ""
    //% "Delete"
    property string okText: qsTrId("button.delete")
    //% "Cancel"
    property string cancelText: qsTrId("button.cancel")
    property bool danger: false
    property var confirmCallback: undefined

    function initialize(title: string, msg: string, confirmText: string, cancelText: string, danger: bool, confirmCallback: var): void {
        confirmationDialog.title = title
        confirmationDialog.message = msg
        confirmationDialog.okText = confirmText
        confirmationDialog.cancelText = cancelText
        confirmationDialog.danger = danger
        confirmationDialog.confirmCallback = confirmCallback
    }
    function initializeAndOpen(title: string, confirmText: string, cancelText: string, danger: bool, confirmCallback: var): void {
        confirmationDialog.initialize(title, "", confirmText, cancelText, danger, confirmCallback)
        confirmationDialog.open()
    }
    function initializeAndOpenMessage(title: string, msg: string, confirmText: string, cancelText: string, danger: bool, confirmCallback: var): void {
        confirmationDialog.initialize(title, msg, confirmText, cancelText, danger, confirmCallback)
        confirmationDialog.open()
    }
    function confirm(): void {
        const callback = confirmationDialog.confirmCallback
        confirmationDialog.close()
        if (typeof callback === "function")
            callback()
    }

    objectName: "confirmationDialog"
    height: confirmationDialog.message !== ""
            ? confirmationDialog.implicitHeight
            : confirmationDialog.implicitHeight - confirmationDialog.contentHeight
    headerLabel.bottomPadding: confirmationDialog.message !== "" ? px(12) : px(24)
    buttons: [
        Button {
            objectName: "confirmationCancelButton"
            visible: confirmationDialog.cancelText !== ""
            text: confirmationDialog.cancelText
            onClicked: confirmationDialog.close()
        },
        Button {
            objectName: "confirmationConfirmButton"
            width: confirmationDialog.cancelText !== "" ? px(138) : px(280)
            highlighted: !confirmationDialog.danger
            danger: confirmationDialog.danger
            text: confirmationDialog.okText
            onClicked: confirmationDialog.confirm()
        }
    ]

    Label {
        objectName: "confirmationMessage"
        width: px(280)
        anchors.horizontalCenter: parent.horizontalCenter
        bottomPadding: px(24)
        visible: confirmationDialog.message !== ""
        font: Theme.regularBodyFont
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: confirmationDialog.message
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: confirmationDialog.visible
        onActivated: confirmationDialog.confirm()
    }
}
