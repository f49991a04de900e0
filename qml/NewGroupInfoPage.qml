import QtQuick
import dwel.vorlane

// Stub of the page that names a new group and creates it.
StubPage {
    property var newGroupStructure: null

    objectName: "newGroupInfoPage"
    name: "NewGroupInfoPage"
}
