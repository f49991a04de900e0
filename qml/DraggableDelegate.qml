import QtQuick
import QtQml.Models

// One item of a DraggableListView. A press remembers where a drag would begin; dragging along
// the list's axis floats the item in dragParent and moves it through the view's order as its
// centre enters other items; the release calls sourceModel.move(from the press's place, to the
// place it now has). A click without a drag moves nothing.
DropArea {
    id: dropDelegate

    property QtObject sourceModel: null
    property int modelIndex: 0
    readonly property int visualIndex: DelegateModel.itemsIndex
    property alias dragParent: previewDelegate.dragParent
    default property alias sourceDelegateData: container.data

    // The list this delegate is in, untyped: its orientation is a ListView's.
    readonly property var __view: dropDelegate.ListView.view

    signal pressed

    onEntered: drag => {
                   if (!drag.source || drag.source.visualIndex === undefined) {
                       drag.accepted = false
                       return
                   }
                   const from = drag.source.visualIndex
                   const to = previewDelegate.visualIndex
                   if (from !== to)
                       dropDelegate.__view.model.items.move(from, to)
               }
    onDropped: drop => {
                   if (dropDelegate.sourceModel && drop.source
                       && drop.source.visualIndex !== undefined)
                       dropDelegate.sourceModel.move(dropDelegate.modelIndex,
                                                     drop.source.visualIndex)
               }

    Item {
        id: previewDelegate

        property int visualIndex: dropDelegate.visualIndex
        property Item dragParent: null

        width: dropDelegate.width
        height: dropDelegate.height
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        Drag.active: mouseArea.drag.active
        Drag.source: previewDelegate
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        states: State {
            when: mouseArea.drag.active

            ParentChange {
                target: previewDelegate
                parent: previewDelegate.dragParent
            }
            AnchorChanges {
                target: previewDelegate
                anchors.horizontalCenter: undefined
                anchors.verticalCenter: undefined
            }
        }

        MouseArea {
            id: mouseArea

            objectName: "dragMouseArea"
            anchors.fill: parent
            drag.target: previewDelegate
            drag.axis: dropDelegate.__view && dropDelegate.__view.orientation === ListView.Horizontal
                       ? Drag.XAxis : Drag.YAxis
            onPressed: {
                dropDelegate.modelIndex = dropDelegate.visualIndex
                dropDelegate.pressed()
            }
            onReleased: previewDelegate.Drag.drop()
        }

        Item {
            id: container

            anchors.fill: parent
        }
    }
}
