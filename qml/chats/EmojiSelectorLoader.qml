import QtQuick
import dwel.vorlane

// Makes the emoji window on demand beside a text field: toggleEmojiSelector() opens it with its
// bottom right corner on a point of the screen, or closes it when it is open. Picked emoji go to
// textField.addEmoji(); when the window closes, by any means, it is unloaded and the field takes
// the keyboard focus again, so every opening starts afresh.
Loader {
    id: loader

    // The field that takes the emoji: addEmoji(glyph) and forceActiveFocus().
    property var textField: null
    property point __corner: Qt.point(0, 0)

    function toggleEmojiSelector(rightBottomX: real, rightBottomY: real): void {
        if (loader.active) {
            const selector = loader.item
            selector.close()
            return
        }
        loader.__corner = Qt.point(rightBottomX, rightBottomY)
        loader.active = true
    }

    function close(): void {
        const selector = loader.item as EmojiSelector
        if (selector)
            selector.close()
    }

    function __unload(): void {
        loader.active = false
        if (loader.Window.window)
            loader.Window.window.requestActivate()
        if (loader.textField)
            loader.textField.forceActiveFocus()
    }

    active: false
    sourceComponent: Component {
        EmojiSelector {}
    }
    onLoaded: {
        const selector = loader.item
        selector.closing.connect(() => unloadTimer.start())
        selector.emojiSelected.connect(glyph => loader.textField.addEmoji(glyph))
        selector.transientParent = loader.Window.window
        selector.x = loader.__corner.x - selector.width
        selector.y = loader.__corner.y - selector.height
        selector.show()
        selector.requestActivate()
    }

    // The window is unloaded once its closing signal has returned.
    Timer {
        id: unloadTimer

        interval: 0
        onTriggered: loader.__unload()
    }
}
