import QtQuick
import dwel.vorlane

// The dialog of an error: the caller's title, the message and one button that closes it, as do
// Return, Enter and Escape.
Dialog {
    id: dialog

    property string message: ""

    objectName: "errorDialog"
    height: dialog.implicitHeight
    headerLabel.bottomPadding: px(12)
    buttons: [
        Button {
            objectName: "errorDialogButton"
            width: px(280)
            height: px(40)
            highlighted: true
            // English "OK"; Russian keeps the id's own "Ок".
            //% "OK"
            text: qsTrId("Ок")
            onClicked: dialog.close()
        }
    ]

    Label {
        objectName: "errorDialogMessage"
        width: px(260)
        anchors.horizontalCenter: parent.horizontalCenter
        bottomPadding: px(24)
        font: Theme.regularBodyFont
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: dialog.message
    }

    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: dialog.visible
        onActivated: dialog.close()
    }
}
