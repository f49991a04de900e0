import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The media viewer over stored image and video messages: the window it opens on and how the
// chevrons page through the chat, the overlay's answer to a click per transfer state, the
// player reset on closing, and the zoom of the shared picture view (fit, steps, cap, floor and
// wheel anchoring).
TestHost {
    id: host

    width: 1000
    height: 700

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtdmlld2VyLXRlc3Q="

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    QtObject {
        id: fakePlayer

        property string attachmentId: ""
        property int playbackState: 0
        property real position: 0
        property real duration: 0
        property var source: "x"
        property var videoOutput: null
        property var calls: []

        function play() {
            fakePlayer.calls.push("play")
        }
        function pause() {
            fakePlayer.calls.push("pause")
        }
        function stop() {
            fakePlayer.calls.push("stop")
        }
    }

    Component {
        id: viewerComponent

        MediaViewer {}
    }

    Component {
        id: zoomComponent

        ZoomImageView {
            width: 400
            height: 300
        }
    }

    TestCase {
        name: "MediaViewer"
        when: windowShown

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            fakePlayer.calls = []
            fakePlayer.attachmentId = ""
            fakePlayer.source = "x"
            fakePlayer.videoOutput = null
            fakePlayer.playbackState = 0
            fakePlayer.position = 0
            fakePlayer.duration = 0
        }

        // count media messages 1..count, oldest first, each with a loaded attachment 100 + id.
        function storeMedia(count, state) {
            const messages = []
            const attachments = []
            for (let id = 1; id <= count; ++id) {
                messages.push({
                                  "messageId": id,
                                  "remoteMessageId": 1000 + id,
                                  "time": 1700000000000 + 60000 * id,
                                  "senderPkHash": id % 2 ? host.ann : host.own,
                                  "receiverPkHash": id % 2 ? host.own : host.ann,
                                  "incoming": id % 2 === 1,
                                  "messageType": id % 3 === 0 ? "video" : "image",
                                  "attachmentId": 100 + id,
                                  "status": "sent",
                                  "editTime": -1,
                                  "expiration": -1
                              })
                attachments.push({
                                     "attachmentId": 100 + id,
                                     "messageId": id,
                                     "uuid": "uuid-" + id,
                                     "fileName": "m" + id,
                                     "size": 2048,
                                     "loadingState": state ?? 4,
                                     "encryptedPath": ":/images/icon/28/fill/play.svg"
                                 })
            }
            verify(Records.store("messages", messages), Records.error)
            verify(Records.store("attachments", attachments), Records.error)
        }

        function openViewer(messageId) {
            const viewer = createTemporaryObject(viewerComponent, host, {
                                                     "player": fakePlayer
                                                 })
            verify(viewer)
            viewer.selectedMessage = {
                "messageId": String(messageId)
            }
            viewer.peer = annPeer
            viewer.open()
            tryCompare(viewer, "opened", true)
            return viewer
        }

        function ids(viewer) {
            const list = viewer.mediaList
            const out = []
            for (let row = 0; row < list.count; ++row)
                out.push(Number(Rig.modelData(list.model, row, "messageId")))
            return out
        }

        function test_window_data() {
            return [
                        {"tag": "newest of 12", "count": 12, "open": 12, "rows": [8, 9, 10, 11, 12], "index": 4, "left": true, "right": false},
                        {"tag": "oldest of 12", "count": 12, "open": 1, "rows": [1, 2, 3, 4, 5], "index": 0, "left": false, "right": true},
                        {"tag": "middle of 12", "count": 12, "open": 6, "rows": [4, 5, 6, 7, 8], "index": 2, "left": true, "right": true},
                        {"tag": "single", "count": 1, "open": 1, "rows": [1], "index": 0, "left": false, "right": false}
                    ]
        }

        // The window of at most five rows around the clicked media, and the chevrons' state.
        function test_window(data) {
            storeMedia(data.count)
            const viewer = openViewer(data.open)
            tryCompare(viewer.mediaList, "currentIndex", data.index)
            compare(ids(viewer), data.rows)
            compare(findChild(viewer.contentItem, "mediaViewerLeft").enabled, data.left)
            compare(findChild(viewer.contentItem, "mediaViewerRight").enabled, data.right)
            tryVerify(() => viewer.currentMediaInfo.modelData !== undefined)
            compare(Number(viewer.currentMediaInfo.modelData.messageId), data.open)
            compare(findChild(viewer.contentItem, "mediaTime").text.indexOf(data.open % 2 ? "Received " : "Sent "), 0)
        }

        // Stepping from the fourth to the fifth row while newer media exist fetches the next and
        // drops the oldest; the media stays current; the keys page too.
        function test_stepFetches() {
            storeMedia(12)
            const viewer = openViewer(6)
            tryCompare(viewer.mediaList, "currentIndex", 2)
            mouseClick(findChild(viewer.contentItem, "mediaViewerRight"))
            mouseClick(findChild(viewer.contentItem, "mediaViewerRight"))
            tryCompare(viewer.mediaList, "currentIndex", 3)
            tryVerify(() => Number(viewer.currentMediaInfo.modelData.messageId) === 8)
            compare(ids(viewer), [5, 6, 7, 8, 9])
            keyClick(Qt.Key_Left)
            tryVerify(() => Number(viewer.currentMediaInfo.modelData.messageId) === 7)
            // One step at a time: a step at the window's end waits for the row it fetched (the
            // right chevron is enabled again then).
            const right = findChild(viewer.contentItem, "mediaViewerRight")
            for (let id = 8; id <= 12; ++id) {
                tryVerify(() => right.enabled)
                keyClick(Qt.Key_Right)
                tryVerify(() => Number(viewer.currentMediaInfo.modelData.messageId) === id)
            }
            keyClick(Qt.Key_Right)
            compare(Number(viewer.currentMediaInfo.modelData.messageId), 12)
            compare(findChild(viewer.contentItem, "mediaViewerRight").enabled, false)
        }

        // Chevrons walk every media of the chat in time order.
        function test_pagesInTimeOrder() {
            storeMedia(12)
            const viewer = openViewer(1)
            const seen = []
            for (let i = 0; i < 12; ++i) {
                tryVerify(() => viewer.currentMediaInfo.modelData !== undefined
                          && seen.indexOf(Number(viewer.currentMediaInfo.modelData.messageId)) < 0)
                seen.push(Number(viewer.currentMediaInfo.modelData.messageId))
                if (i < 11)
                    tryVerify(() => findChild(viewer.contentItem, "mediaViewerRight").enabled)
                keyClick(Qt.Key_Right)
            }
            compare(seen, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])
        }

        function test_overlayClick_data() {
            return [
                        {"tag": "loading with uuid", "state": 1, "uuid": "u", "newState": 2},
                        {"tag": "loading without uuid", "state": 1, "uuid": "", "removes": true},
                        {"tag": "paused", "state": 2, "uuid": "u", "newState": 1},
                        {"tag": "error", "state": 6, "uuid": "u", "reloads": true},
                        {"tag": "none", "state": 10, "uuid": "u", "reloads": true},
                        {"tag": "copying", "state": 8, "uuid": "", "nothing": true}
                    ]
        }

        function test_overlayClick(data) {
            verify(Records.store("messages", {
                                     "messageId": 1,
                                     "remoteMessageId": 1001,
                                     "time": 1700000000000,
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "incoming": true,
                                     "messageType": "image",
                                     "attachmentId": 101,
                                     "status": "sent",
                                     "editTime": -1,
                                     "expiration": -1
                                 }), Records.error)
            verify(Records.store("attachments", {
                                     "attachmentId": 101,
                                     "messageId": 1,
                                     "uuid": data.uuid,
                                     "fileName": "m1",
                                     "size": 512,
                                     "loadingState": data.state
                                 }), Records.error)
            const viewer = openViewer(1)
            tryVerify(() => findChild(viewer.mediaList, "mediaLoadingOverlay") !== null)
            const overlay = findChild(viewer.mediaList, "mediaLoadingOverlay")
            tryCompare(overlay, "visible", true)
            compare(findChild(overlay, "attachmentSizeLabel").text, data.state === 8 ? "Processing" : "0.5 KB")
            const reloads = Journal.count("messenger", "reloadAttachment")
            mouseClick(overlay)
            if (data.newState !== undefined)
                tryCompare(overlay.parent.attachmentImage, "state", data.newState)
            if (data.removes)
                compare(Journal.last("messages", "removeMessages").arguments, [["1"], false])
            compare(Journal.count("messenger", "reloadAttachment"), reloads + (data.reloads ? 1 : 0))
            if (data.nothing)
                compare(Journal.count("messages", "removeMessages"), 0)
        }

        // Closing stops the player and drops its source and video surface.
        function test_closeResetsThePlayer() {
            storeMedia(3)
            const viewer = openViewer(3)
            tryCompare(fakePlayer, "attachmentId", "103")
            verify(fakePlayer.videoOutput !== null)
            keyClick(Qt.Key_Escape)
            tryCompare(viewer, "visible", false)
            compare(fakePlayer.calls.indexOf("stop") >= 0, true)
            compare(fakePlayer.source, "")
            compare(fakePlayer.videoOutput, null)
        }

        // The video controls: a seek click goes to its share of the duration, the skips move by
        // 15 s, a click on the video plays or pauses, and the row fades 2 s after playback starts.
        function test_videoControls() {
            storeMedia(3)
            const viewer = openViewer(3)
            tryCompare(fakePlayer, "attachmentId", "103")
            fakePlayer.duration = 60000
            fakePlayer.position = 0
            const seek = findChild(viewer.mediaList, "mediaVideoSeek")
            verify(seek)
            mouseClick(seek, seek.width / 2, seek.height / 2)
            fuzzyCompare(fakePlayer.position, 30000, 60000 / seek.width)
            fakePlayer.position = 30000
            mouseClick(findChild(viewer.mediaList, "mediaVideoForward"))
            compare(fakePlayer.position, 45000)
            mouseClick(findChild(viewer.mediaList, "mediaVideoBack"))
            compare(fakePlayer.position, 30000)
            mouseClick(findChild(viewer.mediaList, "mediaVideoPlay"))
            compare(fakePlayer.calls[fakePlayer.calls.length - 1], "play")
            const controls = findChild(viewer.mediaList, "mediaVideoControls")
            fakePlayer.playbackState = 1
            tryCompare(controls, "opacity", 0, 5000)
            fakePlayer.playbackState = 2
            tryCompare(controls, "opacity", 1)
            const area = findChild(viewer.mediaList, "mediaVideoArea")
            mouseClick(area, area.width / 2, area.height / 3)
            compare(fakePlayer.calls[fakePlayer.calls.length - 1], "play")
        }

        function test_zoom_data() {
            // A 800 x 600 picture in a 400 x 300 view fits at 0.5.
            return [
                        {"tag": "fit", "steps": [], "scale": 0.5},
                        {"tag": "in", "steps": [1], "scale": 0.6},
                        {"tag": "in, out", "steps": [1, -1], "scale": 0.5},
                        {"tag": "floor", "steps": [-1, -1], "scale": 0.5},
                        {"tag": "cap", "steps": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "scale": 2.0}
                    ]
        }

        function test_zoom(data) {
            const view = createTemporaryObject(zoomComponent, host, {
                                                   "source": "image://viewer/5"
                                               })
            tryCompare(view.image, "status", Image.Ready)
            compare(view.image.scale, 0.5)
            for (const step of data.steps) {
                if (step > 0)
                    view.zoomIn()
                else
                    view.zoomOut()
            }
            fuzzyCompare(view.image.scale, data.scale, 1e-9)
        }

        // A picture smaller than half the view fits above 2.0: zooming in never shrinks it.
        function test_zoomSmallPicture() {
            const view = createTemporaryObject(zoomComponent, host, {
                                                   "width": 2000,
                                                   "height": 1500,
                                                   "source": "image://viewer/5"
                                               })
            tryCompare(view.image, "status", Image.Ready)
            compare(view.image.scale, 2.5)
            view.zoomIn()
            compare(view.image.scale, 2.5)
        }

        // The wheel keeps the picture point under the pointer once the picture overflows; a
        // purely horizontal scroll zooms out.
        function test_wheelAnchoring() {
            const view = createTemporaryObject(zoomComponent, host, {
                                                   "source": "image://viewer/5"
                                               })
            tryCompare(view.image, "status", Image.Ready)
            view.image.scale = 1.0
            view.contentX = 100
            view.contentY = 50
            // The pointer over picture point (300, 200) of the 800 x 600 picture.
            const before = view.content.mapFromItem(view.image, 300, 200)
            const screenX = before.x - view.contentX
            const screenY = before.y - view.contentY
            view.wheelZoom(before.x, before.y, 120)
            fuzzyCompare(view.image.scale, 1.1, 1e-9)
            const after = view.content.mapFromItem(view.image, 300, 200)
            fuzzyCompare(after.x - view.contentX, screenX, 0.01)
            fuzzyCompare(after.y - view.contentY, screenY, 0.01)
            view.wheelZoom(after.x, after.y, 0)
            fuzzyCompare(view.image.scale, 1.0, 1e-9)
        }

        // Before a step the picture refits with the view; after one the scale stays.
        function test_refit() {
            const view = createTemporaryObject(zoomComponent, host, {
                                                   "source": "image://viewer/5"
                                               })
            tryCompare(view.image, "status", Image.Ready)
            view.width = 200
            compare(view.image.scale, 0.25)
            view.zoomIn()
            view.width = 400
            fuzzyCompare(view.image.scale, 0.35, 1e-9)
        }
    }
}
