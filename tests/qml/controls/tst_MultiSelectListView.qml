import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The multi-select list: the controller holds the whole selection whatever rows are loaded, the
// cap, leaving selection mode, checks that come back with their rows, the id forms, the order
// and data of checks, what clicks reach, separators and the mirrored mark.
TestHost {
    id: host

    readonly property int rowHeight: 48

    ListModel {
        id: people
    }
    // A list model keeps the type a role first had: text ids live in a model of their own.
    ListModel {
        id: textPeople
    }

    // Rows 48 high; a row whose "selectable" is false is disabled; a row whose "callback" is true
    // declares clickCallback.
    Component {
        id: rowContent

        Rectangle {
            objectName: "content-" + model.uid
            implicitHeight: host.rowHeight
            enabled: model.selectable
            color: "transparent"

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => host.record("contentClick", [model.uid, mouse.button])
            }
        }
    }
    Component {
        id: callbackContent

        Item {
            property var clickCallback: () => host.record("clickCallback", [model.uid])

            implicitHeight: host.rowHeight
            enabled: model.selectable
        }
    }
    Component {
        id: smallContent

        Item {
            objectName: "small"
            implicitHeight: 20
        }
    }

    MultiSelectListView {
        id: list

        width: 400
        height: 480
        clip: true
        idFieldName: "uid"
        dataFieldNames: ["name"]
        model: people
        itemDelegate: rowContent
    }

    SignalSpy {
        id: countChanges

        target: list
        signalName: "selectedCountChanged"
    }

    TestCase {
        name: "MultiSelectListView"
        when: windowShown

        function fill(count, idOf) {
            const model = idOf && typeof idOf(0) === "string" ? textPeople : people
            model.clear()
            list.model = model
            for (let i = 0; i < count; ++i)
                model.append({
                                  "uid": idOf ? idOf(i) : 1000 + i,
                                  "name": "person " + i,
                                  "selectable": true
                              })
        }

        function init() {
            Rig.reset()
            list.mode = MultiSelectListView.ViewMode.ModeView
            list.maxSelectedItems = -1
            list.idFieldName = "uid"
            list.mirrored = false
            list.showSeparator = true
            list.showLastSeparator = true
            list.itemDelegate = rowContent
            fill(200)
            list.positionViewAtBeginning()
            list.mode = MultiSelectListView.ViewMode.ModeMultiSelect
            waitForRendering(list)
            countChanges.clear()
        }

        function row(index) {
            const item = list.itemAtIndex(index)
            verify(item !== null, "row " + index + " is not loaded")
            return item
        }
        function box(index) {
            return findChild(row(index), "checkMarkBox")
        }
        function clickRow(index, button) {
            list.positionViewAtIndex(index, ListView.Contain)
            mouseClick(row(index), 200, host.rowHeight / 2, button ?? Qt.LeftButton)
        }
        function shownChecked(index) {
            const mark = box(index)
            return mark.color === Theme.textAccentColor && mark.border.width === 0
        }

        function test_controllerHoldsTheWholeSelection() {
            for (const index of [2, 0, 5])
                clickRow(index)
            compare(list.getCheckedIndexes(), [1002, 1000, 1005])
            compare(list.selectedCount, 3)
            verify(list.hasSelectedItems)

            // Rows 0..5 are destroyed at the end of the list; their checks stay in the controller.
            list.positionViewAtEnd()
            waitForRendering(list)
            compare(list.itemAtIndex(0), null)
            clickRow(199)
            compare(list.getCheckedIndexes(), [1002, 1000, 1005, 1199])
            compare(list.controller.checkedCount, 4)

            list.positionViewAtBeginning()
            waitForRendering(list)
            for (const index of [0, 2, 5]) {
                verify(row(index).checked, "row " + index)
                verify(shownChecked(index), "the mark of row " + index)
            }
            verify(!row(1).checked)
            verify(!shownChecked(1))
            compare(row(2).checkedIndex, 0)
            compare(row(0).checkedIndex, 1)
            compare(row(5).checkedIndex, 2)
            compare(list.getCheckedIndexes(), [1002, 1000, 1005, 1199])
            compare(list.getCheckedData().map(data => data.name),
                    ["person 2", "person 0", "person 5", "person 199"])

            // Unchecking the first moves the others up, loaded or not.
            clickRow(2)
            compare(row(0).checkedIndex, 0)
            compare(row(5).checkedIndex, 1)
            compare(row(2).checkedIndex, -1)
            compare(list.getCheckedIndexes(), [1000, 1005, 1199])
        }

        // A filter that drops checked rows keeps them checked and counted.
        function test_selectionSurvivesAModelReset() {
            clickRow(1)
            clickRow(3)
            people.remove(0, 4)
            compare(list.selectedCount, 2)
            people.insert(0, {"uid": 1001, "name": "person 1", "selectable": true})
            waitForRendering(list)
            verify(row(0).checked)
            verify(shownChecked(0))
        }

        function test_cap_data() {
            return [{"tag": "click", "byClick": true}, {"tag": "setChecked", "byClick": false}]
        }
        function test_cap(data) {
            list.maxSelectedItems = 100
            for (let i = 0; i < 100; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                list.setChecked(1000 + i, true)
            }
            compare(list.selectedCount, 100)

            const act = (index, checked) => {
                list.positionViewAtIndex(index, ListView.Contain)
                if (data.byClick)
                    clickRow(index)
                else
                    list.setChecked(1000 + index, checked)
            }
            const check = index => act(index, true)
            const uncheck = index => act(index, false)
            check(150)
            compare(list.selectedCount, 100)
            verify(!row(150).checked)
            verify(!list.isIdChecked(1150))

            uncheck(40)
            compare(list.selectedCount, 99)
            verify(!row(40).checked)
            check(150)
            compare(list.selectedCount, 100)
            verify(row(150).checked)
            compare(list.getCheckedIndexes()[99], 1150)
        }

        function test_leavingSelectionModeClearsIt() {
            clickRow(0)
            clickRow(3)
            list.uncheckUnloaded(1003)
            list.setChecked(1003, true)
            compare(list.selectedCount, 2)

            list.mode = MultiSelectListView.ViewMode.ModeView
            compare(list.selectedCount, 0)
            verify(!list.hasSelectedItems)
            compare(list.getCheckedIndexes(), [])
            for (let i = 0; i < 6; ++i) {
                verify(!row(i).checked, "row " + i)
                compare(row(i).checkedIndex, -1)
            }

            list.mode = MultiSelectListView.ViewMode.ModeMultiSelect
            waitForRendering(list)
            compare(list.selectedCount, 0)
            for (let i = 0; i < 6; ++i)
                verify(!shownChecked(i), "row " + i)
            compare(box(0).color, Qt.rgba(0, 0, 0, 0))
            compare(box(0).border.width, 2)
        }

        // Ids a model gives as numbers or strings, asked for in the other form.
        function test_idForms_data() {
            return [
                        {"tag": "numbers asked as text", "idOf": i => i, "asked": "5", "other": "6"},
                        {"tag": "numbers asked as fractions", "idOf": i => i, "asked": 5.0, "other": 6.0},
                        {"tag": "text asked as numbers", "idOf": i => String(i), "asked": 5, "other": 6},
                        {"tag": "text asked as text", "idOf": i => String(i), "asked": "5", "other": "6"}
                    ]
        }
        function test_idForms(data) {
            fill(20, data.idOf)
            waitForRendering(list)
            list.setChecked(data.asked, true)
            verify(row(5).checked)
            verify(shownChecked(5))
            verify(list.isIdChecked(data.asked))
            verify(list.isIdChecked(5))
            verify(list.isIdChecked("5"))
            verify(list.isIdChecked(5.0))
            verify(!list.isIdChecked(data.other))
            compare(list.selectedCount, 1)

            // A click on the row itself finds the same entry.
            clickRow(5)
            compare(list.selectedCount, 0)
            list.setChecked(data.asked, true)
            list.uncheckUnloaded(data.asked)
            verify(!row(5).checked)
            compare(list.selectedCount, 0)
        }

        function test_unloadedRows() {
            // Row 150 is not loaded: setChecked reaches no row and changes nothing.
            list.setChecked(1150, true)
            compare(list.selectedCount, 0)
            compare(countChanges.count, 0)

            clickRow(150)
            list.positionViewAtBeginning()
            waitForRendering(list)
            compare(list.itemAtIndex(150), null)
            list.uncheckUnloaded(1150)
            compare(list.selectedCount, 0)
            // Not checked: nothing changes, no count change.
            countChanges.clear()
            list.uncheckUnloaded(1150)
            list.uncheckUnloaded("nobody")
            compare(countChanges.count, 0)
            list.positionViewAtIndex(150, ListView.Contain)
            waitForRendering(list)
            verify(!row(150).checked)
        }

        function test_orderAndData() {
            clickRow(1)
            clickRow(2)
            people.setProperty(1, "name", "renamed")
            clickRow(1)
            clickRow(1)
            compare(list.getCheckedIndexes(), [1002, 1001])
            compare(list.getCheckedData(), [{"name": "person 2"}, {"name": "renamed"}])

            // A row made again while checked keeps its first data map.
            list.positionViewAtEnd()
            waitForRendering(list)
            people.setProperty(2, "name", "changed while away")
            list.positionViewAtBeginning()
            waitForRendering(list)
            verify(row(2).checked)
            compare(list.getCheckedData()[0], {"name": "person 2"})
        }

        // With the default id the row number is the id: moved rows leave the numbers checked.
        function test_rowNumbersAsIds() {
            list.idFieldName = "index"
            waitForRendering(list)
            clickRow(1)
            clickRow(2)
            people.move(0, 5, 1)
            waitForRendering(list)
            compare(list.getCheckedIndexes(), [1, 2])
            for (let i = 0; i < 7; ++i)
                compare(row(i).checked, i === 1 || i === 2, "row " + i)
            compare(row(1).model.uid, 1002)
        }

        function test_clicksByMode() {
            list.mode = MultiSelectListView.ViewMode.ModeView
            waitForRendering(list)
            compare(findChild(row(0), "checkMarkLoader").width, 0)
            compare(findChild(row(0), "itemLoader").width, 400)
            clickRow(0)
            compare(Journal.count("host", "contentClick"), 1)
            compare(list.selectedCount, 0)

            list.mode = MultiSelectListView.ViewMode.ModeMultiSelect
            waitForRendering(list)
            compare(findChild(row(0), "checkMarkLoader").width, 40)
            compare(findChild(row(0), "itemLoader").x, 40)
            clickRow(0)
            compare(Journal.count("host", "contentClick"), 1)
            compare(list.selectedCount, 1)
            // A right click still reaches the content (its menu).
            clickRow(0, Qt.RightButton)
            compare(Journal.count("host", "contentClick"), 2)
            compare(Journal.last("host", "contentClick").arguments, [1000, Qt.RightButton])
            compare(list.selectedCount, 1)
        }

        function test_disabledRowsAndCallbacks() {
            people.setProperty(1, "selectable", false)
            compare(row(1).opacity, 0.3)
            compare(row(0).opacity, 1)
            clickRow(1)
            compare(list.selectedCount, 0)
            list.mode = MultiSelectListView.ViewMode.ModeView
            compare(row(1).opacity, 1)

            list.mode = MultiSelectListView.ViewMode.ModeMultiSelect
            list.itemDelegate = callbackContent
            list.maxSelectedItems = 1
            waitForRendering(list)
            list.setChecked(1000, true)
            // At the cap and disabled, the callback still runs, and checks nothing by itself.
            clickRow(1)
            clickRow(2)
            compare(Journal.names("host").filter(name => name === "clickCallback").length, 2)
            compare(Journal.last("host", "clickCallback").arguments, [1002])
            compare(list.getCheckedIndexes(), [1000])
        }

        function test_separators_data() {
            return [
                        {"tag": "all", "show": true, "last": true, "lines": [true, true, true]},
                        {"tag": "not under the last", "show": true, "last": false, "lines": [true, true, false]},
                        {"tag": "none", "show": false, "last": true, "lines": [false, false, false]}
                    ]
        }
        function test_separators(data) {
            fill(3)
            list.showSeparator = data.show
            list.showLastSeparator = data.last
            waitForRendering(list)
            for (let i = 0; i < 3; ++i) {
                const line = findChild(row(i), "rowSeparator")
                compare(line.visible, data.lines[i], "row " + i)
                compare(line.y, host.rowHeight - 1)
            }
        }

        function test_markPlacement_data() {
            return [{"tag": "leading", "mirrored": false, "markX": 0, "boxX": 16},
                    {"tag": "mirrored", "mirrored": true, "markX": 360, "boxX": 4}]
        }
        function test_markPlacement(data) {
            list.mirrored = data.mirrored
            waitForRendering(list)
            compare(findChild(row(0), "checkMarkLoader").x, data.markX)
            compare(box(0).x, data.boxX)
            compare(findChild(row(0), "itemLoader").x, data.mirrored ? 0 : 40)
        }

        // Content lower than the mark is centred in the mark's 40.
        function test_rowHeight() {
            list.itemDelegate = smallContent
            waitForRendering(list)
            compare(row(0).height, 40)
            const content = findChild(row(0), "itemLoader")
            compare(content.height, 20)
            compare(content.y, 10)
            list.mode = MultiSelectListView.ViewMode.ModeView
            tryCompare(row(0), "height", 20)
        }
    }
}
