import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import dwel.vorlane

// The user's own profile in the right pane: the avatar, name, organisation and position, the
// contact link (the short one once the server gave it, else the full one), on the main device
// with its QR code, the buttons that copy it and open the invitation page, and the log-out row
// (on the main device too, where it ends the device-sync session). Edit opens the own profile
// edit popup on the same UserInfo, so saved edits show here at once.
Page {
    id: root

    readonly property string link: Messenger.account.shortContactLink !== ""
                                   ? Messenger.account.shortContactLink
                                   : Messenger.selfContactLink

    function copyLink(): void {
        clipboard.text = root.link
        //% "Link copied"
        showSnackbar(qsTrId("Snackbar.LinkCopiedMessage"))
    }

    function logOut(): void {
        //% "Do you really want to log out of your profile?"
        showConfirmationDialogMessage(qsTrId("SettingsTab.MyProfilePage.LogOutConfirmDialog.TitleText"),
                                      //% "Logging out will delete all data within the app on that device. Your data on your mobile device remains unchanged"
                                      qsTrId("SettingsTab.MyProfilePage.LogOutConfirmDialog.DescriptionText"),
                                      //% "Log out"
                                      qsTrId("SettingsTab.MyProfilePage.LogOutConfirmDialog.Logout.ButtonText"),
                                      //% "Cancel"
                                      qsTrId("Button.Cancel"), true,
                                      () => Messenger.sync.deleteSync())
    }

    objectName: "myProfilePage"
    //% "My profile"
    title: qsTrId("SettingTab.MyProfilePage.Title")
    pageChain: "settings"
    showEditButton: true
    onEdit: pushPopup("MyProfileEditPopup.qml", {
                          "user": accountInfo
                      })

    UserInfo {
        id: accountInfo

        pkHash: Messenger.selfPkHash()
    }

    QRGenerator {
        id: qrObj

        width: 2000
        height: 2000
        padding: 0
        content: isMaster ? root.link : ""
    }

    Flickable {
        id: flick

        objectName: "profileFlick"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AutoHideScrollBar {}

        ColumnLayout {
            id: column

            objectName: "profileColumn"
            x: (flick.width - width) / 2
            width: Math.min(flick.width - px(48), px(515))
            spacing: 0

            Item {
                Layout.preferredHeight: px(48)
            }

            ContactInfo {
                objectName: "profileInfo"
                Layout.fillWidth: true
                avatarName: accountInfo.name
                avatarColor: accountInfo.color
                avatarSource: accountInfo.avatar
                name: accountInfo.name
                organization: accountInfo.organization
                position: accountInfo.position
            }

            Item {
                Layout.preferredHeight: px(32)
            }

            Label {
                objectName: "linkCaption"
                Layout.fillWidth: true
                Layout.leftMargin: px(16)
                font: Theme.regularFootnoteFont
                color: Theme.textSecondaryColor
                //% "INVITATION LINK"
                text: qsTrId("SettingsTab.MyProfilePage.ShareMyContactCard.Hint")
            }

            Item {
                Layout.preferredHeight: px(6)
            }

            Rectangle {
                objectName: "linkCard"
                Layout.fillWidth: true
                Layout.preferredHeight: cardColumn.implicitHeight
                radius: px(12)
                color: Theme.surfaceLowerColor

                ColumnLayout {
                    id: cardColumn

                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - px(48)
                    spacing: 0

                    Item {
                        Layout.preferredHeight: px(16)
                    }

                    Image {
                        objectName: "contactIllustration"
                        Layout.alignment: Qt.AlignHCenter
                        visible: !isMaster
                        source: isMaster ? "" : Theme.image("Illustration/Contact")
                    }

                    Rectangle {
                        objectName: "qrFrame"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Math.min(cardColumn.width - px(32), px(300))
                        Layout.preferredHeight: Layout.preferredWidth
                        visible: isMaster
                        radius: px(16)
                        color: "white"

                        Image {
                            id: qrImage

                            objectName: "qrImage"
                            anchors.fill: parent
                            anchors.margins: px(16)
                            sourceSize.width: Math.ceil(qrImage.width)
                            sourceSize.height: Math.ceil(qrImage.height)
                            source: qrObj.svgString !== ""
                                    ? "data:image/svg+xml;utf8," + encodeURIComponent(qrObj.svgString)
                                    : ""
                        }
                    }

                    Item {
                        Layout.preferredHeight: px(16)
                    }

                    Label {
                        objectName: "linkTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font: Theme.boldTitle3Font
                        color: Theme.textPrimaryColor
                        //% "Link to your contact"
                        text: qsTrId("SettingsTab.MyProfilePage.ShareMyContactCard.Title")
                    }

                    Item {
                        Layout.preferredHeight: px(8)
                    }

                    Label {
                        objectName: "linkInstruction"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font: Theme.regularFootnoteFont
                        color: Theme.textSecondaryColor
                        //% "Copy the link and send it to the person you want to create a contact with, then wait for your invitation to be accepted."
                        text: qsTrId("SettingsTab.MyProfilePage.ShareMyContactCard.Instruction")
                    }

                    Item {
                        Layout.preferredHeight: px(24)
                    }

                    Rectangle {
                        objectName: "linkBox"
                        Layout.fillWidth: true
                        Layout.preferredHeight: px(48)
                        radius: px(12)
                        color: Theme.surfaceBgColor

                        Label {
                            objectName: "linkLabel"
                            anchors.fill: parent
                            anchors.leftMargin: px(14)
                            anchors.rightMargin: px(14)
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            clip: true
                            font: Theme.regularBodyFont
                            color: Theme.textAccentColor
                            text: root.link
                        }

                        MouseArea {
                            objectName: "linkBoxArea"
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.copyLink()
                        }
                    }

                    Item {
                        Layout.preferredHeight: px(12)
                    }

                    Button {
                        objectName: "copyLinkButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: px(48)
                        highlighted: true
                        //% "Copy link"
                        text: qsTrId("SettingsTab.MyProfilePage.ShareMyContactCard.CopyLink")
                        onClicked: root.copyLink()
                    }

                    Item {
                        Layout.preferredHeight: px(12)
                    }

                    Button {
                        objectName: "inviteButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: px(48)
                        outline: true
                        highlighted: true
                        //% "Send invitation"
                        text: qsTrId("SettingsTab.MyProfilePage.ShareMyContactCard.InviteButton")
                        onClicked: changeView("InvitationPage.qml")
                    }

                    Item {
                        Layout.preferredHeight: px(24)
                    }
                }
            }

            Item {
                Layout.preferredHeight: px(32)
            }

            Rectangle {
                id: logOutRow

                objectName: "logOutRow"
                Layout.fillWidth: true
                Layout.preferredHeight: px(42)
                activeFocusOnTab: true
                radius: px(12)
                color: logOutArea.pressed ? Theme.surfaceButtonStatusSecondaryPressedColor
                                          : logOutArea.containsMouse ? Theme.surfaceButtonStatusSecondaryHoverColor
                                                                     : Theme.surfaceLower1Color
                border.width: logOutRow.activeFocus ? px(2) : 0
                border.color: Theme.textAccentColor
                Keys.onReturnPressed: root.logOut()
                Keys.onEnterPressed: root.logOut()
                Keys.onSpacePressed: root.logOut()

                Label {
                    objectName: "logOutLabel"
                    anchors.centerIn: parent
                    font: Theme.regularBodyFont
                    color: Theme.textErrorColor
                    //% "Log out of profile"
                    text: qsTrId("SettingsTab.MyProfilePage.LogOut")
                }

                MouseArea {
                    id: logOutArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.logOut()
                }
            }

            Item {
                Layout.preferredHeight: px(48)
            }
        }
    }
}
