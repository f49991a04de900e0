import QtQuick
import dwel.vorlane

// Stub of the chips of the contacts checked for a new group.
Stub {
    required property var listView
    readonly property int participantsCount: listView.selectedCount

    objectName: "selectedParticipantsFlow"
    name: "SelectedParticipantsFlow"
    implicitHeight: px(40)
}
