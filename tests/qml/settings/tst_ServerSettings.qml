import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The server settings popup and the hidden gesture that opens it: ten Shift-clicks, none more
// than a second after the one before; Return in each field (keypad Enter does nothing there);
// only http and https addresses with a host are stored.
TestHost {
    id: host

    ServerSettingsGesture {
        id: gesture

        width: 100
        height: 100
        onTriggered: host.pushPopup("ServerSettingsPopup.qml")
    }

    TestCase {
        name: "ServerSettings"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.account.networkProviderAddress = "https://provider.example/list"
            Messenger.account.networkDefaultAddress = "https://default.example"
            // A count left by the test before (nine clicks) would carry over.
            gesture.clickCount = 0
            Journal.clear()
        }
        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function byName(root, name) {
            const found = findChild(root, name)
            verify(found !== null, name)
            return found
        }
        function open() {
            const popup = host.pushPopup("ServerSettingsPopup.qml")
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            Journal.clear()
            return popup
        }
        function field(popup, name) {
            return byName(popup, name).textField
        }
        function shiftClicks(count) {
            for (let i = 0; i < count; ++i)
                mouseClick(gesture, 10, 10, Qt.LeftButton, Qt.ShiftModifier)
        }

        function test_gesture_data() {
            return [
                {"tag": "ten Shift-clicks", "before": 0, "plain": false, "pause": false, "opens": true},
                {"tag": "nine", "before": 0, "plain": false, "pause": false, "opens": false, "count": 9},
                {"tag": "a plain click starts anew", "before": 5, "plain": true, "pause": false, "opens": false},
                {"tag": "a pause starts anew", "before": 5, "plain": false, "pause": true, "opens": false}
            ]
        }
        function test_gesture(data) {
            shiftClicks(data.before)
            if (data.plain)
                mouseClick(gesture, 10, 10)
            if (data.pause)
                wait(1100)
            shiftClicks(data.count ?? (10 - data.before))
            compare(host.popups.length, data.opens ? 1 : 0)
            if (data.opens) {
                tryCompare(host.popups[0], "opened", true)
                compare(gesture.clickCount, 0)
            }
        }

        function test_opensFilled() {
            const popup = open()
            compare(field(popup, "providerField").text, "https://provider.example/list")
            compare(field(popup, "defaultField").text, "https://default.example")
            verify(field(popup, "providerField").activeFocus, "the provider field takes the focus")
        }

        // Return in the provider field moves on; in the default field it saves.
        function test_returnInEachField() {
            const popup = open()
            const provider = field(popup, "providerField")
            const defaultField = field(popup, "defaultField")
            provider.selectAll()
            keyClick(Qt.Key_Enter)
            verify(provider.activeFocus, "keypad Enter does nothing in a field")
            keyClick(Qt.Key_Return)
            verify(defaultField.activeFocus)
            compare(Journal.count("api", "updateProxySelector"), 0)
            defaultField.text = "http://10.0.0.7:8080"
            keyClick(Qt.Key_Enter)
            compare(Journal.count("api", "updateProxySelector"), 0)
            keyClick(Qt.Key_Return)
            compare(Messenger.account.networkDefaultAddress, "http://10.0.0.7:8080")
            compare(Journal.count("api", "updateProxySelector"), 1)
            tryCompare(popup, "opened", false)
        }

        function test_returnWithAnEmptyProvider() {
            const popup = open()
            field(popup, "providerField").text = ""
            field(popup, "defaultField").forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(field(popup, "providerField").activeFocus)
            compare(Messenger.account.networkProviderAddress, "https://provider.example/list")
            compare(Journal.count("api", "updateProxySelector"), 0)
            verify(popup.opened)
        }

        function test_save_data() {
            return [
                {"tag": "https", "provider": "https://p.example/list", "stored": true},
                {"tag": "http with a port", "provider": "http://127.0.0.1:8080", "stored": true},
                {"tag": "empty (the built-in provider next start)", "provider": "", "stored": true},
                {"tag": "no scheme", "provider": "p.example", "stored": false},
                {"tag": "another scheme", "provider": "ftp://p.example", "stored": false},
                {"tag": "no host", "provider": "https://", "stored": false},
                {"tag": "user info", "provider": "https://user:pw@p.example", "stored": false},
                {"tag": "spaces around", "provider": " https://p.example ", "stored": false}
            ]
        }
        function test_save(data) {
            const popup = open()
            field(popup, "providerField").text = data.provider
            mouseClick(byName(popup, "saveButton"))
            const providerField = byName(popup, "providerField")
            compare(providerField.errorType, data.stored ? "" : "InvalidAddress")
            compare(Messenger.account.networkProviderAddress,
                    data.stored ? data.provider : "https://provider.example/list")
            compare(Journal.count("api", "updateProxySelector"), data.stored ? 1 : 0)
            if (data.stored) {
                tryCompare(popup, "opened", false)
            } else {
                verify(popup.opened)
                compare(providerField.errorText, "An http or https address")
            }
        }

        function test_closeStoresNothing_data() {
            return [{"tag": "close button", "escape": false}, {"tag": "Escape", "escape": true}]
        }
        function test_closeStoresNothing(data) {
            const popup = open()
            field(popup, "providerField").text = "https://other.example"
            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(byName(popup, "closeButton"))
            tryCompare(popup, "opened", false)
            compare(Messenger.account.networkProviderAddress, "https://provider.example/list")
            compare(Journal.count("api", "updateProxySelector"), 0)
        }
    }
}
