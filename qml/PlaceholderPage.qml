import QtQuick
import dwel.vorlane

// The right pane's empty state: a hint to choose a chat.
Item {
    id: page

    // Written by the right pane's stack view; showBackButton follows it.
    property bool hasPagesBelow: false
    property bool showBackButton: page.hasPagesBelow

    signal back

    objectName: "placeholderPage"

    Placeholder {
        objectName: "placeholderPageHint"
        anchors.centerIn: parent
        //% "Choose who you would like to write to"
        label: qsTrId("ChatsTab.EmptyChatPage.HintTitle")
    }
}
