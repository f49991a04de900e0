import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The attachment messages as a user meets them, each kind in its transfer faces, in both themes
// and Arabic; the media viewer on a picture and on a video; the round photo preview. Pixel
// probes: the blurred preview has no hard horizon, the round preview leaves its corners dark and
// fades out over a rim of 1 px at every zoom.
TestHost {
    id: host

    width: 1280
    height: 800

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci1hdHRhY2htZW50LXNjcmVlbnM="
    readonly property string present: ":/images/icon/28/fill/play.svg"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    QtObject {
        id: view

        property real contentY: 0
        property real height: 800
        property real width: 410
        property bool rangeLoaded: true
        property var model: null
        property var groupInfo: null

        signal clearSelection
    }

    Peer {
        id: annPeer

        peerId: host.ann
        type: PeerData.PeerTypeUser
    }

    Component {
        id: conversationComponent

        Row {
            spacing: 15

            Column {
                width: 410

                ImageMessage {
                    objectName: "imageLoaded"
                    listView: view
                    message: screen.message(1, "image", 201, true)
                }
                ImageMessage {
                    objectName: "imageLoading"
                    listView: view
                    message: screen.message(2, "image", 202, false)
                }
            }
            Column {
                width: 410

                VideoMessage {
                    objectName: "videoLoaded"
                    listView: view
                    message: screen.message(3, "video", 203, true)
                }
                VideoMessage {
                    objectName: "videoPaused"
                    listView: view
                    message: screen.message(4, "video", 204, true)
                }
            }
            Column {
                width: 410

                VoiceMessage {
                    objectName: "voiceLoaded"
                    listView: view
                    message: screen.message(5, "voice", 205, true)
                }
                DocumentMessage {
                    objectName: "documentLoaded"
                    listView: view
                    message: screen.message(6, "document", 206, false)
                }
                DocumentMessage {
                    objectName: "documentError"
                    listView: view
                    message: screen.message(7, "document", 207, true)
                }
                ContactMessage {
                    objectName: "contactLoaded"
                    listView: view
                    message: screen.message(8, "contact", 208, true)
                }
                MapMessage {
                    objectName: "locationLoaded"
                    listView: view
                    message: screen.message(9, "location", 209, false)
                }
                MapMessage {
                    objectName: "locationLoading"
                    listView: view
                    message: screen.message(10, "location", 210, true)
                }
            }
        }
    }

    Component {
        id: viewerComponent

        MediaViewer {}
    }

    Component {
        id: previewComponent

        PhotoPreviewPopup {}
    }

    ScreenTest {
        id: screen

        name: "AttachmentScreens"

        property var shown: null

        function message(id, type, attachmentId, incoming) {
            return {
                "messageId": String(id),
                "senderPkHash": incoming ? host.ann : host.own,
                "receiverPkHash": incoming ? host.own : host.ann,
                "groupUuid": "",
                "incoming": incoming,
                "status": "read",
                "time": new Date(Date.UTC(2024, 2, 5, 9, id, 0)),
                "expiration": new Date(NaN),
                "edited": false,
                "text": "",
                "messageType": type,
                "showAvatar": true,
                "attachmentId": String(attachmentId),
                "forwardMessageId": "0"
            }
        }

        function storeRecords() {
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Anna Karelina"
                                 }), Records.error)
            const base = {
                "uuid": "uuid",
                "size": 3145728,
                "bytesLoaded": 1048576,
                "encryptedPath": host.present
            }
            const rows = [
                      {"attachmentId": 201, "messageId": 1, "fileName": "river.jpg", "loadingState": 4, "image": {"width": 4000, "height": 3000}},
                      {"attachmentId": 202, "messageId": 2, "fileName": "hills.jpg", "loadingState": 1, "image": {"width": 1920, "height": 1080}},
                      {"attachmentId": 203, "messageId": 3, "fileName": "clip.mp4", "loadingState": 4, "video": {"width": 1920, "height": 1080, "previewPath": "/stills/203"}},
                      {"attachmentId": 204, "messageId": 4, "fileName": "talk.mp4", "loadingState": 2, "video": {"width": 640, "height": 480}},
                      {"attachmentId": 205, "messageId": 5, "fileName": "note.ogg", "loadingState": 4, "voice": {"duration": 75}},
                      {"attachmentId": 206, "messageId": 6, "fileName": "Quarterly report with a rather long name for the whole team.pdf", "loadingState": 4},
                      {"attachmentId": 207, "messageId": 7, "fileName": "notes.txt", "loadingState": 6, "size": 34},
                      {"attachmentId": 208, "messageId": 8, "fileName": "card.contact", "loadingState": 4, "contact": {"pkHash": host.ann}},
                      {"attachmentId": 209, "messageId": 9, "fileName": "point.location", "loadingState": 4, "location": {"latitude": 55.755798, "longitude": 37.617298}},
                      {"attachmentId": 210, "messageId": 10, "fileName": "point.location", "loadingState": 1, "location": {}}
                  ]
            verify(Records.store("attachments", rows.map(row => Object.assign({}, base, row))), Records.error)
            const messages = []
            for (let id = 1; id <= 4; ++id)
                messages.push({
                                  "messageId": id,
                                  "remoteMessageId": 1000 + id,
                                  "time": Date.UTC(2024, 2, 5, 9, id, 0),
                                  "senderPkHash": host.ann,
                                  "receiverPkHash": host.own,
                                  "incoming": true,
                                  "messageType": id >= 3 ? "video" : "image",
                                  "attachmentId": 200 + id,
                                  "status": "sent",
                                  "editTime": -1,
                                  "expiration": -1
                              })
            verify(Records.store("messages", messages), Records.error)
        }

        function init() {
            Rig.reset()
            storeRecords()
        }

        function cleanup() {
            if (shown) {
                if (typeof shown.close === "function")
                    shown.close()
                shown.destroy()
                shown = null
            }
        }

        function test_conversation() {
            shown = conversationComponent.createObject(host, {
                                                           "x": 10,
                                                           "y": 10
                                                       })
            waitForRendering(shown)
            const loading = findChild(shown, "imageLoading")
            tryCompare(findChild(loading, "imageBlur"), "status", Image.Ready)
            const shots = shoot("conversation", {
                                    "apart": ["imageLoaded", "imageLoading", "videoLoaded", "videoPaused", "voiceLoaded",
                                        "documentLoaded", "documentError", "contactLoaded", "locationLoaded",
                                        "locationLoading"],
                                    "allowTruncated": ["documentName"]
                                })
            // The blurred preview has no hard horizon: across its middle band the colour changes
            // gradually, not in one step.
            const frame = findChild(loading, "imageFrame")
            // Where the English shot has it.
            Rig.setLanguage("en")
            waitForRendering(shown)
            const origin = frame.mapToItem(null, 0, 0)
            const x = Math.round(origin.x + 20)
            const horizon = Math.round(origin.y + frame.height * 0.6)
            const above = pixelAt(shots["en-dark"], x, horizon - 6)
            const at = pixelAt(shots["en-dark"], x, horizon)
            const below = pixelAt(shots["en-dark"], x, horizon + 6)
            verify(Math.abs(at.g - above.g) > 0.01 && Math.abs(at.g - below.g) > 0.01,
                   "the preview is not blurred: " + above + " " + at + " " + below)
            // The loading disc covers the pin's head: where the loaded map shows the head's ring
            // in the pin's blue, the loading one shows the disc.
            const loaded = findChild(findChild(shown, "locationLoaded"), "locationFrame").mapToItem(null, 0, 0)
            const loadingMap = findChild(findChild(shown, "locationLoading"), "locationFrame").mapToItem(null, 0, 0)
            const blue = Qt.color("#4870FF")
            const isBlue = c => Math.abs(c.r - blue.r) < 0.1 && Math.abs(c.g - blue.g) < 0.1
                           && Math.abs(c.b - blue.b) < 0.1
            for (const shot of ["en-dark", "en-light"]) {
                for (const [x, y] of [[162, 21], [147, 37], [177, 37]]) {
                    const pin = pixelAt(shots[shot], Math.round(loaded.x + x), Math.round(loaded.y + y))
                    verify(isBlue(pin), shot + ": no pin at " + x + "," + y + " of the loaded map: " + pin)
                    const covered = pixelAt(shots[shot], Math.round(loadingMap.x + x), Math.round(loadingMap.y + y))
                    verify(!isBlue(covered), shot + ": the pin shows at " + x + "," + y + " of the loading map")
                }
            }
        }

        // Before each picture of the viewer: its current picture loaded and drawn. The switch of
        // language lays the viewer out anew, and the picture is loaded again, asynchronously.
        function prepare(language, theme) {
            if (!shown || !shown.mediaList)
                return
            tryVerify(() => {
                          const current = shown.mediaList.currentItem
                          const image = current ? findChild(current, "zoomImage") : null
                          return !image || (image.status === Image.Ready && image.paintedWidth > 0)
                      }, 5000, "the viewer's picture did not load")
            waitForRendering(shown.contentItem)
        }

        function openViewer(messageId) {
            shown = viewerComponent.createObject(host)
            shown.selectedMessage = {
                "messageId": String(messageId)
            }
            shown.peer = annPeer
            shown.open()
            tryCompare(shown, "opened", true)
            tryVerify(() => shown.currentMediaInfo.modelData !== undefined)
            waitForRendering(shown.contentItem)
        }

        // The window rectangle of an item of the open viewer.
        function windowRect(name) {
            const item = findChild(shown.contentItem, name)
            verify(item, "no " + name)
            // Corner to corner: a flipped item maps its left edge to the right.
            const a = item.mapToItem(null, 0, 0)
            const b = item.mapToItem(null, item.width, item.height)
            return Qt.rect(Math.min(a.x, b.x), Math.min(a.y, b.y), item.width, item.height)
        }

        // Which way the chevron drawn in the middle of rect points: its tip, on the middle row,
        // lies beyond its arms, a few rows above and below.
        function chevronWay(path, rect) {
            const middle = Math.round(rect.y + rect.height / 2)
            const background = pixelAt(path, Math.round(rect.x + 2), middle)
            const lit = y => {
                const xs = []
                for (let x = Math.round(rect.x); x < rect.x + rect.width; ++x) {
                    const c = pixelAt(path, x, y)
                    if ((c.r + c.g + c.b) / 3 - (background.r + background.g + background.b) / 3 > 0.1)
                        xs.push(x)
                }
                return xs.length > 0 ? xs.reduce((a, b) => a + b, 0) / xs.length : NaN
            }
            const tip = lit(middle)
            const arms = (lit(middle - 4) + lit(middle + 4)) / 2
            verify(!isNaN(tip) && !isNaN(arms), "no chevron drawn in " + JSON.stringify(rect))
            return tip < arms ? "left" : "right"
        }

        function test_viewerPicture() {
            openViewer(1)
            const seen = {}
            const shots = shoot("viewerPicture", (language, theme) => {
                                    const name = findChild(shown.contentItem, "mediaSenderName")
                                    seen[language] = {
                                        "left": windowRect("mediaViewerLeft"),
                                        "right": windowRect("mediaViewerRight"),
                                        "avatar": windowRect("mediaAvatar"),
                                        "name": name.mapToItem(null, name.textX, 0).x,
                                        "nameEnd": name.mapToItem(null, name.textX + name.paintedW, 0).x,
                                        "time": windowRect("mediaTime"),
                                        "timeAlignment": findChild(shown.contentItem, "mediaTime").effectiveHorizontalAlignment
                                    }
                                    return {
                                        "apart": ["mediaViewerClose", "mediaViewerLeft", "mediaViewerRight", "mediaViewerBar"]
                                    }
                                })
            // The picture is shown in every shot: the middle of the window is not the black
            // background.
            for (const shot in shots) {
                const middle = pixelAt(shots[shot], 640, 300)
                verify(middle.r + middle.g + middle.b > 0.3, shot + ": no picture, " + middle)
            }
            for (const language of ["en", "ar"]) {
                const at = seen[language]
                const path = shots[language + "-dark"]
                // The chevrons point outwards, the way they page: the one at the window's left
                // (the next picture's when mirrored) to the left.
                const leftmost = at.left.x < at.right.x ? at.left : at.right
                const rightmost = at.left.x < at.right.x ? at.right : at.left
                verify(leftmost.x < 100 && rightmost.x > 800, language)
                compare(chevronWay(path, leftmost), "left", language)
                compare(chevronWay(path, rightmost), "right", language)
                // Name and time start 12 beside the avatar: after it, before it when mirrored.
                if (language === "ar") {
                    fuzzyCompare(at.nameEnd, at.avatar.x - 12, 1)
                    fuzzyCompare(at.time.x + at.time.width, at.avatar.x - 12, 1)
                    compare(at.timeAlignment, Text.AlignRight)
                } else {
                    fuzzyCompare(at.name, at.avatar.x + at.avatar.width + 12, 1)
                    fuzzyCompare(at.time.x, at.avatar.x + at.avatar.width + 12, 1)
                    compare(at.timeAlignment, Text.AlignLeft)
                }
            }
        }

        function test_viewerVideo() {
            openViewer(3)
            shoot("viewerVideo", {
                      "apart": ["mediaViewerLeft", "mediaViewerRight", "mediaViewerBar"]
                  })
        }

        // Where the picture's coverage ends along the window row y, read from a screenshot: from
        // x = inner (fully covered) outwards in the direction way (1 right, -1 left), the sum of
        // each pixel's share of the picture's colour over the background beyond the rim.
        function coveredEdge(path: string, y: int, inner: int, way: int): real {
            const picture = pixelAt(path, inner, y)
            const background = pixelAt(path, inner + way * 40, y)
            const level = c => c.r + c.g + c.b
            const full = level(picture) - level(background)
            verify(Math.abs(full) > 0.5, "picture and background alike: " + picture + " " + background)
            let covered = 0
            for (let i = 0; i < 30; ++i) {
                const x = way > 0 ? inner + i : inner - 1 - i
                covered += Math.max(0, Math.min(1, (level(pixelAt(path, x, y)) - level(background)) / full))
            }
            return way > 0 ? inner + covered : inner - covered
        }

        // Along the row through its centre the disc's coverage ends half a pixel inside its
        // rim on both sides, at the fit and one zoom step on: it fades out linearly over its last
        // pixel (a hard disc covers out to the rim itself). A 400 px square fits the 752 px high
        // viewport at 1.88 and zooms to 1.98, so both rims lie on whole pixels.
        function test_photoPreviewRim() {
            const square = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>"
                         + "<rect width='400' height='400' fill='#ffffff'/></svg>"
            shown = previewComponent.createObject(host, {
                                                      "imageSource": "data:image/svg+xml;base64," + Qt.btoa(square),
                                                      "rounded": true
                                                  })
            shown.open()
            tryCompare(shown, "opened", true)
            const round = findChild(shown.contentItem, "photoPreviewRound")
            tryCompare(round, "visible", true)
            for (const width of [752, 792]) {
                if (width > 752)
                    keySequence(StandardKey.ZoomIn)
                tryCompare(round, "width", width)
                waitForRendering(shown.contentItem)
                const left = round.mapToItem(null, 0, round.height / 2)
                const right = round.mapToItem(null, round.width, round.height / 2)
                compare(left.x, Math.round(left.x))
                const path = Rig.saveScreenshot(shown.contentItem, screen.name, "photoPreviewRim-" + width)
                verify(path !== "")
                const y = Math.round(left.y)
                fuzzyCompare(coveredEdge(path, y, right.x - 6, 1), right.x - 0.5, 0.2, "right, " + width)
                fuzzyCompare(coveredEdge(path, y, left.x + 6, -1), left.x + 0.5, 0.2, "left, " + width)
            }
        }

        function test_photoPreview() {
            shown = previewComponent.createObject(host, {
                                                      "imageSource": "image://viewer/ann",
                                                      "rounded": true
                                                  })
            shown.open()
            tryCompare(shown, "opened", true)
            const round = findChild(shown.contentItem, "photoPreviewRound")
            tryCompare(round, "visible", true)
            waitForRendering(shown.contentItem)
            const shots = shoot("photoPreview", {})
            // The disc shows its colour in the middle; the corners of its square stay dark.
            const centre = round.mapToItem(null, round.width / 2, round.height / 2)
            const corner = round.mapToItem(null, 3, 3)
            const middle = pixelAt(shots["en-dark"], Math.round(centre.x), Math.round(centre.y))
            const edge = pixelAt(shots["en-dark"], Math.round(corner.x), Math.round(corner.y))
            verify(middle.r + middle.g + middle.b > edge.r + edge.g + edge.b + 0.3,
                   "no round picture: " + middle + " " + edge)
        }
    }
}
