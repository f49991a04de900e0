import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// The five tabs of the main window's left column. A click emits the tab's signal first and
// then selects the tab, so a receiver still sees the tab that was current; a write to
// currentIndex from outside selects without a signal. Items the window hangs on the bar may
// draw outside it.
Rectangle {
    id: control

    property int currentIndex: 1
    property bool hasSettingsWarning: false
    // Untyped: qmllint 6.4 knows no qlonglong property (the unread count).
    readonly property var __chats: Messenger.chats

    signal contactsClicked
    signal chatsClicked
    signal centralClicked
    signal callsClicked
    signal settingsClicked

    function __select(index: int, clicked: var): void {
        clicked()
        control.currentIndex = index
    }

    color: Theme.surfaceBgColor

    QQC.ButtonGroup {
        id: exclusiveGroup
    }

    Row {
        id: row

        readonly property real buttonWidth: row.width / Math.max(1, row.visibleChildren.length)

        anchors.fill: parent
        anchors.topMargin: px(5)
        anchors.bottomMargin: px(5)

        NavigationButton {
            id: contactsButton

            objectName: "contactsButton"
            width: row.buttonWidth
            QQC.ButtonGroup.group: exclusiveGroup
            checked: control.currentIndex === 0
            source: Theme.image("Icon/32/fill/tabbar_contacts")
            //% "Contacts"
            text: qsTrId("MainTabBarController.tabContacts")
            onClicked: control.__select(0, control.contactsClicked)

            NavigationBadge {
                objectName: "contactsBadge"
                number: Messenger.contacts.newRequestsCount
            }
        }
        NavigationButton {
            id: chatsButton

            objectName: "chatsButton"
            width: row.buttonWidth
            QQC.ButtonGroup.group: exclusiveGroup
            checked: control.currentIndex === 1
            source: Theme.image("Icon/32/fill/tabbar_messages")
            //% "Chats"
            text: qsTrId("MainTabBarController.tabChats")
            onClicked: control.__select(1, control.chatsClicked)

            NavigationBadge {
                objectName: "chatsBadge"
                number: control.__chats.totalUnread
            }
        }
        NavigationButton {
            id: centralButton

            objectName: "centralButton"
            width: row.buttonWidth
            QQC.ButtonGroup.group: exclusiveGroup
            checked: control.currentIndex === 2
            source: Theme.image("Icon/32/fill/tabbar_main")
            //% "Home"
            text: qsTrId("MainTabBarController.tabMain")
            onClicked: control.__select(2, control.centralClicked)
        }
        NavigationButton {
            id: callsButton

            objectName: "callsButton"
            width: row.buttonWidth
            QQC.ButtonGroup.group: exclusiveGroup
            checked: control.currentIndex === 3
            source: Theme.image("Icon/32/fill/tabbar_phone")
            //% "Calls"
            text: qsTrId("MainTabBarController.calls")
            onClicked: control.__select(3, control.callsClicked)
        }
        NavigationButton {
            id: settingsButton

            objectName: "settingsButton"
            width: row.buttonWidth
            QQC.ButtonGroup.group: exclusiveGroup
            checked: control.currentIndex === 4
            source: Theme.image("Icon/32/fill/tabbar_settings")
            //% "Settings"
            text: qsTrId("MainTabBarController.tabSettings")
            onClicked: control.__select(4, control.settingsClicked)

            ColorizedImage {
                objectName: "settingsWarning"
                z: 1
                anchors.right: parent.horizontalCenter
                anchors.rightMargin: -parent.implicitWidth / 2
                sourceSize: Qt.size(px(16), px(16))
                source: Theme.image("Icon/24/fill/warning_large")
                visible: control.hasSettingsWarning
            }
        }
    }
}
