import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The undo toast: the countdown to the action's execution, Cancel, the action's own signals,
// and that a loss of focus executes it at once while a click on Cancel does not.
TestHost {
    id: host

    Component {
        id: actionComponent

        CancellableAction {
            interval: 3
        }
    }

    Component {
        id: toastComponent

        CancellableActionToast {
            width: 300
        }
    }

    Rectangle {
        id: elsewhere

        x: 0
        y: 200
        width: 100
        height: 40
        activeFocusOnTab: true
        focus: false
    }

    TestCase {
        id: testCase

        property var action: null
        property var toast: null

        name: "CancellableActionToast"
        when: windowShown

        function init() {
            Rig.reset()
            testCase.action = createTemporaryObject(actionComponent, host)
            testCase.toast = createTemporaryObject(toastComponent, host, {"y": 20})
            executeSpy.target = testCase.action
            cancelSpy.target = testCase.action
            closeSpy.target = testCase.toast
            executeSpy.clear()
            cancelSpy.clear()
            closeSpy.clear()
        }

        function seconds(): string {
            return findChild(testCase.toast, "secondsRemainingLabel").text
        }

        function test_countdownExecutes() {
            testCase.toast.timer.interval = 50
            testCase.toast.action = testCase.action
            compare(seconds(), "3")
            compare(testCase.toast.height, 60)
            tryCompare(executeSpy, "count", 1, 2000)
            compare(seconds(), "0")
            compare(closeSpy.count, 1)
            compare(cancelSpy.count, 0)
            wait(200)
            compare(executeSpy.count, 1, "executed once")
        }

        function test_zeroIntervalExecutesAtTheFirstTick() {
            testCase.action.interval = 0
            testCase.toast.timer.interval = 50
            testCase.toast.action = testCase.action
            compare(executeSpy.count, 0)
            tryCompare(executeSpy, "count", 1, 1000)
        }

        // Cancel takes no focus: the toast keeps it, and nothing is executed.
        function test_cancel() {
            testCase.toast.timer.interval = 100
            testCase.toast.action = testCase.action
            testCase.toast.forceActiveFocus()
            const cancel = findChild(testCase.toast, "cancelActionButton")
            mouseClick(cancel)
            compare(cancelSpy.count, 1)
            compare(closeSpy.count, 1)
            verify(!cancel.activeFocus)
            wait(500)
            compare(executeSpy.count, 0)
        }

        function test_focusLossExecutes() {
            testCase.toast.action = testCase.action
            testCase.toast.forceActiveFocus()
            verify(testCase.toast.activeFocus)
            compare(executeSpy.count, 0)
            elsewhere.forceActiveFocus()
            compare(executeSpy.count, 1)
            compare(closeSpy.count, 1)
            // Focus coming and going again after the close executes nothing more.
            testCase.toast.forceActiveFocus()
            elsewhere.forceActiveFocus()
            compare(executeSpy.count, 1)
        }

        function test_actionSignalsFromElsewhereClose_data() {
            return [{
                    "tag": "execute",
                    "signal": "execute"
                }, {
                    "tag": "cancel",
                    "signal": "cancel"
                }]
        }

        function test_actionSignalsFromElsewhereClose(data) {
            testCase.toast.action = testCase.action
            testCase.action[data.signal]()
            compare(closeSpy.count, 1)
            testCase.toast.settle()
            compare(executeSpy.count, data.signal === "execute" ? 1 : 0, "settled only once")
        }

        function test_settleExecutesAPendingAction() {
            testCase.toast.action = testCase.action
            testCase.toast.settle()
            compare(executeSpy.count, 1)
            compare(closeSpy.count, 1)
        }
    }

    SignalSpy {
        id: executeSpy

        signalName: "execute"
    }
    SignalSpy {
        id: cancelSpy

        signalName: "cancel"
    }
    SignalSpy {
        id: closeSpy

        signalName: "close"
    }
}
