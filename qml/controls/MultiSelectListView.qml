import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import dwel.vorlane.controls as Selection

// A list whose owner can switch it into a selection mode, in which each row carries a check mark
// and a click checks or unchecks it. The owner gives the row content (itemDelegate); the list
// frames it with the mark, a separator and, in selection mode, a click catcher. The checked rows
// live in the list's controller, by the id each row's model gives under idFieldName, so checks
// survive scrolling, filtering and resets; a row takes its check from the controller when it is
// created and writes every change back. Ids are compared only by the controller's sameId.
//
// The content sees model, mode, listViewWidth, checked and checkedIndex by name; a content that
// declares clickCallback has it called on a click in selection mode instead of the toggle. The
// check mark sees checked, checkedIndex, listViewWidth and delegateHeight.
ListView {
    id: root

    enum ViewMode {
        ModeView,
        ModeMultiSelect
    }

    property string idFieldName: "index"
    // Model roles copied into a row's data map when it is checked.
    property var dataFieldNames: []
    // At most this many checked rows; -1 for no cap.
    property int maxSelectedItems: -1
    // Puts the check mark at the trailing end of the row.
    property bool mirrored: false
    property int splitterLeftPadding: 0
    property int splitterRightPadding: 0
    property int delegateLeftPadding: 0
    property int delegateRightPadding: 0
    property bool showSeparator: true
    property bool showLastSeparator: true
    readonly property bool hasSelectedItems: selection.checkedCount !== 0
    readonly property int selectedCount: selection.checkedCount
    readonly property alias controller: selection
    property int mode: MultiSelectListView.ViewMode.ModeView
    property Component itemDelegate: null
    property Component selectDelegate: checkMark

    // A row's check changed (index: its model index).
    signal itemCheckedChanged(int index, bool checked)
    // Tells the loaded row with this id to take the check.
    signal idCheckedChange(var id, bool checked)

    function isIdChecked(id: var): bool {
        return selection.isChecked(id)
    }
    // The checked ids in checking order.
    function getCheckedIndexes(): var {
        return selection.checkedIndexes()
    }
    // The data maps of the checked ids, in the same order.
    function getCheckedData(): var {
        return selection.checkedData()
    }
    function __capReached(): bool {
        return root.maxSelectedItems !== -1 && root.selectedCount >= root.maxSelectedItems
    }
    // Checks or unchecks the loaded row with this id; nothing for a row not loaded, and no check
    // beyond the cap.
    function setChecked(id: var, checked: bool): void {
        if (checked && root.__capReached())
            return
        root.idCheckedChange(id, checked)
    }
    // Takes the id out of the selection, its row loaded or not.
    function uncheckUnloaded(id: var): void {
        selection.checkedChanged(id, false, {})
        root.idCheckedChange(id, false)
    }

    onModeChanged: {
        if (root.mode === MultiSelectListView.ViewMode.ModeView)
            selection.clearCheckedIndexes()
    }

    Selection.MultiSelectListViewController {
        id: selection
    }

    Component {
        id: checkMark

        Item {
            implicitWidth: px(40)
            implicitHeight: px(40)

            Rectangle {
                objectName: "checkMarkBox"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: root.mirrored ? undefined : parent.left
                anchors.leftMargin: px(16)
                anchors.right: root.mirrored ? parent.right : undefined
                anchors.rightMargin: px(16)
                width: px(20)
                height: px(20)
                radius: px(4)
                color: checked ? Theme.textAccentColor : "transparent"
                border.width: checked ? 0 : px(2)
                border.color: Theme.textSecondaryColor

                ColorizedImage {
                    anchors.fill: parent
                    asynchronous: true
                    source: Theme.image("Icon/24/line/Check")
                    color: Theme.surfaceBgColor
                    visible: checked
                }
            }
        }
    }

    delegate: Item {
        id: delegateRoot

        required property var model
        required property int index
        readonly property var listModel: delegateRoot.model
        property bool checked: false
        property int checkedIndex: -1
        // The loaded row content.
        readonly property var content: itemLoader.item
        readonly property bool canSelect: delegateRoot.content !== null && delegateRoot.content.enabled === true
        readonly property var rowId: delegateRoot.model[root.idFieldName]

        function dataMap(): var {
            const data = {}
            for (const name of root.dataFieldNames)
                data[name] = delegateRoot.model[name]
            return data
        }
        function takeCheck(): void {
            delegateRoot.checked = selection.isChecked(delegateRoot.rowId)
            delegateRoot.checkedIndex = selection.indexOf(delegateRoot.rowId)
        }
        function click(): void {
            const content = delegateRoot.content
            if (content && content.clickCallback !== undefined) {
                content.clickCallback()
                return
            }
            if (!delegateRoot.canSelect)
                return
            if (!delegateRoot.checked && root.__capReached())
                return
            delegateRoot.checked = !delegateRoot.checked
        }

        x: parent ? root.delegateLeftPadding : 0
        width: parent ? root.width - root.delegateLeftPadding - root.delegateRightPadding : implicitWidth
        height: delegateLayout.implicitHeight
        opacity: root.mode === MultiSelectListView.ViewMode.ModeMultiSelect && !delegateRoot.canSelect ? 0.3 : 1

        onCheckedChanged: {
            selection.checkedChanged(delegateRoot.rowId, delegateRoot.checked, delegateRoot.dataMap())
            delegateRoot.checkedIndex = selection.indexOf(delegateRoot.rowId)
            root.itemCheckedChanged(delegateRoot.index, delegateRoot.checked)
        }
        // A row takes its check from the controller when it is created, and again when it comes
        // to stand for another id (rows moved, with row numbers as ids).
        onRowIdChanged: delegateRoot.takeCheck()
        Component.onCompleted: delegateRoot.takeCheck()
        // The content goes before the row's model object, which the view deletes with the row:
        // the content's bindings must not meet a null model.
        Component.onDestruction: itemLoader.active = false

        Connections {
            target: root

            function onModeChanged() {
                if (root.mode === MultiSelectListView.ViewMode.ModeView)
                    delegateRoot.checked = false
            }
            function onItemCheckedChanged(changedIndex: int, changedChecked: bool) {
                if (changedIndex !== delegateRoot.index && delegateRoot.checked)
                    delegateRoot.checkedIndex = selection.indexOf(delegateRoot.rowId)
            }
            function onIdCheckedChange(id: var, checked: bool) {
                if (selection.sameId(id, delegateRoot.rowId))
                    delegateRoot.checked = checked
            }
        }

        RowLayout {
            id: delegateLayout

            anchors.fill: parent
            spacing: 0
            layoutDirection: root.mirrored ? Qt.RightToLeft : Qt.LeftToRight

            Loader {
                id: checkMarkLoader

                property alias checked: delegateRoot.checked
                property alias checkedIndex: delegateRoot.checkedIndex
                readonly property int listViewWidth: delegateLayout.width
                readonly property int delegateHeight: delegateLayout.height

                objectName: "checkMarkLoader"
                Layout.preferredWidth: checkMarkLoader.item ? checkMarkLoader.implicitWidth : 0
                Layout.preferredHeight: checkMarkLoader.item ? checkMarkLoader.implicitHeight : 0
                Layout.fillHeight: true
                sourceComponent: root.mode === MultiSelectListView.ViewMode.ModeMultiSelect ? root.selectDelegate : null
            }
            Loader {
                id: itemLoader

                property var model: delegateRoot.listModel
                readonly property int mode: root.mode
                readonly property int listViewWidth: delegateLayout.width
                property alias checked: delegateRoot.checked
                property alias checkedIndex: delegateRoot.checkedIndex

                objectName: "itemLoader"
                Layout.fillWidth: true
                Layout.preferredHeight: itemLoader.item ? itemLoader.implicitHeight : 0
                sourceComponent: delegateRoot.listModel ? root.itemDelegate : null
            }
        }

        HorizontalLine {
            objectName: "rowSeparator"
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: root.splitterLeftPadding
            anchors.right: parent.right
            anchors.rightMargin: root.splitterRightPadding
            visible: root.showSeparator && (root.showLastSeparator || delegateRoot.index !== root.count - 1)
        }

        MouseArea {
            objectName: "clickCatcher"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            visible: root.mode === MultiSelectListView.ViewMode.ModeMultiSelect
            onClicked: delegateRoot.click()
        }
    }
}
