import QtQuick
import dwel.vorlane

// Notifications coming back into the window. The actions of the desktop notifications bring the
// window forward and open a chat (through its PIN; a hidden chat without one stays closed) or a
// profile. The in-app notifications of incoming messages show one window at a time, none for a
// muted chat or the chat the user is reading, with the sound while the queue lets it play.
// Document paths are read relative to the window's document.
QtObject {
    id: windowNotifications

    required property QtObject window
    required property RightPaneNavigation navigation
    property Window notificationWindow: null
    property var __notificationSound: null

    readonly property MessageInfo __messageInfo: MessageInfo {}
    readonly property ChatInfo __chatInfo: ChatInfo {}
    readonly property Connections __desktop: Connections {
        function onOpenChatByMessageId(messageId) {
            console.info("open chat by message id:", messageId)
            windowNotifications.activationRequested()
            windowNotifications.navigation.openChatWithMessageId(messageId)
        }
        function onOpenChatByHash(hash) {
            console.info("open chat by hash")
            windowNotifications.activationRequested()
            windowNotifications.navigation.openChatWithHash(hash)
        }
        function onOpenProfile(pkHash) {
            console.info("open profile")
            windowNotifications.activationRequested()
            windowNotifications.navigation.openProfile(pkHash)
        }

        target: Messenger.notifications
    }
    readonly property Connections __inApp: Connections {
        function onShow(notification) {
            windowNotifications.__show(notification)
        }
        function onHide(notification) {
            if (windowNotifications.notificationWindow)
                windowNotifications.notificationWindow.close()
        }
        function onClicked(notification) {
            windowNotifications.navigation.openChatWithMessageId(notification.messageId)
        }

        target: NotificationManagerOld
    }

    // The window is to come forward.
    signal activationRequested

    function __show(notification: var): void {
        const message = windowNotifications.__messageInfo
        message.messageId = notification.messageId
        if (!message.valid || !AppSettings.notificationEnable)
            return
        const chat = message.groupUuid !== "" ? message.groupUuid : message.senderPkHash
        windowNotifications.__chatInfo.pkHash = chat
        if (windowNotifications.__chatInfo.muted)
            return
        if (Qt.application.state === Qt.ApplicationActive && Messenger.activeChat === chat)
            return
        if (windowNotifications.notificationWindow)
            windowNotifications.notificationWindow.destroy()
        const window = windowNotifications.window
        const component = Qt.createComponent(Qt.resolvedUrl("controls/NotificationWindow.qml", window))
        windowNotifications.notificationWindow = component.createObject(window, {
                                                                            "notification": notification
                                                                        })
        windowNotifications.notificationWindow.show()
        if (!message.silent && NotificationManagerOld.canPlaySound) {
            if (!windowNotifications.__notificationSound)
                windowNotifications.__notificationSound = Qt.createComponent(
                            Qt.resolvedUrl("NotificationSound.qml", window)).createObject(window)
            windowNotifications.__notificationSound.play()
            NotificationManagerOld.canPlaySound = false
        }
    }
}
