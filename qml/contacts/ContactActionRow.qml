import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The tile buttons of the contact page: chat, call and, on a page at least px(563) wide, video,
// sound and share; narrower, the last three move into the more menu. page is the contact page
// (its peerId, peerType, isFriend and width), user and chat its Info objects.
RowLayout {
    id: root

    property var page: null
    property var user: null
    property var chat: null
    readonly property bool wide: !!root.page && root.page.width >= px(563)
    readonly property bool muted: !!root.chat && root.chat.muted

    component ActionButton: TransparencyButton {
        id: button

        property string iconSource: ""

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1

        contentItem: Item {
            Column {
                anchors.centerIn: parent
                spacing: px(8)

                ColorizedImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: px(28)
                    height: px(28)
                    sourceSize.width: px(28)
                    sourceSize.height: px(28)
                    source: button.iconSource
                    color: Theme.textAccentColor
                }
                Label {
                    objectName: button.objectName + "Label"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font: button.font
                    color: Theme.textAccentColor
                    text: button.text
                }
            }
        }
    }

    component RowMenuItem: MenuItem {
        font.family: Theme.regularBodyFont.family
        font.pixelSize: Theme.regularBodyFont.pixelSize
        font.weight: Theme.regularBodyFont.weight
        font.capitalization: Font.Capitalize
        color: Theme.textAccentColor
    }

    function goToChat(): void {
        const peerId = root.page.peerId
        const peerType = root.page.peerType
        const doOpenChat = () => openChat(peerId, peerType)
        if (String(root.user.pinPass ?? "") !== "")
            showPinPopup(root.user, doOpenChat)
        else
            doOpenChat()
    }

    function call(video: bool): void {
        if (Messenger.calls.activeCall !== "" || Messenger.calls.waitingCall !== "")
            root.page.showCallAlreadyActive(callButton)
        shouldEnableVideo = video
        makeCall(root.page.peerId, root.page.isFriend)
    }

    function toggleSound(): void {
        root.chat.updateMuted(!root.chat.muted)
    }

    function copyLink(): void {
        Messenger.contacts.copyContactLinkAsync(root.user.pkHash)
    }

    spacing: px(12)

    ActionButton {
        objectName: "messageButton"
        iconSource: Theme.image("Icon/28/fill/tabbar_message")
        font: Theme.regularBodyFont
        //% "chat"
        text: qsTrId("ContactsTab.ContactPage.GoToChat")
        onClicked: root.goToChat()
    }
    ActionButton {
        id: callButton

        objectName: "callButton"
        iconSource: Theme.image("Icon/28/fill/tabbar_phone")
        font: Theme.regularBodyFont
        //% "call"
        text: qsTrId("ContactsTab.ContactPage.VoiceCall")
        onClicked: root.call(false)
    }
    ActionButton {
        id: moreButton

        property point windowPos: Qt.point(0, 0)

        objectName: "moreButton"
        visible: !root.wide
        iconSource: Theme.image("Icon/28/line/more_horizontal")
        font.family: Theme.regularBodyFont.family
        font.pixelSize: Theme.regularBodyFont.pixelSize
        font.weight: Theme.regularBodyFont.weight
        font.capitalization: Font.AllLowercase
        //% "More"
        text: qsTrId("MessageInfoViewController.More")
        onClicked: {
            moreButton.windowPos = moreButton.mapToItem(mainWindow.contentItem,
                                                        moreButton.width - moreMenu.menu.width + px(8),
                                                        moreButton.height + px(8))
            moreMenu.popup(moreButton.windowPos.x, moreButton.windowPos.y)
        }

        PopupMenu {
            id: moreMenu

            objectName: "moreMenu"
            menu.width: px(152)

            RowMenuItem {
                objectName: "videoCallItem"
                icon.source: Theme.image("Icon/16/line/Video")
                text: qsTrId("ContactsTab.ContactPage.VideoCall")
                onClicked: {
                    moreMenu.close()
                    root.call(true)
                }
            }
            RowMenuItem {
                objectName: "toggleSoundItem"
                icon.source: Theme.image(root.muted ? "Icon/16/line/mute" : "Icon/16/line/unmute")
                text: qsTrId("ContactsTab.ContactPage.Sound")
                onClicked: {
                    moreMenu.close()
                    root.toggleSound()
                }
            }
            RowMenuItem {
                objectName: "shareContactItem"
                icon.source: Theme.image("Icon/16/line/Share")
                text: qsTrId("ContactsTab.ContactPage.ShareContact")
                onClicked: {
                    moreMenu.close()
                    shareMenu.popup(moreButton.windowPos.x, moreButton.windowPos.y)
                }
            }
        }
    }
    ActionButton {
        objectName: "videoCallButton"
        visible: root.wide
        iconSource: Theme.image("Icon/28/line/video")
        font: Theme.regularBodyFont
        //% "video"
        text: qsTrId("ContactsTab.ContactPage.VideoCall")
        onClicked: root.call(true)
    }
    ActionButton {
        objectName: "muteButton"
        visible: root.wide
        iconSource: Theme.image(root.muted ? "Icon/28/fill/mute" : "Icon/28/fill/unmute")
        font: Theme.regularBodyFont
        //% "sound"
        text: qsTrId("ContactsTab.ContactPage.Sound")
        onClicked: root.toggleSound()
    }
    ActionButton {
        id: shareButton

        objectName: "shareButton"
        visible: root.wide
        iconSource: Theme.image("Icon/28/line/share")
        font: Theme.regularBodyFont
        //% "share"
        text: qsTrId("ContactsTab.ContactPage.ShareContact")
        onClicked: {
            const pos = shareButton.mapToItem(mainWindow.contentItem, shareButton.width / 2,
                                              shareButton.height / 2)
            shareMenu.popup(pos.x, pos.y)
        }
    }

    PopupMenu {
        id: shareMenu

        objectName: "shareMenu"
        menu.width: px(152)

        MenuItem {
            objectName: "copyContactLinkItem"
            font: Theme.regularBodyFont
            icon.source: Theme.image("Icon/16/line/Link")
            //% "Via link"
            text: qsTrId("ContactsTab.ContactPage.ShareContactMenu.ViaLink")
            onClicked: {
                shareMenu.close()
                root.copyLink()
            }
        }
    }
}
