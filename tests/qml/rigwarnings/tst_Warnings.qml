import QtQuick
import QtTest

// Passes on its own, but warns: the runner must fail the run (ctest qml_rig_warnings_fail).
TestCase {
    name: "Warnings"

    function test_onlyWarns() {
        console.warn("a document's warning")
        verify(true)
    }
}
