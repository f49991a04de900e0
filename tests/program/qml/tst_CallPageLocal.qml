import QtQuick
import QtTest
import dwel.vorlane

// The call window's "local" object: the page binds it again on every new call object, but only
// its first channelReady() starts the window's answer (a second start would take the devices
// twice).
TestCase {
    name: "CallPageLocal"

    Component {
        id: localComponent
        CallPageLocal {}
    }
    SignalSpy {
        id: readySpy
        signalName: "pageReady"
    }

    function test_firstChannelReadyIsAnsweredOnce() {
        const local = createTemporaryObject(localComponent, null)
        readySpy.target = local
        readySpy.clear()
        verify(!local.initialized)
        local.channelReady()
        local.channelReady()
        compare(readySpy.count, 1)
        verify(local.initialized)
    }
}
