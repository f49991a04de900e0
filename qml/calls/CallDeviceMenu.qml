import QtQuick
import dwel.vorlane

// A device menu of the call window: one row per device of a list, the device in use in the
// accent colour (the Default row while the output in use is unknown). It opens upwards from
// openPos; a menu whose list was still empty waits with openLater until the page reports.
PopupMenu {
    id: root

    property var devices: null
    property string currentId: ""
    // The output menu marks its Default row while no output is recorded.
    property bool defaultRowMarked: false
    property bool openLater: false

    signal chosen(string deviceId)

    function openAt(): void {
        root.popup(root.openPos.x, root.openPos.y)
    }

    inverseY: true

    Instantiator {
        model: root.devices
        delegate: MenuItem {
            required property int index
            required property string deviceId
            required property string label

            objectName: "deviceItem" + index
            //% "Default"
            text: label === "HostsSettingsViewController.Buttons.Default"
                  ? qsTrId("HostsSettingsViewController.Buttons.Default") : label
            color: deviceId === root.currentId && (deviceId !== "" || root.defaultRowMarked)
                   ? Theme.textAccentColor : Theme.textPrimaryColor
            onTriggered: {
                console.info("CallWindow: device chosen", root.objectName)
                root.chosen(deviceId)
            }
        }
        onObjectAdded: (index, object) => root.menu.insertItem(index, object)
        onObjectRemoved: (index, object) => root.menu.removeItem(object)
    }
}
