import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The fakes and the test host record what a document asks of them, take the values a test
// sets, and start every test file from their defaults.
TestHost {
    id: host

    TestCase {
        name: "Fakes"
        when: windowShown

        function init() {
            Rig.reset()
        }

        function test_callsAreJournalled_data() {
            return [{
                    "tag": "api",
                    "call": () => Messenger.net.api.updateFeatureFlags(),
                    "target": "api",
                    "method": "updateFeatureFlags",
                    "arguments": []
                }, {
                    "tag": "contacts",
                    "call": () => Messenger.contacts.blockUser("key-1"),
                    "target": "contacts",
                    "method": "blockUser",
                    "arguments": ["key-1"]
                }, {
                    "tag": "calls",
                    "call": () => Messenger.calls.makeDirectCall("key-2"),
                    "target": "calls",
                    "method": "makeDirectCall",
                    "arguments": ["key-2"]
                }, {
                    "tag": "app",
                    "call": () => App.restart(),
                    "target": "app",
                    "method": "restart",
                    "arguments": []
                }, {
                    "tag": "settings",
                    "call": () => {
                        AppSettings.notificationEnable = false
                    },
                    "target": "settings",
                    "method": "setValue",
                    "arguments": ["notification.enable", false]
                }, {
                    "tag": "host",
                    "call": () => host.openChat("key-3", PeerData.PeerTypeUser, false),
                    "target": "host",
                    "method": "openChat",
                    "arguments": ["key-3", PeerData.PeerTypeUser, false, "", ""]
                }]
        }

        function test_callsAreJournalled(data) {
            data.call()
            compare(Journal.count(data.target, data.method), 1)
            compare(Journal.last(data.target, data.method).arguments, data.arguments)
            compare(Journal.names(), [data.target + "." + data.method])
        }

        function test_propertiesAreSettableAndReset() {
            const probe = createTemporaryQmlObject(
                            "import QtQuick; import dwel.vorlane; QtObject { property int requests: Messenger.contacts.newRequestsCount; property bool enabled: AppSettings.notificationEnable }",
                            host)
            compare(probe.requests, 0)
            compare(probe.enabled, true)
            Messenger.contacts.newRequestsCount = 3
            AppSettings.notificationEnable = false
            compare(probe.requests, 3)
            compare(probe.enabled, false)
            Rig.reset()
            compare(probe.requests, 0)
            compare(probe.enabled, true)
            compare(Journal.entries.length, 0)
        }

        function test_keyHashes() {
            compare(Messenger.myPkHash(true), Messenger.ownPkHash)
            verify(Messenger.isMyPkHash(String(Messenger.selfPkHash(false))))
            verify(!Messenger.isMyPkHash("c29tZW9uZS1lbHNl"))
        }

        // The names the program puts in the root context.
        function test_rootContext() {
            compare(isMaster, false)
            compare(isDebug, "")
            compare(String(webrtcLocation), "qrc:/webrtc.html")
            verify(clipboard !== null)
            clipboard.text = "copied"
            compare(clipboard.text, "copied")
            verify(qApp !== null)
        }

        function test_hostScope() {
            compare(px(12), 12)
            verify(appWindow === host.Window.window)
            verify(mainWindow.contentItem !== null)
        }

        Component {
            id: popupComponent
            Rectangle {
                property bool opened: false
                property string title
                function open() {
                    opened = true
                }
                function close() {
                    opened = false
                }
                width: 10
                height: 10
            }
        }

        function test_popupsOpenAndClose() {
            const popup = host.pushPopup(popupComponent, {"title": "First"})
            verify(popup !== null)
            verify(popup.opened)
            compare(popup.title, "First")
            compare(host.popups.length, 1)
            host.popPopup()
            compare(host.popups.length, 0)
            compare(Journal.names("host"), ["pushPopup", "popPopup"])
        }

        Text {
            id: hangUp
            //% "Hang up"
            text: qsTrId("CallWindow.HangUp")
        }

        // The program's translations, English beneath the chosen language, with the direction
        // and locale of that language; reset() brings English back.
        function test_language_data() {
            return [{
                    "tag": "ar",
                    "text": "إنهاء المكالمة",
                    "direction": Qt.RightToLeft
                }, {
                    "tag": "ru",
                    "text": "Завершить",
                    "direction": Qt.LeftToRight
                }, {
                    "tag": "en",
                    "text": "Hang up",
                    "direction": Qt.LeftToRight
                }]
        }

        function test_language(data) {
            compare(hangUp.text, "Hang up")
            Rig.setLanguage(data.tag)
            compare(Rig.language, data.tag)
            compare(hangUp.text, data.text)
            compare(qsTrId("CallWindow.HangUp"), data.text)
            compare(Application.layoutDirection, data.direction)
            compare(Qt.locale().name.substring(0, 2), data.tag)
            Rig.reset()
            compare(hangUp.text, "Hang up")
            compare(Application.layoutDirection, Qt.LeftToRight)
        }

        // The interface clock of Format and QmlUtils is the one the test sets.
        function test_clockSeam() {
            const now = Date.UTC(2024, 2, 1, 12, 0, 0)
            Rig.now = now
            verify(QmlUtils.isOnline(new Date(now - 30000)))
            verify(!QmlUtils.isOnline(new Date(now - 120000)))
            const today = Format.messageDateSection(new Date(now))
            compare(Format.messageDateSection(new Date(now)), today)
            verify(Format.messageDateSection(new Date(now - 86400000)) !== today)
            Rig.now = now + 86400000
            verify(Format.messageDateSection(new Date(now)) !== today)
            Rig.now = 0
            verify(QmlUtils.isOnline(new Date()))
        }
    }
}
