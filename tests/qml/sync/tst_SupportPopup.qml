import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The support popup of the sync splash: what a send hands to the message manager, the request
// ID, progress, success and the copied data, errors shown escaped, and which closings ask for a
// new link id.
TestHost {
    id: host

    width: 1280
    height: 800

    TestCase {
        name: "SupportPopup"
        when: windowShown

        property var popup: null

        function init() {
            Rig.reset()
            Messenger.net.api.wsConnected = true
            popup = host.pushPopup("./sync/SupportPopup.qml")
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            Journal.clear()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function item(name) {
            const found = findChild(popup, name)
            verify(found !== null, name)
            return found
        }
        function typeMessage(text) {
            item("supportMessageField").text = text
        }

        function test_emptySend() {
            verify(item("supportMessageField").activeFocus)
            typeMessage("  \n ")
            mouseClick(item("supportSendButton"))
            verify(popup.hasError)
            compare(item("supportErrorLabel").text, "Required field")
            verify(item("supportErrorLabel").visible)
            compare(Journal.names("sync"), [])
            compare(Journal.names("messages"), [])
            typeMessage("x")
            verify(!popup.hasError)
        }

        function test_send() {
            verify(item("supportLogsHint").visible)
            typeMessage("  The QR code does not scan \n")
            mouseClick(item("supportSendButton"))
            verify(popup.isSending)
            verify(!item("supportSendButton").enabled)
            verify(!item("supportCloseButton").enabled)
            compare(Journal.last("sync", "deleteSync").arguments, ["", true])
            const first = popup.randomId
            verify(/^[A-Z0-9]{6}$/.test(first), first)
            compare(Journal.last("messages", "sendSyncLogs").arguments[0],
                    "The QR code does not scan\n\nID: " + first)
            compare(item("supportSendingLabel").text, "Sending message... (0%)")
            // An error for another message changes nothing; one of the report's is shown.
            Messenger.messages.sendingSyncLogs([7, 9])
            Messenger.messages.sendMessageError(5, "other")
            verify(popup.isSending)
            Messenger.messages.sendMessageError(9, "server down")
            verify(!popup.isSending)
            verify(item("supportErrorLabel").text.indexOf("server down") >= 0)
            // A new send draws a new ID.
            const ids = new Set([first])
            for (let i = 0; i < 5; ++i) {
                popup.isSending = false
                mouseClick(item("supportSendButton"))
                verify(/^[A-Z0-9]{6}$/.test(popup.randomId))
                ids.add(popup.randomId)
            }
            verify(ids.size > 1)
        }

        function test_success() {
            typeMessage("help")
            mouseClick(item("supportSendButton"))
            Messenger.messages.syncLogsSent()
            verify(popup.isSent)
            verify(/^\d\d:\d\d:\d\d$/.test(popup.requestTime), popup.requestTime)
            verify(item("supportDataLabel").visible)
            compare(item("supportSendButton").text, "Close")
            item("supportDataLabel").linkActivated("")
            compare(clipboard.text, "ID: " + popup.randomId + "\nTime: " + popup.requestTime)
            compare(Journal.last("host", "showSnackbar").arguments[0], "Data copied to clipboard")
            mouseClick(item("supportSendButton"))
            compare(Journal.names("sync"), ["deleteSync", "requestSyncId"])
        }

        // Escape closes at any time and never asks for a new link id.
        function test_escapeAfterSuccess() {
            typeMessage("help")
            mouseClick(item("supportSendButton"))
            Messenger.messages.syncLogsSent()
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(Journal.names("sync"), ["deleteSync"])
        }

        function test_closeBeforeSend() {
            mouseClick(item("supportCloseButton"))
            tryCompare(popup, "visible", false)
            compare(Journal.names("sync"), [])
        }

        // The server's message is text: markup in it is shown as typed and loads nothing.
        function test_errorEscaped() {
            typeMessage("help")
            mouseClick(item("supportSendButton"))
            Messenger.groups.groupFailedOneshot("<img src=http://127.0.0.1:9/x.png/> & <b>x</b>\\nnext")
            const text = item("supportErrorLabel").text
            verify(text.indexOf("<img") < 0, text)
            verify(text.indexOf("&lt;img src=http://127.0.0.1:9/x.png/&gt; &amp; &lt;b&gt;") >= 0, text)
            verify(text.indexOf("<br>next") >= 0, text)
            verify(text.indexOf("<br>Please check") >= 0, text)
            compare(Rig.openedUrls, [])
        }

        function test_offline() {
            Messenger.net.api.wsConnected = false
            compare(item("supportErrorLabel").text, "No internet connection")
            verify(!item("supportSendButton").enabled)
            // An error while offline is dropped.
            popup.showError("late")
            compare(popup.errorMessage, "")
        }
    }
}
