import QtQuick
import QtQuick.Controls as QQC

// The stack of pages of the main window's right pane. The page on top learns whether pages lie
// under it (hasPagesBelow, which a page's showBackButton follows unless the page binds its own),
// and its back() reaches backPressed, which the main window answers; Escape in the pane does
// what Back does, where there is a Back button. removeChain takes a chain of related pages off
// the stack.
QQC.StackView {
    id: control

    signal backPressed

    // Takes the pages of chain pageChain off the stack: the run of them on top goes at once, pages
    // of it lying under a page of another chain are marked and go when they next come on top
    // (removeWhenOnTop). A chain covering the whole stack of more than one page clears it; the
    // only page of a stack stays. "" pops the top page.
    function removeChain(pageChain: string): void {
        if (pageChain === "") {
            control.pop()
            return
        }
        let first = 0
        let last = 0
        for (let i = 0; i < control.depth; ++i) {
            const page = control.__page(i)
            if (page.pageChain === pageChain || page.removeWhenOnTop === true) {
                page.removeWhenOnTop = true
                last = i
                const atFirst = control.__page(first)
                if (atFirst.pageChain !== pageChain && atFirst.removeWhenOnTop !== true)
                    first = i
            } else {
                first = i
            }
        }
        if (first === 0 && control.depth > 1)
            control.clear()
        else if (last === control.depth - 1 && first > 0)
            control.pop(control.get(first - 1))
    }
    // A page of the stack with its page members (hasPagesBelow, back, pageChain...).
    function __page(index: int): var {
        return control.get(index)
    }
    // Pages without the Back members (a view page) are left as they are. The page's own
    // showBackButton is never written, so a binding of it stays.
    function __routeBack(page: var): void {
        if (page.back === undefined || page.hasPagesBelow === undefined)
            return
        page.back.disconnect(control.backPressed)
        page.hasPagesBelow = control.depth > 1
        if (control.depth > 1)
            page.back.connect(control.backPressed)
    }
    function __escape(page: var): void {
        if (page && page.showBackButton)
            page.back()
    }

    clip: true

    onCurrentItemChanged: {
        if (control.currentItem)
            control.__routeBack(control.currentItem)
    }
    Keys.onEscapePressed: control.__escape(control.currentItem)
}
