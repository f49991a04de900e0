import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The second step of a conference: who takes part (the user first, then the chosen contacts,
// each of whom can be dropped) and the video and audio buttons. A press creates a group of them
// named after the moment in the interface language, "Group dd.MM.yyyy hh:mm", and once the group manager reports that
// group made, the page calls into it and closes the new call pages. Each press makes one server
// group: the buttons wait while a group is being made, and need a chosen contact.
Page {
    id: page

    property var callParticipants: []
    property var newGroupStructure: null
    // A group asked for and not answered yet.
    property bool creating: false
    readonly property bool canStart: !page.creating && page.callParticipants.length > 0

    function startCall(): void {
        if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
            return
        if (!page.canStart)
            return
        const participants = page.callParticipants.slice()
        participants.push(String(Messenger.selfPkHash(true)))
        const structure = Messenger.groups.makeNewGroupStructure()
        page.newGroupStructure = structure
        structure.participants = participants
        structure.name = Utils.fill(qsTrId("CallWindow.NewGroupName"),
                                    [Qt.formatDateTime(new Date(Format.nowMs()), "dd.MM.yyyy hh:mm")])
        page.creating = true
        Messenger.groups.createGroup(structure)
    }
    function removeParticipant(pkHash: string): void {
        page.callParticipants = page.callParticipants.filter(hash => hash !== pkHash)
    }
    function __start(enableVideo: bool): void {
        shouldEnableVideo = enableVideo
        page.startCall()
    }

    objectName: "createGroupCallPage"
    //% "Conference call"
    title: qsTrId("CreateGroupCallPage.Title")

    Keys.onReturnPressed: page.__start(false)
    Keys.onEnterPressed: page.__start(false)

    header: CallPageHeader {
        title: page.title
        //% "Participants: %@"
        subtitle: Utils.fill(qsTrId("CreateGroupCallPage.Subtitle.SecondStep"), page.callParticipants.length)
        onBack: page.back()
    }

    Connections {
        target: Messenger.groups

        function onGroupCreated(group: var, success: bool): void {
            if (!page.newGroupStructure || !group || group.operationId !== page.newGroupStructure.operationId)
                return
            page.creating = false
            if (!success)
                return
            makeCall(group.uuid, true, true)
            removeViews("new_call")
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: flickable

            objectName: "participantsFlickable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            flickableDirection: Flickable.VerticalFlick
            contentHeight: content.implicitHeight
            QQC.ScrollBar.vertical: AutoHideScrollBar {}

            ColumnLayout {
                id: content

                width: flickable.width
                spacing: 0

                Rectangle {
                    objectName: "participantsCard"
                    Layout.preferredWidth: Math.min(buttonsLayout.width, px(515))
                    Layout.preferredHeight: participantsList.implicitHeight
                    Layout.topMargin: px(24)
                    Layout.bottomMargin: px(24)
                    Layout.leftMargin: px(8)
                    Layout.rightMargin: px(8)
                    Layout.alignment: Qt.AlignHCenter
                    color: Theme.surfaceLowerColor
                    radius: px(10)

                    ColumnLayout {
                        id: participantsList

                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0

                        ParticipantDelegate {
                            objectName: "ownParticipant"
                            Layout.fillWidth: true
                            Layout.topMargin: px(16)
                            pkHash: Messenger.myPkHash(true)
                            removable: false
                        }
                        // The chosen contacts, all laid out: the card grows with them.
                        Repeater {
                            id: chosenList

                            objectName: "participantsList"
                            model: page.callParticipants

                            delegate: ParticipantDelegate {
                                required property var modelData
                                required property int index

                                Layout.fillWidth: true
                                pkHash: modelData
                                lastRow: index === chosenList.count - 1
                            }
                        }
                        Item {
                            Layout.preferredHeight: px(16)
                        }
                    }
                }
            }
        }
        HorizontalLine {
        }
        RowLayout {
            id: buttonsLayout

            objectName: "callButtonsRow"
            Layout.maximumWidth: px(515)
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: px(16)
            spacing: px(12)

            TextButton {
                objectName: "videoCallButton"
                Layout.fillWidth: true
                Layout.preferredHeight: px(40)
                type: TextButton.TypePrimary
                enabled: page.canStart
                icon.source: Theme.image("Icon/28/fill/video")
                icon.width: px(24)
                icon.height: px(24)
                //% "Videocall"
                text: qsTrId("CreateGroupCallPage.VideoCallButton")
                onClicked: page.__start(true)
            }
            TextButton {
                objectName: "audioCallButton"
                Layout.fillWidth: true
                Layout.preferredHeight: px(40)
                type: TextButton.TypePrimary
                enabled: page.canStart
                icon.source: Theme.image("Icon/28/fill/tabbar_phone")
                icon.width: px(24)
                icon.height: px(24)
                //% "Audiocall"
                text: qsTrId("CreateGroupCallPage.AudioCallButton")
                onClicked: page.__start(false)
            }
        }
    }

    // One participant: the contact's row with a Delete button that shows while the pointer is
    // on the row, and a separator unless it is the last chosen contact.
    component ParticipantDelegate: ContactItemDelegate {
        id: participant

        property var pkHash: ""
        property bool lastRow: false
        property bool removable: true
        property alias removeButton: removeButton

        contact: ({
                      "pkHash": String(participant.pkHash),
                      "lastSeen": participant.user.valid ? participant.user.lastSeen : 0
                  })
        hoverEnabled: true
        // Room for the button at the row's end (the avatar keeps its own margin at the start);
        // paddings are not mirrored by themselves.
        readonly property real endRoom: px(16) + (removeButton.visible ? removeButton.width : 0)
        leftPadding: participant.mirrored ? participant.endRoom : 0
        rightPadding: participant.mirrored ? 0 : participant.endRoom

        TextButton {
            id: removeButton

            objectName: "removeParticipantButton"
            anchors.right: parent.right
            anchors.rightMargin: px(16)
            anchors.verticalCenter: parent.verticalCenter
            width: removeButton.implicitContentWidth + px(24)
            height: removeButton.implicitContentHeight + px(16)
            type: TextButton.TypeQuaternaryWarning
            visible: participant.removable
            opacity: participant.hovered || removeButton.activeFocus ? 1 : 0
            //% "Delete"
            text: qsTrId("button.delete")
            onClicked: page.removeParticipant(participant.pkHash)

            Behavior on opacity {
                NumberAnimation {
                    duration: 200
                }
            }
        }
        HorizontalLine {
            objectName: "participantSeparator"
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: px(68)
            anchors.right: parent.right
            anchors.rightMargin: px(16)
            visible: !participant.lastRow
        }
    }
}
