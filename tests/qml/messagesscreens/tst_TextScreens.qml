import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// Text messages of emoji alone (large) beside ordinary ones with emoji, incoming and outgoing, in
// both themes and Arabic: every bubble holds its text, none overlaps the next.
TestHost {
    id: host

    width: 1280
    height: 800

    readonly property string own: Messenger.ownPkHash
    readonly property string ann: "YW5uLWtleS1oYXNoLWZvci10aGUtdGV4dC1zY3JlZW5z"

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor
    }

    QtObject {
        id: view

        property real contentY: 0
        property real height: 800
        property real width: 600
        property bool rangeLoaded: true
        property var model: null
        property var groupInfo: null

        signal clearSelection
        signal moveOutside(int px, int py, int pressedY, bool dir)

        function copyPressed() {
        }
    }

    // Made once the sender is stored, so that no bubble asks for an unknown profile.
    Loader {
        id: loader

        x: 10
        y: 10
        active: false
        sourceComponent: conversation
    }

    Component {
        id: conversation

        Column {
            id: column

            width: 600
            spacing: 4

            Repeater {
                model: [{
                        "id": 1,
                        "text": "\u{1F600}",
                        "incoming": true
                    }, {
                        "id": 2,
                        "text": "\u{1F44D}\u{1F3FD}\u{1F389}\u{2764}\u{FE0F}",
                        "incoming": false
                    }, {
                        "id": 3,
                        "text": "\u{1F1FA}\u{1F1E6}",
                        "incoming": true
                    }, {
                        "id": 4,
                        "text": Rig.language === "ar" ? "تم \u{1F44D} أراك غدا" : "Done \u{1F44D} see you tomorrow",
                        "incoming": false
                    }, {
                        "id": 5,
                        "text": "\u{1F600}".repeat(6),
                        "incoming": true
                    }]

                TextMessage {
                    required property var modelData

                    objectName: "textMessage" + modelData.id
                    width: column.width
                    listView: view
                    message: ({
                                  "messageId": String(modelData.id),
                                  "remoteMessageId": String(1000 + modelData.id),
                                  "replyMessageId": "",
                                  "senderPkHash": modelData.incoming ? host.ann : host.own,
                                  "receiverPkHash": modelData.incoming ? host.own : host.ann,
                                  "groupUuid": "",
                                  "incoming": modelData.incoming,
                                  "status": "read",
                                  "time": new Date(Date.UTC(2024, 2, 5, 9, modelData.id, 0)),
                                  "expiration": new Date(NaN),
                                  "edited": false,
                                  "text": modelData.text,
                                  "messageType": "text",
                                  "showAvatar": true,
                                  "dateSection": "",
                                  "forwardMessageId": "0",
                                  "forwardOriginalMessageId": "",
                                  "forwardMessageOriginalFingerprint": "",
                                  "forwardMessageOriginalChatUuid": ""
                              })
                }
            }
        }
    }

    ScreenTest {
        id: screen

        name: "TextScreens"

        function init() {
            Rig.reset()
            verify(Records.store("users", {
                                     "userId": 1,
                                     "pkHash": host.ann,
                                     "name": "Anna Karelina"
                                 }), Records.error)
        }

        function test_emojiMessages() {
            loader.active = true
            const column = loader.item
            waitForRendering(column)
            shoot("emojiMessages", (language, theme) => {
                      for (let id = 1; id <= 5; ++id) {
                          const item = findChild(column, "textMessage" + id)
                          const block = findChild(item, "markdownTextBlock")
                          const bottom = block.mapToItem(item, 0, block.height).y
                          verify(bottom <= item.height, language + " message " + id + ": text below its bubble")
                      }
                      return {
                          "apart": ["textMessage1", "textMessage2", "textMessage3", "textMessage4", "textMessage5"]
                      }
                  })
        }
    }
}
