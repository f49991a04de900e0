import QtQuick
import QtQuick.Dialogs as Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The last step of creating a group: its name and, optionally, a picture, then Create. While
// the creation runs the window is dimmed; the overlay goes with the report of this page's own
// creation (matched by its operation id), or with the page, and Create and Return do nothing
// meanwhile. A created group opens in its chat.
Page {
    id: root

    property NewGroupStructure newGroupStructure: null
    // The creation of this page's structure is running and the overlay is up.
    property bool busy: false

    function avatarCropped(source: string, point: point, size: size): void {
        if (!Messenger.avatarStorage.saveImage("temporary", source, point, size))
            return
        avatar.source = "image://avatar/temporary?" + Math.random()
        root.newGroupStructure.avatarPath = Format.urlToPathLocal(source)
        root.newGroupStructure.avatarTopLeft = point
        root.newGroupStructure.avatarSize = size
    }

    function cropPicture(url: string): void {
        const component = Qt.createComponent("controls/CropEditor.qml")
        const editor = component.createObject(appWindow, {
                                                  "imageSource": url
                                              })
        if (!editor)
            return
        editor.cropped.connect(root.avatarCropped)
        editor.closed.connect(() => editor.destroy())
        editor.open()
    }

    function createButtonAction(): void {
        // One creation at a time: a second Return while busy would make a second group.
        if (root.busy)
            return
        groupNameTextField.text = groupNameTextField.text.trim()
        groupNameTextField.validate()
        if (groupNameTextField.errorType !== "" || !root.newGroupStructure)
            return
        root.newGroupStructure.name = groupNameTextField.text
        root.busy = true
        showBusyOverlay()
        Messenger.groups.createGroup(root.newGroupStructure)
    }

    function __hideOverlay(): void {
        if (!root.busy)
            return
        root.busy = false
        hideBusyOverlay()
    }

    objectName: "newGroupInfoPage"
    //% "Create a group chat"
    title: qsTrId("ContactList.createGroupChat")
    focus: true
    rightItems: [
        TextButton {
            objectName: "createButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            //% "Create"
            text: qsTrId("Button.Create")
            onClicked: root.createButtonAction()
        }
    ]
    Keys.onReturnPressed: root.createButtonAction()
    T.StackView.onActivated: groupNameTextField.textField.forceActiveFocus()
    Component.onDestruction: root.__hideOverlay()

    Connections {
        target: Messenger.groups

        function onGroupCreated(group, success) {
            if (!root.newGroupStructure || !group
                    || group.operationId !== root.newGroupStructure.operationId)
                return
            root.__hideOverlay()
            if (success)
                openChat(group.uuid, PeerData.PeerTypeGroup, true)
        }
    }

    Dialogs.FileDialog {
        id: avatarFileDialog

        nameFilters: ["Image files (*.jpg *.jpeg *.png *.tiff *.webp)"]
        onAccepted: root.cropPicture(String(avatarFileDialog.selectedFile))
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: px(32)
        anchors.leftMargin: px(24)
        anchors.rightMargin: px(24)
        spacing: 0

        Item {
            objectName: "avatarBlock"
            Layout.preferredWidth: px(112)
            Layout.preferredHeight: px(112)
            Layout.alignment: Qt.AlignHCenter

            Avatar {
                id: avatar

                objectName: "groupAvatar"
                anchors.fill: parent
                name: "Contact Name"
                source: "image://avatar/0"
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.alpha(Theme.surfaceDimmer1Color, 0.5)

                ColorizedImage {
                    anchors.centerIn: parent
                    width: px(40)
                    height: px(40)
                    source: Theme.image("Icon/40/fill/Camera")
                    color: Theme.textAlwaysWhiteColor
                }
            }

            MouseArea {
                objectName: "avatarArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: avatarFileDialog.open()
            }
        }

        EditTextField {
            id: groupNameTextField

            objectName: "groupNameTextField"
            Layout.topMargin: px(24)
            Layout.fillWidth: true
            requiredField: true
            //% "Group chat name"
            placeholderText: qsTrId("GroupChatCreate.titleFieldPlaceholder")
            // The field passes Return on to the page.
            Keys.onReturnPressed: root.createButtonAction()
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
