import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The main window on the fakes under Xvfb, at its smallest size: each tab with its stub, the
// connection banner and the undo toast, in English and Arabic, dark and light, and the import's
// account of what it left out in three languages. Saved as
// <screens>/MainScreens/<tab>-<language>-<theme>.png and checked by LayoutCheck; right to left
// the navigation bar runs the other way.
TestCase {
    id: testCase

    property var window: null
    readonly property var tabs: ["contactsButton", "chatsButton", "centralButton", "callsButton",
        "settingsButton"]

    name: "MainScreens"

    function item(name: string): var {
        return findChild(testCase.window.contentItem, name)
    }

    // A spinner stopped at its start: spinning, it has the software renderer draw frame after
    // frame, which on two busy cores stretches the test sixfold.
    function stopSpinner(indicator: Item, name: string) {
        findChild(indicator, name).running = false
        indicator.rotation = 0
    }

    function initTestCase() {
        Rig.reset()
        Messenger.sync.status = SyncManager.Completed
        Messenger.contacts.newRequestsCount = 3
        Messenger.chats.totalUnread = 1200
        Messenger.notifications.permissionStatus = 1
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        testCase.window = component.createObject(null)
        testCase.window.width = 747
        testCase.window.height = 520
        tryVerify(() => testCase.window.visible)
        waitForRendering(testCase.window.contentItem)
    }

    function cleanupTestCase() {
        testCase.window.destroy()
        Rig.setLanguage("en")
        Theme.changeTheme("dark")
    }

    // The window's layout at its minimum size, with the banner and a toast over the tab page.
    function test_tabs() {
        const action = createTemporaryQmlObject("import dwel.vorlane; CancellableAction {}", testCase)
        // A tab's page takes the focus, which executes the toast's action: it is shown again for
        // each picture, holding its first second.
        const showToast = () => {
            testCase.window.addCancellableAction(action)
            item("cancellableActionLoader").item.timer.interval = 3600000
            stopSpinner(item("rotationIndicator"), "toastSpinner")
        }
        Messenger.net.ready = false
        Messenger.net.api.wsConnected = false
        tryCompare(item("connectionStatus"), "opacity", 1, 2000)
        stopSpinner(item("connectionIndicator"), "connectionSpinner")
        for (const language of ["en", "ar"]) {
            for (const theme of ["dark", "light"]) {
                Rig.setLanguage(language)
                Theme.changeTheme(theme)
                for (const tab of testCase.tabs) {
                    mouseClick(item(tab))
                    tryCompare(item("rightPane"), "busy", false)
                    showToast()
                    waitForRendering(testCase.window.contentItem)
                    const shot = tab + "-" + language + "-" + theme
                    const path = Rig.saveScreenshot(testCase.window, "MainScreens", shot)
                    verify(path !== "", shot)
                    const faults = LayoutCheck.check(testCase.window, {
                                                         "apart": ["navigationBar", "connectionStatus",
                                                             "cancellableActionLoader",
                                                             "splitViewRight"],
                                                         "geometry": {
                                                             "splitViewLeft": {
                                                                 "x": language === "ar" ? 447 : 0,
                                                                 "width": 300,
                                                                 "height": 520
                                                             },
                                                             "navigationBar": {
                                                                 "y": 468,
                                                                 "height": 52
                                                             },
                                                             "cancellableActionLoader": {
                                                                 "width": 284
                                                             }
                                                         }
                                                     })
                    verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                }
                const contacts = item("contactsButton").mapToItem(null, 0, 0).x
                const settings = item("settingsButton").mapToItem(null, 0, 0).x
                verify(language === "ar" ? contacts > settings : contacts < settings, language)
            }
        }
        action.execute()
    }

    // What a linking's import left out, told as the window opens on the chats: the dialog fits
    // the smallest window in every language, each plural form at its length.
    function test_importLeftOut() {
        mouseClick(item("chatsButton"))
        for (const language of ["en", "ru", "ar"]) {
            for (const theme of ["dark", "light"]) {
                Rig.setLanguage(language)
                Theme.changeTheme(theme)
                for (const count of [1, 2, 5, 12, 100]) {
                    Messenger.sync.importLeftOut = count
                    const dialog = item("dialogLoader").item
                    tryVerify(() => dialog.opened)
                    waitForRendering(testCase.window.contentItem)
                    const shot = "importLeftOut-" + count + "-" + language + "-" + theme
                    const path = Rig.saveScreenshot(testCase.window, "MainScreens", shot)
                    verify(path !== "", shot)
                    const faults = LayoutCheck.check(testCase.window, {})
                    verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                    dialog.close()
                    tryVerify(() => !dialog.visible)
                }
            }
        }
    }

    // The gallery's file dialog over the window (the program's own, as no platform theme gives
    // one here): pictures and videos by default, from the user's pictures folder, in the
    // window's theme; any file on request.
    function test_galleryDialog() {
        const made = Rig.runPython("import os\n"
                                   + "folder = os.path.join(os.path.expanduser('~'), 'Pictures')\n"
                                   + "os.makedirs(folder, exist_ok=True)\n"
                                   + "for name in ('beach.png', 'Harbour.JPG', 'clip.mp4', 'notes.txt'):\n"
                                   + "    open(os.path.join(folder, name), 'wb').write(b'x')\n"
                                   + "print(folder, end='')\n", "")
        verify(made.endsWith("/Pictures"), made)
        const component = Qt.createComponent("qrc:/dwel/vorlane/chats/AttachmentFileDialog.qml")
        verify(component.status === Component.Ready, component.errorString())
        const dialog = component.createObject(testCase.window.contentItem,
                                              {"parentWindow": testCase.window})
        // The window's root: its content and the overlay the dialog opens in.
        const overlay = testCase.window.contentItem.parent
        for (const language of ["en", "ar"]) {
            for (const theme of ["dark", "light"]) {
                Rig.setLanguage(language)
                Theme.changeTheme(theme)
                dialog.openFor(true)
                tryVerify(() => findChild(overlay, "fileDialogListView"))
                const list = findChild(overlay, "fileDialogListView")
                tryCompare(list, "count", 3)
                compare(dialog.currentFolder, Format.pickerFolder(true))
                compare(String(dialog.currentFolder), "file://" + made)
                compare(dialog.selectedNameFilter.index, 0)
                tryVerify(() => Qt.colorEqual(list.palette.base, Theme.surfaceLowerColor))
                tryVerify(() => Qt.colorEqual(list.palette.text, Theme.textPrimaryColor))
                waitForRendering(testCase.window.contentItem)
                const shot = "gallery-dialog-" + language + "-" + theme
                const path = Rig.saveScreenshot(testCase.window, "MainScreens", shot)
                verify(path !== "", shot)
                dialog.reject()
                tryVerify(() => !dialog.visible)
            }
        }
        // The highlighted first row is the selection: "Open" takes it, at every opening.
        Rig.setLanguage("en")
        Theme.changeTheme("dark")
        const accepted = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"accepted\" }",
                                                  testCase)
        accepted.target = dialog
        for (let opening = 1; opening <= 2; ++opening) {
            dialog.openFor(true)
            const list = findChild(overlay, "fileDialogListView")
            tryCompare(list, "count", 3)
            tryVerify(() => list.currentItem !== null)
            compare(String(list.currentItem.fileUrl), "file://" + made + "/beach.png")
            const open = buttonWithText(overlay, "Open")
            verify(open, "the dialog's Open button")
            mouseClick(open)
            tryCompare(accepted, "count", opening)
            compare(dialog.selectedFiles.map(String), ["file://" + made + "/beach.png"])
            tryVerify(() => !dialog.visible)
        }
        // Files: every file, from the home folder, under a filter that says so, the first row
        // (the Pictures folder) selected.
        for (const [language, theme, filter] of [["en", "dark", "All files"], ["ru", "light", "Все файлы"],
                                                 ["ar", "light", "كل الملفات"]]) {
            Rig.setLanguage(language)
            Theme.changeTheme(theme)
            dialog.openFor(false)
            tryVerify(() => findChild(overlay, "fileDialogListView"))
            const list = findChild(overlay, "fileDialogListView")
            compare(String(dialog.currentFolder), Format.pickerFolder(false).toString())
            tryCompare(list, "count", 1)
            compare(dialog.selectedNameFilter.name, filter)
            compare(String(dialog.selectedFile), "file://" + made)
            compare(String(list.currentItem.fileUrl), "file://" + made)
            waitForRendering(testCase.window.contentItem)
            const shot = "files-dialog-" + language + "-" + theme
            verify(Rig.saveScreenshot(testCase.window, "MainScreens", shot) !== "", shot)
            dialog.reject()
            tryVerify(() => !dialog.visible)
        }
        Rig.setLanguage("en")
        Theme.changeTheme("dark")
        dialog.destroy()
    }

    // The button of a dialog by its text, among the item's descendants.
    function buttonWithText(item, text) {
        const children = item.children ?? []
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.text === text && child.clicked !== undefined && child.visible)
                return child
            const found = buttonWithText(child, text)
            if (found)
                return found
        }
        return null
    }

    // What a save says when no file manager shows the copy: the title, the whole path (a long
    // one wraps, kept left to right in Arabic) and the button, within the window.
    function test_saveFeedback() {
        Messenger.net.ready = true
        Messenger.net.api.wsConnected = true
        // Saved now, and found from an earlier save.
        for (const [language, outcome] of [["en", "notShown"], ["ar", "notShown"], ["en", "savedBefore"],
                                           ["ru", "savedBefore"], ["ar", "savedBefore"]]) {
            for (const theme of ["dark", "light"]) {
                Rig.setLanguage(language)
                Theme.changeTheme(theme)
                Messenger.files.saveOutcome = outcome
                Messenger.files.savedPath = "/home/ann/Downloads/Quarterly report, final version (2).pdf"
                Messenger.files.saveFile("70")
                Messenger.files.saveOutcome = ""
                const dialog = item("dialogLoader").item
                tryVerify(() => dialog.opened)
                waitForRendering(testCase.window.contentItem)
                const shot = (outcome === "notShown" ? "save-not-shown-" : "save-before-") + language + "-" + theme
                const path = Rig.saveScreenshot(testCase.window, "MainScreens", shot)
                verify(path !== "", shot)
                const faults = LayoutCheck.check(testCase.window)
                verify(faults.length === 0, path + ":\n" + faults.join("\n"))
                dialog.close()
                tryVerify(() => !dialog.visible)
            }
        }
        Rig.setLanguage("en")
        Theme.changeTheme("dark")
    }
}
