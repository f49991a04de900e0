import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The navigation bar: each click signals before it selects, a write from outside selects
// without a signal, the two count badges follow their counts and are drawn over their icons, and
// the settings mark its flag.
TestHost {
    id: host

    NavigationBar {
        id: bar

        width: 300
        height: 52
        y: 100
    }

    SignalSpy {
        id: indexSpy

        target: bar
        signalName: "currentIndexChanged"
    }

    TestCase {
        id: testCase

        // The index each click signal saw, by signal.
        property var seen: ({})

        name: "NavigationBar"
        when: windowShown

        function button(name: string): var {
            return findChild(bar, name)
        }

        function init() {
            Rig.reset()
            bar.currentIndex = 1
            bar.hasSettingsWarning = false
            bar.LayoutMirroring.enabled = false
            bar.LayoutMirroring.childrenInherit = true
            indexSpy.clear()
            testCase.seen = {}
        }

        function test_clicks_data() {
            return [{
                    "tag": "contacts",
                    "button": "contactsButton",
                    "signal": "contactsClicked",
                    "index": 0
                }, {
                    "tag": "chats, already selected",
                    "button": "chatsButton",
                    "signal": "chatsClicked",
                    "index": 1
                }, {
                    "tag": "home",
                    "button": "centralButton",
                    "signal": "centralClicked",
                    "index": 2
                }, {
                    "tag": "calls",
                    "button": "callsButton",
                    "signal": "callsClicked",
                    "index": 3
                }, {
                    "tag": "settings",
                    "button": "settingsButton",
                    "signal": "settingsClicked",
                    "index": 4
                }]
        }

        // The signal comes first, with the previous tab still selected; a click on the selected
        // tab signals again and changes nothing.
        function test_clicks(data) {
            const handler = () => {
                testCase.seen[data.signal] = bar.currentIndex
            }
            bar[data.signal].connect(handler)
            mouseClick(button(data.button))
            bar[data.signal].disconnect(handler)
            compare(testCase.seen[data.signal], 1)
            compare(bar.currentIndex, data.index)
            compare(indexSpy.count, data.index === 1 ? 0 : 1)
            for (const name of ["contactsButton", "chatsButton", "centralButton", "callsButton",
                                "settingsButton"])
                compare(button(name).checked, name === data.button, name)
        }

        // The selection follows writes from outside, also after the buttons were clicked.
        function test_outsideWriteSelects() {
            mouseClick(button("callsButton"))
            bar.currentIndex = 0
            verify(button("contactsButton").checked)
            verify(!button("callsButton").checked)
            bar.currentIndex = 4
            verify(button("settingsButton").checked)
            verify(!button("contactsButton").checked)
        }

        function test_badges_data() {
            return [{
                    "tag": "none",
                    "count": 0,
                    "visible": false
                }, {
                    "tag": "one",
                    "count": 1,
                    "visible": true,
                    "text": "1"
                }, {
                    "tag": "99",
                    "count": 99,
                    "visible": true,
                    "text": "99"
                }, {
                    "tag": "998",
                    "count": 998,
                    "visible": true,
                    "text": "998"
                }, {
                    "tag": "capped",
                    "count": 1500,
                    "visible": true,
                    "text": "999+"
                }]
        }

        function test_badges(data) {
            Messenger.contacts.newRequestsCount = data.count
            Messenger.chats.totalUnread = data.count
            for (const name of ["contactsBadge", "chatsBadge"]) {
                const badge = findChild(bar, name)
                compare(badge.visible, data.visible, name)
                if (data.visible)
                    compare(badge.text, data.text, name)
            }
        }

        // The badge's right edge at 21 right of its button's centre, its top at the button's.
        function test_badgePlace() {
            Messenger.chats.totalUnread = 3
            const chats = button("chatsButton")
            const badge = findChild(bar, "chatsBadge")
            compare(badge.x + badge.width, chats.width / 2 + 21)
            compare(badge.y, 0)
            compare(chats.width, 60)
            compare(chats.height, 42)
            compare(chats.mapToItem(bar, 0, 0).y, 5)
        }

        function test_badgesOverIcons_data() {
            return [{
                    "tag": "capped",
                    "count": 1500,
                    "mirrored": false
                }, {
                    "tag": "one digit, mirrored",
                    "count": 3,
                    "mirrored": true
                }, {
                    "tag": "capped, mirrored",
                    "count": 1500,
                    "mirrored": true
                }]
        }

        function icons(): var {
            const found = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === "navigationIcon")
                        found.push(child)
                    walk(child)
                }
            }
            walk(bar)
            return found
        }

        function differ(a, b): bool {
            return Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) > 0.1
        }

        // The bar grabbed as it is and with the tab icons hidden: inside a badge (and the
        // settings mark), wherever the badge covers its neighbours too, the two are alike. An
        // icon painted over a badge shows in the first and not in the second.
        function test_badgesOverIcons(data) {
            bar.LayoutMirroring.enabled = data.mirrored
            Messenger.contacts.newRequestsCount = data.count
            Messenger.chats.totalUnread = data.count
            bar.hasSettingsWarning = true
            const tabIcons = icons()
            compare(tabIcons.length, 5)
            waitForRendering(bar)
            const shown = grabImage(bar)
            for (const icon of tabIcons)
                icon.visible = false
            waitForRendering(bar)
            const bare = grabImage(bar)
            for (const icon of tabIcons)
                icon.visible = true
            const background = bare.pixel(1, 1)
            for (const name of ["contactsBadge", "chatsBadge", "settingsWarning"]) {
                const badge = findChild(bar, name)
                verify(badge.visible, name)
                const box = badge.mapToItem(bar, 0, 0, badge.width, badge.height)
                let covered = 0
                let hidden = 0
                for (let y = Math.ceil(box.y) + 1; y < Math.floor(box.y + box.height) - 1; ++y) {
                    for (let x = Math.ceil(box.x) + 1; x < Math.floor(box.x + box.width) - 1; ++x) {
                        let inside = true
                        for (let dy = -1; dy <= 1 && inside; ++dy)
                            for (let dx = -1; dx <= 1 && inside; ++dx)
                                inside = differ(bare.pixel(x + dx, y + dy), background)
                        if (!inside)
                            continue
                        ++covered
                        if (differ(shown.pixel(x, y), bare.pixel(x, y)))
                            ++hidden
                    }
                }
                verify(covered > 10, name + " covers something")
                compare(hidden, 0, name + ": pixels drawn over")
            }
        }

        function test_settingsMark() {
            const mark = findChild(bar, "settingsWarning")
            verify(!mark.visible)
            bar.hasSettingsWarning = true
            verify(mark.visible)
            bar.currentIndex = 0
            verify(mark.visible)
        }
    }
}
