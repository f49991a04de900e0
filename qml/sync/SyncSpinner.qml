import QtQuick
import dwel.vorlane

// The turning wait indicator of the splash, turning while it is visible.
VectorImage {
    id: spinner

    source: Theme.image("Loader")
    coloredNodes: ["circle/stroke", "ellipse/fill"]
    color: String(Theme.textSecondaryColor)

    NumberAnimation on rotation {
        from: 0
        to: 360
        duration: 1200
        easing.type: Easing.Linear
        loops: Animation.Infinite
        running: spinner.visible
    }
}
