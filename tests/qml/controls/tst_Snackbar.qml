import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The snackbar: its size and place, the fade in, hold and fade out over 1.5 s ending in
// closed(), the callback, and clicks through a bar without one or a bar that is gone.
TestHost {
    id: host

    // What lies beneath the bars.
    MouseArea {
        anchors.fill: parent
        onClicked: host.record("beneath", [])
    }

    Component {
        id: snackbarComponent

        Snackbar {
        }
    }

    TestCase {
        name: "Snackbar"
        when: windowShown

        // Creates a bar as the main window does: destroyed when it closes. Records the moments
        // of its opacity changes and of its end.
        function show(properties) {
            const bar = snackbarComponent.createObject(host, properties)
            const started = Date.now()
            const life = {"bar": bar, "started": started, "opacities": [], "closed": []}
            bar.opacityChanged.connect(() => life.opacities.push([Date.now() - started, bar.opacity]))
            bar.closed.connect(() => {
                                   life.closed.push(Date.now() - started)
                                   bar.destroy()
                               })
            return life
        }

        function init() {
            Rig.reset()
        }

        function test_size_data() {
            return [{"tag": "with icon", "showIcon": true, "text": "Link copied"},
                    {"tag": "without icon", "showIcon": false, "text": "Original message deleted"},
                    {"tag": "long text", "showIcon": true,
                        "text": "A text much longer than a bar usually holds, all on one line without wrapping"}]
        }
        function test_size(data) {
            const life = show({"text": data.text, "showIcon": data.showIcon})
            const bar = life.bar
            const icon = findChild(bar, "snackbarIcon")
            const text = findChild(bar, "snackbarText")
            compare(text.text, data.text)
            compare(text.lineCount, 1)
            compare(icon.visible, data.showIcon)
            const expected = data.showIcon ? 24 + icon.width + 12 + text.width + 24 : 48 + text.width
            // The row places its children on whole pixels.
            fuzzyCompare(bar.width, expected, 1)
            compare(bar.height, 32 + Math.max(data.showIcon ? icon.height : 0, text.height))
            fuzzyCompare(text.mapToItem(bar, 0, 0).x, data.showIcon ? 24 + icon.width + 12 : 24, 1)
            fuzzyCompare(bar.x, (host.width - bar.width) / 2, 1)
            compare(bar.y, 44)
            compare(bar.radius, 12)
            compare(bar.color, Theme.surfaceChrome2Color)
            tryCompare(life.closed, "length", 1, 3000)
        }

        // 500 ms in, 500 ms at full opacity, 500 ms out, then closed() once. Moments are lower
        // bounds: a loaded machine draws later, never sooner.
        function test_fade() {
            const life = show({"text": "Copied"})
            compare(life.bar.opacity, 0)
            tryVerify(() => life.closed.length === 1, 4000)
            wait(100)
            compare(life.closed.length, 1)
            const full = life.opacities.filter(entry => entry[1] === 1)
            verify(full.length >= 1, "it reached full opacity")
            verify(full[0][0] >= 450, "full after " + full[0][0] + " ms")
            const fadingOut = life.opacities.filter(entry => entry[1] < 1 && entry[0] > full[0][0])
            verify(fadingOut.length >= 1, "it faded out")
            verify(fadingOut[0][0] >= 950, "fading out after " + fadingOut[0][0] + " ms")
            compare(life.opacities[life.opacities.length - 1][1], 0)
            verify(life.closed[0] >= 1450, "closed after " + life.closed[0] + " ms")
        }

        function test_callback() {
            let calls = 0
            const life = show({"text": "Saved to Favorites", "callback": () => ++calls})
            const bar = life.bar
            mouseClick(bar)
            mouseClick(bar)
            compare(calls, 2)
            compare(Journal.count("host", "beneath"), 0)
            const where = bar.mapToItem(host, bar.width / 2, bar.height / 2)
            // The click does not shorten the bar's life.
            tryVerify(() => life.closed.length === 1, 4000)
            verify(life.closed[0] >= 1450)
            wait(50)
            mouseClick(host, where.x, where.y)
            compare(calls, 2)
            compare(Journal.count("host", "beneath"), 1)
        }

        function test_clicksPassWithoutCallback() {
            const life = show({"text": "Copied"})
            mouseClick(life.bar)
            compare(Journal.count("host", "beneath"), 1)
            tryVerify(() => life.closed.length === 1, 4000)
        }

        function test_twoBars() {
            const first = show({"text": "Copied"})
            wait(500)
            const second = show({"text": "Copied"})
            compare(second.bar.x, first.bar.x)
            compare(second.bar.y, first.bar.y)
            tryVerify(() => first.closed.length === 1, 4000)
            compare(second.closed.length, 0)
            tryVerify(() => second.closed.length === 1, 4000)
            verify(second.started + second.closed[0] >= first.started + first.closed[0])
            verify(second.closed[0] >= 1450)
        }
    }
}
