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
                                    const tint = Theme.surfacePillColor
                                    const middle = label.height / 2
                                    // Row stripes cross the label: the middle of a stripe,
                                    // sharp, would be that stripe's colour under the tint.
                                    const onGreen = host.stripe * 1.5
                                    taken[language + "-" + theme] = {
                                        "corner": label.mapToItem(null, 1, 1),
                                        "inside": label.mapToItem(null, 6, onGreen),
                                        "red": Qt.rgba(host.red.r, host.red.g, host.red.b, 1),
                                        "sharpGreen": Probe.over(tint, 1, host.green),
                                        "sharpRed": Probe.over(tint, 1, host.red)
                                    }
                                    verify(middle > onGreen - host.stripe)
                                    return {}
                                })
            for (const key in shots) {
                const probe = taken[key]
                const corner = pixelAt(shots[key], Math.round(probe.corner.x), Math.round(probe.corner.y))
                verify(Probe.near(corner, probe.red, 6),
                       key + ": the label's corner shows the row under it: " + Probe.hex(corner))
                const inside = pixelAt(shots[key], Math.round(probe.inside.x), Math.round(probe.inside.y))
                verify(!Probe.near(inside, probe.sharpGreen, 12) && !Probe.near(inside, probe.sharpRed, 12),
                       key + ": the label mixes the rows under it: " + Probe.hex(inside))
                verify(inside.r > probe.sharpGreen.r + 0.05,
                       key + ": the red rows show through the label: " + Probe.hex(inside))
            }
        }
    }
}
