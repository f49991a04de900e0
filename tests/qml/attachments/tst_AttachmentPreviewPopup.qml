import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "Fixtures.js" as Fixtures

// The attachment preview popup on the fakes over the real AttachmentPreviewModel and real
// files: the limits of 50 files and of the size (a file of exactly the limit passes, one byte
// more warns) with the warning's three ways out, a send after Escape on the warning checking
// the list again, the send's arguments, the quality toggle and its card, files dropped and
// reordered, the media strip and the removals.
TestHost {
    id: host

    width: 1280
    height: 800

    SignalSpy {
        id: sends

        signalName: "send"
    }

    Component {
        id: errorPopup

        AttachmentsErrorPopup {}
    }

    TestCase {
        name: "AttachmentPreviewPopup"
        when: windowShown

        readonly property int mib: 1024 * 1024

        function init() {
            Rig.reset()
            Journal.clear()
            Messenger.account.compressionParameters = ""
            Messenger.account.onboardingHQ = 1
            Messenger.account.onboardingHQLabel = 1
        }

        function cleanup() {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function open(paths, isMedia, extra) {
            const properties = {
                "paths": paths,
                "textMessage": "",
                "userInfo": null,
                "groupInfo": null,
                "visible": false,
                "isMedia": isMedia ?? false
            }
            for (const key in extra ?? {})
                properties[key] = extra[key]
            const popup = host.pushPopup("AttachmentPreviewPopup.qml", properties)
            verify(popup !== null, "the popup was not made")
            sends.target = popup
            sends.clear()
            tryCompare(popup, "opened", true)
            return popup
        }

        function warnings() {
            return host.popups.filter(p => p.errorType !== undefined)
        }

        function lastWarning() {
            const all = warnings()
            return all.length > 0 ? all[all.length - 1] : null
        }

        function names(model) {
            const out = []
            for (let row = 0; row < model.rowCount(); ++row)
                out.push(Rig.modelData(model, row, "name"))
            return out
        }

        function settle(warning) {
            const button = findChild(warning, "settleButton")
            verify(button !== null)
            mouseClick(button)
            tryCompare(warning, "visible", false)
        }

        function test_quantity_data() {
            return [{
                    "tag": "50 files pass",
                    "count": 50,
                    "warned": false
                }, {
                    "tag": "51 files warn",
                    "count": 51,
                    "warned": true
                }]
        }

        function test_quantity(data) {
            const files = Fixtures.documents(Rig, data.count)
            const popup = open(files)
            if (!data.warned) {
                compare(warnings().length, 0)
                verify(popup.previewLoader.item !== null)
                tryCompare(findChild(popup, "title"), "text", "Attachments: 50")
                return
            }
            const warning = lastWarning()
            verify(warning !== null, "no warning")
            compare(warning.errorType, AttachmentPreviewModel.InvalidQuantity)
            compare(findChild(warning, "warningText").text, "Maximum number of attachments: 50")
            compare(findChild(warning, "settleButton").text, "Continue")
            verify(!findChild(warning, "invalidList").visible)
            compare(popup.previewLoader.item, null)
            settle(warning)
            compare(popup.previewModel.rowCount(), 50)
            const kept = names(popup.previewModel)
            compare(kept[0], "doc100.txt")
            compare(kept[49], "doc149.txt")
            verify(popup.previewLoader.item !== null)
            verify(popup.visible)
        }

        // A limit of 400 MB: a file of exactly 400 × 1,048,576 bytes passes, one byte more does
        // not; the limit shows in MB.
        function test_sizeLimit_data() {
            const limit = 400 * mib
            return [{
                    "tag": "exactly the limit",
                    "files": [["a.bin", 1], ["b.bin", limit]],
                    "error": -1,
                    "left": ["a.bin", "b.bin"]
                }, {
                    "tag": "one byte over, among others",
                    "files": [["a.bin", 1], ["b.bin", limit + 1], ["c.bin", 2]],
                    "error": AttachmentPreviewModel.InvalidSize,
                    "button": "Skip",
                    "listed": ["b.bin"],
                    "left": ["a.bin", "c.bin"]
                }, {
                    "tag": "all over",
                    "files": [["b.bin", limit + 1]],
                    "error": AttachmentPreviewModel.InvalidSizeAll,
                    "button": "OK",
                    "left": null
                }]
        }

        // The limit in whole MB below 1 GB (where GB read "0" under about 50 MB), from there in GB
        // of 1024 MB with one decimal.
        function test_limitText_data() {
            return [{"tag": "30 MB", "megabytes": 30, "text": "Maximum allowed attachment size: 30 MB"},
                    {"tag": "1023 MB", "megabytes": 1023, "text": "Maximum allowed attachment size: 1023 MB"},
                    {"tag": "1024 MB", "megabytes": 1024, "text": "Maximum allowed attachment size: 1 GB"},
                    {"tag": "1536 MB", "megabytes": 1536, "text": "Maximum allowed attachment size: 1.5 GB"},
                    {"tag": "2048 MB", "megabytes": 2048, "text": "Maximum allowed attachment size: 2 GB"}]
        }

        function test_limitText(data) {
            const warning = createTemporaryObject(errorPopup, host, {
                                                      "previewModel": {"fileSizeLimitInMBytes": data.megabytes},
                                                      "errorType": AttachmentPreviewModel.InvalidSize
                                                  })
            compare(findChild(warning, "warningText").text, data.text)
        }

        function test_sizeLimit(data) {
            Messenger.account.compressionParameters = JSON.stringify({
                                                                         "fileSizeLimitMB": 400
                                                                     })
            const popup = open(Fixtures.make(Rig, data.files))
            compare(popup.previewModel.fileSizeLimitInMBytes, 400)
            const warning = lastWarning()
            if (data.error < 0) {
                compare(warning, null)
                compare(names(popup.previewModel), data.left)
                return
            }
            verify(warning !== null)
            compare(warning.errorType, data.error)
            compare(findChild(warning, "warningText").text, "Maximum allowed attachment size: 400 MB")
            compare(findChild(warning, "settleButton").text, data.button)
            const list = findChild(warning, "invalidList")
            compare(list.visible, data.error === AttachmentPreviewModel.InvalidSize)
            if (data.listed) {
                tryCompare(list, "count", data.listed.length)
                tryVerify(() => list.itemAtIndex(0) !== null)
                compare(findChild(list.itemAtIndex(0), "invalidName").text, data.listed[0])
                compare(findChild(list.itemAtIndex(0), "invalidSize").text, "400 MB")
            }
            settle(warning)
            if (data.left === null) {
                tryCompare(popup, "visible", false)
                compare(sends.count, 0)
                return
            }
            tryVerify(() => popup.previewLoader.item !== null)
            compare(names(popup.previewModel), data.left)
        }

        // Skip that leaves more than 50 files: the quantity warning follows once the size
        // warning has gone, and its Continue keeps the first 50.
        // The keyboard alone: the caption field has the focus when the popup opens, Return on
        // the warning settles it, Escape closes the popup.
        function test_keyboard() {
            Messenger.account.compressionParameters = JSON.stringify({
                                                                         "fileSizeLimitMB": 1
                                                                     })
            const popup = open(Fixtures.make(Rig, [["small.txt", 10], ["big.bin", 2 * mib]]))
            const warning = lastWarning()
            tryCompare(warning, "opened", true)
            tryVerify(() => findChild(warning, "settleButton").activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(warning, "visible", false)
            tryVerify(() => popup.listChecked)
            popup.messageText.textField.forceActiveFocus()
            keyClick(Qt.Key_H)
            compare(popup.messageText.text, "h")
            keyClick(Qt.Key_Return)
            compare(sends.count, 1)
            compare(sends.signalArguments[0][0], "h")
            tryCompare(popup, "visible", false)

            const other = open(Fixtures.make(Rig, [["a.txt", 1]]))
            tryVerify(() => other.messageText.textField.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(other, "visible", false)
            compare(sends.count, 0)
        }

        function test_skipThenTooMany() {
            const spec = [["big.bin", 3 * mib]]
            for (let i = 0; i < 51; ++i)
                spec.push(["doc" + (100 + i) + ".txt", 1])
            Messenger.account.compressionParameters = JSON.stringify({
                                                                         "fileSizeLimitMB": 1
                                                                     })
            const popup = open(Fixtures.make(Rig, spec))
            const first = lastWarning()
            compare(first.errorType, AttachmentPreviewModel.InvalidSize)
            settle(first)
            tryVerify(() => warnings().length === 2)
            const second = lastWarning()
            compare(second.errorType, AttachmentPreviewModel.InvalidQuantity)
            verify(second.visible)
            verify(!first.visible)
            settle(second)
            compare(popup.previewModel.rowCount(), 50)
            compare(names(popup.previewModel)[0], "doc100.txt")
        }

        // Escape on the warning leaves the list unchecked: a send then warns again and sends
        // nothing; after Skip the send carries only the file within the limit.
        function test_escapeOnWarningThenSend() {
            Messenger.account.compressionParameters = JSON.stringify({
                                                                         "fileSizeLimitMB": 1
                                                                     })
            const popup = open(Fixtures.make(Rig, [["small.txt", 10], ["big.bin", 2 * mib]]))
            const first = lastWarning()
            verify(first !== null)
            first.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryCompare(first, "visible", false)
            verify(popup.visible)
            popup.messageText.text = "caption"
            popup.messageText.sendText(false)
            compare(sends.count, 0)
            compare(warnings().length, 2)
            tryCompare(popup.messageText, "text", "caption")
            settle(lastWarning())
            tryVerify(() => popup.listChecked)
            popup.messageText.sendText(false)
            compare(sends.count, 1)
            const sent = sends.signalArguments[0][1]
            compare(sent.length, 1)
            compare(sent[0].name, "small.txt")
        }

        function test_sendArguments_data() {
            return [{
                    "tag": "documents, caption trimmed",
                    "media": false,
                    "caption": "  hello  ",
                    "silent": false,
                    "hd": false,
                    "move": null,
                    "text": "hello",
                    "order": ["A.txt", "B.txt", "C.txt"],
                    "compression": MediaCompressor.Default
                }, {
                    "tag": "silent, no caption",
                    "media": false,
                    "caption": "",
                    "silent": true,
                    "hd": false,
                    "move": null,
                    "text": "",
                    "order": ["A.txt", "B.txt", "C.txt"],
                    "compression": MediaCompressor.Default
                }, {
                    "tag": "order after a move",
                    "media": false,
                    "caption": "x",
                    "silent": false,
                    "hd": false,
                    "move": [0, 2],
                    "text": "x",
                    "order": ["B.txt", "C.txt", "A.txt"],
                    "compression": MediaCompressor.Default
                }, {
                    "tag": "media compressed",
                    "media": true,
                    "caption": "pics",
                    "silent": false,
                    "hd": false,
                    "move": null,
                    "text": "pics",
                    "order": ["A.png", "B.png", "C.png"],
                    "compression": MediaCompressor.Default
                }, {
                    "tag": "media at full quality",
                    "media": true,
                    "caption": "",
                    "silent": false,
                    "hd": true,
                    "move": null,
                    "text": "",
                    "order": ["A.png", "B.png", "C.png"],
                    "compression": MediaCompressor.Original
                }]
        }

        function test_sendArguments(data) {
            const spec = data.media ? [["A.png", "png", "#e53935"], ["B.png", "png", "#43a047"],
                                       ["C.png", "png", "#1e88e5"]]
                                    : [["A.txt", 3], ["B.txt", 4], ["C.txt", 5]]
            const popup = open(Fixtures.make(Rig, spec), data.media)
            tryVerify(() => popup.previewLoader.item !== null)
            if (data.move)
                popup.previewModel.move(data.move[0], data.move[1])
            const hd = popup.hdButton
            compare(hd.visible, data.media)
            if (data.hd)
                mouseClick(hd)
            compare(hd.checked, data.hd)
            popup.messageText.text = data.caption
            popup.messageText.sendText(data.silent)
            compare(sends.count, 1)
            const args = sends.signalArguments[0]
            compare(args[0], data.text)
            compare(Array.from(args[1], a => a.name), data.order)
            compare(args[2], data.silent)
            compare(args[3], data.media)
            compare(args[4], data.compression)
            tryCompare(popup, "visible", false)
        }

        // The first media popup of an account: the badge until the first click on the toggle,
        // the card once after the delay; documents show neither.
        function test_qualityOnboarding() {
            Messenger.account.onboardingHQ = 0
            Messenger.account.onboardingHQLabel = 0
            const docs = open(Fixtures.make(Rig, [["a.txt", 1]]), false, {
                                  "hqCardDelayMs": 10
                              })
            verify(!docs.hdButton.visible)
            verify(!findChild(docs, "hqTimer").running)
            compare(Messenger.account.onboardingHQ, 0)
            host.popPopup()

            const popup = open(Fixtures.make(Rig, [["a.png", "png", "#e53935"]]), true, {
                                   "hqCardDelayMs": 10
                               })
            verify(popup.hdButton.visible)
            const badge = findChild(popup.hdButton, "hdBadge")
            verify(badge.visible)
            compare(badge.text, "NEW")
            tryCompare(Messenger.account, "onboardingHQ", 1)
            tryCompare(popup.hqInfo, "opacity", 1)
            // While the card is fully shown a click elsewhere only closes it.
            mouseClick(popup.messageText)
            tryCompare(popup.hqInfo, "opacity", 0)
            compare(sends.count, 0)
            mouseClick(popup.hdButton)
            verify(popup.hdButton.checked)
            compare(popup.selectedCompression, MediaCompressor.Original)
            compare(Messenger.account.onboardingHQLabel, 1)
            verify(!badge.visible)
        }

        // Drags as the drop area sees them: refused ones leave the list as it is; the popup
        // keeps only existing local files of what is dropped.
        function test_dropped_data() {
            return [{
                    "tag": "files and a folder",
                    "urls": ["new.txt", "folder", "other.txt"],
                    "source": false,
                    "accepted": true,
                    "added": ["new.txt", "other.txt"]
                }, {
                    "tag": "folders only",
                    "urls": ["folder"],
                    "source": false,
                    "accepted": false,
                    "added": []
                }, {
                    "tag": "no urls",
                    "urls": [],
                    "source": false,
                    "accepted": false,
                    "added": []
                }, {
                    "tag": "a web link",
                    "urls": ["https://example.org/a.png"],
                    "source": false,
                    "accepted": true,
                    "added": []
                }, {
                    "tag": "an internal drag",
                    "urls": ["new.txt"],
                    "source": true,
                    "accepted": false,
                    "added": []
                }]
        }

        function test_dropped(data) {
            const made = Fixtures.make(Rig, [["first.txt", 1], ["new.txt", 2], ["other.txt", 3]])
            const folder = made[0].substring(0, made[0].lastIndexOf("/"))
            const byName = {
                "new.txt": made[1],
                "other.txt": made[2],
                "folder": folder
            }
            const popup = open([made[0]])
            const urls = data.urls.map(u => byName[u] ?? u)
            const event = {
                "urls": urls,
                "source": data.source ? popup : null,
                "accepted": true
            }
            const area = popup.dropArea
            if (data.accepted)
                ignoreWarning("This plugin does not support raise()")
            area.handleEntered(event)
            compare(event.accepted, data.accepted)
            if (data.accepted) {
                tryCompare(findChild(area, "dropRectangle"), "opacity", 1)
                area.handleDropped(event)
                compare(findChild(area, "dropRectangle").opacity, 0)
            }
            compare(names(popup.previewModel), ["first.txt"].concat(data.added))
            if (data.source)
                return
            // The same drag as the window sees it from another application.
            const other = open([made[0]])
            if (data.accepted)
                ignoreWarning("This plugin does not support raise()")
            // A refused drag falls through to the overlay's guard, which takes it and drops nothing.
            verify(Rig.sendDrag(other.dropArea, other.width / 2, other.height / 2, urls, true))
            compare(names(other.previewModel), ["first.txt"].concat(data.added))
            compare(findChild(other.dropArea, "dropRectangle").opacity, 0)
        }

        // Dragging row A of A, B, C past B and C moves it to the end: the model is told once.
        function test_reorderByDrag() {
            const popup = open(Fixtures.make(Rig, [["A.txt", 1], ["B.txt", 2], ["C.txt", 3]]))
            tryVerify(() => popup.previewLoader.item !== null)
            const list = popup.previewLoader.item.listView
            tryCompare(list, "count", 3)
            waitForRendering(list)
            const resets = createTemporaryObject(spyComponent, host, {
                                                     "target": popup.previewModel,
                                                     "signalName": "modelReset"
                                                 })
            // Pointer positions in the list, which stays put while the row moves.
            const x = 200
            const end = 24 + 2 * (48 + 16) + 8
            mousePress(list, x, 24)
            for (let y = 24; y <= end; y += 6)
                mouseMove(list, x, y)
            mouseRelease(list, x, end)
            compare(resets.count, 1)
            compare(names(popup.previewModel), ["B.txt", "C.txt", "A.txt"])
        }

        function test_stripWidth_data() {
            const rows = []
            for (let n = 1; n <= 8; ++n)
                rows.push({
                              "tag": n + " tiles",
                              "count": n,
                              "width": Math.min(n * 88 - 16, 672 - 72 - 32)
                          })
            return rows
        }

        function test_stripWidth(data) {
            const spec = []
            for (let i = 0; i < data.count; ++i)
                spec.push(["p" + i + ".png", "png", "#43a047"])
            const popup = open(Fixtures.make(Rig, spec), true)
            tryVerify(() => popup.previewLoader.item !== null)
            compare(popup.width, 720)
            const strip = popup.previewLoader.item.listView
            tryCompare(strip, "count", data.count)
            tryCompare(strip, "width", data.width)
            compare(findChild(popup, "title").text, "Attachments: " + data.count)
        }

        // The viewer's trash removes the current tile, does nothing without one, and the last
        // removal closes the popup; the document list's trash removes its own row.
        function test_removal() {
            const popup = open(Fixtures.make(Rig, [["a.png", "png", "#e53935"], ["b.png", "png",
                                                                                 "#43a047"]]), true)
            tryVerify(() => popup.previewLoader.item !== null)
            const strip = popup.previewLoader.item.listView
            tryCompare(strip, "count", 2)
            const trash = findChild(popup.previewLoader.item, "viewerTrashButton")
            strip.currentIndex = -1
            mouseClick(trash)
            compare(popup.previewModel.rowCount(), 2)
            strip.currentIndex = 0
            mouseClick(trash)
            compare(names(popup.previewModel), ["b.png"])
            verify(popup.visible)
            tryCompare(strip, "currentIndex", 0)
            mouseClick(trash)
            tryCompare(popup, "visible", false)
            compare(sends.count, 0)

            const docs = open(Fixtures.make(Rig, [["x.txt", 1], ["y.txt", 1], ["z.txt", 1]]))
            tryVerify(() => docs.previewLoader.item !== null)
            const list = docs.previewLoader.item.listView
            tryCompare(list, "count", 3)
            waitForRendering(list)
            mouseClick(findChild(list.itemAtIndex(1), "deleteButton"))
            compare(names(docs.previewModel), ["x.txt", "z.txt"])
            tryCompare(findChild(docs, "title"), "text", "Attachments: 2")
        }

        // Given nothing that is a local file the popup closes at once; given nothing at all it
        // stays, empty, for files added later.
        function test_nothingToSend() {
            const folder = Fixtures.make(Rig, [["a.txt", 1]])[0].replace(/\/a\.txt$/, "")
            const popup = host.pushPopup("AttachmentPreviewPopup.qml", {
                                             "paths": ["https://example.org/a.png", folder,
                                                 "file:///nonexistent/b.txt"],
                                             "visible": false
                                         })
            tryCompare(popup, "visible", false)
            compare(warnings().length, 0)
            const empty = open([])
            compare(empty.previewLoader.item, null)
            compare(findChild(empty, "title").text, "Attachments: 0")
            verify(!findChild(empty, "addButton").visible)
            empty.acceptFiles(Fixtures.make(Rig, [["late.txt", 4]]))
            tryVerify(() => empty.previewLoader.item !== null)
            compare(names(empty.previewModel), ["late.txt"])
        }

        // A document joining pictures switches to the document list and narrows the popup.
        function test_documentJoinsMedia() {
            const made = Fixtures.make(Rig, [["a.png", "png", "#e53935"], ["d.txt", 5]])
            const popup = open([made[0]], true)
            tryVerify(() => popup.previewLoader.item !== null)
            compare(popup.width, 720)
            verify(popup.previewLoader.item.videoPlayer !== undefined)
            popup.acceptFiles([made[1], made[0]])
            compare(names(popup.previewModel), ["a.png", "d.txt"])
            compare(popup.width, 480)
            verify(popup.previewLoader.item.contentHeight !== undefined)
        }

        Component {
            id: spyComponent

            SignalSpy {}
        }
    }
}
