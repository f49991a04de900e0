import QtQuick
import QtQuick.Templates as T
import dwel.vorlane

// A stub of a popup the main window opens: the module's popup, over the whole window, holding a
// stub of what is to come.
Popup {
    property alias name: stub.name

    parent: T.Overlay.overlay

    Stub {
        id: stub

        implicitWidth: px(312)
        implicitHeight: px(192)
    }
}
