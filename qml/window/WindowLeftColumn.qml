import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The window's left column: the tab pages over the navigation bar, the banners floating over the
// bottom of the shown page. A click on the shown tab scrolls its page to the top.
ColumnLayout {
    id: leftColumn

    required property QtObject window
    required property RightPaneStackView pane
    required property RightPaneNavigation navigation
    readonly property alias tabPages: stackLayout
    readonly property alias navigationBar: navigationBar
    readonly property alias banners: banners

    // The banners' shadows stay in the column.
    clip: true
    spacing: 0

    WindowTabPages {
        id: stackLayout

        window: leftColumn.window
        pane: leftColumn.pane
        navigation: leftColumn.navigation
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    HorizontalLine {
        Layout.fillWidth: true
    }

    NavigationBar {
        id: navigationBar

        objectName: "navigationBar"
        Layout.fillWidth: true
        Layout.preferredHeight: px(52)
        hasSettingsWarning: Messenger.notifications.permissionStatus !== NotificationManager.Granted
        onCurrentIndexChanged: stackLayout.changeCurrentIndex(navigationBar.currentIndex)
        onContactsClicked: {
            if (stackLayout.currentIndex === 0)
                stackLayout.contactsView.scrollToTop()
        }
        onChatsClicked: {
            if (stackLayout.currentIndex === 1)
                stackLayout.chatView.scrollToTop()
        }
        onCallsClicked: {
            if (stackLayout.currentIndex === 3)
                stackLayout.callsView.scrollToTop()
        }
        onCentralClicked: Messenger.net.api.updateFeatureFlags()

        WindowBanners {
            id: banners

            anchors.bottom: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            tabIndex: navigationBar.currentIndex
        }
    }
}
