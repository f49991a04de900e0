import QtQuick
import dwel.vorlane

// The banners over the bottom of the tab page: the connection state (with the server-settings
// gesture), the cancellable action's toast and the update's progress, each with a margin below
// while it shows.
Column {
    id: windowBanners

    // The shown tab's index: the update banner shows only over some tabs.
    property int tabIndex: 0
    readonly property alias serverSettingsGesture: gestureArea
    readonly property alias cancellableActionLoader: cancellableActionLoader

    ConnectionStatus {
        id: connectionStatus

        objectName: "connectionStatus"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(px(320), parent.width - px(48))
        visible: !connectionStatus.ready

        ServerSettingsGesture {
            id: gestureArea

            objectName: "serverSettingsGesture"
            anchors.fill: parent
            enabled: connectionStatus.visible && !Messenger.net.api.wsConnected
            onTriggered: pushPopup("ServerSettingsPopup.qml")
        }
    }
    Item {
        width: 1
        height: px(8)
        visible: connectionStatus.visible
    }
    Loader {
        id: cancellableActionLoader

        objectName: "cancellableActionLoader"
        x: px(8)
        width: parent.width - px(16)
    }
    Item {
        width: 1
        height: cancellableActionLoader.item ? px(8) : 0
    }
    // One banner for the window's life: it follows the download's progress whichever tab is
    // shown, and shows only over the contacts and chats tabs.
    AppUpdateNotification {
        id: appUpdateNotification

        x: px(8)
        width: parent.width - px(16)
        tabIndex: windowBanners.tabIndex
    }
    Item {
        width: 1
        height: appUpdateNotification.visible ? px(8) : 0
    }
}
