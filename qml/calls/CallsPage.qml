import QtQuick
import dwel.vorlane

// Stub of the calls tab.
StubPage {
    id: page

    function scrollToTop(): void {
        page.stubCall("scrollToTop", [])
    }

    objectName: "callsPage"
    name: "CallsPage"
}
