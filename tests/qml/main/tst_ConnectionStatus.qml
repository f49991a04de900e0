import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The connection banner's text for each state of the network, the event channel, readiness and
// login, and its fading.
TestHost {
    id: host

    ConnectionStatus {
        id: banner

        x: 20
        y: 20
    }

    TestCase {
        name: "ConnectionStatus"
        when: windowShown

        function init() {
            Rig.reset()
            Messenger.net.api.loginStarted()
        }

        function text(): string {
            return findChild(banner, "connectionStatusText").text
        }

        function test_text_data() {
            return [{
                    "tag": "no network, whatever else",
                    "online": false,
                    "ws": true,
                    "ready": true,
                    "loggedIn": true,
                    "text": "Waiting for network"
                }, {
                    "tag": "ready",
                    "online": true,
                    "ws": true,
                    "ready": true,
                    "loggedIn": false,
                    "text": "Connected"
                }, {
                    "tag": "channel up, not ready",
                    "online": true,
                    "ws": true,
                    "ready": false,
                    "loggedIn": false,
                    "text": "Loading"
                }, {
                    "tag": "logged in, channel down",
                    "online": true,
                    "ws": false,
                    "ready": false,
                    "loggedIn": true,
                    "text": "Loading"
                }, {
                    "tag": "before a login",
                    "online": true,
                    "ws": false,
                    "ready": false,
                    "loggedIn": false,
                    "text": "Connecting"
                }]
        }

        function test_text(data) {
            Messenger.net.online = data.online
            Messenger.net.api.wsConnected = data.ws
            Messenger.net.ready = data.ready
            if (data.loggedIn)
                Messenger.net.api.loggedIn()
            compare(text(), data.text)
            compare(banner.ready, data.ready)
        }

        // A lost channel shows Loading until a new login starts.
        function test_loginFlagOutlivesTheChannel() {
            Messenger.net.ready = false
            Messenger.net.api.wsConnected = false
            Messenger.net.api.loggedIn()
            compare(text(), "Loading")
            Messenger.net.api.loginStarted()
            compare(text(), "Connecting")
        }

        function test_reconnectHackKeepsItReady() {
            Messenger.net.ready = false
            verify(!banner.ready)
            Messenger.net.api.wsReconnectHack = true
            verify(banner.ready)
        }

        function test_fades() {
            compare(banner.opacity, 0)
            Messenger.net.ready = false
            wait(500)
            verify(banner.opacity > 0.2 && banner.opacity < 0.8, "halfway: " + banner.opacity)
            tryCompare(banner, "opacity", 1, 1500)
            Messenger.net.ready = true
            tryCompare(banner, "opacity", 0, 1500)
        }
    }
}
