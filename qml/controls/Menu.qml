import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Templates as T
import dwel.vorlane

// The body of every menu: a rounded surface holding a clipped list of its items. Each opening
// marks the first and the last visible item; all items are made as wide as the widest visible
// one, and the menu never narrows again. The list scrolls only when it does not fit. PopupMenu
// shows it in a window of its own.
T.Menu {
    id: control

    property bool isOpen: false

    // Each visible item gets isFirst and isLast by its place among the visible ones; hidden
    // items keep theirs.
    function markOuterItems(): void {
        const shown = []
        for (let i = 0; i < control.count; ++i) {
            const item = control.itemAt(i)
            if (item && item.visible)
                shown.push(item)
        }
        for (let i = 0; i < shown.length; ++i) {
            if (shown[i].isFirst !== undefined)
                shown[i].isFirst = i === 0
            if (shown[i].isLast !== undefined)
                shown[i].isLast = i === shown.length - 1
        }
    }

    // Every item as wide as the widest visible one, and never narrower than before. Read while
    // the menu is open: closed, every item reads as hidden.
    function equaliseWidth(): void {
        if (control.count === 0 || !control.visible)
            return
        const list = control.contentItem
        let width = list.implicitWidth
        for (let i = 0; i < control.count; ++i) {
            const item = control.itemAt(i)
            if (item && item.visible)
                width = Math.max(width, item.naturalWidth !== undefined ? item.naturalWidth
                                                                       : item.implicitWidth)
        }
        for (let i = 0; i < control.count; ++i) {
            const item = control.itemAt(i)
            if (item)
                item.implicitWidth = width
        }
        list.implicitWidth = width
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    // Laid out at once, so that a window sized by the menu opens at its size.
    onVisibleChanged: {
        if (control.visible)
            (control.contentItem as ListView).forceLayout()
        control.equaliseWidth()
    }
    onOpened: {
        control.isOpen = true
        control.markOuterItems()
    }
    onClosed: control.isOpen = false

    contentItem: ListView {
        objectName: "menuList"
        model: control.contentModel
        implicitHeight: contentHeight
        implicitWidth: px(150)
        interactive: Window.window !== null
                     && contentHeight + control.topPadding + control.bottomPadding > control.height
        clip: true
        currentIndex: control.currentIndex
        onCountChanged: control.equaliseWidth()

        QQC.ScrollIndicator.vertical: QQC.ScrollIndicator {}
    }

    background: Rectangle {
        implicitWidth: px(150)
        implicitHeight: px(34)
        radius: px(8)
        color: Theme.surfaceLowerColor
    }
}
