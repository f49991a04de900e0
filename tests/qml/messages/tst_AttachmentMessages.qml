import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../../../qml/Utils.js" as Utils

// The attachment message items on stored attachment records: what every transfer state shows
// and permits, the click of each kind against the calls it makes, the frame sizes, the voice
// strip and times, the location text and address, the file drag and the 404 dialog.
TestHost {
    id: host

    width: 900
    height: 700

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtYnViYmxlLXRlc3Q="
    // A file that exists, standing for the encrypted file on disk.
    readonly property string present: ":/images/icon/28/fill/play.svg"

    QtObject {
        id: view

        property real contentY: 0
        property real height: 700
        property real width: 700
        property bool rangeLoaded: true
        property var model: null
        property var groupInfo: null

        signal clearSelection
    }

    // The window's shared player as the voice item uses it.
    QtObject {
        id: fakePlayer

        property string attachmentId: ""
        property int playbackState: 0
        property real position: 0
        property var calls: []

        function play() {
            fakePlayer.calls.push("play")
            fakePlayer.playbackState = 1
        }
        function pause() {
            fakePlayer.calls.push("pause")
            fakePlayer.playbackState = 2
        }
        onAttachmentIdChanged: fakePlayer.calls.push("load " + fakePlayer.attachmentId)
    }

    Component {
        id: imageComponent

        ImageMessage {
            listView: view
        }
    }
    Component {
        id: videoComponent

        VideoMessage {
            listView: view
        }
    }
    Component {
        id: voiceComponent

        VoiceMessage {
            listView: view
        }
    }
    Component {
        id: documentComponent

        DocumentMessage {
            listView: view
        }
    }
    Component {
        id: contactComponent

        ContactMessage {
            listView: view
        }
    }
    Component {
        id: mapComponent

        MapMessage {
            listView: view
        }
    }

    TestCase {
        id: testCase

        name: "AttachmentMessages"
        when: windowShown

        readonly property var states: ["Encrypting", "Loading", "ForcePaused", "ForceLoading", "Loaded",
            "Decrypted", "Error", "Ready", "Copying", "Compression", "None"]

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Ann"
                                 }), Records.error)
            fakePlayer.attachmentId = ""
            fakePlayer.playbackState = 0
            fakePlayer.position = 0
            fakePlayer.calls = []
            Messenger.files.hashFromAttachment = ""
            Messenger.contacts.linkIsMine = false
        }

        function message(fields) {
            return Object.assign({
                                     "messageId": "7",
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "groupUuid": "",
                                     "incoming": true,
                                     "status": "read",
                                     "time": new Date(Date.UTC(2024, 2, 5, 14, 7, 9)),
                                     "expiration": new Date(NaN),
                                     "edited": false,
                                     "text": "",
                                     "messageType": "image",
                                     "showAvatar": true,
                                     "attachmentId": "70",
                                     "forwardMessageId": "0"
                                 }, fields ?? {})
        }

        // An attachment record 70 of message 7 in the state, and the item of the component on it.
        function make(component, state, fields, messageFields) {
            // The record of the kind: a card or a point is read only from its own kind.
            const kind = {}
            if (component === contactComponent)
                kind.contact = {}
            else if (component === mapComponent)
                kind.location = {}
            verify(Records.store("attachments", Object.assign(kind, {
                                                                  "attachmentId": 70,
                                                                  "messageId": 7,
                                                                  "uuid": "uuid-70",
                                                                  "fileName": "photo.jpg",
                                                                  "size": 1536,
                                                                  "bytesLoaded": 768,
                                                                  "loadingState": state,
                                                                  "encryptedPath": host.present
                                                              }, fields ?? {})), Records.error)
            const item = createTemporaryObject(component, host, {
                                                   "message": message(messageFields)
                                               })
            verify(item)
            tryCompare(item.attachmentInfo, "valid", true)
            tryCompare(item.attachmentInfo, "state", state)
            return item
        }

        function child(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function test_stateFaces_data() {
            const rows = []
            for (let state = 0; state < testCase.states.length; ++state) {
                for (const incoming of [true, false]) {
                    for (const uuid of ["uuid-70", ""])
                        rows.push({
                                      "tag": testCase.states[state] + (incoming ? " in" : " out") + (uuid ? " uuid" : ""),
                                      "state": state,
                                      "incoming": incoming,
                                      "uuid": uuid
                                  })
                }
            }
            return rows
        }

        // One table of every state by direction and server copy: icon, permissions, ring, label
        // and the document disc's colour.
        function test_stateFaces(data) {
            const item = make(imageComponent, data.state, {
                                  "uuid": data.uuid
                              }, {
                                  "incoming": data.incoming
                              })
            const working = [0, 1, 8, 9].indexOf(data.state) >= 0
            let icon = ""
            if (working)
                icon = data.incoming ? "icon/28/fill/stop" : "icon/28/line/close"
            else if (data.state === 2)
                icon = data.uuid ? "icon/28/line/load" : "icon/28/line/load_up"
            else if (data.state === 6)
                icon = "icon/28/line/warning-bold"
            compare(String(child(item, "attachmentStateIcon").source), icon === "" ? "" : "qrc:/images/" + icon + ".svg")
            compare(item.canForward, data.state !== 6)
            compare(item.canSave, data.state === 4)
            compare(item.attachmentReady, data.state === 4)
            const overlay = child(item, "imageOverlay")
            compare(overlay.visible, data.state !== 4)
            const ring = child(item, "attachmentRing")
            compare(ring.visible, data.state !== 6 && data.state !== 4)
            compare(ring.updownloadActive, data.state !== 2 && data.state !== 6)
            compare(child(item, "attachmentSizeLabel").text, [0, 8, 9].indexOf(data.state) >= 0 ? "Processing" : "1.5 KB")
            compare(child(item, "imageFrame").color, data.state === 4 ? Qt.rgba(0, 0, 0, 0) : Qt.color("#4DFFFFFF"))

            const documentItem = make(documentComponent, data.state, {
                                          "uuid": data.uuid,
                                          "fileName": "report.pdf"
                                      }, {
                                          "messageType": "document",
                                          "incoming": data.incoming
                                      })
            compare(child(documentItem, "documentDisc").color, data.state === 6 ? Theme.surfaceStrokeColor : Theme.surfaceAccentColor)
        }

        // A document's size and a picture's size on its overlay (both of record 70) are written
        // in the interface language, and follow a switch of it while shown.
        function test_sizeInTheLanguage() {
            const picture = make(imageComponent, 2)
            const document = make(documentComponent, 4, {
                                      "fileName": "report.pdf",
                                      "size": 1.5 * 1024 * 1024
                                  }, {
                                      "messageType": "document"
                                  })
            const sizes = () => [child(picture, "attachmentSizeLabel").text,
                                 child(document, "documentSize").text]
            compare(sizes(), ["1.5 MB", "1.5 MB"])
            Rig.setLanguage("ru")
            compare(sizes(), ["1.5 МБ", "1.5 МБ"])
            Rig.setLanguage("ar")
            compare(sizes(), ["1.5 م.ب", "1.5 م.ب"])
            Rig.setLanguage("en")
            compare(sizes(), ["1.5 MB", "1.5 MB"])
        }

        function test_clickLadder_data() {
            return [
                        {"tag": "image loading with uuid", "component": imageComponent, "state": 1, "uuid": "u", "newState": 2},
                        {"tag": "image loading without uuid", "component": imageComponent, "state": 1, "uuid": "", "call": ["messages", "removeMessages", [["7"], false]]},
                        {"tag": "image paused", "component": imageComponent, "state": 2, "uuid": "u", "newState": 1},
                        {"tag": "image error", "component": imageComponent, "state": 6, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]},
                        {"tag": "image copying", "component": imageComponent, "state": 8, "uuid": "", "nothing": true},
                        {"tag": "image compression", "component": imageComponent, "state": 9, "uuid": "", "nothing": true},
                        {"tag": "image encrypting", "component": imageComponent, "state": 0, "uuid": "", "nothing": true},
                        {"tag": "image ready", "component": imageComponent, "state": 4, "uuid": "u", "call": ["host", "openMedia"]},
                        {"tag": "image loaded, file gone", "component": imageComponent, "state": 4, "uuid": "u", "path": "/nonexistent/x", "reloads": 2},
                        {"tag": "video compression", "component": videoComponent, "state": 9, "uuid": "", "call": ["files", "cancelProcessing", ["70"]], "also": ["messages", "removeMessages", [["7"], false]]},
                        {"tag": "video copying", "component": videoComponent, "state": 8, "uuid": "", "nothing": true},
                        {"tag": "video loading without uuid", "component": videoComponent, "state": 1, "uuid": "", "call": ["messages", "removeMessages", [["7"], false]]},
                        {"tag": "video ready", "component": videoComponent, "state": 4, "uuid": "u", "call": ["host", "openMedia"]},
                        {"tag": "document ready", "component": documentComponent, "state": 4, "uuid": "u", "call": ["files", "saveFile", ["70"]]},
                        {"tag": "document paused", "component": documentComponent, "state": 2, "uuid": "u", "newState": 1},
                        {"tag": "document error", "component": documentComponent, "state": 6, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]},
                        // The name and the size act as the disc does.
                        {"tag": "document ready, by its name", "component": documentComponent, "area": "documentTextPressArea", "state": 4, "uuid": "u", "call": ["files", "saveFile", ["70"]]},
                        {"tag": "document loading, by its name", "component": documentComponent, "area": "documentTextPressArea", "state": 1, "uuid": "u", "newState": 2},
                        {"tag": "document error, by its name", "component": documentComponent, "area": "documentTextPressArea", "state": 6, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]},
                        {"tag": "document encrypting, by its name", "component": documentComponent, "area": "documentTextPressArea", "state": 0, "uuid": "", "nothing": true},
                        {"tag": "contact loading", "component": contactComponent, "state": 1, "uuid": "u", "newState": 2},
                        {"tag": "contact error", "component": contactComponent, "state": 6, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]},
                        {"tag": "location loading", "component": mapComponent, "state": 1, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]},
                        {"tag": "location error", "component": mapComponent, "state": 6, "uuid": "u", "call": ["messenger", "reloadAttachment", [70]]}
                    ]
        }

        // A left click answers the transfer first and runs the item's own action only for a
        // ready file; a right click never does either.
        function test_clickLadder(data) {
            const area = data.area ? data.area
                       : data.component === imageComponent ? "imagePressArea"
                       : data.component === videoComponent ? "videoPressArea"
                       : data.component === documentComponent ? "attachmentPressArea"
                       : data.component === contactComponent ? "contactPressArea" : "locationPressArea"
            const fields = {
                "uuid": data.uuid
            }
            if (data.path)
                fields.encryptedPath = data.path
            const item = make(data.component, data.state, fields)
            const reloadsAtStart = Journal.count("messenger", "reloadAttachment")
            const press = child(item, area)
            mouseClick(press, press.width / 2, press.height / 2, Qt.RightButton)
            compare(Journal.count("host", "openMedia"), 0)
            compare(Journal.count("files", "saveFile"), 0)
            compare(Journal.count("messages", "removeMessages"), 0)
            compare(item.attachmentInfo.state, data.state)
            const before = Journal.entries.length
            mouseClick(press, press.width / 2, press.height / 2)
            if (data.newState !== undefined)
                tryCompare(item.attachmentInfo, "state", data.newState)
            if (data.call) {
                compare(Journal.count(data.call[0], data.call[1]), data.call[1] === "reloadAttachment" ? reloadsAtStart + 1 : 1)
                if (data.call.length > 2)
                    compare(Journal.last(data.call[0], data.call[1]).arguments, data.call[2])
            }
            if (data.also)
                compare(Journal.last(data.also[0], data.also[1]).arguments, data.also[2])
            if (data.call && data.call[1] === "openMedia")
                compare(Journal.last("host", "openMedia").arguments[0].messageId, "7")
            if (data.reloads !== undefined)
                compare(Journal.count("messenger", "reloadAttachment"), data.reloads)
            if (data.nothing) {
                compare(Journal.entries.length, before)
                compare(item.attachmentInfo.state, data.state)
            }
        }

        // A card opens the profile only for a well-formed key hash of someone else.
        function test_contactCard_data() {
            return [
                        {"tag": "unreadable card", "hash": "", "dialogs": 0, "views": 0},
                        {"tag": "malformed hash", "hash": "bm90LWEta2V5", "dialogs": 1, "views": 0, "text": "DocumentsTableViewDataSource.Alert.Message.Error"},
                        {"tag": "own card", "hash": host.own, "mine": true, "dialogs": 1, "views": 0, "text": "ImportContactViewController.Alert.Message.YourContact"},
                        {"tag": "someone else", "hash": host.ann, "dialogs": 0, "views": 1}
                    ]
        }

        function test_contactCard(data) {
            const item = make(contactComponent, 4, {}, {
                                  "messageType": "contact"
                              })
            tryCompare(item, "attachmentReady", true)
            compare(Journal.last("files", "processContactFile").arguments, ["70"])
            Messenger.files.hashFromAttachment = data.hash
            Messenger.contacts.linkIsMine = data.mine ?? false
            mouseClick(child(item, "contactPressArea"))
            compare(Journal.last("files", "getHashFromAttachment").arguments, ["70"])
            compare(Journal.count("host", "showErrorDialog"), data.dialogs)
            compare(Journal.count("host", "changeView"), data.views)
            if (data.views) {
                const args = Journal.last("host", "changeView").arguments
                compare(args[0], "ContactPage.qml")
                compare(args[1].peer.peerId, data.hash)
                compare(args[1].peer.type, PeerData.PeerTypeUser)
            }
        }

        // A ready point asks first; Open hands the https address to the browser, Cancel and
        // Escape open nothing.
        function test_location() {
            const item = make(mapComponent, 4, {
                                  "location": {
                                      "latitude": 55.755798,
                                      "longitude": 37.617298
                                  }
                              }, {
                                  "messageType": "location"
                              })
            compare(child(item, "locationCoordinates").text, "55.7558, 37.6173")
            // In Arabic with its own comma, the latitude still first.
            Rig.setLanguage("ar")
            const arabic = child(item, "locationCoordinates").text
            Rig.setLanguage("en")
            compare(arabic, "55.7558\u060C 37.6173")
            compare(item.locationUrl, "https://maps.google.com/?q=55.7558,37.6173")
            for (const way of ["cancel", "escape", "open"]) {
                mouseClick(child(item, "locationPressArea"))
                const dialog = item.openDialog
                verify(dialog)
                tryCompare(dialog, "opened", true)
                if (way === "cancel")
                    mouseClick(findChild(dialog.contentItem, "openLocationCancel"))
                else if (way === "escape")
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(findChild(dialog.contentItem, "openLocationOpen"))
                tryCompare(item, "openDialog", null)
                compare(Rig.openedUrls.length, way === "open" ? 1 : 0)
            }
            compare(Rig.openedUrls[0], "https://maps.google.com/?q=55.7558,37.6173")
        }

        function test_locationText_data() {
            return [
                        {"tag": "Moscow", "lat": 55.755798, "lon": 37.617298, "text": "55.7558,37.6173"},
                        {"tag": "near zero", "lat": 0.00005, "lon": 0.00005, "text": "0.00005,0.00005"},
                        {"tag": "zero", "lat": 0, "lon": -0.0000001, "text": "0,-0.0000001"},
                        {"tag": "south west", "lat": -33.8688, "lon": -151.2093, "text": "-33.8688,-151.209"},
                        {"tag": "whole", "lat": 10, "lon": 120.5, "text": "10,120.5"}
                    ]
        }

        function test_locationText(data) {
            compare(Utils.locationUrl("https://maps.example", data.lat, data.lon), "https://maps.example/?q=" + data.text)
            verify(Utils.formatCoordinate(data.lat).indexOf("e") < 0)
        }

        function test_locationUrlOnlyHttps() {
            compare(Utils.locationUrl("http://maps.example", 1, 2), "")
            compare(Utils.locationUrl("javascript:alert(1)//", 1, 2), "")
            compare(Utils.locationUrl("", 1, 2), "")
            compare(Utils.locationUrl("https://maps.example/", 1, 2), "https://maps.example/?q=1,2")
        }

        function test_mediaFrame_data() {
            return [
                        {"tag": "4000x3000", "w": 4000, "h": 3000, "fw": 324, "fh": 243},
                        {"tag": "200x150", "w": 200, "h": 150, "fw": 200, "fh": 150},
                        {"tag": "50x40", "w": 50, "h": 40, "fw": 88, "fh": 70.4},
                        {"tag": "2000x100", "w": 2000, "h": 100, "fw": 324, "fh": 100},
                        {"tag": "2000x20", "w": 2000, "h": 20, "fw": 324, "fh": 88},
                        {"tag": "10000x1000", "w": 10000, "h": 1000, "fw": 324, "fh": 324},
                        {"tag": "1920x1080", "w": 1920, "h": 1080, "fw": 324, "fh": 182.25},
                        {"tag": "1080x1920", "w": 1080, "h": 1920, "fw": 182.25, "fh": 324},
                        {"tag": "64x48", "w": 64, "h": 48, "fw": 88, "fh": 66},
                        {"tag": "0x0", "w": 0, "h": 0, "fw": 324, "fh": 243},
                        {"tag": "0 width", "w": 0, "h": 500, "fw": 324, "fh": 243}
                    ]
        }

        function test_mediaFrame(data) {
            const size = Utils.mediaFrame(data.w, data.h, 88, 324)
            fuzzyCompare(size.width, data.fw, 0.001)
            fuzzyCompare(size.height, data.fh, 0.001)
        }

        // The frame takes the size the stored dimensions give.
        function test_imageFrameFollowsTheRecord() {
            const item = make(imageComponent, 4, {
                                  "image": {
                                      "width": 1920,
                                      "height": 1080
                                  }
                              })
            const frame = child(item, "imageFrame")
            tryCompare(frame, "width", 324)
            fuzzyCompare(frame.height, 182.25, 0.5)
        }

        function test_formatDuration_data() {
            return [
                        {"tag": "29.5 s", "s": 29.5, "text": "00:30"},
                        {"tag": "75 s", "s": 75, "text": "01:15"},
                        {"tag": "3600 s", "s": 3600, "text": "1:00:00"},
                        {"tag": "3725 s", "s": 3725, "text": "1:02:05"},
                        {"tag": "0 s", "s": 0, "text": "00:00"}
                    ]
        }

        function test_formatDuration(data) {
            compare(Utils.formatDuration(data.s), data.text)
        }

        // The strip: bar 0 always accent; the played share accent, the rest dark; a duration of
        // 0 keeps every bar accent.
        function test_voiceBars() {
            const item = make(voiceComponent, 4, {
                                  "voice": {
                                      "duration": 40
                                  }
                              }, {
                                  "messageType": "voice"
                              })
            item.player = fakePlayer
            compare(item.barColor(0), Theme.textAccentColor)
            compare(child(item, "voiceTime").text, "00:40")
            mouseClick(child(item, "attachmentPressArea"))
            compare(fakePlayer.calls, ["load 70", "play"])
            compare(item.audioState, VoiceMessage.Playing)
            fakePlayer.position = 10000
            compare(item.barColor(0), Theme.textAccentColor)
            compare(item.barColor(10), Theme.textAccentColor)
            verify(Qt.colorEqual(item.barColor(11), "#25387C"))
            compare(child(item, "voiceTime").text, "00:10")
            fakePlayer.position = 0
            compare(item.barColor(0), Theme.textAccentColor)
            verify(Qt.colorEqual(item.barColor(1), "#25387C"))

            // Pause, then resume at the position: no second load.
            fakePlayer.position = 20000
            mouseClick(child(item, "attachmentPressArea"))
            compare(item.audioState, VoiceMessage.Paused)
            compare(child(item, "voiceTime").text, "00:20")
            mouseClick(child(item, "attachmentPressArea"))
            compare(fakePlayer.calls, ["load 70", "play", "pause", "play"])

            // Another note takes the player: this one stops.
            fakePlayer.attachmentId = "71"
            fakePlayer.playbackState = 0
            fakePlayer.playbackState = 1
            compare(item.audioState, VoiceMessage.Stopped)
            compare(child(item, "voiceTime").text, "00:40")
            compare(item.barColor(20), Theme.textAccentColor)
        }

        function test_voiceWithoutDuration() {
            const item = make(voiceComponent, 4, {
                                  "voice": {
                                      "duration": 0
                                  }
                              }, {
                                  "messageType": "voice"
                              })
            item.player = fakePlayer
            mouseClick(child(item, "attachmentPressArea"))
            fakePlayer.position = 3000
            for (let i = 0; i < 40; ++i)
                compare(item.barColor(i), Theme.textAccentColor, "bar " + i)
            compare(child(item, "voiceTime").text, "00:03")
        }

        // A note created while the player holds it shows it playing; an error paints the strip.
        function test_voiceFollowsThePlayer() {
            fakePlayer.attachmentId = "70"
            fakePlayer.playbackState = 1
            const item = createTemporaryObject(voiceComponent, host, {
                                                   "message": message({
                                                                          "messageType": "voice"
                                                                      }),
                                                   "player": fakePlayer
                                               })
            compare(item.audioState, VoiceMessage.Playing)
            const failed = make(voiceComponent, 6, {}, {
                                    "messageType": "voice"
                                })
            compare(failed.barColor(5), Theme.surfaceStrokeColor)
            compare(child(failed, "voiceDisc").color, Theme.surfaceDividerColor)
        }

        // A drag starts past the platform's start-drag distance and only for a ready file; a
        // shorter move is a click.
        function test_drag_data() {
            const far = Qt.styleHints.startDragDistance + 10
            const near = Math.max(1, Qt.styleHints.startDragDistance - 2)
            return [
                        {"tag": "far, ready", "state": 4, "move": far, "drags": 1, "clicks": 0},
                        {"tag": "near, ready", "state": 4, "move": near, "drags": 0, "clicks": 1},
                        {"tag": "far, loading", "state": 1, "move": far, "drags": 0, "clicks": 1},
                        {"tag": "far, ready, from the name", "area": "documentTextPressArea", "state": 4, "move": far, "drags": 1, "clicks": 0}
                    ]
        }

        function test_drag(data) {
            const item = make(documentComponent, data.state, {}, {
                                  "messageType": "document"
                              })
            const area = child(item, data.area ?? "attachmentPressArea")
            let clicks = 0
            area.clicked.connect(() => clicks += 1)
            mousePress(area, 10, 10)
            for (let step = 1; step <= 4; ++step)
                mouseMove(area, 10 + data.move * step / 4, 10)
            mouseRelease(area, 10 + data.move, 10)
            compare(Journal.count("dnd", "startDrag"), data.drags)
            if (data.drags)
                compare(Journal.last("dnd", "startDrag").arguments, ["70", "photo.jpg"])
            compare(clicks, data.clicks)
        }

        // A retried transfer that the server answers with 404 shows the dialog; the contact card
        // only for the http category, the location for any.
        function test_error404_data() {
            return [
                        {"tag": "image http", "component": imageComponent, "category": "http", "dialogs": 1},
                        {"tag": "image other", "component": imageComponent, "category": "io", "dialogs": 1},
                        {"tag": "contact http", "component": contactComponent, "category": "http", "dialogs": 1},
                        {"tag": "contact other", "component": contactComponent, "category": "io", "dialogs": 0},
                        {"tag": "location other", "component": mapComponent, "category": "io", "dialogs": 1}
                    ]
        }

        function test_error404(data) {
            const item = make(data.component, 6, {}, {
                                  "incoming": false
                              })
            item.attachmentInfo.reloadAttachment()
            Messenger.infoEvents.attachmentError(70, 404, data.category)
            tryCompare(item.attachmentInfo, "errorCode", 404)
            compare(Journal.count("host", "showError404"), data.dialogs)
            if (data.dialogs)
                compare(Journal.last("host", "showError404").arguments, [false])
            Messenger.infoEvents.attachmentError(70, 500, "http")
            compare(Journal.count("host", "showError404"), data.dialogs)
        }

        // A ready video stays blurred until its still is recorded.
        function test_videoBlurEndsWithTheStill() {
            const item = make(videoComponent, 4, {}, {
                                  "messageType": "video"
                              })
            const still = child(item, "videoStill")
            verify(still.blur > 0)
            verify(Records.store("attachments", {
                                     "attachmentId": 70,
                                     "messageId": 7,
                                     "uuid": "uuid-70",
                                     "fileName": "clip.mp4",
                                     "size": 1536,
                                     "loadingState": 4,
                                     "encryptedPath": host.present,
                                     "video": {
                                         "previewPath": "/stills/70"
                                     }
                                 }), Records.error)
            tryCompare(still, "blur", 0)
            compare(String(still.source).toLowerCase(), "image://encryptedvideopreview/70")
        }
    }
}
