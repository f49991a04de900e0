import QtQuick
import QtMultimedia
import QtTest
import dwel.vorlane
import vorlane.test
import "Fixtures.js" as Fixtures

// The video controls over a real player (GStreamer) on ffmpeg's clips: the length the player
// reads equals ffprobe's for H.264/AAC, VP9/Opus and a clip without sound; a click in the middle
// of the bar of a 60 s clip seeks to 30 s; a file that is no video has no length, and the
// preview lists it as 00:00.
TestHost {
    id: host

    width: 800
    height: 400

    DecryptMediaPlayer {
        id: player
    }

    VideoPlayerControls {
        id: controls

        width: 600
        height: 28
        player: player
    }

    TestCase {
        name: "RealPlayer"
        when: windowShown

        function cleanup() {
            player.stop()
            player.source = ""
            while (host.popups.length > 0)
                host.popPopup()
        }

        function load(url) {
            player.source = url
            tryVerify(() => player.mediaStatus === MediaPlayer.LoadedMedia
                      || player.mediaStatus === MediaPlayer.InvalidMedia, 20000)
        }

        function test_duration_data() {
            return [{
                    "tag": "H.264 and AAC",
                    "spec": ["a.mp4", "video", {}]
                }, {
                    "tag": "VP9 and Opus",
                    "spec": ["b.webm", "video", {
                            "webm": true
                        }]
                }, {
                    "tag": "no sound",
                    "spec": ["c.mp4", "video", {
                            "audio": false
                        }]
                }]
        }

        function test_duration(data) {
            const url = Fixtures.make(Rig, [data.spec])[0]
            load(url)
            compare(player.mediaStatus, MediaPlayer.LoadedMedia)
            const expected = Fixtures.probeDuration(Rig, url)
            verify(expected > 1900, "ffprobe: " + expected)
            tryVerify(() => Math.abs(player.duration - expected) <= 50, 5000,
                      player.duration + " ms instead of " + expected)
        }

        function test_seekAtMidBar() {
            load(Fixtures.make(Rig, [["long.mp4", "video", {
                                              "seconds": 60,
                                              "audio": false
                                          }]])[0])
            tryVerify(() => player.duration > 59000, 5000)
            const bar = findChild(controls, "seekBar")
            mouseClick(bar, bar.width / 2, bar.height / 2)
            tryVerify(() => Math.abs(player.position - player.duration / 2) <= 100, 10000,
                      "position " + player.position)
            verify(Math.abs(player.position - 30000) <= 150)
        }

        function test_corruptFile() {
            const url = Fixtures.make(Rig, [["broken.mp4", "corrupt"]])[0]
            // The length read of the list, and the frames of the tile and of the viewer.
            for (let i = 0; i < 3; ++i)
                ignoreWarning(new RegExp("moov atom not found"))
            const popup = host.pushPopup("AttachmentPreviewPopup.qml", {
                                             "paths": [url],
                                             "visible": false,
                                             "isMedia": true
                                         })
            tryVerify(() => popup.previewLoader.item !== null)
            compare(Rig.modelData(popup.previewModel, 0, "duration"), 0)
            const label = findChild(popup.previewLoader.item.listView.itemAtIndex(0), "durationLabel")
            verify(label !== null)
            compare(label.text, "00:00")
            // Both frames are asked for, and answered, before the test ends.
            const tile = findChild(popup.previewLoader.item.listView.itemAtIndex(0), "roundedImageSource")
            const still = findChild(popup, "videoStill")
            const answered = image => image.status === Image.Ready || image.status === Image.Error
            tryVerify(() => answered(tile) && answered(still), 10000)
        }
    }
}
