import QtQuick

// Which scene graph draws the window this item is in: shaderEffects is false on the software
// scene graph, which draws no shader effects (masks, blurs, glows). The one place the documents
// ask; ShapedSource is one.
Item {
    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
}
