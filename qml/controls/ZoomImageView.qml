import QtQuick

// A picture that opens whole at its fit scale, centred, and zooms in steps of 0.1 between the
// fit and 2.0 (the fit when that is larger: zooming in never shrinks it) by the standard zoom
// keys and by the wheel, keeping the picture point under the pointer in place; a picture larger
// than the view pans by dragging. The first step fixes the scale: before it the picture refits
// as the view or the picture changes.
Flickable {
    id: root

    property alias source: image.source
    readonly property alias image: image
    readonly property alias content: content
    property bool shortcutsEnabled: true

    // One zoom step with the pointer at (x, y) in the content: a positive vertical angle delta
    // zooms in, anything else (a purely horizontal scroll too) zooms out.
    function wheelZoom(x: real, y: real, angleDeltaY: real): void {
        const p = content.mapToItem(image, x, y)
        const rx = image.width > 0 ? p.x / image.width : 0
        const ry = image.height > 0 ? p.y / image.height : 0
        const w0 = content.width
        const h0 = content.height
        if (angleDeltaY > 0)
            root.zoomIn()
        else
            root.zoomOut()
        if (content.width > root.width)
            root.contentX += (content.width - w0) * rx
        if (content.height > root.height)
            root.contentY += (content.height - h0) * ry
    }

    function zoomIn(): void {
        image.scale = Math.max(image.scale, Math.min(image.scale + image.zoomStep, image.maxZoom))
    }

    function zoomOut(): void {
        image.scale = Math.max(image.scale - image.zoomStep, image.minScale)
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: content.width
    contentHeight: content.height

    Shortcut {
        sequence: StandardKey.ZoomIn
        enabled: root.shortcutsEnabled
        onActivated: root.zoomIn()
    }
    Shortcut {
        sequence: StandardKey.ZoomOut
        enabled: root.shortcutsEnabled
        onActivated: root.zoomOut()
    }

    Item {
        id: content

        width: Math.max(image.width * image.scale, root.width)
        height: Math.max(image.height * image.scale, root.height)

        Image {
            id: image

            readonly property real zoomStep: 0.1
            readonly property real maxZoom: 2.0
            readonly property real minScale: image.width > 0 && image.height > 0
                                             ? Math.min(root.height / image.height, root.width / image.width) : 1

            objectName: "zoomImage"
            anchors.centerIn: parent
            asynchronous: true
            cache: false
            smooth: true
            antialiasing: true
            mipmap: true
            fillMode: Image.PreserveAspectFit
            transformOrigin: Item.Center
            scale: image.minScale
        }
    }
}
