import QtQuick
import dwel.vorlane

// The shortcuts of the window: chat switching on the Chats tab, a new group everywhere.
Item {
    id: windowShortcuts

    // The chats tab's page, and whether its tab is shown.
    property var chatView: null
    property bool chatsShown: false

    Shortcut {
        sequence: "Alt+Down"
        enabled: windowShortcuts.chatsShown
        onActivated: windowShortcuts.chatView.selectNextChat()
    }
    Shortcut {
        sequence: "Alt+Up"
        enabled: windowShortcuts.chatsShown
        onActivated: windowShortcuts.chatView.selectPrevChat()
    }
    Repeater {
        model: 9

        Item {
            id: digit

            required property int index

            Shortcut {
                sequence: "Ctrl+" + (digit.index + 1)
                enabled: windowShortcuts.chatsShown
                onActivated: windowShortcuts.chatView.selectByIndex(digit.index)
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+Shift+N"
        onActivated: changeView("ContactsPage.qml", {
                                    "mode": ContactsPage.Mode.ModeCreateGroup,
                                    //% "Members"
                                    "title": qsTrId("ContactList.members"),
                                    "pageChain": "newchat"
                                })
    }
}
