import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The bar that takes the composer's place while the conversation is in selection mode: cancel,
// the count of selected messages, and delete, copy and forward. The page hands it the selection;
// copy is done here, delete and forward go back to the page. When the free space between the
// counter and the delete button falls under px(16) it drops the action texts and shortens the
// counter, and it returns to the full texts once wider than where it turned narrow.
Item {
    id: root

    property bool wideView: true
    property int wideViewWidth: 0
    property var selectedMessages: []
    property var selectedMessagesData: []
    readonly property bool hasSelection: !!root.selectedMessages && root.selectedMessages.length > 0
    property bool canCopy: true
    property bool canForward: true
    readonly property alias cancelButton: cancelButton
    readonly property alias counter: counter
    readonly property alias deleteButton: deleteButton
    readonly property alias copyButton: copyButton
    readonly property alias forwardButton: forwardButton

    signal close
    // Carries the selectedMessagesData records.
    signal remove(var messageIds)
    // The ids of the selected messages, as texts, to be forwarded by the page.
    signal forward(var messageIds)

    function copyMessages(): void {
        clipboard.text = MessageActionRules.joinedRecordTexts(root.selectedMessagesData)
        //% "Copied"
        showSnackbar(qsTrId("alert.copied"))
        root.close()
    }

    function forwardMessages(): void {
        root.forward(root.selectedMessages.map(id => String(id)))
        root.close()
    }

    // The width of a button of this footer in wide mode: paddings, icon, spacing and text.
    function __wideButtonWidth(textWidth: real): real {
        return px(8) + px(24) + px(8) + textWidth + px(12)
    }

    // Measured from the texts, not from the laid-out buttons, whose sizes lag a change by a
    // frame: the free space between the counter and the delete button in wide mode.
    function __wideFreeSpace(): real {
        return root.width - px(16) - root.__wideButtonWidth(cancelMetrics.advanceWidth) - counterMetrics.advanceWidth
                - root.__wideButtonWidth(deleteMetrics.advanceWidth) - root.__wideButtonWidth(copyMetrics.advanceWidth)
                - root.__wideButtonWidth(forwardMetrics.advanceWidth) - px(16)
    }

    function updateWideView(): void {
        if (root.wideView) {
            if (root.__wideFreeSpace() + px(52) < px(68)) {
                root.wideViewWidth = Math.floor(root.width)
                root.wideView = false
            }
        } else if (root.width > root.wideViewWidth) {
            root.wideView = true
        }
    }

    Layout.fillWidth: true
    Layout.preferredHeight: px(52)
    implicitHeight: px(52)

    onWidthChanged: root.updateWideView()
    Component.onCompleted: {
        const total = px(52) + root.width - root.__wideFreeSpace()
        root.wideView = total < root.width
        root.wideViewWidth = total
    }

    TextMetrics {
        id: cancelMetrics

        font: Theme.regularBodyFont
        text: cancelButton.text
    }
    TextMetrics {
        id: counterMetrics

        font: Theme.boldBodyFont
        text: Utils.fill(qsTrId("ChatPage.MultiSelect.MessageCount"), [root.selectedMessages ? root.selectedMessages.length : 0])
    }
    TextMetrics {
        id: deleteMetrics

        font: Theme.regularBodyFont
        text: qsTrId("button.delete")
    }
    TextMetrics {
        id: copyMetrics

        font: Theme.regularBodyFont
        text: qsTrId("ChatViewController.Copy")
    }
    TextMetrics {
        id: forwardMetrics

        font: Theme.regularBodyFont
        text: qsTrId("ChatViewController.Share")
    }

    TextButton {
        id: cancelButton

        objectName: "selectionCancelButton"
        anchors.left: parent.left
        anchors.leftMargin: px(16)
        anchors.verticalCenter: parent.verticalCenter
        height: px(40)
        leftPadding: px(8)
        rightPadding: px(12)
        font: Theme.regularBodyFont
        highlighted: true
        icon.source: Theme.image("Icon/24/line/close")
        //% "Cancel"
        text: qsTrId("button.cancel")
        onClicked: root.close()
    }

    Label {
        id: counter

        objectName: "selectionCounter"
        anchors.left: cancelButton.right
        anchors.verticalCenter: parent.verticalCenter
        font: Theme.boldBodyFont
        color: Theme.textPrimaryColor
        text: Utils.fill(root.wideView
                         //% "Messages selected: %@"
                         ? qsTrId("ChatPage.MultiSelect.MessageCount")
                         //% "Selected: %@"
                         : qsTrId("ChatPage.MultiSelect.MessageCount.Short"),
                         [root.selectedMessages ? root.selectedMessages.length : 0])
    }

    TextButton {
        id: deleteButton

        objectName: "selectionDeleteButton"
        anchors.right: copyButton.left
        anchors.verticalCenter: parent.verticalCenter
        height: px(40)
        leftPadding: px(8)
        rightPadding: px(12)
        font: Theme.regularBodyFont
        type: TextButton.TypeQuaternaryWarning
        background: null
        enabled: root.hasSelection
        icon.source: Theme.image("Icon/24/line/trash")
        //% "Delete"
        text: root.wideView ? qsTrId("button.delete") : ""
        onClicked: root.remove(root.selectedMessagesData)
    }

    TextButton {
        id: copyButton

        objectName: "selectionCopyButton"
        anchors.right: forwardButton.left
        anchors.verticalCenter: parent.verticalCenter
        height: px(40)
        leftPadding: px(8)
        rightPadding: px(12)
        font: Theme.regularBodyFont
        type: TextButton.TypeSecondary
        background: null
        enabled: root.canCopy && root.hasSelection
        icon.source: Theme.image("Icon/24/line/copy")
        //% "Copy"
        text: root.wideView ? qsTrId("ChatViewController.Copy") : ""
        onClicked: root.copyMessages()
    }

    TextButton {
        id: forwardButton

        objectName: "selectionForwardButton"
        anchors.right: parent.right
        anchors.rightMargin: px(16)
        anchors.verticalCenter: parent.verticalCenter
        height: px(40)
        leftPadding: px(8)
        rightPadding: px(12)
        font: Theme.regularBodyFont
        type: TextButton.TypeSecondary
        background: null
        enabled: root.canForward && root.hasSelection
        icon.source: Theme.image("Icon/24/line/forward")
        mirrorIcon: true
        //% "Forward"
        text: root.wideView ? qsTrId("ChatViewController.Share") : ""
        onClicked: root.forwardMessages()
    }
}
