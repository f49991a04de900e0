import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// One request list of the requests tab; its rows mark their requests seen while shown.
ListView {
    id: requestList

    property bool rowsShown: false
    property bool placeholderIcon: true
    property string placeholderTitle: ""
    property string placeholderHint: ""

    spacing: px(8)
    clip: true
    QQC.ScrollBar.vertical: AutoHideScrollBar {
    }
    delegate: Component {
        FriendRequestDelegate {
            width: ListView.view ? ListView.view.width : 0
            height: px(136)
            wasShown: requestList.rowsShown
        }
    }

    RequestsPlaceholder {
        objectName: "requestsPlaceholder"
        anchors.centerIn: parent
        width: parent.width
        visible: requestList.count === 0
        showIcon: requestList.placeholderIcon
        title: requestList.placeholderTitle
        hint: requestList.placeholderHint
    }
}
