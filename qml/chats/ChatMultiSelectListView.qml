import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The conversation's message list: a multi-select list whose rows load the message item of their
// row's kind (from a DelegateChooser keyed by "messageType", or one component), take part in
// selection only when the item allows it, line the check box up with the top of the message body
// and tell the item whether it is selected and where it lies in the list. A row exposes its model
// object (listModel) and its item (delegate). itemDelegate is the message item: a component, or a
// DelegateChooser whose choices are keyed by messageType. In selection mode a row's click area takes every
// left click; right clicks still reach the item.
MultiSelectListView {
    id: root

    // The message item untyped: a chooser's choices are read from it.
    readonly property var __chooser: root.itemDelegate

    // The component of a row's kind: a chooser's first choice with that role value, else its
    // choice without one; any other component as it is. A Loader cannot load a chooser itself.
    function componentFor(messageType: string): var {
        const chooser = root.__chooser
        if (!chooser)
            return null
        if (chooser.choices === undefined)
            return chooser
        let fallback = null
        for (let i = 0; i < chooser.choices.length; ++i) {
            const choice = chooser.choices[i]
            if (choice.roleValue === undefined || choice.roleValue === null) {
                if (!fallback)
                    fallback = choice.delegate
            } else if (String(choice.roleValue) === messageType) {
                return choice.delegate
            }
        }
        return fallback
    }

    selectDelegate: Item {
        property int topMargin: 0

        implicitWidth: px(40)
        implicitHeight: px(40)

        Rectangle {
            objectName: "messageCheckBox"
            y: parent.topMargin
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

    delegate: Item {
        id: row

        // The list gives its current row the focus.
        objectName: "messageRow"
        required property var model
        required property int index
        readonly property var listModel: row.model
        property bool checked: false
        property int checkedIndex: -1
        property var delegate: null
        readonly property var checkBox: checkBoxLoader.item
        readonly property bool canSelect: row.delegate !== null && row.delegate.enabled === true
                                          && row.delegate.multiSelectAvailable === true
        readonly property var rowId: row.model[root.idFieldName]
        readonly property bool selectionMode: root.mode === MultiSelectListView.ViewMode.ModeMultiSelect

        function dataMap(): var {
            const data = {}
            for (const name of root.dataFieldNames)
                data[name] = row.model[name]
            return data
        }
        function takeCheck(): void {
            row.checked = root.controller.isChecked(row.rowId)
            row.checkedIndex = root.controller.indexOf(row.rowId)
        }
        function click(): void {
            if (!row.canSelect)
                return
            if (root.maxSelectedItems !== -1 && root.selectedCount >= root.maxSelectedItems)
                return
            row.checked = !row.checked
        }
        function placeCheckBox(): void {
            // Bound, not copied: the item lays out its heading after it loaded.
            if (row.checkBox && row.delegate && row.delegate.contentY !== undefined)
                row.checkBox.topMargin = Qt.binding(() => row.delegate ? row.delegate.contentY : 0)
        }

        x: root.delegateLeftPadding
        width: root.width - root.delegateLeftPadding - root.delegateRightPadding
        height: layout.implicitHeight

        onCheckedChanged: {
            root.controller.checkedChanged(row.rowId, row.checked, row.dataMap())
            row.checkedIndex = root.controller.indexOf(row.rowId)
            root.itemCheckedChanged(row.index, row.checked)
            if (row.delegate && row.delegate.selected !== undefined)
                row.delegate.selected = row.checked
        }
        onYChanged: {
            if (row.delegate && row.delegate.listViewY !== undefined)
                row.delegate.listViewY = row.y
        }
        Component.onCompleted: row.takeCheck()
        // The item goes before the row's model object, which the view deletes with the row.
        Component.onDestruction: itemLoader.active = false

        Connections {
            target: root

            function onModeChanged() {
                if (!row.selectionMode)
                    row.checked = false
            }
            function onItemCheckedChanged(changedIndex: int, changedChecked: bool) {
                if (changedIndex !== row.index && row.checked)
                    row.checkedIndex = root.controller.indexOf(row.rowId)
            }
            function onIdCheckedChange(id: var, checked: bool) {
                if (root.controller.sameId(id, row.rowId))
                    row.checked = checked
            }
        }

        RowLayout {
            id: layout

            anchors.fill: parent
            spacing: 0
            layoutDirection: root.mirrored ? Qt.RightToLeft : Qt.LeftToRight

            Loader {
                id: checkBoxLoader

                property alias checked: row.checked
                property alias checkedIndex: row.checkedIndex
                readonly property int listViewWidth: layout.width
                readonly property int delegateHeight: layout.height

                objectName: "checkBoxLoader"
                Layout.preferredWidth: checkBoxLoader.item ? checkBoxLoader.implicitWidth : 0
                Layout.fillHeight: true
                sourceComponent: row.selectionMode && row.canSelect ? root.selectDelegate : null
                onLoaded: row.placeCheckBox()
            }
            Loader {
                id: itemLoader

                property var model: row.listModel
                readonly property int mode: root.mode
                readonly property int listViewWidth: layout.width
                property alias checked: row.checked
                property alias checkedIndex: row.checkedIndex

                objectName: "itemLoader"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: itemLoader.item ? itemLoader.implicitHeight : 0
                sourceComponent: row.listModel ? root.componentFor(String(row.listModel.messageType ?? "")) : null
                onLoaded: {
                    row.delegate = itemLoader.item
                    if (row.delegate.listViewY !== undefined)
                        row.delegate.listViewY = row.y
                    if (row.delegate.selected !== undefined)
                        row.delegate.selected = row.checked
                    row.placeCheckBox()
                }
            }
        }

        Loader {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: root.splitterLeftPadding
            anchors.right: parent.right
            anchors.rightMargin: root.splitterRightPadding
            active: root.showSeparator && (root.showLastSeparator || row.index !== root.count - 1)
            sourceComponent: HorizontalLine {}
        }

        MouseArea {
            objectName: "selectionClickArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            visible: row.selectionMode
            onClicked: row.click()
        }
    }
}
