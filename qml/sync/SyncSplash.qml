import QtQuick
import dwel.vorlane

// Stub of the device-linking screen that covers the window of a desktop not yet linked.
Stub {
    objectName: "syncSplash"
    name: "SyncSplash"
}
