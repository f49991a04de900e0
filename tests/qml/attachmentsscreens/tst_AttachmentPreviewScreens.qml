import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../attachments/Fixtures.js" as Fixtures
import "../controlsscreens/Probe.js" as Probe

// The attachment preview popup on a real window: the document list with a document, pictures
// and a video; the media viewer with its strip of five pictures and a video; the size warning
// listing the file over the limit; the quality card; the drop hint. Both themes and Arabic,
// LayoutCheck on each, and pixel probes of a rounded thumbnail's corners.
TestHost {
    id: host

    width: 1280
    height: 800

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    UserInfo {
        id: user

        name: "Anna Petrova"
    }

    ScreenTest {
        id: screen

        name: "AttachmentScreens"

        readonly property var colours: ["#e53935", "#43a047", "#1e88e5", "#fdd835", "#8e24aa"]

        function init(): void {
            Rig.reset()
            Messenger.account.compressionParameters = ""
            Messenger.account.onboardingHQ = 1
            Messenger.account.onboardingHQLabel = 1
        }
        function cleanup(): void {
            while (host.popups.length > 0)
                host.popPopup()
        }

        function media(withDocument) {
            const spec = []
            if (withDocument)
                spec.push(["Quarterly report with a rather long file name.pdf", 123456])
            for (let i = 0; i < 5; ++i)
                spec.push(["picture-" + (i + 1) + ".png", "png", colours[i]])
            spec.push(["clip.mp4", "video"])
            return Fixtures.make(Rig, spec)
        }

        function open(paths, isMedia, extra) {
            const properties = {
                "paths": paths,
                "userInfo": user,
                "visible": false,
                "isMedia": isMedia
            }
            for (const key in extra ?? {})
                properties[key] = extra[key]
            const popup = host.pushPopup("AttachmentPreviewPopup.qml", properties)
            tryCompare(popup, "opened", true)
            tryVerify(() => popup.previewLoader.item !== null)
            return popup
        }

        // Every thumbnail of a list decoded (the video's frame included).
        function thumbnailsReady(list) {
            for (let i = 0; i < list.count; ++i) {
                const image = findChild(list.itemAtIndex(i), "roundedImageSource")
                if (image)
                    tryCompare(image, "status", Image.Ready, 10000, "thumbnail " + i)
            }
        }

        function test_documentList() {
            const popup = open(media(true), false)
            const list = popup.previewLoader.item.listView
            tryCompare(list, "count", 7)
            thumbnailsReady(list)
            compare(popup.width, 480)
            const thumb = list.itemAtIndex(1)
            tryVerify(() => findChild(thumb, "roundedImageSource").status === Image.Ready)
            const taken = {}
            shoot("documents", (language, theme) => {
                      waitForRendering(list)
                      const cell = findChild(list.itemAtIndex(1), "roundedImageSource").parent
                      taken[language + "-" + theme] = [
                                  Probe.at(cell, 1, 1, Theme.surfaceBgAlertsColor, "thumbnail corner"),
                                  Probe.at(cell, cell.width - 2, cell.height - 2,
                                           Theme.surfaceBgAlertsColor, "thumbnail far corner"),
                                  Probe.at(cell, cell.width / 2, cell.height / 2, Qt.color(colours[0]),
                                           "thumbnail inside")]
                      return {
                          "allowTruncated": ["documentName"],
                          "apart": ["title", "closeButton", "receiverName", "previewLoader", "messageText"]
                      }
                  })
            Probe.check(screen, screen.shots, taken)
        }

        function test_mediaStrip() {
            const popup = open(media(false), true)
            const strip = popup.previewLoader.item.listView
            tryCompare(strip, "count", 6)
            thumbnailsReady(strip)
            tryVerify(() => findChild(popup, "preview").status === Image.Ready)
            shoot("media", {
                      "apart": ["title", "closeButton", "hdButton", "viewer", "addTile", "mediaListView",
                          "messageText"]
                  })
            strip.currentIndex = 5
            tryCompare(findChild(popup, "videoPlayerControls"), "visible", true)
            tryCompare(findChild(popup, "videoStill"), "status", Image.Ready, 10000)
            shoot("video", {
                      "apart": ["viewer", "videoPlayerControls", "mediaListView"]
                  })
        }

        function test_sizeWarning() {
            Messenger.account.compressionParameters = JSON.stringify({
                                                                         "fileSizeLimitMB": 1
                                                                     })
            const paths = Fixtures.make(Rig, [["small.txt", 10], ["holiday.png", "png", "#1e88e5"],
                                              ["archive.zip", 3 * 1024 * 1024]])
            host.pushPopup("AttachmentPreviewPopup.qml", {
                               "paths": paths,
                               "visible": false,
                               "isMedia": false
                           })
            const warning = host.popups[host.popups.length - 1]
            verify(warning.errorType === AttachmentPreviewModel.InvalidSize)
            tryCompare(warning, "opened", true)
            const taken = {}
            shoot("sizeWarning", (language, theme) => {
                      const list = findChild(warning, "invalidList")
                      const disc = findChild(list.itemAtIndex(0), "fileDisc")
                      const name = findChild(list.itemAtIndex(0), "invalidName")
                      // The file icon's disc, on the side the layout starts, beside the name.
                      const discX = disc.mapToItem(null, 0, 0).x
                      const nameX = name.mapToItem(null, 0, 0).x
                      verify(language === "ar" ? discX > nameX : discX < nameX, language)
                      taken[language + "-" + theme] = [Probe.at(disc, 4, 24, Theme.surfaceAccentColor,
                                                                "file icon's disc")]
                      return {
                          "apart": ["header", "warningText", "hint", "invalidList", "settleButton"]
                      }
                  })
            Probe.check(screen, screen.shots, taken)
        }

        function test_qualityCard() {
            Messenger.account.onboardingHQ = 0
            Messenger.account.onboardingHQLabel = 0
            const popup = open(media(false).slice(0, 2), true, {
                                   "hqCardDelayMs": 10
                               })
            tryCompare(popup.hqInfo, "opacity", 1)
            shoot("qualityCard", {
                      "apart": ["hdButton", "defaultQualityTitle", "highQualityTitle"]
                  })
        }

        function test_dropHint() {
            const popup = open(media(false).slice(0, 1), true)
            const area = popup.dropArea
            const event = {
                "urls": [popup.previewModel.paths[0]],
                "source": null,
                "accepted": true
            }
            area.handleEntered(event)
            tryCompare(findChild(area, "dropRectangle"), "opacity", 1)
            shoot("dropHint", {
                      "apart": ["dropHint"]
                  })
            area.handleExited()
        }
    }
}
