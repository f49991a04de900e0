import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Window

// A window the input driver's test opens in the running program: a button that counts its
// clicks, a field whose text and keys are echoed and whose Return submits it.
Window {
    objectName: "inputProbe"
    title: "Input probe"
    width: 400
    height: 200
    visible: true

    Column {
        anchors.centerIn: parent
        spacing: 8

        QQC.Button {
            property int clicks: 0
            objectName: "probeButton"
            text: "Press"
            onClicked: {
                clicks += 1
                status.text = "Pressed " + clicks
            }
        }
        QQC.TextField {
            objectName: "probeField"
            width: 300
            onAccepted: status.text = "Submitted " + text
            onTextChanged: echo.text = text
            // The key of each press, as a keyboard would report it.
            Keys.onPressed: event => {
                keys.text += (keys.text === "" ? "" : " ") + event.key.toString(16)
                event.accepted = false
            }
        }
        Text {
            id: keys
            objectName: "probeKeys"
            textFormat: Text.PlainText
        }
        Text {
            id: echo
            objectName: "probeEcho"
            textFormat: Text.PlainText
        }
        Text {
            id: status
            objectName: "probeStatus"
            textFormat: Text.PlainText
        }
    }
}
