import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The passive row of a profile's attachments list: the letter tile without an icon, the icon
// otherwise, the caller's info items beside each other under the name, and the separator kept
// at its width along the right edge.
TestHost {
    id: host

    width: 600
    height: 200

    Component {
        id: rowComponent

        AttachmentsListItem {
            width: 500
            itemName: "A very long file name that is neither wrapped nor elided at all.pdf"

            Text {
                objectName: "sizeText"
                text: "3 MB"
            }
            Rectangle {
                objectName: "dot"
                width: 3
                height: 3
                radius: 1.5
            }
        }
    }

    TestCase {
        name: "AttachmentsListItem"
        when: windowShown

        function test_tile_data() {
            return [
                        {"tag": "no icon", "icon": "", "letter": true},
                        {"tag": "icon", "icon": Theme.image("Icon/24/line/File"), "letter": false}
                    ]
        }

        function test_tile(data) {
            const row = createTemporaryObject(rowComponent, host, {
                                                  "avatarIconSource": data.icon
                                              })
            compare(row.height, 52)
            const letter = findChild(row, "attachmentAvatarText")
            compare(letter.visible, data.letter)
            compare(letter.text, "A")
            const icon = findChild(row, "attachmentAvatarIcon")
            compare(String(icon.source), data.icon)
            const tile = findChild(row, "attachmentAvatar")
            fuzzyCompare(icon.x + icon.width / 2, tile.width / 2, 0.5)
        }

        function test_infoRowAndSeparator() {
            const row = createTemporaryObject(rowComponent, host, {
                                                  "width": 300
                                              })
            const size = findChild(row, "sizeText")
            const dot = findChild(row, "dot")
            compare(size.parent.objectName, "attachmentInfoRow")
            verify(dot.x >= size.x + size.width + 4 - 0.5)
            const name = findChild(row, "attachmentItemName")
            compare(name.truncated, false)
            compare(name.lineCount, 1)
            const separator = row.children[row.children.length - 1]
            compare(separator.width, 431)
            compare(separator.x + separator.width, row.width)
        }
    }
}
