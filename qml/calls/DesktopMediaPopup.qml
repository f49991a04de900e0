import QtQuick
import dwel.vorlane

// The picker of a screen or a window to share, over a desktop media request (screensModel,
// windowsModel, selectScreen, selectWindow, cancel). A request is answered once: by a choice,
// or by cancel() when the picker closes without one.
PopupMenu {
    id: root

    property var request: null

    signal screenChosen

    function choose(isScreen: bool, row: int): void {
        const request = root.request
        root.request = null
        if (isScreen) {
            root.screenChosen()
            request.selectScreen(request.screensModel.index(row, 0))
        } else {
            request.selectWindow(request.windowsModel.index(row, 0))
        }
    }

    function open(): void {
        root.popup(root.openPos.x, root.openPos.y)
    }

    objectName: "desktopMediaPopup"
    inverseY: true
    onClosed: {
        if (!root.request)
            return
        console.info("CallWindow: screen sharing cancelled")
        const request = root.request
        root.request = null
        request.cancel()
    }

    Instantiator {
        model: root.request ? root.request.screensModel : null
        delegate: MenuItem {
            required property int index
            required property var model

            objectName: "screenItem" + index
            text: model.display
            onTriggered: root.choose(true, index)
        }
        onObjectAdded: (index, object) => root.menu.insertItem(index, object)
        onObjectRemoved: (index, object) => root.menu.removeItem(object)
    }
    Instantiator {
        id: windows
        model: root.request ? root.request.windowsModel : null
        delegate: MenuItem {
            required property int index
            required property var model

            objectName: "windowItem" + index
            text: model.display
            onTriggered: root.choose(false, index)
        }
        onObjectAdded: (index, object) => root.menu.insertItem(root.menu.count, object)
        onObjectRemoved: (index, object) => root.menu.removeItem(object)
    }
}
