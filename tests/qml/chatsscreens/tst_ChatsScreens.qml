import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../chats/ChatFixture.js" as Fixture
import "PasswordEntry.js" as PasswordEntry
import "../controlsscreens/Probe.js" as Probe

// The chats tab in a column of 300 px: the list of 30 chats (short, long and Arabic names, one
// to one and group, muted, unread counts up to 99+, the user's own messages with their status,
// a draft, a call, times of today, this week and older), the search with its tabs, the PIN popup
// in front of a chat and the first hiding password in its three forms; both themes and Arabic.
// In every row shown, the time and the unread count stay clear of the name.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    // 2026-03-10 12:00 UTC.
    readonly property real noon: Date.UTC(2026, 2, 10, 12, 0, 0)
    readonly property int column: 300
    property var popup: null
    readonly property string pinPass: "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    ChatsPage {
        id: page

        objectName: "chatsPage"
        width: host.column
        height: host.height
        searchDelay: 30
    }

    UserInfo {
        id: guarded
    }

    ScreenTest {
        id: screen

        name: "ChatsScreens"

        readonly property var names: ["Ann", "Bartholomew Fitzgerald-Montgomery the Third", "سارة الحسيني",
            "Cid", "Dora Lindqvist", "Team Phoenix", "محمد عبد الرحمن الشمري", "Eve", "Family", "Fred Oyelaran-Whitcombe",
            "Gus", "Hana Kobayashi", "Book club of the northern quarter", "Ivo", "Jun", "Kai Nakamura-Bergström",
            "Lea", "Mo", "نور", "Night shift", "Ola Adeyemi", "Pia", "Quentin Beauregard", "Rae", "Sol", "Tove Halvorsen",
            "Uma", "Vik", "Wes"]

        // The second chat's last message: emoji with the presentation selector, which the
        // interface font would draw as grey text, in a text longer than the preview's lines.
        readonly property string emojiText: "\u2764\uFE0F Thanks for the flowers \u2600\uFE0F see you at the lake on "
                                            + "Sunday, and bring the maps and the long list with you"

        // Chat i (from 1): a one-to-one chat, every fifth a group; its last message at i hours
        // before noon, the older ones days and a year back.
        function fill() {
            const set = Fixture.records()
            let id = 0
            for (let i = 1; i <= names.length; ++i) {
                const group = i % 5 === 0
                const incoming = i % 3 !== 0
                const time = i < 12 ? host.noon - i * 3600000 : i < 24 ? host.noon - (i - 10) * 86400000
                                                                       : host.noon - 400 * 86400000 - i * 60000
                const chat = {
                    "lmMessageId": i,
                    "lmIncoming": incoming,
                    "lmStatus": ["read", "delivered", "sent", "error"][i % 4],
                    "unreadCount": incoming ? [0, 1, 7, 98, 99, 1500][i % 6] : 0,
                    "muted": i % 7 === 0,
                    "hasDraft": i === 4,
                    "draftText": i === 4 ? "see you at eight, and bring the long list with you" : ""
                }
                let peer
                if (group) {
                    peer = Fixture.addGroupChat(set, i, names[i - 1], host.own, time, chat)
                    set.groups[set.groups.length - 1].name = names[i - 1]
                } else {
                    // The first chat is behind a PIN.
                    peer = Fixture.addContactChat(set, i, "peer" + i, host.own, time, chat, i === 1 ? {
                                                                                          "pinPass": host.pinPass
                                                                                      } : {})
                    set.users[set.users.length - 1].name = names[i - 1]
                    set.contacts[set.contacts.length - 1].name = names[i - 1]
                    set.friend_requests[set.friend_requests.length - 1].name = names[i - 1]
                    set.chats[set.chats.length - 1].name = names[i - 1]
                }
                const from = incoming ? (group ? Fixture.keyHash("peer1") : peer) : host.own
                const to = incoming ? (group ? peer : host.own) : peer
                const call = i === 8
                const text = call ? "" : i === 2 ? screen.emojiText
                                                 : i % 2 ? "Are we still on for the weekend? I can bring the maps"
                                                         : "ok"
                set.messages.push(Fixture.message(i, from, to, call ? "call" : i === 10 ? "image" : "text", text,
                                                  time, {
                                                      "incoming": incoming,
                                                      "groupUuid": group ? peer : "",
                                                      "status": chat.lmStatus
                                                  }))
                if (call)
                    set.calls.push({
                                       "callId": i,
                                       "contactPkHash": peer,
                                       "groupUuid": "",
                                       "incoming": incoming,
                                       "voiceStartedAt": time - 3725000,
                                       "duration": 3725000
                                   })
            }
            Fixture.addFavorites(set, names.length + 1, host.own, {
                                     "lmMessageId": names.length + 1,
                                     "lmTime": host.noon - 60000
                                 })
            set.messages.push(Fixture.message(names.length + 1, host.own, host.own, "text", "shopping list",
                                              host.noon - 60000))
            compare(Fixture.store(Records, set), "")
            tryCompare(page.chatList, "count", names.length + 1)
        }

        function rect(item) {
            const p = item.mapToItem(null, 0, 0)
            return Qt.rect(p.x, p.y, item.width, item.height)
        }

        function overlap(a, b) {
            const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
            const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
            return w > 0.5 && h > 0.5
        }

        // The rows built now whose time or unread count overlaps the name, or whose name runs
        // out of the column.
        // The parts of a chat row and of a found message's row.
        readonly property var rowParts: ({
                                             "name": "chatName",
                                             "time": ["chatTime", "messageTime"],
                                             "inside": ["chatName", "chatTime", "messageTime", "groupChatSender",
                                                 "senderName", "messageText", "callMessageLayout", "unreadCount"]
                                         })

        function rowFaults(list, seen) {
            const faults = []
            for (let index = 0; index < list.count; ++index) {
                const row = list.itemAtIndex(index)
                if (!row || !row.visible)
                    continue
                seen[index] = true
                const name = findChild(row, "chatName")
                const nameRect = rect(name)
                if (nameRect.x < -0.5 || nameRect.x + nameRect.width > host.column + 0.5)
                    faults.push("row " + index + ": the name leaves the column")
                // What the row shows stays inside it.
                const rowRect = rect(row)
                for (const part of rowParts.inside) {
                    const item = findChild(row, part)
                    if (!item || !item.visible)
                        continue
                    const r = rect(item)
                    const shown = part === "messageText" ? Math.min(r.height, item.contentHeight) : r.height
                    if (r.y < rowRect.y - 0.5 || r.y + shown > rowRect.y + rowRect.height + 0.5)
                        faults.push("row " + index + ": " + part + " " + JSON.stringify(r) + " leaves the row "
                                    + JSON.stringify(rowRect) + " (text height " + item.contentHeight + ")")
                }
                // The unread count after the preview, at the end of the line.
                const bubble = findChild(row, "unreadCount")
                const preview = findChild(row, "messageText")
                if (bubble && preview && bubble.visible && preview.visible
                        && (rect(bubble).x > rect(preview).x) !== (Rig.language !== "ar"))
                    faults.push("row " + index + ": the unread count stands before the preview")
                for (const other of [...rowParts.time, "unreadCount", "statusImage"]) {
                    const item = findChild(row, other)
                    if (item && item.visible && item.width > 0 && overlap(nameRect, rect(item)))
                        faults.push("row " + index + ": " + other + " overlaps the name")
                }
            }
            return faults
        }

        // Every row of the list checked, a screenful at a time, then back at the top.
        function checkEveryRow(list, language, theme) {
            const faults = []
            const seen = {}
            for (let top = 0; top < list.count; top += 6) {
                list.positionViewAtIndex(top, ListView.Beginning)
                waitForItemPolished(list.contentItem)
                faults.push(...rowFaults(list, seen))
            }
            list.positionViewAtBeginning()
            waitForItemPolished(list.contentItem)
            verify(faults.length === 0, language + "-" + theme + ":\n" + faults.join("\n"))
            compare(Object.keys(seen).length, list.count)
        }

        // What a test redoes before each picture, or null.
        property var before: null

        function prepare(language, theme) {
            if (before)
                before()
            waitForRendering(page)
        }

        // The search opened anew with "a" typed: on its first tab.
        function search() {
            page.searchField.hideSearch()
            // The main window's right pane takes the focus from the field.
            host.forceActiveFocus()
            page.focusToSearch()
            keyClick("a")
            tryVerify(() => page.searchTabBar.visible && page.messageTabs.length === 4)
            waitForItemPolished(page.searchTabBar)
        }

        function initTestCase() {
            Rig.now = host.noon
            fill()
        }

        function cleanup() {
            screen.before = null
            host.Window.window.contentItem.LayoutMirroring.enabled = false
            if (host.popup && host.popup.opened)
                host.popup.close()
            host.popup = null
            page.searchField.hideSearch()
        }

        // The preview of the chat whose last message holds emoji: drawn in colour, cut to its
        // two lines with an ellipsis.
        function checkEmojiPreview(list, language, theme) {
            list.positionViewAtBeginning()
            waitForRendering(list)
            let preview = null
            for (let index = 0; index < list.count && !preview; ++index) {
                const text = findChild(list.itemAtIndex(index), "messageText")
                if (text && text.sourceText === screen.emojiText)
                    preview = text
            }
            verify(preview !== null, "no row shows the emoji text")
            const where = language + "-" + theme + ": "
            compare(preview.textFormat, Text.RichText)
            verify(preview.text.indexOf("\u2026") >= 0, where + "not cut: " + preview.text)
            verify(preview.lineCount <= 2, where + preview.lineCount + " lines")
            const box = rect(preview)
            verify(preview.contentHeight <= box.height + 0.5, where + "taller than its box")
            const coloured = Probe.colouredPixels(grabImage(host), box)
            verify(coloured > 40, where + coloured + " coloured pixels")
        }

        function test_chatList() {
            const truncated = ["chatName", "messageText", "groupChatSender", "callText"]
            shoot("list", (language, theme) => {
                      checkEveryRow(page.chatList, language, theme)
                      checkEmojiPreview(page.chatList, language, theme)
                      return {
                          "allowTruncated": truncated,
                          "geometry": {
                              "chatList": {
                                  "x": 0,
                                  "width": host.column
                              }
                          }
                      }
                  })
            // The unread counts of the first screenful: "98" and "99+" as the row gives them.
            const counts = []
            for (let index = 0; index < 8; ++index) {
                const bubble = findChild(page.chatList.itemAtIndex(index), "unreadCount")
                if (bubble && bubble.visible)
                    counts.push(bubble.text)
            }
            verify(counts.indexOf("99+") >= 0, JSON.stringify(counts))
        }

        function test_searchTabs() {
            screen.before = search
            const buttons = ["chatsTabButton", "messagesTabButton", "mediaTabButton", "filesTabButton",
                             "linksTabButton"]
            shoot("search-chats", (language, theme) => {
                      // The strip shows all five tabs whole in the 300 px column, each title within
                      // its own tab, clear of its neighbours.
                      const strip = rect(findChild(page, "tabStrip"))
                      for (const button of buttons) {
                          const item = findChild(page, button)
                          const tab = rect(item)
                          verify(tab.x >= strip.x - 0.5 && tab.x + tab.width <= strip.x + strip.width + 0.5,
                                 language + ": " + button + " is cut off " + JSON.stringify([tab, strip]))
                          const title = item.textItem
                          verify(title.contentWidth + title.leftPadding + title.rightPadding <= tab.width + 0.5,
                                 language + ": " + button + "'s title overflows its tab "
                                 + JSON.stringify([title.contentWidth, title.leftPadding, tab.width]))
                      }
                      return {
                          "allowTruncated": ["chatName", "messageText", "groupChatSender", "callText"],
                          "apart": buttons
                      }
                  })
            screen.before = () => {
                search()
                page.searchTabBar.setCurrentIndex(1)
                tryVerify(() => page.messageTabs[0].list.count > 10)
            }
            shoot("search-messages", (language, theme) => {
                      // The tabs are built anew with each search.
                      const found = page.messageTabs[0].list
                      tryVerify(() => found.count > 10)
                      checkEveryRow(found, language, theme)
                      return {
                          "allowTruncated": ["chatName", "messageText", "senderName"],
                          "apart": buttons
                      }
                  })
            page.searchTabBar.setCurrentIndex(0)
        }

        function test_pinPopup() {
            guarded.pkHash = Fixture.keyHash("peer1")
            tryVerify(() => guarded.valid && guarded.pinPass !== "")
            // The popups' layer follows the window's mirroring, which the main window binds to
            // the language and the rig leaves to the host: here the window's content has it.
            const content = host.Window.window.contentItem
            content.LayoutMirroring.childrenInherit = true
            content.LayoutMirroring.enabled = Qt.binding(() => Rig.language === "ar")
            host.popup = host.pushPopup("PinEntryPopup.qml", {
                                            "pinObject": guarded,
                                            "callback": () => {}
                                        })
            tryCompare(host.popup, "opened", true)
            const backgrounds = {}
            const shots = shoot("pin", (language, theme) => {
                      backgrounds[theme] = Theme.surfaceBgColor.r
                      checkEveryRow(page.chatList, language, theme)
                      // The title spans the row and keeps its text clear of the close button.
                      const title = findChild(host.popup, "titleLabel")
                      const close = rect(findChild(host.popup, "closeButton"))
                      const box = rect(title)
                      const text = Qt.rect(box.x + (box.width - title.contentWidth) / 2, box.y, title.contentWidth,
                                           box.height)
                      verify(!overlap(text, close), language + ": the title runs under the close button")
                      // The close button at the end of the title's line: the left one in Arabic.
                      compare(close.x < box.x + box.width / 2, language === "ar")
                      return {
                          "allowTruncated": ["chatName", "messageText", "groupChatSender", "callText"],
                          "apart": ["closeButton", "descriptionLabel", "cells", "eyeButton", "forgotButton"]
                      }
                  })
            // The window behind the popup shows through its dimmer at 40 %.
            for (const theme of ["dark", "light"]) {
                const seen = pixelAt(shots["en-" + theme], 1000, 100)
                verify(Math.abs(seen.r - 0.4 * backgrounds[theme]) < 0.02, theme + ": " + seen)
            }
        }

        // Where the ink of an icon's middle rows lies against that of its top and bottom rows:
        // negative for a chevron that points left ("<"), positive for one that points right.
        function chevronLean(item) {
            // The window's picture: grabImage() places an item by its position in its parent.
            const image = grabImage(host)
            const r = rect(item)
            const x0 = Math.round(r.x)
            const y0 = Math.round(r.y)
            const back = image.pixel(x0, y0)
            const ink = (x, y) => {
                const c = image.pixel(x0 + x, y0 + y)
                return Math.abs(c.r - back.r) + Math.abs(c.g - back.g) + Math.abs(c.b - back.b) > 0.5
            }
            const meanX = rows => {
                let sum = 0
                let count = 0
                for (const y of rows)
                    for (let x = 0; x < r.width; ++x)
                        if (ink(x, y)) {
                            sum += x
                            count += 1
                        }
                return count > 0 ? sum / count : NaN
            }
            const third = Math.floor(r.height / 3)
            const middle = []
            const outer = []
            for (let y = 0; y < r.height; ++y)
                (y >= third && y < r.height - third ? middle : outer).push(y)
            return meanX(middle) - meanX(outer)
        }

        // The repeat step of a new hiding password: Back stands at the start of the title's line
        // and its chevron points there, to the right in Arabic.
        function test_hideRepeatStep() {
            const content = host.Window.window.contentItem
            content.LayoutMirroring.childrenInherit = true
            content.LayoutMirroring.enabled = Qt.binding(() => Rig.language === "ar")
            host.popup = host.pushPopup("HideEntryPopup.qml", {})
            tryCompare(host.popup, "opened", true)
            screen.before = () => {
                host.popup.pinRepeatMode = false
                host.popup.choosePasswordStrength(0)
                for (const key of "wombat")
                    keyClick(key)
                keyClick(Qt.Key_Return)
                tryCompare(host.popup, "pinRepeatMode", true)
            }
            shoot("hide-repeat", (language, theme) => {
                      const back = findChild(host.popup, "backButton")
                      const title = rect(findChild(host.popup, "titleLabel"))
                      const middle = title.x + title.width / 2
                      compare(rect(back).x > middle, language === "ar", language + ": Back at the line's start")
                      const lean = chevronLean(back)
                      verify(language === "ar" ? lean > 1 : lean < -1, language + ": the chevron leans " + lean)
                      return {
                          "allowTruncated": ["chatName", "messageText", "groupChatSender", "callText"],
                          "apart": ["backButton", "closeButton", "pinArea", "informationBox",
                              "mainButton"]
                      }
                  })
        }

        // The first hiding password for a chat, in each form with a part typed: the selector's
        // highlight lies under the chosen form's label, and the entry reads as every password
        // entry does (PasswordEntry.js), in English and mirrored.
        function test_hidePopup_data() {
            return [{
                    "tag": "custom",
                    "form": 0,
                    "typed": "wombat"
                }, {
                    "tag": "six digits",
                    "form": 1,
                    "typed": "314"
                }, {
                    "tag": "four digits",
                    "form": 2,
                    "typed": "27"
                }]
        }

        function test_hidePopup(data) {
            guarded.pkHash = Fixture.keyHash("peer2")
            tryVerify(() => guarded.valid)
            const content = host.Window.window.contentItem
            content.LayoutMirroring.childrenInherit = true
            content.LayoutMirroring.enabled = Qt.binding(() => Rig.language === "ar")
            host.popup = host.pushPopup("HideEntryPopup.qml", {
                                            "hiddenObject": guarded
                                        })
            tryCompare(host.popup, "opened", true)
            // The thirds and the cells come from repeaters: found under their rows.
            const highlightUnderChosen = () => {
                const chosen = rect(findChild(findChild(host.popup, "passwordStrengthArea"), "strength" + data.form))
                const highlight = rect(findChild(host.popup, "strengthHighlight"))
                const middle = highlight.x + highlight.width / 2
                return middle > chosen.x && middle < chosen.x + chosen.width
            }
            screen.before = () => {
                host.popup.choosePasswordStrength(data.form)
                for (const key of data.typed)
                    keyClick(key)
                waitForItemPolished(findChild(host.popup, "pinArea"))
                // The highlight slides to the form chosen.
                tryVerify(highlightUnderChosen, 1000, Rig.language + ": the highlight is not under the chosen form")
            }
            shoot("hide-" + data.tag.replace(" ", "-"), (language, theme) => {
                      verify(highlightUnderChosen(), language + ": the highlight is not under the chosen form")
                      const row = findChild(host.popup, "pinRow")
                      const cells = []
                      for (let i = 0; i < host.popup.cellCount; ++i)
                          cells.push(findChild(row, "cell" + i))
                      const entry = PasswordEntry.faults(findChild(host.popup, "passwordInput"), cells,
                                                         findChild(host.popup, "hideButton"))
                      verify(entry.length === 0, language + ": " + entry.join("; "))
                      return {
                          "allowTruncated": ["chatName", "messageText", "groupChatSender", "callText"],
                          "apart": ["titleLabel", "passwordStrengthArea", "passwordLabel", "pinArea", "informationBox",
                              "mainButton"].concat(data.form > 0 ? ["onlyDigitsLabel"] : [])
                      }
                  })
        }
    }
}
