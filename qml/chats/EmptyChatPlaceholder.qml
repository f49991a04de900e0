import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// What a conversation shows while its message list has no rows: "No messages" for every chat,
// and for the favourites chat its own picture, title and hint.
ColumnLayout {
    id: root

    required property var messagesListView
    property bool isFavorites: false
    readonly property bool __empty: root.messagesListView.visible && root.messagesListView.count === 0

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    spacing: 0

    ColumnLayout {
        objectName: "emptyChatGeneral"
        Layout.fillWidth: true
        visible: !root.isFavorites && root.__empty
        spacing: px(8)

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.boldTitle3Font
            color: Theme.textPrimaryColor
            //% "No messages"
            text: qsTrId("ChatPage.EmptyList.Placeholder.Title")
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularTitle3Font
            color: Theme.textSecondaryColor
            //% "Begin conversation"
            text: qsTrId("ChatPage.EmptyList.Placeholder.Description")
        }
    }

    ColumnLayout {
        objectName: "emptyChatFavorites"
        Layout.fillWidth: true
        visible: root.isFavorites && root.__empty
        spacing: px(8)

        ColorizedImage {
            Layout.alignment: Qt.AlignHCenter
            source: Theme.image("Icon/24/fill/favourites")
            sourceSize.width: px(40)
            sourceSize.height: px(40)
            color: Theme.textSecondaryColor
        }
        Label {
            id: favoritesTitle

            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.boldTitle2Font
            color: Theme.textSecondaryColor
            //% "You don't have any favorite messages yet"
            text: qsTrId("FavoritesChat.Placeholder.Title")
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: favoritesTitle.implicitWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Theme.regularTitle3Font
            color: Theme.textSecondaryColor
            //% "Forward important messages from chats so you can easily access them anytime"
            text: qsTrId("FavoritesChat.Placeholder.Hint")
        }
    }
}
