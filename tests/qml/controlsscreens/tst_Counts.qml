import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The count bubble and last-seen gallery: chat-list rows with their unread bubbles (a disc for
// one digit, pills for more, "99+" from 99 on), the navigation bar's red bubbles with the higher
// cap, and contact rows saying online or last seen; both themes and Arabic.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    ColumnLayout {
        id: rows

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        width: 360
        spacing: 0

        Repeater {
            model: [{
                    "name": "one",
                    "count": 1,
                    "en": "Ann Lee",
                    "ar": "آن لي"
                }, {
                    "name": "many",
                    "count": 98,
                    "en": "Book club",
                    "ar": "نادي الكتاب"
                }, {
                    "name": "capped",
                    "count": 150,
                    "en": "Family",
                    "ar": "العائلة"
                }]

            delegate: Rectangle {
                id: chatRow

                required property var modelData

                objectName: "row-" + chatRow.modelData.name
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                color: Theme.surfaceLower1Color

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 12

                    Avatar {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        color: chatRow.modelData.count
                        name: host.arabic ? chatRow.modelData.ar : chatRow.modelData.en
                    }
                    UserNameLabel {
                        objectName: "name-" + chatRow.modelData.name
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: host.arabic ? chatRow.modelData.ar : chatRow.modelData.en
                    }
                    NumberBubble {
                        objectName: "bubble-" + chatRow.modelData.name
                        number: chatRow.modelData.count
                    }
                }
            }
        }
    }

    Row {
        id: navigation

        anchors.left: parent.left
        anchors.top: rows.bottom
        anchors.margins: 40
        spacing: 24

        Repeater {
            model: [5, 998, 1000]

            delegate: NumberBubble {
                required property int modelData
                required property int index

                objectName: "navigation-" + index
                number: modelData
                maxNumber: 999
                backgroundColor: Theme.textErrorColor
                font: Theme.regularFootnoteFont
            }
        }
    }

    ColumnLayout {
        id: contacts

        anchors.left: parent.left
        anchors.top: navigation.bottom
        anchors.margins: 40
        width: 360
        spacing: 12

        Repeater {
            model: [{
                    "name": "online",
                    "seen": Date.now() - 20000
                }, {
                    "name": "minutes",
                    "seen": Date.now() - 5 * 60000
                }, {
                    "name": "unknown",
                    "seen": 0
                }]

            delegate: ColumnLayout {
                id: contact

                required property var modelData

                spacing: 2

                UserNameLabel {
                    Layout.fillWidth: true
                    text: host.arabic ? "سارة كونور" : "Sarah Connor"
                }
                LastSeenLabel {
                    objectName: "seen-" + contact.modelData.name
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    lastSeen: contact.modelData.seen === 0 ? 0 : new Date(contact.modelData.seen)
                }
            }
        }
    }

    // A bubble with a text of the test's, under the gallery.
    Component {
        id: referenceComponent

        NumberBubble {
            x: 40
            y: 740
        }
    }

    ScreenTest {
        id: screen

        name: "Counts"

        function named(name) {
            return findChild(host, name)
        }

        // Left of the text inside the pill's rounded end, and beside the pill on the row.
        function probes() {
            const taken = []
            for (const name of ["bubble-one", "bubble-many", "bubble-capped"]) {
                const bubble = named(name)
                taken.push(Probe.at(bubble, 2, bubble.height / 2, Theme.surfaceAccentColor, name))
            }
            const navigation = named("navigation-0")
            taken.push(Probe.at(navigation, 2, navigation.height / 2, Theme.textErrorColor, "navigation bubble"))
            const one = named("bubble-one")
            taken.push(Probe.at(one, one.height + 2, one.height / 2, Theme.surfaceLower1Color, "beside the disc"))
            return taken
        }

        // The ink of each column of an item's picture: its text's white pixels, not the pill's
        // colour.
        function inkColumns(item) {
            waitForRendering(item)
            const image = grabImage(host)
            const r = item.mapToItem(host, 0, 0)
            const columns = []
            for (let x = Math.round(r.x); x < Math.round(r.x + item.width); ++x) {
                let ink = 0
                for (let y = Math.round(r.y); y < Math.round(r.y + item.height); ++y) {
                    const c = image.pixel(x, y)
                    ink += Math.max(0, Math.min(c.r, c.g, c.b) - 0.5)
                }
                columns.push(ink)
            }
            return columns
        }

        // The least difference of two ink profiles shifted by up to two pixels against each
        // other (mirrored layouts may place the text a fraction of a pixel apart).
        function profileDistance(a, b) {
            let best = Infinity
            for (let shift = -2; shift <= 2; ++shift) {
                let difference = 0
                for (let x = 0; x < Math.max(a.length, b.length); ++x)
                    difference += Math.abs((a[x] ?? 0) - (b[x + shift] ?? 0))
                best = Math.min(best, difference)
            }
            return best
        }

        // A capped count reads "99+" and "999+" in Arabic too: the ink of a bubble made there is
        // nearer to a bubble drawn in English with the count first than to one drawn there with
        // the plus first.
        function test_cappedCountsInArabic() {
            const bubbles = ["bubble-capped", "navigation-2"].map(name => named(name))
            const make = properties => createTemporaryObject(referenceComponent, host, properties)
            const references = bubbles.map(bubble => {
                                               const drawn = text => inkColumns(make({
                                                                                         "number": 1,
                                                                                         "font": bubble.font,
                                                                                         "text": text
                                                                                     }))
                                               return {
                                                   "countFirst": drawn(bubble.maxNumber + "+"),
                                                   "plusFirst": drawn("+" + bubble.maxNumber)
                                               }
                                           })
            Rig.setLanguage("ar")
            bubbles.forEach((bubble, index) => {
                                const seen = inkColumns(make({
                                                                 "number": bubble.maxNumber + 1,
                                                                 "maxNumber": bubble.maxNumber,
                                                                 "font": bubble.font
                                                             }))
                                const countFirst = profileDistance(seen, references[index].countFirst)
                                const plusFirst = profileDistance(seen, references[index].plusFirst)
                                verify(countFirst < plusFirst, bubble.objectName + " reads with the plus first: "
                                       + countFirst + " against " + plusFirst)
                            })
            Rig.setLanguage("en")
        }

        function test_gallery() {
            const taken = {}
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    const bubble = named("bubble-capped")
                                    return {
                                        "apart": ["name-one", "bubble-one", "name-capped", "bubble-capped", "seen-online",
                                            "seen-minutes", "seen-unknown", "navigation-0",
                                            "navigation-1", "navigation-2"],
                                        "geometry": {
                                            "bubble-capped": {
                                                "x": language === "ar" ? 1280 - 40 - 360 + 16 : 40 + 360 - 16 - bubble.width
                                            },
                                            "seen-online": {
                                                "x": language === "ar" ? 1280 - 40 - 360 : 40,
                                                "width": 360
                                            }
                                        }
                                    }
                                })
            Probe.check(screen, shots, taken)
            compare(named("bubble-capped").text, "99+")
            compare(named("navigation-1").text, "998")
            compare(named("navigation-2").text, "999+")
            verify(named("seen-online").isOnline)
            compare(named("seen-minutes").text, "last seen 5 min. ago")
            verify(!named("seen-unknown").isOnline)
            compare(named("seen-unknown").text, "Last seen a long time ago")
        }
    }
}
