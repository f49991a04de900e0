import QtQuick
import dwel.vorlane

// Asks before a hidden chat (a contact and its chat, a group and its chat, or the favourites
// chat) is shown in the lists again. OK shows it; Cancel, Escape and Return leave it hidden.
Dialog {
    id: root

    property var showObject
    readonly property bool showContact: !!root.showObject && root.showObject instanceof UserInfo

    function showChat(): void {
        updateChatHidden(root.showObject, false)
    }

    width: px(328)
    height: implicitHeight
    title: root.showContact
           //% "Stop hiding chat and contact?"
           ? qsTrId("ShowEntryPopup.UserTitle")
           //% "Unhide this chat?"
           : qsTrId("ShowEntryPopup.GroupTitle")
    headerLabel.bottomPadding: px(12)

    // Return and Enter are Cancel here.
    Shortcut {
        sequences: [StandardKey.InsertParagraphSeparator]
        enabled: root.visible
        onActivated: root.close()
    }

    contentItem: Label {
        objectName: "messageLabel"
        leftPadding: px(24)
        rightPadding: px(24)
        bottomPadding: px(24)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.regularBodyFont
        color: Theme.textPrimaryColor
        text: root.showContact
              //% "Chat and contact will be visible in list"
              ? qsTrId("ShowEntryPopup.UserDescription")
              //% "Chat will be visible in chat list"
              : qsTrId("ShowEntryPopup.GroupDescription")
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            width: px(134)
            height: px(40)
            //% "Cancel"
            text: qsTrId("Button.Cancel")
            onClicked: root.close()
        },
        Button {
            objectName: "okButton"
            width: px(134)
            height: px(40)
            highlighted: true
            //% "OK"
            text: qsTrId("button.ok")
            onClicked: {
                root.showChat()
                root.close()
            }
        }
    ]
}
