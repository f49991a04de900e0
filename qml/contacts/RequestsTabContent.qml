import QtQuick
import dwel.vorlane

// The Requests tab's text with the bubble of the requests waiting.
Item {
    id: tabContent

    property bool checked: false

    implicitWidth: requestsRow.implicitWidth
    implicitHeight: requestsRow.implicitHeight

    Row {
        id: requestsRow

        anchors.centerIn: parent
        spacing: px(6)

        Label {
            objectName: "requestsTabLabel"
            anchors.verticalCenter: parent.verticalCenter
            font: tabContent.checked ? Theme.boldFoornoteFont : Theme.regularFootnoteFont
            color: Theme.textPrimaryColor
            //% "Requests"
            text: qsTrId("FriendRequestList.TabName.Requests")
        }
        Rectangle {
            objectName: "requestsBubble"
            anchors.verticalCenter: parent.verticalCenter
            width: countLabel.implicitWidth < px(16) ? px(16) : countLabel.implicitWidth + px(6)
            height: px(16)
            radius: px(8)
            color: Theme.textErrorColor
            visible: Messenger.contacts.newRequestsCount !== 0

            Label {
                id: countLabel

                objectName: "requestsCount"
                anchors.centerIn: parent
                font: Theme.regularFootnoteFont
                color: Theme.textAlwaysWhiteColor
                text: Messenger.contacts.newRequestsCount
            }
        }
    }
}
