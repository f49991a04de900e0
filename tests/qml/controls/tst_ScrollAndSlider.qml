import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The scroll bars by the size of what they scroll and their policy, the auto-hiding bar, and the
// slider's steps, clamping and geometry.
TestHost {
    id: host

    Flickable {
        id: view

        x: 20
        y: 20
        width: 200
        height: 200
        contentHeight: 1000
        clip: true

        ScrollBar.vertical: ScrollBar {
            id: bar
        }
    }
    Flickable {
        id: autoView

        x: 240
        y: 20
        width: 200
        height: 200
        contentHeight: 1000
        clip: true

        ScrollBar.vertical: AutoHideScrollBar {
            id: autoBar
        }
    }
    Slider {
        id: slider

        x: 20
        y: 260
        width: 200
        from: 1
        to: 4
        value: 1
    }
    Slider {
        id: vertical

        x: 460
        y: 20
        height: 200
        orientation: Qt.Vertical
    }
    ScrollBar {
        id: loose

        x: 500
        y: 20
        width: 10
        height: 500
        orientation: Qt.Vertical
    }

    TestCase {
        name: "ScrollAndSlider"
        when: windowShown

        function init() {
            view.contentHeight = 1000
            view.contentY = 0
            bar.policy = ScrollBar.AsNeeded
            bar.interactive = true
            autoView.contentY = 0
            slider.from = 1
            slider.to = 4
            slider.value = 1
            slider.stepSize = 0
            slider.snapMode = Slider.NoSnap
            slider.LayoutMirroring.enabled = false
            slider.LayoutMirroring.childrenInherit = true
            vertical.value = 0
            // Each case starts with the handles faded out.
            tryCompare(bar.contentItem, "opacity", 0, 2000)
            tryCompare(autoBar, "opacity", 0, 2000)
        }

        function handle(scrollBar) {
            return scrollBar.contentItem
        }

        function test_handleByContentSize_data() {
            return [{
                    "tag": "long content, scrolled: shown",
                    "contentHeight": 1000,
                    "policy": ScrollBar.AsNeeded,
                    "shown": 0.75,
                    "visible": true
                }, {
                    "tag": "content that fits: never shown",
                    "contentHeight": 150,
                    "policy": ScrollBar.AsNeeded,
                    "shown": 0,
                    "visible": true
                }, {
                    "tag": "content exactly the view's height: never shown",
                    "contentHeight": 200,
                    "policy": ScrollBar.AsNeeded,
                    "shown": 0,
                    "visible": true
                }, {
                    "tag": "always on over content that fits",
                    "contentHeight": 150,
                    "policy": ScrollBar.AlwaysOn,
                    "shown": 0.75,
                    "visible": true
                }, {
                    "tag": "always off",
                    "contentHeight": 1000,
                    "policy": ScrollBar.AlwaysOff,
                    "shown": 0,
                    "visible": false
                }]
        }
        function test_handleByContentSize(data) {
            view.contentHeight = data.contentHeight
            bar.policy = data.policy
            compare(bar.visible, data.visible)
            if (!data.visible)
                return
            // In use (as the view sets it while it moves, and the bar while pressed).
            bar.active = true
            if (data.shown > 0)
                tryCompare(handle(bar), "opacity", data.shown, 1000)
            wait(100)
            compare(handle(bar).opacity, data.shown)
            bar.active = false
            if (data.policy === ScrollBar.AlwaysOn) {
                wait(800)
                compare(handle(bar).opacity, 0.75, "always on stays")
            }
        }

        function test_handleFadesAfterUse() {
            mouseWheel(view, 100, 100, 0, -120)
            tryCompare(handle(bar), "opacity", 0.75, 1000)
            // Once the view rests: 450 ms at 0.75, then a fade of 200 ms.
            tryVerify(() => !bar.active, 2000)
            wait(300)
            compare(handle(bar).opacity, 0.75)
            tryCompare(handle(bar), "opacity", 0, 1000)
        }

        function test_thickness_data() {
            return [{
                    "tag": "interactive",
                    "interactive": true,
                    "handle": 6,
                    "bar": 10
                }, {
                    "tag": "not interactive",
                    "interactive": false,
                    "handle": 2,
                    "bar": 6
                }]
        }
        function test_thickness(data) {
            bar.interactive = data.interactive
            compare(handle(bar).implicitWidth, data.handle)
            compare(bar.implicitWidth, data.bar)
            compare(handle(bar).color, Theme.textSecondaryColor)
        }

        function test_minimumSize() {
            fuzzyCompare(loose.minimumSize, 0.02, 1e-9)
        }

        function test_autoHideBar() {
            compare(autoBar.opacity, 0)
            // Hovering alone shows nothing.
            mouseMove(autoBar, 5, 20)
            wait(100)
            compare(autoBar.opacity, 0)
            mouseWheel(autoView, 100, 100, 0, -120)
            tryCompare(autoBar, "opacity", 1, 500)
            // Hidden again a second after the last move.
            tryVerify(() => autoView.contentY > 0 && !autoView.moving, 2000)
            const lastMove = Date.now()
            tryCompare(autoBar, "opacity", 0, 3000)
            verify(Date.now() - lastMove >= 600, "hidden too early")
        }

        function test_autoHideBarDragScrollsAndShows() {
            compare(autoBar.opacity, 0)
            const x = autoBar.width / 2
            mousePress(autoBar, x, 10)
            mouseMove(autoBar, x, 60)
            mouseMove(autoBar, x, 110)
            mouseRelease(autoBar, x, 110)
            verify(autoView.contentY > 0, "the invisible bar still drags")
            tryCompare(autoBar, "opacity", 1, 500)
        }

        function test_clamping_data() {
            return [{
                    "tag": "above the range",
                    "value": 5,
                    "result": 4
                }, {
                    "tag": "below the range",
                    "value": 0.5,
                    "result": 1
                }, {
                    "tag": "inside",
                    "value": 2.5,
                    "result": 2.5
                }]
        }
        function test_clamping(data) {
            slider.value = data.value
            compare(slider.value, data.result)
        }

        function test_steps_data() {
            return [{
                    "tag": "Right steps up",
                    "stepSize": 0.5,
                    "start": 1,
                    "keys": [Qt.Key_Right, Qt.Key_Right],
                    "result": 2
                }, {
                    "tag": "Left steps down",
                    "stepSize": 0.5,
                    "start": 3,
                    "keys": [Qt.Key_Left],
                    "result": 2.5
                }, {
                    "tag": "no step below from",
                    "stepSize": 1,
                    "start": 1,
                    "keys": [Qt.Key_Left, Qt.Key_Down],
                    "result": 1
                }, {
                    "tag": "no step beyond to",
                    "stepSize": 1,
                    "start": 3.5,
                    "keys": [Qt.Key_Right, Qt.Key_Up],
                    "result": 4
                }]
        }
        function test_steps(data) {
            slider.stepSize = data.stepSize
            slider.value = data.start
            slider.forceActiveFocus()
            for (const key of data.keys)
                keyClick(key)
            compare(slider.value, data.result)
        }

        function test_clickSnapsToSteps() {
            slider.stepSize = 1
            slider.snapMode = Slider.SnapAlways
            // A click at 60 % of the travel: 2.8, snapped to 3.
            mouseClick(slider, 8 + 0.6 * (200 - 16), slider.height / 2)
            compare(slider.value, 3)
        }

        function test_geometry_data() {
            return [{
                    "tag": "at from",
                    "value": 1,
                    "mirrored": false,
                    "handle": 0,
                    "fillX": 0,
                    "fill": 0
                }, {
                    "tag": "at to",
                    "value": 4,
                    "mirrored": false,
                    "handle": 184,
                    "fillX": 0,
                    "fill": 200
                }, {
                    "tag": "a third",
                    "value": 2,
                    "mirrored": false,
                    "handle": 184 / 3,
                    "fillX": 0,
                    "fill": 200 / 3
                }, {
                    "tag": "a third, mirrored: from the right",
                    "value": 2,
                    "mirrored": true,
                    "handle": 184 * 2 / 3,
                    "fillX": 200 * 2 / 3,
                    "fill": 200 / 3
                }]
        }
        function test_geometry(data) {
            slider.value = data.value
            slider.LayoutMirroring.enabled = data.mirrored
            compare(slider.implicitWidth, 200)
            compare(slider.implicitHeight, 16)
            fuzzyCompare(slider.handle.x, data.handle, 1e-9)
            compare(slider.handle.y, 0)
            compare(slider.handle.width, 16)
            compare(slider.handle.color, Theme.textPrimaryColor)
            const track = slider.background
            compare(track.width, 200)
            compare(track.height, 2)
            compare(track.y, 7)
            compare(track.color, Theme.textSecondaryColor)
            const fill = findChild(slider, "fill")
            fuzzyCompare(fill.x, data.fillX, 1e-9)
            fuzzyCompare(fill.width, data.fill, 1e-9)
            compare(fill.color, Theme.textAccentColor)
        }

        function test_verticalRisesWithTheValue() {
            vertical.value = 0.25
            const fill = findChild(vertical, "fill")
            const track = vertical.background
            compare(track.width, 2)
            compare(track.height, 200)
            compare(vertical.handle.y, 0.75 * (200 - 16))
            compare(fill.y, 0.75 * 200)
            compare(fill.height, 0.25 * 200)
            compare(fill.y + fill.height, track.height)
        }
    }
}
