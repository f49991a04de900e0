import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "Probe.js" as Probe

// The rounded and the blurred picture on a real window: the corners of a rounded picture show
// the window's background and its inside the picture, also when a fitted picture paints less
// than the item; a blurred picture mixes the colours across an edge of the picture and keeps its
// own corners unless it is rounded too. A photo avatar is a disc, a rounded clip cuts its
// children, and a shadowed rectangle darkens the background beneath it. The same on the software
// scene graph (qml_controls_screens_software), which draws these without shaders, but for the
// rounded clip of a translucent rectangle.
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
        Row {
            // Beyond the shadow's reach from the window's edges.
            x: 80
            y: 200
            spacing: 40

            Avatar {
                objectName: "photoAvatar"
                width: 80
                height: 80
                source: host.quadrants
            }
            ClippingRadius {
                objectName: "clipped"
                width: 120
                height: 80
                radius: 20

                Rectangle {
                    x: 60
                    y: 40
                    width: 100
                    height: 100
                    color: host.blue
                }
            }
            ShadowRectangle {
                objectName: "shadowed"
                width: 160
                height: 60
                radius: 10
                color: host.green
            }
            ClippingRadius {
                objectName: "clippedOpaque"
                width: 120
                height: 80
                radius: 20
                color: host.green

                Rectangle {
                    x: 60
                    y: 40
                    width: 100
                    height: 100
                    color: host.blue
                }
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
            const avatar = named("photoAvatar")
            const clipped = named("clipped")
            const opaque = named("clippedOpaque")
            const shaderEffects = GraphicsInfo.api !== GraphicsInfo.Software
            // The software scene graph's layers hold no transparency: its rounded clip is square.
            const clips = shaderEffects ? [Probe.at(clipped, 116, 76, bg, "clipped child's corner"),
                                           Probe.at(clipped, 110, 70, host.blue, "clipped child inside"),
                                           Probe.at(clipped, 60, 79, host.blue, "clipped child's edge")]
                                        : [Probe.at(clipped, 110, 70, host.blue, "clipped child inside")]
            // An opaque one is cut on both.
            return clips.concat([Probe.at(opaque, 116, 76, bg, "opaque clip's corner"),
                    Probe.at(opaque, 3, 3, bg, "opaque clip's own corner"),
                    Probe.at(opaque, 110, 70, host.blue, "opaque clip's child inside"),
                    Probe.at(opaque, 30, 10, host.green, "opaque clip inside"),
                    Probe.at(rounded, 2, 2, bg, "rounded top-left corner"),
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
                    Probe.at(round, 14, 14, host.red, "blurred rounded inside", 6),
                    Probe.at(avatar, 8, 8, bg, "avatar's corner"),
                    Probe.at(avatar, 72, 72, bg, "avatar's far corner"),
                    Probe.at(avatar, 20, 20, host.red, "avatar inside"),
                    Probe.at(avatar, 1, 42, host.blue, "avatar's left rim")])
        }

        function test_effects() {
            verify(Rig.onScreen)
            for (const name of ["rounded", "roundedFit", "blurred", "sharp", "blurredRound"])
                tryCompare(named(name), "status", Image.Ready)
            tryCompare(named("photoAvatar"), "imageStatus", Image.Ready)
            verify(named("rounded").masked === (GraphicsInfo.api !== GraphicsInfo.Software))
            const taken = {}
            const mixed = {}
            const shade = {}
            const shots = shoot("effects", (language, theme) => {
                                    taken[language + "-" + theme] = probes()
                                    const blurred = named("blurred")
                                    const point = blurred.mapToItem(null, 62, 30)
                                    mixed[language + "-" + theme] = point
                                    const shadowed = named("shadowed")
                                    shade[language + "-" + theme] = {
                                        "under": shadowed.mapToItem(null, 80, 64),
                                        "near": shadowed.mapToItem(null, 80, 70),
                                        "far": shadowed.mapToItem(null, 80, 100),
                                        "background": Qt.color(Theme.surfaceBgColor)
                                    }
                                    return {
                                        "apart": ["rounded", "roundedFit", "blurred", "sharp", "blurredRound",
                                                  "photoAvatar", "clipped", "shadowed", "clippedOpaque"]
                                    }
                                })
            Probe.check(screen, shots, taken)
            for (const key in shots) {
                const seen = pixelAt(shots[key], Math.round(mixed[key].x), Math.round(mixed[key].y))
                verify(!Probe.near(seen, host.green, 12) && !Probe.near(seen, host.red, 12),
                       key + ": the blur does not mix red and green: " + Probe.hex(seen))
                verify(seen.r > 0.3 && seen.g > 0.3, key + ": " + Probe.hex(seen))
                // Darkest just under the rectangle, fading out with the distance.
                const at = point => pixelAt(shots[key], Math.round(point.x), Math.round(point.y))
                const light = c => c.r + c.g + c.b
                const far = at(shade[key].far)
                verify(Probe.near(far, shade[key].background, 3), key + " far from the shadow: " + Probe.hex(far))
                verify(light(at(shade[key].under)) + 0.01 < light(at(shade[key].near)),
                       key + ": " + Probe.hex(at(shade[key].under)) + " " + Probe.hex(at(shade[key].near)))
                verify(light(at(shade[key].near)) + 0.01 < light(far),
                       key + ": " + Probe.hex(at(shade[key].near)) + " " + Probe.hex(far))
            }
        }
    }
}
