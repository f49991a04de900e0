import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The video player and its controls on a stand-in player: play and pause by a click on the
// picture and by the play button; back, forward and the seek bar clamped to the video and idle
// while its length is unknown; the row fading out while playing and back at a pause.
TestHost {
    id: host

    width: 800
    height: 600

    QtObject {
        id: fakePlayer

        property bool playing: false
        property real position: 0
        property real duration: 0
        property var videoOutput: null
        property url source

        function play() {
            playing = true
        }
        function pause() {
            playing = false
        }
    }

    VideoPlayer {
        id: player

        width: 400
        height: 300
        player: fakePlayer
        controls: controls
        videoSource: "file:///tmp/a.mp4"
    }

    VideoPlayerControls {
        id: controls

        y: 320
        width: 600
        height: 28
        player: fakePlayer
        hideIntervalMs: 20
    }

    TestCase {
        name: "VideoPlayerControls"
        when: windowShown

        function init() {
            fakePlayer.playing = false
            fakePlayer.position = 0
            fakePlayer.duration = 0
            controls.show()
        }

        function test_loadAndPlay() {
            compare(fakePlayer.source, Qt.url("file:///tmp/a.mp4"))
            verify(fakePlayer.videoOutput === player.videoOutput)
            verify(!fakePlayer.playing, "a new source does not play by itself")
            mouseClick(player)
            verify(fakePlayer.playing)
            mouseClick(findChild(controls, "playButton"))
            verify(!fakePlayer.playing)
        }

        function test_seeks_data() {
            return [{
                    "tag": "back near the start",
                    "duration": 60000,
                    "position": 5000,
                    "action": "back",
                    "position2": 0
                }, {
                    "tag": "back",
                    "duration": 60000,
                    "position": 20000,
                    "action": "back",
                    "position2": 5000
                }, {
                    "tag": "forward near the end",
                    "duration": 60000,
                    "position": 50000,
                    "action": "forward",
                    "position2": 60000
                }, {
                    "tag": "forward with no length",
                    "duration": 0,
                    "position": 0,
                    "action": "forward",
                    "position2": 0
                }, {
                    "tag": "mid-bar",
                    "duration": 60000,
                    "position": 0,
                    "action": "middle",
                    "position2": 30000
                }, {
                    "tag": "bar with no length",
                    "duration": 0,
                    "position": 0,
                    "action": "middle",
                    "position2": 0
                }]
        }

        function test_seeks(data) {
            fakePlayer.duration = data.duration
            fakePlayer.position = data.position
            const bar = findChild(controls, "seekBar")
            if (data.action === "middle")
                mouseClick(bar, bar.width / 2, bar.height / 2)
            else
                mouseClick(findChild(controls, data.action + "Button"))
            compare(fakePlayer.position, data.position2)
        }

        function test_fill() {
            fakePlayer.duration = 60000
            fakePlayer.position = 15000
            const bar = findChild(controls, "seekBar")
            compare(findChild(controls, "seekFill").width, bar.width / 4)
            fakePlayer.duration = 0
            compare(findChild(controls, "seekFill").width, 0)
        }

        function test_fading() {
            const row = findChild(controls, "controlsRow")
            fakePlayer.playing = true
            tryCompare(row, "opacity", 0)
            // The pointer over the video brings the row back, and it fades out again.
            mouseMove(player, 100, 100)
            verify(controls.hideTimer.running)
            tryVerify(() => row.opacity > 0)
            tryCompare(row, "opacity", 0)
            fakePlayer.playing = false
            tryCompare(row, "opacity", 1)
            verify(!controls.hideTimer.running)
        }
    }
}
