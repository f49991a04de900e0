import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane
import "GroupRules.js" as Rules

// Hands the ownership of a group to another member: one member picked from a searchable list,
// then Continue closes the popup and asks for confirmation; the transfer uses the group and the
// member taken before the popup closed. The user's own memberships are not listed.
Popup {
    id: root

    property Peer peer: null
    property string selectedPkhash: ""
    property string selectedName: ""
    readonly property real staticHeight: titleRow.implicitHeight + description.implicitHeight
                                         + search.implicitHeight + continueButton.implicitHeight
                                         + 4 * column.spacing + root.topPadding + root.bottomPadding

    function proceed(): void {
        const groupUuid = root.peer ? root.peer.peerId : ""
        const pkHash = root.selectedPkhash
        const name = root.selectedName
        root.close()
        console.debug("TransferOwnershipPopup: transfer to", pkHash)
        //% "Transfer owner rights to %@ ?"
        showConfirmationDialogMessage(Utils.fill(qsTrId("ContactSettingsViewController.Alert.Title.TransferOwnership"), name),
                                      //% "You will no longer have access to group management - including deleting members and the group"
                                      qsTrId("ContactSettingsViewController.Alert.Message.TransferOwnership"),
                                      //% "Transfer"
                                      qsTrId("ContactSettingsViewController.Alert.Button.TransferOwnership"),
                                      //% "Cancel"
                                      qsTrId("button.cancel"), false,
                                      () => Messenger.groups.transferOwnership(groupUuid, pkHash))
    }

    objectName: "transferOwnershipPopup"
    width: px(388)
    height: Rules.transferPopupHeight(mainWindow.height, root.staticHeight, membersList.contentHeight)
    padding: px(16)

    ColumnLayout {
        id: column

        anchors.fill: parent
        spacing: px(24)

        Item {
            id: titleRow

            Layout.fillWidth: true
            implicitHeight: Math.max(titleLabel.implicitHeight, closeButton.implicitHeight)

            Label {
                id: titleLabel

                objectName: "transferTitle"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * closeButton.width)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.boldTitle3Font
                text: qsTrId("DesignSettings.transferGroupOwnership")
            }

            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                highlighted: false
                icon.source: Theme.image("Icon/24/line/Close")
                onClicked: root.close()
            }
        }

        Label {
            id: description

            objectName: "transferDescription"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font: Theme.regularBodyFont
            color: Theme.textPrimaryColor
            //% "Select the member to whom you want to transfer ownership"
            text: qsTrId("DesignSettings.transferGroupOwnershipDesc")
        }

        SearchField {
            id: search

            objectName: "transferSearch"
            Layout.fillWidth: true
            focus: true
        }

        ListView {
            id: membersList

            objectName: "transferMembers"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: AutoHideScrollBar {}

            model: GroupMemberListModel {
                persistor: Messenger.db.groupMembers
                peer: root.peer
                scrollPosition: membersList.visibleArea.yPosition + membersList.visibleArea.heightRatio / 2
            }

            delegate: GroupMemberRadioDelegate {
                id: row

                required property int index
                required property var model
                readonly property bool filtered: Rules.filtered(row.userInfo.displayName, search.text)

                objectName: "transferMemberRow"
                width: membersList.width
                height: row.filtered ? 0 : px(56)
                visible: !row.filtered
                pkHash: row.model.pkHash
                showSeparator: row.index < membersList.count - 1
                isSelected: root.selectedPkhash !== "" && Messenger.compareBase64(root.selectedPkhash, row.pkHash)
                onClicked: {
                    root.selectedName = row.userInfo.displayName
                    root.selectedPkhash = row.pkHash
                }
            }
        }

        Button {
            id: continueButton

            objectName: "continueButton"
            Layout.fillWidth: true
            highlighted: true
            enabled: root.selectedPkhash !== ""
            //% "Continue"
            text: qsTrId("button.continue")
            onClicked: root.proceed()
        }
    }
}
