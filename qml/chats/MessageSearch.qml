import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The conversation's search bar: a search field with previous/next buttons and a close button,
// a drop-down of the matches (newest at the top, under the field) and a "No results found" strip.
// The search runs once the typing paused for searchInterval ms. Picking a match, the buttons and
// the Up and Down keys bring the message into view. The selection is kept by message id, so the
// model's moving window of matches keeps naming the same message; the list goes to its newest
// matches only when a new result set arrives. Escape clears the text, or closes an empty bar.
Item {
    id: root

    property alias searchText: searchField.text
    property var messagesListView: null
    property Peer peer: null
    property var groupInfo: null
    property bool opened: false
    // Half the page's list: set by the page once the bar is loaded.
    property int availableHeight: 0
    property bool searching: false
    // The typing pause before a search, in ms.
    property int searchInterval: 500
    readonly property alias searchField: searchField
    readonly property alias searchListView: searchListView
    readonly property alias messageSearchModel: messageSearchModel
    readonly property alias searchRow: searchRow
    readonly property alias noResults: noResults

    function show(): void {
        root.opened = true
    }
    function hide(): void {
        root.opened = false
    }
    function formatText(text: string): string {
        return String(text).replace(/\r\n|\n|\r/g, " ")
    }
    function __showMessage(messageId: string): void {
        if (root.messagesListView)
            root.messagesListView.requestShowMessage(messageId, "0", ChatPage.RequestShowMessageReason.Search)
    }

    implicitHeight: px(52)

    Component.onCompleted: searchField.forceActiveFocus()

    Timer {
        id: searchDelayTimer

        interval: root.searchInterval
        onTriggered: {
            if (messageSearchModel.textFilter !== searchField.text)
                messageSearchModel.textFilter = searchField.text
            root.searching = false
        }
    }

    MessageSearchListModel {
        id: messageSearchModel

        persistor: Messenger.db.messages
        peer: root.peer
        scrollPosition: 1 - (searchListView.visibleArea.yPosition + searchListView.visibleArea.heightRatio / 2)
        onSearchCompleted: {
            searchListView.selectedId = ""
            searchListView.selectedIndex = searchListView.count
            root.searching = false
            searchListView.positionViewAtEnd()
        }
    }

    Rectangle {
        id: searchRow

        // Steps to the older match above, or the newer one below.
        function showPrev(): void {
            const id = messageSearchModel.prevId(searchListView.selectedIndex)
            if (id === "")
                return
            searchListView.select(searchListView.selectedIndex - 1, id)
            root.__showMessage(id)
        }
        function showNext(): void {
            const id = messageSearchModel.nextId(searchListView.selectedIndex)
            if (id === "")
                return
            searchListView.select(searchListView.selectedIndex + 1, id)
            root.__showMessage(id)
        }

        objectName: "messageSearchRow"
        width: parent.width
        height: px(52)
        z: 2
        color: Theme.surfaceBgColor

        Keys.onEscapePressed: {
            if (searchField.text !== "")
                searchField.clear()
            else
                root.hide()
        }

        RowLayout {
            anchors.fill: parent
            spacing: px(12)

            SearchField {
                id: searchField

                objectName: "messageSearchField"
                Layout.fillWidth: true
                Layout.leftMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                // The row takes Escape: one press clears or closes, never both.
                Keys.enabled: false
                clearButton.source: Theme.image(root.searching ? "Icon/24/line/loading" : "Icon/16/fill/close")
                clearButton.color: root.searching ? Theme.textPrimaryColor : Theme.textSecondaryColor
                clearButton.anchors.rightMargin: root.searching ? px(6) : px(10)
                onTextChanged: {
                    searchListView.visible = true
                    searchDelayTimer.restart()
                    root.searching = true
                }
                onPressed: searchListView.visible = true

                RotationAnimator {
                    target: searchField.clearButton
                    from: 0
                    to: 360
                    duration: 500
                    loops: Animation.Infinite
                    running: root.searching
                    onRunningChanged: {
                        if (!running)
                            searchField.clearButton.rotation = 0
                    }
                }
            }

            Row {
                spacing: px(4)
                Layout.alignment: Qt.AlignVCenter

                ToolButton {
                    id: prevMessageButton

                    objectName: "prevMessageButton"
                    width: px(36)
                    height: px(36)
                    filled: true
                    highlighted: true
                    enabled: searchListView.canMoveUp
                    icon.source: Theme.image("Icon/28/line/chevron (up)")
                    onClicked: {
                        searchListView.visible = false
                        searchRow.showPrev()
                    }
                }
                ToolButton {
                    id: nextMessageButton

                    objectName: "nextMessageButton"
                    width: px(36)
                    height: px(36)
                    filled: true
                    highlighted: true
                    enabled: searchListView.canMoveDown
                    icon.source: Theme.image("Icon/28/line/chevron (down)")
                    onClicked: {
                        searchListView.visible = false
                        searchRow.showNext()
                    }
                }
            }

            ToolButton {
                objectName: "closeSearchButton"
                Layout.rightMargin: px(16)
                Layout.alignment: Qt.AlignVCenter
                highlighted: false
                icon.source: Theme.image("Icon/28/line/close")
                onClicked: root.hide()
            }
        }

        HorizontalLine {
            anchors.top: parent.bottom
            width: parent.width
        }
    }

    Shortcut {
        sequence: "Up"
        enabled: root.visible && root.opened
        onActivated: prevMessageButton.clicked()
    }
    Shortcut {
        sequence: "Down"
        enabled: root.visible && root.opened
        onActivated: nextMessageButton.clicked()
    }

    Rectangle {
        id: noResults

        objectName: "noResultsStrip"
        width: parent.width
        height: px(58)
        z: 1
        y: !root.searching && searchField.text.trim() !== "" && searchListView.count === 0 ? searchRow.height : 0
        visible: noResults.y !== 0
        color: Theme.surfaceUpperColor

        Behavior on y {
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }

        Label {
            anchors.centerIn: parent
            //% "No results found"
            text: qsTrId("no_results_found")
            font: Theme.regularBodyFont
            color: Theme.textSecondaryColor
        }
    }

    ListView {
        id: searchListView

        // No rows built ahead: a search emptying the list under a row made in the background makes
        // Qt 6.4's view cancel it past the model's end with a warning.
        cacheBuffer: 0

        // The selected row; count (one past the newest match) while none is.
        property int selectedIndex: searchListView.count
        // The selected match's message id; the row follows it when the window of rows moves.
        property string selectedId: ""
        readonly property bool canMoveUp: searchListView.count !== 0 && searchListView.selectedIndex > 0
        readonly property bool canMoveDown: searchListView.count !== 0
                                            && searchListView.selectedIndex < searchListView.count - 1
        readonly property int availableResultCount: MessageActionRules.availableResultCount(root.availableHeight, px(56))

        function select(index: int, messageId: string): void {
            searchListView.selectedId = messageId
            searchListView.selectedIndex = index
        }
        // Finds the selected id again after the model's rows moved.
        function followSelection(): void {
            if (searchListView.selectedId === "")
                return
            for (let i = 0; i < searchListView.count; ++i) {
                const id = messageSearchModel.nextId(i - 1)
                if (id === searchListView.selectedId) {
                    searchListView.selectedIndex = i
                    return
                }
            }
        }

        objectName: "searchListView"
        anchors.top: searchRow.bottom
        width: parent.width
        height: Math.min(searchListView.contentHeight, px(56) * searchListView.availableResultCount)
        z: 1
        clip: true
        visible: false
        verticalLayoutDirection: ListView.BottomToTop
        model: messageSearchModel
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }

        onCountChanged: searchListView.followSelection()

        Behavior on height {
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }

        Rectangle {
            parent: searchListView
            z: -1
            anchors.fill: parent
            color: Theme.surfaceUpperColor
        }

        delegate: Rectangle {
            id: searchDelegate

            required property string messageId
            required property string text
            required property var time
            required property string attachmentId
            required property string attachmentName
            required property string senderPkHash
            required property bool incoming
            required property int index
            readonly property bool supportSender: searchDelegate.incoming
                                                  && ((!!root.groupInfo && root.groupInfo.valid && root.groupInfo.isSupport)
                                                      || userSender.isSupport)
            //% "Vorlane Support"
            readonly property string userName: searchDelegate.supportSender ? qsTrId("ChatListViewController.SupportNameVorlane")
                                                                             : userSender.displayName
            readonly property string userAvatar: searchDelegate.supportSender ? "image://avatar/support" : userSender.avatar

            objectName: "searchResult" + searchDelegate.index
            width: searchListView.width
            // At least 56 px, taller when a script's fallback font needs more for the two lines.
            height: Math.max(px(56), textColumn.implicitHeight + px(18))
            color: rowArea.pressed ? Theme.alpha(Theme.surfaceDimmerAccentColor, 0.3) : Theme.surfaceUpperColor

            UserInfo {
                id: userSender

                pkHash: searchDelegate.senderPkHash
            }

            RowLayout {
                anchors.fill: parent

                Avatar {
                    Layout.preferredWidth: px(40)
                    Layout.preferredHeight: px(40)
                    Layout.leftMargin: px(16)
                    color: userSender.color
                    name: searchDelegate.userName
                    source: searchDelegate.userAvatar
                }
                Item {
                    Layout.preferredWidth: px(12)
                }
                ColumnLayout {
                    id: textColumn

                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 0

                    UserNameLabel {
                        objectName: "searchResultSender"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        font: Theme.boldBodyFont
                        color: AvatarColors.getAvatarColor(userSender.color)[1]
                        text: searchDelegate.userName
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: px(4)

                        ColorizedImage {
                            visible: searchDelegate.attachmentId !== "0"
                            source: Theme.image("Icon/16/line/paperclip")
                            color: Theme.textSecondaryColor
                        }
                        Label {
                            objectName: "searchResultText"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            color: Theme.textPrimaryColor
                            font: Theme.regularBodyFont
                            elide: Text.ElideRight
                            text: searchDelegate.attachmentId !== "0" ? searchDelegate.attachmentName
                                                                      : root.formatText(searchDelegate.text)
                        }
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignTop | Qt.AlignRight
                    Layout.topMargin: px(9)
                    Layout.rightMargin: px(16)
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    text: Format.translated.messageReceivingTimeOrDate(searchDelegate.time ? searchDelegate.time.getTime() : 0)
                }
            }

            MouseArea {
                id: rowArea

                anchors.fill: parent
                onClicked: {
                    root.__showMessage(searchDelegate.messageId)
                    searchListView.select(searchDelegate.index, searchDelegate.messageId)
                    searchListView.visible = false
                }
            }

            HorizontalLine {
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }
    }
}
