import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "../calls"

// The main window's slot of the active-call bar: shown while the bar tracks a window, the
// display kept awake meanwhile, and the bar unloaded with the last window.
TestCase {
    id: testCase

    property var window: null

    name: "ActiveCallSlot"
    when: windowShown

    Component {
        id: callWindowComponent

        FakeCallWindow {}
    }

    function init() {
        Rig.reset()
        Messenger.sync.status = SyncManager.Completed
        SleepManager.enabled = false
        const component = Qt.createComponent("qrc:/dwel/vorlane/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null)
        tryVerify(() => window.visible)
    }
    function cleanup() {
        window.destroy()
        window = null
    }

    function test_barFollowsItsWindows() {
        const slot = findChild(window.contentItem, "activeCallIndicatorLoader")
        compare(slot.visible, false)
        slot.source = "calls/ActiveCallIndicator.qml"
        tryVerify(() => slot.item !== null)
        const first = createTemporaryObject(callWindowComponent, testCase, {
                                                "sessionId": "{one}"
                                            })
        const second = createTemporaryObject(callWindowComponent, testCase, {
                                                 "sessionId": "{two}"
                                             })
        slot.item.addCallWindow(first, "{one}")
        compare(SleepManager.enabled, true)
        verify(slot.visible)
        slot.item.addCallWindow(second, "{two}")
        slot.item.removeCallWindow(second, "{two}", false)
        compare(SleepManager.enabled, true)
        verify(slot.item !== null)
        slot.item.removeCallWindow(first, "{one}", false)
        compare(SleepManager.enabled, false)
        tryCompare(slot, "item", null)
        compare(slot.visible, false)
    }
}
