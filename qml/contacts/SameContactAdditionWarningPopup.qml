import QtQuick
import dwel.vorlane

// Stub of the warning that a link names a known contact.
StubPopup {
    property var contactImportCard

    objectName: "sameContactAdditionWarningPopup"
    name: "SameContactAdditionWarningPopup"
}
