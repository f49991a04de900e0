import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The rounded and the blurred picture on a real window: the corners of a rounded picture show
// the window's background and its inside the picture, also when a fitted picture paints less
// than the item; a blurred picture mixes the colours across an edge of the picture and keeps its
// own corners unless it is rounded too.
TestHost {
    id: host

    readonly property url quadrants: Qt.resolvedUrl("../controls/quadrants.svg")
    readonly property color red: "#e53935"
    readonly property color green: "#43a047"
    readonly property color blue: "#1e88e5"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor

        Row {
            x: 40
            y: 40
            spacing: 40

            RoundedImage {
                objectName: "rounded"
                width: 120
                height: 120
                radius: 24
                fillMode: Image.Stretch
                source: host.quadrants
            }
            RoundedImage {
                objectName: "roundedFit"
                width: 200
                height: 100
                radius: 20
                fillMode: Image.PreserveAspectFit
                source: host.quadrants
            }
            BlurredImage {
                objectName: "blurred"
                width: 120
                height: 120
                blur: 1
                blurMax: 32
                fillMode: Image.Stretch
                source: host.quadrants
            }
            BlurredImage {
                objectName: "sharp"
                width: 120
                height: 120
                blur: 0
                fillMode: Image.Stretch
                source: host.quadrants
            }
            BlurredImage {
                objectName: "blurredRound"
                width: 120
                height: 120
                radius: 24
                blur: 0.5
                blurMax: 16
                fillMode: Image.Stretch
                source: host.quadrants
            }
        }
    }

    ScreenTest {
        id: screen

        name: "ImageEffects"

        function named(name) {
            return findChild(host, name)
        }

        function probes() {
            const bg = Theme.surfaceBgColor
            const rounded = named("rounded")
            const fit = named("roundedFit")
            const blurred = named("blurred")
            const sharp = named("sharp")
            const round = named("blurredRound")
            return [Probe.at(rounded, 2, 2, bg, "rounded top-left corner"),
                    Probe.at(rounded, 117, 2, bg, "rounded top-right corner"),
                    Probe.at(rounded, 2, 117, bg, "rounded bottom-left corner"),
                    Probe.at(rounded, 117, 117, bg, "rounded bottom-right corner"),
                    Probe.at(rounded, 1, 60 + 5, host.blue, "rounded left edge"),
                    Probe.at(rounded, 30, 30, host.red, "rounded inside"),
                    Probe.at(fit, 52, 2, bg, "fitted picture's corner"),
                    Probe.at(fit, 20, 50, bg, "beside the fitted picture"),
                    Probe.at(fit, 75, 25, host.red, "fitted picture inside"),
                    Probe.at(fit, 147, 97, bg, "fitted picture's far corner"),
                    Probe.at(blurred, 2, 2, host.red, "blurred corner keeps its colour", 6),
                    Probe.at(sharp, 62, 30, host.green, "unblurred edge stays sharp"),
                    Probe.at(round, 2, 2, bg, "blurred rounded corner"),
                    Probe.at(round, 14, 14, host.red, "blurred rounded inside", 6)]
        }

        function test_effects() {
            verify(Rig.onScreen)
            for (const name of ["rounded", "roundedFit", "blurred", "sharp", "blurredRound"])
                tryCompare(named(name), "status", Image.Ready)
            verify(named("rounded").masked)
            const taken = {}
            const mixed = {}
            const shots = shoot("effects", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    const blurred = named("blurred")
                                    const point = blurred.mapToItem(null, 62, 30)
                                    mixed[language + "-" + theme] = point
                                    return {
                                        "apart": ["rounded", "roundedFit", "blurred", "sharp", "blurredRound"]
                                    }
                                })
            Probe.check(screen, shots, taken)
            for (const key in shots) {
                const seen = pixelAt(shots[key], Math.round(mixed[key].x), Math.round(mixed[key].y))
                verify(!Probe.near(seen, host.green, 12) && !Probe.near(seen, host.red, 12),
                       key + ": the blur does not mix red and green: " + Probe.hex(seen))
                verify(seen.r > 0.3 && seen.g > 0.3, key + ": " + Probe.hex(seen))
            }
        }
    }
}
