import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// A conversation as a user meets it, in both themes and in Arabic: plain, Markdown, long,
// reply, forwarded, edited and unsupported messages under their day heading, the header with
// the contact's name, and the floating day label while scrolling. Every bubble lies inside the
// list, the header's name is elided only when it does not fit, and a message's time never
// overlaps its text.
TestHost {
    id: host

    width: 1280
    height: 800

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    readonly property string lee: "bGVlLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    // Known to the user, no contact and no request.
    readonly property string kim: "a2ltLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    // A friend just made.
    readonly property string neo: "bmVvLWtleS1oYXNoLWZvci10aGUtc2NyZWVuLXRlc3Q="
    // Noon of 5 March 2024.
    readonly property real today: Date.UTC(2024, 2, 5, 12, 0, 0)

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    Component {
        id: pageComponent

        ChatPage {
            anchors.fill: parent
        }
    }

    // Where the right pane's kept page waits off the window.
    Item {
        id: shelf

        visible: false
    }

    Component {
        id: peerComponent

        Peer {}
    }

    ScreenTest {
        id: screen

        name: "Conversation"

        property var page: null
        property string contactName: ""
        // Each picture of the scrolled shot is taken while the user drags the list.
        property bool dragging: false

        function texts(language) {
            if (language === "ar")
                return {
                    "ann": "آنا كاريلينا",
                    "lee": "لي سميث",
                    "plain": "مرحبا! هل ما زلنا على موعد الغد؟",
                    "markdown": "**جدول الأعمال** للاجتماع\n> أحضر التقرير من فضلك\n`build --release` ثم https://example.org",
                    "long": "هذه رسالة طويلة تكتب فيها آنا كل ما تريد أن تقوله عن الرحلة: القطار يغادر في السابعة صباحا، وسنلتقي عند المدخل الرئيسي للمحطة، ومن هناك نمشي معا إلى الفندق القريب من النهر حيث حجزنا غرفتين لثلاث ليال.",
                    "question": "هل تناسبك الساعة العاشرة؟",
                    "reply": "نعم، العاشرة مناسبة لي. \u2764\uFE0F",
                    "forward": "الخريطة الجديدة جاهزة في المجلد المشترك.",
                    "edited": "سأصل بعد عشر دقائق، آسف على التأخير.",
                    "yesterday": ["هل وصلت بخير؟", "نعم، شكرا!", "كيف كانت الرحلة؟", "طويلة لكنها جميلة.", "لنلتق غدا إذن."]
                }
            return {
                "ann": "Anna Karelina",
                "lee": "Lee Smith",
                "plain": "Hi! Are we still on for tomorrow?",
                "markdown": "**Agenda** for the meeting\n> Bring the report, please\n`build --release` then https://example.org",
                "long": "This is a long message in which Anna writes everything she wants to say about the trip: the train leaves at seven in the morning, we meet at the main entrance of the station, and from there we walk together to the hotel near the river where we booked two rooms for three nights.",
                "question": "Does ten o'clock suit you?",
                "reply": "Yes, ten works for me. \u2764\uFE0F",
                "forward": "The new map is ready in the shared folder.",
                "edited": "I will be there in ten minutes, sorry for the delay.",
                "yesterday": ["Did you get home safely?", "Yes, thanks!", "How was the trip?",
                              "Long, but beautiful.", "Let's meet tomorrow then."]
            }
        }

        function message(id, fields) {
            return Object.assign({
                                     "messageId": id,
                                     "remoteMessageId": 9000 + id,
                                     // Yesterday evening up to message 6, this morning after it.
                                     "time": id <= 6 ? host.today - 86400000 + 3600000 * 6 + 60000 * 5 * id
                                                     : host.today - 3600000 * 3 + 60000 * 7 * (id - 6),
                                     "senderPkHash": host.ann,
                                     "receiverPkHash": host.own,
                                     "messageType": "text",
                                     "status": "read",
                                     "incoming": true,
                                     "editTime": -1,
                                     "expiration": -1
                                 }, fields)
        }

        // The language whose texts are stored, "" for none.
        property string storedLanguage: ""

        function init() {
            Rig.reset()
            storedLanguage = ""
        }

        // The conversation in the language; a write that changes nothing is not made (the
        // records would not announce it).
        function storeConversation(language) {
            if (language === storedLanguage)
                return
            storedLanguage = language
            const t = texts(language)
            verify(Records.store("users", [{
                                               "userId": 1,
                                               "pkHash": host.ann,
                                               "name": screen.contactName !== "" ? screen.contactName : t.ann
                                           }, {
                                               "userId": 2,
                                               "pkHash": host.lee,
                                               "name": t.lee
                                           }]), Records.error)
            verify(Records.store("contacts", [{
                                                  "contactId": 1,
                                                  "pkHash": host.ann,
                                                  "name": screen.contactName !== "" ? screen.contactName : t.ann
                                              }, {
                                                  "contactId": 2,
                                                  "pkHash": host.lee,
                                                  "name": t.lee
                                              }]), Records.error)
            const records = []
            for (let i = 0; i < 5; ++i)
                records.push(message(1 + i, i % 2 === 0 ? {
                                                           "text": t.yesterday[i]
                                                       } : {
                                                           "text": t.yesterday[i],
                                                           "incoming": false,
                                                           "senderPkHash": host.own,
                                                           "receiverPkHash": host.ann
                                                       }))
            records.push(message(6, {
                                     "text": t.question
                                 }), message(7, {
                                                 "text": t.plain
                                             }), message(8, {
                                                             "text": t.markdown
                                                         }), message(9, {
                                                                         "text": t.long
                                                                     }),
                         // A reply naming the quoted message by its server id.
                         message(10, {
                                     "text": t.reply,
                                     "incoming": false,
                                     "senderPkHash": host.own,
                                     "receiverPkHash": host.ann,
                                     "replyMessageId": 9006,
                                     "status": "delivered"
                                 }), message(11, {
                                                 "text": t.forward,
                                                 "forwardMessageId": 77,
                                                 "forwardOriginalMessageId": 70,
                                                 "forwardFingerprint": host.lee,
                                                 "forwardOriginalFingerprint": host.lee
                                             }), message(12, {
                                                             "text": t.edited,
                                                             "incoming": false,
                                                             "senderPkHash": host.own,
                                                             "receiverPkHash": host.ann,
                                                             "editTime": host.today - 60000,
                                                             "status": "sent"
                                                         }), message(13, {
                                                                         "text": "",
                                                                         "messageType": "audio"
                                                                     }))
            verify(Records.store("messages", records), Records.error)
        }

        function prepare(language, theme) {
            storeConversation(language)
            const list = page.chatMessagesArea
            tryVerify(() => page.name !== "" && list.rangeLoaded)
            list.positionViewAtBeginning()
            if (dragging) {
                // Yesterday's third message (row 10) just under the top edge, as a user's scroll
                // leaves it (the movement itself is in the message list's Quick test).
                list.positionViewAtIndex(10, ListView.End)
                list.contentY += 20
                list.movementStarted()
                list.movementEnded()
                tryCompare(page.messagesArea.fastScrollButton, "opacity", 1)
                tryVerify(() => page.messagesArea.dateLabel.visible, 2000)
            }
            // Rows made by the scroll lay out in the next frame.
            waitForRendering(page)
            wait(50)
        }

        function openPage() {
            Rig.now = host.today
            Messenger.activeChat = host.ann
            storeConversation("en")
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 1,
                                     "inviterPkHash": Messenger.myPkHash(true),
                                     "receiverPkHash": host.ann,
                                     "status": "accepted",
                                     "name": "Ann"
                                 }), Records.error)
            page = createTemporaryObject(pageComponent, host)
            // The first page of the right pane: no Back button.
            page.showBackButton = false
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": host.ann,
                                                       "type": PeerData.PeerTypeUser
                                                   })
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
        }

        // Every bubble lies inside the list, and a message's time, status and text keep apart.
        function checkBubbles() {
            const list = page.chatMessagesArea
            const area = list.mapToItem(null, 0, 0)
            let shown = 0
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (!item || !item.visible)
                    continue
                const frame = findChild(item, "messageFrame")
                if (!frame)
                    continue
                const r = frame.mapToItem(null, 0, 0)
                verify(r.x >= area.x - 0.5 && r.x + frame.width <= area.x + list.width + 0.5,
                       "bubble " + item.messageId + " leaves the list")
                const time = findChild(item, "messageTime")
                const text = findChild(item, "messageText")
                if (time && text) {
                    const a = time.mapToItem(null, 0, 0)
                    const b = text.mapToItem(null, 0, 0)
                    const apart = a.y + time.height <= b.y + 0.5 || b.y + text.height <= a.y + 0.5
                                || a.x + time.width <= b.x + 0.5 || b.x + text.width <= a.x + 0.5
                    verify(apart, "time and text of " + item.messageId + " overlap")
                }
                shown += 1
            }
            verify(shown >= 5, "bubbles shown: " + shown)
        }

        function expectations(language, theme) {
            checkBubbles()
            const rtl = language === "ar"
            const header = findChild(page, "chatAreaHeader")
            const avatar = findChild(header, "headerAvatar")
            return {
                "apart": ["headerAvatar", "headerNameArea", "headerActions", "messagesArea",
                    "footer"],
                "geometry": {
                    "chatAreaHeader": {
                        "x": 0,
                        "y": 0,
                        "width": 1280,
                        "height": 56
                    },
                    "headerAvatar": {
                        "x": rtl ? 1280 - 16 - 40 : 16,
                        "y": 8,
                        "width": 40
                    }
                }
            }
        }

        function test_conversation() {
            openPage()
            shoot("conversation", expectations)
        }

        // While the user reads the first page, the day label is drawn once all but transparent,
        // so that the first scroll does not wait for its blur's shaders; it is hidden after.
        function test_dayLabelPreparedWhileReading() {
            openPage()
            const label = page.messagesArea.dateLabel
            verify(label.shaderEffects)
            tryVerify(() => label.prepared)
            verify(!label.visible)
            verify(!label.shown)
            compare(label.opacity, 1 / 500)
        }

        function test_scrolledWithTheDayLabel() {
            openPage()
            page.messagesArea.dateLabelInterval = 60000
            dragging = true
            shoot("scrolled", (language, theme) => {
                      const label = page.messagesArea.dateLabel
                      verify(label.text !== "")
                      const rtl = language === "ar"
                      const fast = page.messagesArea.fastScrollButton
                      verify(fast.visible)
                      return {
                          "apart": ["topMessageSection", "fastScrollButton"],
                          "geometry": {
                              "topMessageSection": {
                                  "x": (1280 - label.width) / 2,
                                  "y": 56 + 1 + 4
                              },
                              "fastScrollButton": {
                                  "x": rtl ? 12 : 1280 - 12 - fast.width
                              }
                          }
                      }
                  })
            dragging = false
        }

        // A chat with a user who is no contact: no messages yet, and the request banner in the
        // composer's place, its texts and its button centred.
        function test_notAContact() {
            Rig.now = host.today
            verify(Records.store("users", {
                                     "userId": 3,
                                     "pkHash": host.kim,
                                     "name": "Kim Park"
                                 }), Records.error)
            page = createTemporaryObject(pageComponent, host)
            page.showBackButton = false
            page.peer = peerComponent.createObject(page, {
                                                       "peerId": host.kim,
                                                       "type": PeerData.PeerTypeUser
                                                   })
            tryVerify(() => page.user.valid && page.chatMessagesArea.rangeLoaded)
            const banner = findChild(page, "friendRequestBanner")
            tryVerify(() => banner.visible)
            verify(!page.composer.visible)
            shoot("notcontact", (language, theme) => {
                      const centred = name => {
                          const item = findChild(page, name)
                          return {
                              "x": (1280 - item.width) / 2
                          }
                      }
                      return {
                          "apart": ["emptyChatGeneral", "bannerTitle", "bannerDescription",
                              "bannerRightButton"],
                          "geometry": {
                              "friendRequestBanner": {
                                  "x": 0,
                                  "y": 800 - banner.height,
                                  "width": 1280
                              },
                              "bannerRightButton": centred("bannerRightButton"),
                              "emptyChatGeneral": centred("emptyChatGeneral")
                          }
                      }
                  })
        }

        // A friend just made, their chat shown while its page waited off the window, as the right
        // pane's kept page shows its first chat: the notice of the friendship under the unread
        // mark, at the bottom, and no empty placeholder.
        function test_newFriend() {
            Rig.now = host.today
            verify(Records.store("users", {
                                     "userId": 4,
                                     "pkHash": host.neo,
                                     "name": "Neo Park"
                                 }), Records.error)
            verify(Records.store("contacts", {
                                     "contactId": 4,
                                     "pkHash": host.neo,
                                     "name": "Neo Park"
                                 }), Records.error)
            verify(Records.store("friend_requests", {
                                     "friendRequestId": 4,
                                     "inviterPkHash": host.neo,
                                     "receiverPkHash": Messenger.myPkHash(true),
                                     "status": "accepted",
                                     "name": "Neo Park"
                                 }), Records.error)
            verify(Records.store("messages", message(100, {
                                                         "senderPkHash": host.neo,
                                                         "receiverPkHash": "",
                                                         "messageType": "friend_request_accepted",
                                                         "systemType": 10008,
                                                         "status": "delivered"
                                                     })), Records.error)
            page = createTemporaryObject(pageComponent, shelf)
            page.showBackButton = false
            page.showChat(host.neo, PeerData.PeerTypeUser)
            page.parent = host
            tryVerify(() => page.chatMessagesArea.rangeLoaded)
            shoot("newfriend", (language, theme) => {
                      const list = page.chatMessagesArea
                      const notice = findChild(list, "systemMessageText")
                      verify(notice && notice.visible)
                      verify(!findChild(page, "emptyChatGeneral").visible)
                      const bottom = notice.mapToItem(list, 0, 0).y + notice.height
                      verify(bottom <= list.height && bottom > list.height - 60, "at the bottom: " + bottom)
                      return {
                          "apart": ["unreadHeader", "systemMessageText"]
                      }
                  })
        }

        function test_longNameElidedOnlyPastItsWidth() {
            screen.contactName = "Anna Arkadyevna Karenina-Vronskaya of the Oblonsky family, ".repeat(4)
            openPage()
            shoot("longname", (language, theme) => {
                      const name = findChild(page, "headerName")
                      verify(name.implicitWidth > name.width)
                      verify(name.truncated)
                      return {
                          // The long name is cut wherever it shows.
                          "allowTruncated": ["headerName", "messageSenderName", "replyQuoteName"],
                          "apart": ["headerNameArea", "headerActions"]
                      }
                  })
            screen.contactName = ""
            // A name that fits is not cut.
            const fits = findChild(page, "headerName")
            storedLanguage = ""
            storeConversation("en")
            tryVerify(() => !fits.truncated)
        }
    }
}
