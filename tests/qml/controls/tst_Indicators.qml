import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The busy spinner and its overlay, the fading dots, the flat progress bar with its two faces and
// the round progress ring.
TestHost {
    id: host

    Item {
        id: spinnerParent

        x: 20
        y: 20
        width: 40
        height: 40

        BusyIndicator {
            id: spinner
        }
    }
    BusyIndicator {
        id: smallSpinner

        x: 80
        y: 20
        width: 24
        height: 24
    }
    ProgressBar {
        id: bar

        x: 20
        y: 80
        width: 200
        height: 8
    }
    // The ring is white: it is drawn on black (a sibling, as the test grabs the ring by its x
    // and y).
    Rectangle {
        x: 240
        y: 20
        width: 42
        height: 42
        color: "black"
    }
    RoundProgressBar {
        id: ring

        x: 240
        y: 20
        width: 42
        height: 42
    }

    // What lies under the busy overlay: a button and a list that scrolls.
    Rectangle {
        id: button

        property int clicks: 0

        x: 20
        y: 300
        width: 100
        height: 40

        MouseArea {
            anchors.fill: parent
            onClicked: ++button.clicks
        }
    }
    ListView {
        id: list

        x: 140
        y: 300
        width: 100
        height: 100
        model: 50
        delegate: Rectangle {
            required property int index

            width: 100
            height: 20
        }
    }
    Loader {
        id: overlayLoader

        x: 0
        y: 280
        width: 400
        height: 200
        active: false
        sourceComponent: BusyIndicatorOverlay {}
    }

    Component {
        id: dotsComponent

        DotBusyIndicator {}
    }
    Component {
        id: ringComponent

        RoundProgressBar {
            width: 42
            height: 42
        }
    }

    TestCase {
        name: "Indicators"
        when: windowShown

        function init() {
            spinnerParent.visible = true
            bar.from = 0
            bar.to = 1
            bar.value = 0
            bar.indeterminate = false
            bar.LayoutMirroring.enabled = false
            bar.LayoutMirroring.childrenInherit = true
            overlayLoader.active = false
            button.clicks = 0
            list.contentY = 0
        }

        function animation(item) {
            for (const child of item.resources)
                if (child instanceof NumberAnimation)
                    return child
            return null
        }

        function test_spinnerRunsWhileVisible() {
            compare(spinner.width, 32)
            compare(spinner.height, 32)
            compare(spinner.source, Theme.image("logo vorlane/light/62-container"))
            tryVerify(() => spinner.rotation > 20, 1000)
            spinnerParent.visible = false
            const stoppedAt = spinner.rotation
            wait(100)
            compare(spinner.rotation, stoppedAt, "hiding an ancestor stops the turn")
            spinnerParent.visible = true
            // Shown again it starts over from the top.
            verify(spinner.rotation < stoppedAt || stoppedAt < 30, spinner.rotation + " after " + stoppedAt)
            tryVerify(() => spinner.rotation > 0, 1000)
        }

        // The logo in its own colours: the red dot at its centre, where the loader ring it
        // replaced has a hole, on the logo's black disc.
        function test_spinnerShowsTheLogo() {
            // Through its parent, which draws it turned about its centre as the window does.
            const image = grabImage(spinnerParent)
            const centre = image.pixel(16, 16)
            verify(Qt.colorEqual(centre, "#C23829"), String(centre))
            const disc = image.pixel(16, 3)
            verify(disc.a > 0.99 && disc.r < 0.05 && disc.g < 0.05 && disc.b < 0.05, String(disc))
        }

        function test_smallSpinnerKeepsItsSourceSize() {
            compare(smallSpinner.width, 24)
            compare(smallSpinner.sourceSize, Qt.size(32, 32))
        }

        function test_overlayTakesPressesNotWheel() {
            overlayLoader.active = true
            const overlay = overlayLoader.item
            compare(findChild(overlay, "busyIndicator").width, 24)
            mouseClick(button)
            compare(button.clicks, 0, "the button under the overlay got the click")
            mouseWheel(list, 50, 50, 0, -120)
            tryVerify(() => list.contentY > 0, 1000, "a wheel turn scrolls the list under the overlay")
            overlayLoader.active = false
            mouseClick(button)
            compare(button.clicks, 1)
        }

        function test_dotsFadeInTurn() {
            const dots = createTemporaryObject(dotsComponent, host)
            compare(dots.width, 24)
            compare(dots.height, 4)
            const first = findChild(dots, "dot0")
            const second = findChild(dots, "dot1")
            const third = findChild(dots, "dot2")
            compare(first.opacity, 0)
            compare(second.opacity, 0)
            compare(third.opacity, 0)
            // The first leads the second, which leads the third.
            tryVerify(() => first.opacity > 0.3, 1000)
            verify(first.opacity > second.opacity)
            verify(second.opacity >= third.opacity)
            // Followed frame by frame: a busy machine can poll past the top and the bottom.
            let peaked = false
            let low = 1
            const follow = () => {
                if (first.opacity > 0.95)
                    peaked = true
                else if (peaked)
                    low = Math.min(low, first.opacity)
            }
            first.opacityChanged.connect(follow)
            tryVerify(() => peaked, 3000, "it shows fully")
            tryVerify(() => low < 0.05, 3000, "and fades out again")
            first.opacityChanged.disconnect(follow)
            compare(second.x - first.x, 8)
        }

        function test_progressFill_data() {
            return [{
                    "tag": "at from: track alone",
                    "value": 0,
                    "mirrored": false,
                    "x": 0,
                    "width": 0
                }, {
                    "tag": "half",
                    "value": 50,
                    "mirrored": false,
                    "x": 0,
                    "width": 100
                }, {
                    "tag": "a quarter",
                    "value": 25,
                    "mirrored": false,
                    "x": 0,
                    "width": 50
                }, {
                    "tag": "done",
                    "value": 100,
                    "mirrored": false,
                    "x": 0,
                    "width": 200
                }, {
                    "tag": "beyond the end is held at the end",
                    "value": 150,
                    "mirrored": false,
                    "x": 0,
                    "width": 200
                }, {
                    "tag": "a quarter, mirrored: from the right",
                    "value": 25,
                    "mirrored": true,
                    "x": 150,
                    "width": 50
                }]
        }
        function test_progressFill(data) {
            bar.to = 100
            bar.value = data.value
            bar.LayoutMirroring.enabled = data.mirrored
            const fill = findChild(bar, "fill")
            compare(fill.x, data.x)
            compare(fill.width, data.width)
            compare(fill.height, 8)
            compare(fill.radius, 4)
            compare(fill.color, Theme.textAccentColor)
            compare(bar.background.color, Theme.textSecondaryColor)
            compare(bar.background.opacity, 0.2)
            compare(bar.background.radius, 4)
        }

        function test_indeterminateFaceRuns() {
            bar.value = 0.5
            bar.indeterminate = true
            const fill = findChild(bar, "fill")
            const places = []
            tryVerify(() => {
                          if (fill.width > 0 && places.indexOf(fill.x) < 0)
                              places.push(fill.x)
                          return places.length >= 3
                      }, 2000, "the segment moves")
            for (let i = 0; i < 20; ++i) {
                verify(fill.x >= 0 && fill.x + fill.width <= 200 + 1e-9, fill.x + " + " + fill.width)
                verify(fill.width <= 60 + 1e-9)
                wait(50)
            }
            bar.indeterminate = false
            compare(fill.x, 0)
            compare(fill.width, 100)
        }

        function test_ringStates() {
            const created = createTemporaryObject(ringComponent, host)
            const canvas = findChild(created, "ring")
            const spin = findChild(created, "spin")
            compare(canvas.degree, 180)
            verify(spin.running, "a running transfer turns the half ring")
            wait(300)
            created.progress = 0.25
            compare(canvas.degree, 90)
            verify(!spin.running)
            // The arc drawn from now on starts at the top, not turned by the angle reached.
            wait(50)
            compare(canvas.rotation, 0)
            created.updownloadActive = false
            compare(canvas.degree, 90, "after the first progress only the progress counts")
            created.updownloadActive = true
            created.progress = 0
            compare(canvas.degree, 0)
            verify(spin.running, "back at 0 it turns again")
            created.progress = 1
            compare(canvas.degree, 360)
            verify(!spin.running)
        }

        function test_pausedRingShowsNothingUntilItRuns() {
            const created = createTemporaryObject(ringComponent, host, {
                                                      "updownloadActive": false
                                                  })
            const canvas = findChild(created, "ring")
            compare(canvas.degree, 0)
            verify(!findChild(created, "spin").running)
            created.updownloadActive = true
            compare(canvas.degree, 180)
            verify(findChild(created, "spin").running)
        }

        function test_ringPaintsAWhiteArc() {
            ring.progress = 0.5
            waitForRendering(ring)
            const image = grabImage(ring)
            // The right half is drawn (12 to 6 o'clock clockwise) on the circle of radius 18, the
            // left half is not.
            for (const point of [[39, 21], [21, 3], [34, 8]]) {
                const pixel = image.pixel(point[0], point[1])
                verify(pixel.r > 0.9 && pixel.g > 0.9 && pixel.b > 0.9, point + ": " + pixel)
            }
            compare(String(image.pixel(3, 21)), "#000000")
            compare(String(image.pixel(21, 21)), "#000000")
        }
    }
}
