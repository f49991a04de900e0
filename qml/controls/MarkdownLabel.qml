import QtQuick
import dwel.vorlane

// A message text with its Markdown: the shared MarkdownParser splits it into blocks of rich text
// (escaped first, so the text a peer wrote never becomes markup), shown one under the other as
// selectable labels; a line quoted with ">" gets one bar per quoting level. A link opens through
// a LinkOpener: a link whose text shows another address than it leads to asks first, a contact
// link starts adding the contact, an http or https address goes to the system's handler, any
// other link is ignored; where a link leads shows while the pointer rests on it. The search text
// (highlightedText) is marked in place; selectedText is the selection of the block selected last.
Item {
    id: root

    property string text: ""
    property color color: Theme.textPrimaryColor
    property color linkColor: Theme.textAccentColor
    property font font: Theme.regularBodyFont
    // The widest a block may be; 0 for no limit.
    property real maxWidth: 0
    property color selectionColor: Theme.surfaceDimmerAccentColor
    property color selectedTextColor: Theme.textAlwaysWhiteColor
    property string highlightedText: ""
    property string selectedText: ""
    // The chat page's message list, handed to every block for the selection across messages.
    property var listView
    // The background of code, readable in either theme (the parser's own is black).
    property color codeBackgroundColor: Theme.surfaceLowerColor
    readonly property var blocks: root.__parse(root.text, root.linkColor, root.codeBackgroundColor)
    readonly property alias linkBusy: linkOpener.busy

    // A click on url; document, the block's text document, tells what the link shows.
    function openUrl(url: string, document: var): void {
        if (document)
            linkOpener.openFrom(document, url)
        else
            linkOpener.open(url)
    }

    function __confirmLink(link: string, destination: string): void {
        //% "Open this link?"
        showConfirmationDialogMessage(qsTrId("LinkOpener.Confirm.Title"),
                                      // The address on a line of its own, unbroken by the words.
                                      //% "The text of this link shows another address. It leads to:"
                                      qsTrId("LinkOpener.Confirm.Message") + "\n" + destination,
                                      //% "Open"
                                      qsTrId("LinkOpener.Confirm.Open"),
                                      //% "Cancel"
                                      qsTrId("button.cancel"), false,
                                      () => linkOpener.openConfirmed(link))
    }

    // The parser's settings are shared: each parse sets the ones it depends on first.
    function __parse(text: string, linkColor: color, codeColor: color): var {
        MarkdownParser.highlightBackgroundColor = codeColor
        return MarkdownParser.parse(text, String(linkColor))
    }

    // The highlight is shared too: set it, then give every block its marked text in place,
    // keeping the blocks and their selections.
    function __highlight(): void {
        MarkdownParser.highlightColor = Theme.textAccentColor
        MarkdownParser.highlightedText = root.highlightedText
        const marked = root.__parse(root.text, root.linkColor, root.codeBackgroundColor)
        for (let i = 0; i < repeater.count && i < marked.length; ++i) {
            const block = repeater.itemAt(i)
            if (block && block.item)
                block.item.sourceText = marked[i].text
        }
    }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    onHighlightedTextChanged: root.__highlight()

    LinkOpener {
        id: linkOpener

        checker: Messenger.contacts
        onContactLinkActivated: url => addContact(url)
        onConfirmationWanted: (link, destination) => root.__confirmLink(link, destination)
    }

    Column {
        id: column

        Repeater {
            id: repeater

            model: root.blocks

            Loader {
                required property var modelData

                // At the start edge: the left, or the right in a right-to-left layout.
                anchors.left: parent ? parent.left : undefined
                sourceComponent: modelData.type === "QUOTE" ? quoteBlock : textBlock
                onLoaded: {
                    item.sourceText = modelData.text
                    if (modelData.type === "QUOTE")
                        item.nestingLevel = modelData.quoteNestingLevel
                }
            }
        }
    }

    Component {
        id: textBlock

        SelectableLabel {
            id: textLabel

            objectName: "markdownTextBlock"
            width: root.maxWidth > 0 ? Math.min(implicitWidth, root.maxWidth) : implicitWidth
            listView: root.listView
            color: root.color
            font: root.font
            selectionColor: root.selectionColor
            selectedTextColor: root.selectedTextColor
            linkBusy: linkOpener.busy
            linkDestination: link => linkOpener.destination(link)
            onLinkActivated: link => root.openUrl(link, textLabel.textDocument)
            onSelectedTextChanged: root.selectedText = selectedText
        }
    }

    Component {
        id: quoteBlock

        // The bars and the spacings are plain pixels: a quote looks the same at every scale.
        Item {
            id: quote

            property alias sourceText: quoteLabel.sourceText
            property int nestingLevel: 1
            readonly property real quoteTextOffset: 1.2
            readonly property int mainLineHeight: Math.trunc(quoteLabel.height * quote.quoteTextOffset)
            readonly property int quoteLineWidth: 4
            readonly property real __labelMaxWidth: root.maxWidth > 0 ? root.maxWidth - bars.width - 8 : 0

            objectName: "markdownQuoteBlock"
            implicitWidth: quoteRow.implicitWidth
            implicitHeight: Math.max(bars.height, quoteLabel.y + quoteLabel.height)

            Row {
                id: quoteRow

                spacing: 8

                Item {
                    id: bars

                    width: quote.nestingLevel * quote.quoteLineWidth + (quote.nestingLevel - 1) * 8
                    height: quote.mainLineHeight * (1 + (quote.nestingLevel - 1) * 0.2)

                    Repeater {
                        model: quote.nestingLevel

                        Rectangle {
                            required property int index

                            objectName: "quoteBar"
                            x: index * (quote.quoteLineWidth + 8)
                            y: quote.mainLineHeight * 0.1 * index
                            width: quote.quoteLineWidth
                            height: quote.mainLineHeight * (1 + (quote.nestingLevel - index - 1) * 0.2)
                            color: Theme.textSecondaryColor
                        }
                    }
                }

                SelectableLabel {
                    id: quoteLabel

                    y: quote.mainLineHeight * 0.12 * (quote.nestingLevel - 1)
                    width: quote.__labelMaxWidth > 0 ? Math.min(implicitWidth, quote.__labelMaxWidth) : implicitWidth
                    listView: root.listView
                    color: root.color
                    font: root.font
                    selectionColor: root.selectionColor
                    selectedTextColor: root.selectedTextColor
                    linkBusy: linkOpener.busy
                    linkDestination: link => linkOpener.destination(link)
                    onLinkActivated: link => root.openUrl(link, quoteLabel.textDocument)
                    onSelectedTextChanged: root.selectedText = selectedText
                }
            }
        }
    }
}
