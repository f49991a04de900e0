import QtQuick
import QtQuick.Controls as QQC
import dwel.vorlane

// A stub of a page the main window shows, with the members the window and its right pane rely
// on: the back button flags and signal, the page chain and the mark of removeViews.
Stub {
    id: page

    // Written by the right pane's stack view; showBackButton follows it.
    property bool hasPagesBelow: true
    property bool showBackButton: page.hasPagesBelow
    property string pageChain: ""
    property bool removeWhenOnTop: false
    property var rightPaneStackView

    signal back

    // The stub's recorded calls, for a test: "name" with its arguments.
    signal stubCalled(string name, var args)

    function stubCall(name: string, args: var): void {
        console.info(page.name + "." + name, JSON.stringify(args))
        page.stubCalled(name, args)
    }

    QQC.StackView.onActivated: {
        if (page.removeWhenOnTop)
            removeViews(page.pageChain)
    }
}
