import QtQuick
import QtTest
import Vorlane.Test

// The sheet of fonts and icons renders without a warning, its mirrored row starts at the right,
// and with VORLANE_SCREENSHOT_DIR set it is saved there as theme-sheet.png to be looked at.
TestCase {
    name: "Sheet"
    when: windowShown

    function test_sheet() {
        TestLog.start()
        const component = Qt.createComponent("ThemeSheet.qml")
        verify(component.status === Component.Ready, component.errorString())
        const sheet = createTemporaryObject(component, null)
        verify(waitForRendering(sheet.contentItem))
        const row = sheet.arabicRow
        const first = row.children[0]
        verify(first.x + first.width > row.width - 1)
        verify(row.children[1].x < first.x)
        const folder = TestLog.screenshotFolder()
        if (folder !== "") {
            let saved = false
            sheet.contentItem.grabToImage(result => saved = result.saveToFile(
                                                         folder + "/theme-sheet.png"))
            tryVerify(() => saved)
        }
        compare(TestLog.stop(), [])
    }
}
