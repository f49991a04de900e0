import QtQuick
import QtTest
import dwel.vorlane
import dwel.vorlane.controls

// The text formatting and list control types as the documents reach them through the program's
// registration: the Markdown parser singleton, the emoji models and the multi-select controller.
TestCase {
    name: "FormatTypes"

    Component {
        id: emojiModels
        Item {
            property alias model: model
            property alias proxy: proxy
            EmojiModel { id: model }
            EmojiSortFilterProxyModel { id: proxy; sourceModel: model }
        }
    }

    Component {
        id: controller
        MultiSelectListViewController {}
    }

    function test_markdownParser() {
        const blocks = MarkdownParser.parse("see kestrel.com", "#2a5")
        compare(blocks.length, 1)
        compare(blocks[0].type, "TEXT")
        compare(blocks[0].text, "see <a href='kestrel.com' style=\"color: #2a5\" >kestrel.com</a>")
        compare(MarkdownParser.parseLastMessage("a *b* c"), "a <b>b</b> c")
    }

    function test_emojiModels() {
        const models = createTemporaryObject(emojiModels, this)
        verify(models.model.rowCount() > 1)
        compare(models.proxy.rowCount(), models.model.rowCount())
    }

    function test_multiSelectController() {
        const selection = createTemporaryObject(controller, this)
        selection.checkedChanged(7, true, {"name": "a"})
        compare(selection.checkedCount, 1)
        compare(selection.indexOf(7), 0)
        compare(selection.checkedData()[0].name, "a")
    }
}
