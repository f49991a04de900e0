import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The page of the favourites chat: its avatar and name, and rows to set or unset its PIN, hide
// or show it, and clear it. Edit renames the chat.
Page {
    id: root

    property string pkHash: ""
    readonly property alias favoritesChat: favoritesChat
    readonly property bool hasPin: favoritesChat.pinPass !== ""

    //% "Favorites"
    title: qsTrId("Chat.Favorite")
    pageChain: "settings"
    showEditButton: true

    onEdit: pushPopup("FavoritesEditPopup.qml", {
                          "favoritesChat": favoritesChat
                      })

    ChatInfo {
        id: favoritesChat

        pkHash: root.pkHash
    }

    Flickable {
        objectName: "favoritesScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: AutoHideScrollBar {}

        ColumnLayout {
            id: column

            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.width - px(48), px(515))
            spacing: 0

            ContactInfo {
                id: contactInfo

                objectName: "favoritesInfo"
                Layout.fillWidth: true
                Layout.topMargin: px(48)
                avatarSource: Messenger.chats.favoritesAvatar
                name: favoritesChat.name
                // Only a stored picture opens its preview, not the drawn initials.
                function checkPreview(): void {
                    contactInfo.canOpenPreview = Messenger.avatarStorage.getImagePath("favorites") !== ""
                }

                onAvatarSourceChanged: contactInfo.checkPreview()
                Component.onCompleted: contactInfo.checkPreview()
            }

            Column {
                Layout.fillWidth: true
                Layout.topMargin: px(24)

                MenuItemDelegate {
                    objectName: "pinRow"
                    isFirst: true
                    bgColor: Theme.surfaceLower1Color
                    iconSource: Theme.image(root.hasPin ? "Icon/24/fill/Unlock" : "Icon/24/fill/Lock")
                    text: root.hasPin
                          //% "Unset a PIN for chat"
                          ? qsTrId("ContactsTab.ContactPage.UnlockChat")
                          //% "Set a PIN for chat"
                          : qsTrId("ContactsTab.ContactPage.LockChat")
                    onClicked: showPinPopup(favoritesChat, undefined)
                }
                MenuItemDelegate {
                    objectName: "hideRow"
                    bgColor: Theme.surfaceLower1Color
                    iconSource: Theme.image(favoritesChat.hidden ? "Icon/24/fill/Eye-show" : "Icon/24/fill/Eye-hide")
                    text: favoritesChat.hidden
                          //% "Show chat"
                          ? qsTrId("ContactsTab.ContactPage.ShowChat")
                          //% "Hide chat"
                          : qsTrId("ContactsTab.ContactPage.HideChat")
                    onClicked: {
                        if (favoritesChat.hidden)
                            showShowPopup(favoritesChat)
                        else
                            showHidePopup(favoritesChat)
                    }
                }
                MenuItemDelegate {
                    objectName: "clearRow"
                    isLast: true
                    bgColor: Theme.surfaceLower1Color
                    iconBgColor: Theme.textColorsRedColor
                    iconSource: Theme.image("Icon/24/fill/Eraser")
                    //% "Clear chat"
                    text: qsTrId("ContactsTab.ContactPage.ClearChat")
                    onClicked: showCleanChatDialog(favoritesChat.pkHash, "", false)
                }
            }
        }
    }
}
