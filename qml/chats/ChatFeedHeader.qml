import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// A title bar for a chat feed: an edit mark, the title "Chats" and an add mark; the marks take
// no input.
RowLayout {
    ColorizedImage {
        objectName: "editIcon"
        Layout.preferredWidth: px(24)
        Layout.preferredHeight: px(24)
        source: Theme.image("Icon/24/line/edit")
        color: Theme.textSecondaryColor
    }
    Label {
        objectName: "feedTitle"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        //% "Chats"
        text: qsTrId("ChatListViewController.Title")
        color: "white"
    }
    ColorizedImage {
        objectName: "addIcon"
        Layout.preferredWidth: px(24)
        Layout.preferredHeight: px(24)
        source: Theme.image("Icon/24/line/add")
        color: Theme.textSecondaryColor
    }
}
