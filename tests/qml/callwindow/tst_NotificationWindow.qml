import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The in-app notification window: at the screen's bottom-right corner; a click hands the
// notification back (the main window opens the chat through its PIN gate) and brings the main
// window forward; the body of an unknown message is plain text.
TestHost {
    id: host

    width: 400
    height: 300

    Component {
        id: noticeComponent
        NotificationWindow {}
    }
    SignalSpy {
        id: clickedSpy
        target: NotificationManagerOld
        signalName: "clicked"
    }

    TestCase {
        name: "NotificationWindow"
        when: windowShown

        function test_clickHandsBackAndRaises() {
            let notification = NotificationManagerOld.getNotificationById(-1)
            notification.messageId = "m1"
            const notice = createTemporaryObject(noticeComponent, host, {
                                                     "notification": notification
                                                 })
            tryVerify(() => notice.visible)
            compare(notice.x + notice.width, Screen.virtualX + Screen.width - 20)
            compare(notice.y + notice.height, Screen.virtualY + Screen.height - 20)
            // No message: the type's short label, between angle brackets, as plain text.
            compare(findChild(notice.contentItem, "messageBody").sourceText, "<>")
            clickedSpy.clear()
            // The offscreen platform cannot raise a window; requestActivate still runs.
            ignoreWarning("This plugin does not support raise()")
            notice.openChat()
            compare(clickedSpy.count, 1)
            compare(clickedSpy.signalArguments[0][0].messageId, "m1")
            verify(!notice.visible)
        }
    }
}
