import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../controlsscreens/Probe.js" as Probe

// The message list's floating day label over rows of red and green stripes under text: the
// label's inside mixes the rows under it (a sharp copy would show one row's colour), and its
// corners outside the rounded shape show the rows themselves; both themes and Arabic.
TestHost {
    id: host

    readonly property color red: "#e53935"
    readonly property color green: "#43a047"
    readonly property int stripe: 12

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    ListView {
        id: list

        anchors.fill: parent
        model: Math.floor(host.height / host.stripe)
        interactive: false
        delegate: Rectangle {
            required property int index

            width: list.width
            height: host.stripe
            color: index % 2 === 0 ? host.red : host.green

            Text {
                x: 560 + (parent.index % 7) * 9
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 9
                color: Theme.textPrimaryColor
                text: "Let's meet tomorrow then, at ten"
            }
        }
    }

    FloatingDateLabel {
        id: label

        objectName: "dayLabel"
        x: Math.round((host.width - width) / 2)
        // On a red stripe's top edge, so that the label's top corners lie over red.
        y: host.stripe * 4
        listView: list
    }

    ScreenTest {
        id: screen

        name: "DayLabel"

        function prepare(language, theme) {
            label.text = language === "ar" ? "04 مارس" : "04 March"
            waitForRendering(label)
        }

        function test_blurredAndRounded() {
            verify(label.shaderEffects)
            const taken = {}
            const shots = shoot("label", (language, theme) => {
                                    // The label's top edge lies on a red stripe's: its first
                                    // stripe is red, its second green.
                                    taken[language + "-" + theme] = {
                                        "corner": label.mapToItem(null, 1, 1),
                                        "onRed": label.mapToItem(null, 6, host.stripe / 2),
                                        "onGreen": label.mapToItem(null, 6, host.stripe * 1.5),
                                        "sharpRed": Probe.over(Theme.surfacePillColor, 1, host.red),
                                        "sharpGreen": Probe.over(Theme.surfacePillColor, 1, host.green)
                                    }
                                    return {}
                                })
            const red = Qt.rgba(host.red.r, host.red.g, host.red.b, 1)
            for (const key in shots) {
                const probe = taken[key]
                const seen = point => pixelAt(shots[key], Math.round(point.x), Math.round(point.y))
                const corner = seen(probe.corner)
                verify(Probe.near(corner, red, 6), key + ": the label's corner shows the row under it: "
                       + Probe.hex(corner))
                // Sharp, the two stripes would differ as much under the tint as beside it.
                const onRed = seen(probe.onRed)
                const onGreen = seen(probe.onGreen)
                const sharp = probe.sharpRed.r - probe.sharpGreen.r
                verify(onRed.r - onGreen.r < sharp * 0.75,
                       key + ": the label mixes the stripes under it: " + Probe.hex(onRed) + " over red, "
                       + Probe.hex(onGreen) + " over green")
                verify(onRed.r > onGreen.r, key + ": the stripes show through the label: "
                       + Probe.hex(onRed) + " over red, " + Probe.hex(onGreen) + " over green")
            }
        }
    }
}
