import QtQuick
import QtQml.Models

// A list whose items the user reorders by dragging them (each delegate a DraggableDelegate): while
// dragging only the view's order changes, displaced items gliding aside; the drop tells the
// source model once, with move(from, to).
ListView {
    id: root

    property alias sourceModel: delegateModel.model
    property alias sourceDelegate: delegateModel.delegate

    model: DelegateModel {
        id: delegateModel
    }

    displaced: Transition {
        NumberAnimation {
            properties: "x,y"
            easing.type: Easing.OutQuad
        }
    }
}
