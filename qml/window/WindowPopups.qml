import QtQuick

// The window's popup stack, the top one last: a popup pushed hides those below it (opacity 0,
// still open), and the one on top shows again when the top one closes. Document paths are read
// relative to the window's document, as its callers write them.
QtObject {
    id: windowPopups

    // The window: the default parent of a popup, and where paths are read from.
    required property QtObject window
    property var popups: []

    function pushPopup(url: var, properties: var, parent: var): var {
        for (const popup of windowPopups.popups)
            popup.opacity = 0
        return windowPopups.showPopup(url, properties, parent)
    }

    function showPopup(url: var, properties: var, parent: var): var {
        const component = typeof url === "string" ? Qt.createComponent(Qt.resolvedUrl(url, windowPopups.window))
                                                  : url
        if (component.status !== Component.Ready) {
            console.warn("Push popup error", component.errorString())
            windowPopups.__revealTopPopup()
            return null
        }
        const popup = component.createObject(parent ?? windowPopups.window, properties ?? {})
        if (!popup) {
            console.warn("Push popup error", component.errorString())
            windowPopups.__revealTopPopup()
            return null
        }
        windowPopups.popups = windowPopups.popups.concat([popup])
        // The window may be going already when its popups close.
        popup.closed.connect(() => {
                                 if (windowPopups)
                                     windowPopups.__removePopup(popup)
                             })
        popup.open()
        return popup
    }

    function popPopup(): void {
        if (windowPopups.popups.length > 0)
            windowPopups.__removePopup(windowPopups.popups[windowPopups.popups.length - 1])
    }

    // Takes the popup off the stack wherever it lies, and shows the one on top.
    function __removePopup(popup: var): void {
        const index = windowPopups.popups.indexOf(popup)
        if (index < 0)
            return
        windowPopups.popups = windowPopups.popups.filter(entry => entry !== popup)
        popup.destroy()
        windowPopups.__revealTopPopup()
    }

    function __revealTopPopup(): void {
        if (windowPopups.popups.length > 0)
            windowPopups.popups[windowPopups.popups.length - 1].opacity = 1
    }
}
