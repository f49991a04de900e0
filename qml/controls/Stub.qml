import QtQuick

// A placeholder for content still to be made: grey, with a blue note in its middle and, above
// it, the name of what is to come there. Its user sizes it.
Rectangle {
    id: stub

    property string name: ""

    color: "#808080"

    Column {
        anchors.centerIn: parent

        Text {
            objectName: "stubName"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#0000FF"
            textFormat: Text.PlainText
            text: stub.name
            visible: text !== ""
        }
        Text {
            objectName: "stubNote"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#0000FF"
            //% "To be implemented"
            text: qsTrId("Stub.ToBeImplemented")
        }
    }
}
