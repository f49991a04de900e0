import QtQuick
import QtTest
import dwel.vorlane

// The main window against the fake singletons of MainQmlTest.cpp.
TestCase {
    name: "Main"

    function createWindow() {
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const window = component.createObject(null)
        verify(window !== null)
        return window
    }

    function test_showsTheMessenger() {
        const window = createWindow()
        compare(findChild(window.contentItem, "pkHash").text, "url-hash")
        const state = findChild(window.contentItem, "connectionState")
        compare(state.text, "Connected")
        Messenger.connectionState = Messenger.LoginFailed
        compare(state.text, "Login failed, retrying")
        Messenger.connectionState = Messenger.Connected
        window.destroy()
    }

    // The stored geometry applies at start; closing a quitting window stores it back.
    function test_geometryRoundTrip() {
        AppSettings.appWindowGeometryX = 30
        AppSettings.appWindowGeometryY = 40
        AppSettings.appWindowGeometryWidth = 500
        AppSettings.appWindowGeometryHeight = 300
        const window = createWindow()
        compare(window.width, 500)
        compare(window.height, 300)
        window.width = 520
        App.quitting = true
        window.close()
        compare(AppSettings.appWindowGeometryWidth, 520)
        compare(AppSettings.appWindowGeometryHeight, 300)
        App.quitting = false
        window.destroy()
    }

    // The attachment preview names the compression choice through the compressor's enum.
    function test_compressionQualityNames() {
        compare(MediaCompressor.Default, 0)
        compare(MediaCompressor.Original, 1)
    }
}
