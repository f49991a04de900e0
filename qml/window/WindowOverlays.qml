import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// What covers the window's layout: the busy overlay, the media viewer, the centred dialog and,
// on a device other than the master while the first sync runs, the sync splash (which shows the
// chats tab and empties the right pane as it comes).
Item {
    id: windowOverlays

    required property QtObject window
    required property NavigationBar navigationBar
    required property RightPaneStackView pane
    readonly property alias mediaViewerLoader: mediaViewerLoader
    readonly property alias dialogLoader: dialogLoader
    readonly property alias syncing: syncSplashLoader.active

    function showBusyOverlay(): void {
        loaderBusyOverlay.sourceComponent = busyOverlayComponent
    }

    function hideBusyOverlay(): void {
        loaderBusyOverlay.sourceComponent = undefined
    }

    Component {
        id: busyOverlayComponent

        BusyIndicatorOverlay {}
    }

    Loader {
        id: loaderBusyOverlay

        objectName: "loaderBusyOverlay"
        anchors.fill: parent
    }

    Loader {
        id: mediaViewerLoader

        objectName: "mediaViewerLoader"
        anchors.fill: parent
    }

    Loader {
        id: dialogLoader

        objectName: "dialogLoader"
        anchors.centerIn: parent
    }

    Loader {
        id: syncSplashLoader

        objectName: "syncSplashLoader"
        anchors.fill: parent
        active: !isMaster && Messenger.sync.status < SyncManager.Completed
        source: Qt.resolvedUrl("sync/SyncSplash.qml", windowOverlays.window)
        onActiveChanged: {
            if (syncSplashLoader.active) {
                windowOverlays.navigationBar.currentIndex = 1
                const pane = windowOverlays.pane
                pane.pop(pane.get(0), QQC.StackView.Immediate)
            }
        }
    }
}
