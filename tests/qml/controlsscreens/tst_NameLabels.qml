import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The name label gallery: chat-list rows with and without the mute badge, a long name elided
// before its badge, centred and right-aligned names, the larger accent badge of a profile
// header, and the upright separators between two columns; both themes and Arabic.
TestHost {
    id: host

    readonly property bool arabic: Rig.language === "ar"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    RowLayout {
        id: columns

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 40
        height: 420
        spacing: 24

        ColumnLayout {
            id: list

            Layout.preferredWidth: 320
            Layout.alignment: Qt.AlignTop
            spacing: 0

            Repeater {
                model: [{
                        "name": "short",
                        "en": "Ann Lee",
                        "ar": "آن لي",
                        "muted": true
                    }, {
                        "name": "plain",
                        "en": "Bob Stone",
                        "ar": "بوب ستون",
                        "muted": false
                    }, {
                        "name": "long",
                        "en": "Alexandra Konstantinopolskaya-Wolfeschlegel",
                        "ar": "ألكسندرا كونستانتينوبولسكايا فولفشليغل الطويلة جدا",
                        "muted": true
                    }]

                delegate: Rectangle {
                    id: chatRow

                    required property var modelData

                    objectName: "row-" + chatRow.modelData.name
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    color: Theme.surfaceLower1Color

                    UserNameLabel {
                        objectName: "name-" + chatRow.modelData.name
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        text: host.arabic ? chatRow.modelData.ar : chatRow.modelData.en
                        extraBadgeSource: chatRow.modelData.muted ? Theme.image("Icon/12/fill/mute") : ""
                    }
                }
            }
        }
        VerticalLine {
            objectName: "line"
        }
        ColumnLayout {
            Layout.preferredWidth: 320
            Layout.alignment: Qt.AlignTop
            spacing: 16

            UserNameLabel {
                objectName: "name-centred"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.boldTitle3Font
                text: host.arabic ? "سارة كونور" : "Sarah Connor"
                extraBadgeSource: Theme.image("Icon/16/fill/mute")
                extraBadgeSize: 16
                extraBadgeColor: Theme.textAccentColor
            }
            UserNameLabel {
                objectName: "name-right"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: host.arabic ? "فريق الدعم" : "Support team"
                extraBadgeSource: Theme.image("Icon/12/fill/mute")
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                Layout.maximumHeight: 40
                spacing: 12

                Label {
                    objectName: "left-of-break"
                    text: host.arabic ? "جهات الاتصال" : "Contacts"
                }
                VerticalBreak {
                    objectName: "break"
                }
                Label {
                    objectName: "right-of-break"
                    text: host.arabic ? "المكالمات" : "Calls"
                }
            }
        }
    }

    ScreenTest {
        id: screen

        name: "NameLabels"

        function named(name) {
            return findChild(columns, name)
        }

        function probes() {
            const bg = Theme.surfaceBgColor
            const line = named("line")
            const brk = named("break")
            compare(brk.height, 40)
            return [Probe.at(line, 0, 200, Probe.over(Theme.surfaceStrokeColor, 0.4, bg), "vertical line"),
                    Probe.at(brk, 0, brk.height / 2, Theme.surfaceStrokeColor, "vertical break"),
                    Probe.at(named("row-short"), 4, 4, Theme.surfaceLower1Color, "row")]
        }

        // Each badge lies inside its row and its label, after the name (before it in Arabic).
        function badgeFaults(language) {
            const faults = []
            for (const name of ["short", "long", "centred", "right"]) {
                const label = named("name-" + name)
                const badge = findChild(label, "extraBadge")
                const box = badge.mapToItem(label, 0, 0)
                if (box.x < 0 || box.x + badge.width > label.width + 0.5)
                    faults.push(name + ": the badge leaves its label at " + box.x)
                const textStart = label.textX
                const textEnd = label.textX + label.paintedW
                if (language === "ar" ? box.x + badge.width > textStart : box.x < textEnd)
                    faults.push(name + ": the badge overlaps the name")
            }
            return faults
        }

        function test_gallery() {
            const taken = {}
            const faults = []
            const shots = shoot("gallery", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    faults.push(...badgeFaults(language))
                                    return {
                                        "allowTruncated": ["name-long"],
                                        "apart": ["row-short", "row-plain", "row-long", "line", "left-of-break", "break",
                                            "right-of-break"],
                                        "geometry": {
                                            "row-short": {
                                                "x": language === "ar" ? 1280 - 40 - 320 : 40,
                                                "width": 320
                                            },
                                            "line": {
                                                "x": language === "ar" ? 1280 - 40 - 320 - 24 - 1 : 40 + 320 + 24,
                                                "width": 1,
                                                "height": 420
                                            }
                                        }
                                    }
                                })
            compare(faults, [])
            Probe.check(screen, shots, taken)
            // The long name is elided, the others are shown whole.
            verify(named("name-long").truncated)
            verify(!named("name-short").truncated)
        }
    }
}
