import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane

// The friend requests tab of the contacts page: the incoming, outgoing and declined requests,
// each list under a sub-tab of a bar that scrolls sideways when it does not fit. The sub-tabs
// are in the order of ContactsPage.RequestType.
Item {
    id: requestsTab

    property FriendRequestListModel incomingModel: null
    property FriendRequestListModel outgoingModel: null
    property FriendRequestListModel rejectedModel: null
    // Whether each list is on screen: their rows mark their requests seen while it is.
    property bool incomingShown: false
    property bool outgoingShown: false
    property bool rejectedShown: false
    readonly property alias tabBar: requestsTabBar
    readonly property alias incomingList: newRequestListView
    readonly property alias outgoingList: outgoingRequestListView
    readonly property alias rejectedList: rejectedRequestListView
    // The sub-tabs' paddings: the usual ones while the three fit the column, narrower ones where
    // they would not (Russian at the column's least width), so that all three stay in sight.
    readonly property real __dotRoom: Messenger.contacts.newRequestsCount !== 0 ? px(12) : 0
    readonly property real __textsWidth: incomingTabButton.textItem.contentWidth
                                         + outgoingTabButton.textItem.contentWidth
                                         + rejectedTabButton.textItem.contentWidth + requestsTab.__dotRoom
    readonly property real __barPadding: requestsTab.__textsWidth + 6 * px(12) + 2 * px(16) <= tabsFlickable.width
                                         ? px(16) : px(8)
    readonly property real __tabPadding: Math.max(px(4), Math.min(px(12), (tabsFlickable.width - 2 * requestsTab.__barPadding
                                                                             - requestsTab.__textsWidth) / 6))

    // A sub-tab's button was clicked; requestType is its index.
    signal tabClicked(int requestType)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: tabsFlickable

            objectName: "tabsFlickable"
            Layout.fillWidth: true
            Layout.preferredHeight: requestsTabBar.height
            contentWidth: requestsTabBar.width
            contentHeight: requestsTabBar.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            QQC.TabBar {
                id: requestsTabBar

                objectName: "requestsTabBar"
                width: Math.max(requestsTabBar.implicitWidth, tabsFlickable.width)
                leftPadding: requestsTab.__barPadding
                rightPadding: requestsTab.__barPadding
                spacing: 0
                background: null

                onCurrentIndexChanged: {
                    if (requestsTabBar.currentIndex === 0)
                        tabsFlickable.contentX = 0
                    else if (requestsTabBar.currentIndex === 2)
                        tabsFlickable.contentX = Math.max(0, tabsFlickable.contentWidth - tabsFlickable.width)
                }

                SearchTabButton {
                    id: incomingTabButton

                    objectName: "incomingTabButton"
                    tabbar: requestsTabBar
                    index: 0
                    //% "Incoming"
                    text: qsTrId("UserRequestList.Tab.Pending")
                    // Room for the dot at the leading end while requests wait.
                    textLeftPadding: requestsTab.__tabPadding
                                     + (incomingTabButton.LayoutMirroring.enabled ? 0 : requestsTab.__dotRoom)
                    textRightPadding: requestsTab.__tabPadding
                                      + (incomingTabButton.LayoutMirroring.enabled ? requestsTab.__dotRoom : 0)
                    onClicked: requestsTab.tabClicked(incomingTabButton.index)

                    // Just before the text, also in a tab the bar widened.
                    Rectangle {
                        readonly property Label label: incomingTabButton.textItem
                        readonly property real textStart: label.x + label.leftPadding
                                                          + (label.width - label.leftPadding - label.rightPadding
                                                             - label.contentWidth) / 2

                        objectName: "incomingDot"
                        x: incomingTabButton.LayoutMirroring.enabled ? textStart + label.contentWidth + px(6)
                                                                     : textStart - px(6) - width
                        anchors.verticalCenter: parent.verticalCenter
                        width: px(6)
                        height: px(6)
                        radius: px(3)
                        color: Theme.textErrorColor
                        visible: Messenger.contacts.newRequestsCount !== 0
                    }
                }
                SearchTabButton {
                    id: outgoingTabButton

                objectName: "outgoingTabButton"
                    tabbar: requestsTabBar
                    index: 1
                    //% "Outgoing"
                    text: qsTrId("UserRequestList.Tab.Outgoing")
                    textLeftPadding: requestsTab.__tabPadding
                    textRightPadding: requestsTab.__tabPadding
                    onClicked: requestsTab.tabClicked(outgoingTabButton.index)
                }
                SearchTabButton {
                    id: rejectedTabButton

                objectName: "rejectedTabButton"
                    tabbar: requestsTabBar
                    index: 2
                    //% "Declined"
                    text: qsTrId("UserRequestList.Tab.Rejected")
                    textLeftPadding: requestsTab.__tabPadding
                    textRightPadding: requestsTab.__tabPadding
                    onClicked: requestsTab.tabClicked(rejectedTabButton.index)
                }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => tabsFlickable.flick(5 * wheel.angleDelta.y, 0)
            }
        }
        HorizontalLine {
            Layout.fillWidth: true
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: px(8)
        }
        StackLayout {
            id: requestsStackLayout

            objectName: "requestsStackLayout"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: px(16)
            Layout.rightMargin: px(16)
            currentIndex: requestsTabBar.currentIndex

            ColumnLayout {
                id: incomingRequestsTab

                spacing: px(16)

                FriendRequestList {
                    id: newRequestListView

                    objectName: "newRequestListView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: requestsTab.incomingModel
                    rowsShown: requestsTab.incomingShown
                    placeholderIcon: false
                    //% "You have no contact requests yet. Once you receive them, they'll appear here"
                    placeholderHint: qsTrId("FriendRequestList.Placeholder.Pending.Message")
                }
            }
            FriendRequestList {
                id: outgoingRequestListView

                objectName: "outgoingRequestListView"
                model: requestsTab.outgoingModel
                rowsShown: requestsTab.outgoingShown
                //% "No sent requests"
                placeholderTitle: qsTrId("FriendRequestList.Placeholder.Outgoing.Title")
                //% "After you send a contact request, it will appear here"
                placeholderHint: qsTrId("FriendRequestList.Placeholder.Outgoing.Message")
            }
            ColumnLayout {
                id: rejectedRequestsTab

                spacing: px(16)

                Label {
                    objectName: "rejectedTip"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.regularTitle3Font
                    color: Theme.textSecondaryColor
                    visible: rejectedRequestListView.count > 0
                    //% "Here you can find the requests you've declined"
                    text: qsTrId("FriendRequestList.Rejected.Tip")
                }
                FriendRequestList {
                    id: rejectedRequestListView

                    objectName: "rejectedRequestListView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: requestsTab.rejectedModel
                    rowsShown: requestsTab.rejectedShown
                    //% "No declined requests"
                    placeholderTitle: qsTrId("FriendRequestList.Placeholder.Rejected.Title")
                    //% "After you decline a request, it will appear here"
                    placeholderHint: qsTrId("FriendRequestList.Placeholder.Rejected.Message")
                }
            }
        }
    }
}
