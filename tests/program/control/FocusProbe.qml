import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Window

// Two windows the focus walk's test opens in the running program: "Focus probe" with the faults
// the walk finds (two fields that hand the focus only to each other, a tile that acts on a click
// but takes no focus), and "Focus probe clean" with the same buttons and none of the faults.
// Click handlers that are no faults are beside them: one in a focusable item, one disabled and
// one that only follows the hover. (Windows declared in an item would wait for its window.)
QtObject {
    component Probe: Window {
        id: probe

        property bool faulty: false

        width: 400
        height: 320
        visible: true

        Column {
            anchors.centerIn: parent
            spacing: 8

            QQC.Button {
                objectName: probe.faulty ? "faultyFirst" : "cleanFirst"
                text: "First"
                focus: true
            }
            QQC.Button {
                text: "Second"
            }
            QQC.TextField {
                id: left

                objectName: probe.faulty ? "trapLeft" : "cleanField"
                width: 200
                // Tab goes from either faulty field to the other only.
                Keys.onTabPressed: event => {
                    if (probe.faulty)
                        right.forceActiveFocus()
                    else
                        event.accepted = false
                }
            }
            QQC.TextField {
                id: right

                objectName: "trapRight"
                visible: probe.faulty
                width: 200
                KeyNavigation.tab: left
            }
            Rectangle {
                objectName: "clickOnlyTile"
                visible: probe.faulty
                width: 80
                height: 24
                color: "grey"

                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.color = "red"
                }
            }
            Rectangle {
                objectName: "focusableTile"
                width: 80
                height: 24
                activeFocusOnTab: true
                color: activeFocus ? "blue" : "grey"

                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.forceActiveFocus()
                }
            }
            Rectangle {
                width: 80
                height: 24

                MouseArea {
                    anchors.fill: parent
                    enabled: false
                    onClicked: parent.color = "red"
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onContainsMouseChanged: parent.color = containsMouse ? "red" : "white"
                }
            }
        }
    }

    readonly property Probe faultyProbe: Probe {
        title: "Focus probe"
        faulty: true
    }
    readonly property Probe cleanProbe: Probe {
        title: "Focus probe clean"
        x: 420
    }
}
