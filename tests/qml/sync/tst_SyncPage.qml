import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The linked devices page of a main device: the list as the server sends it, shown as plain
// text, unlinking, and the hand-over by hand with its fields and buttons.
TestHost {
    id: host

    width: 1280
    height: 800

    Component {
        id: pageComponent

        SyncPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "SyncPage"
        when: windowShown

        property var page: null

        function init() {
            Rig.reset()
            Journal.clear()
            page = createTemporaryObject(pageComponent, host)
            verify(page !== null)
            // The column places its rows when it is next drawn.
            waitForRendering(page)
        }

        function item(name) {
            const found = findChild(page, name)
            verify(found !== null, name)
            return found
        }
        function test_opening() {
            compare(Journal.names("sync"), ["getSync"])
            compare(Journal.last("sync", "getSync").arguments, [isMaster])
            for (const name of ["syncPassField", "syncIdField", "fileUuidField"])
                compare(item(name).text, "", name)
            verify(!item("compressButton").enabled)
            verify(!item("syncPutButton").enabled)
            compare(findChild(page, "slaveRow"), null)
        }

        function test_passwordEcho() {
            const field = item("syncPassField")
            compare(field.echoMode, TextInput.Password)
            const toggle = item("syncPassToggle")
            mouseClick(toggle)
            compare(field.echoMode, TextInput.Normal)
        }

        function test_handOver() {
            item("syncPassField").text = "p&ss"
            item("syncIdField").text = "42"
            mouseClick(item("compressButton"))
            compare(Journal.names("sync").slice(1), ["putSyncState", "compressMasterZip"])
            compare(Journal.last("sync", "putSyncState").arguments, ["42", "mobile_uploading"])
            compare(Journal.last("sync", "compressMasterZip").arguments, ["p&ss"])
            Messenger.sync.fileUuid = "uuid-1"
            Messenger.sync.fileUuidChanged()
            compare(item("fileUuidField").text, "uuid-1")
            const put = item("syncPutButton")
            verify(put.enabled)
            mouseClick(put)
            verify(!put.enabled)
            compare(Journal.last("sync", "putSync").arguments, ["uuid-1", "42"])
            Messenger.sync.syncPutCompleted("<b>ok</b>")
            verify(put.enabled)
            compare(item("syncPutResult").text, "<b>ok</b>")
            compare(item("syncPutResult").textFormat, Text.PlainText)
        }

        function test_devices() {
            Messenger.sync.syncSlavesReceived([
                                                  { sync_id: "7", client_description: "<i>Debian</i>",
                                                      app_version: "1.1.0", state: "synced",
                                                      last_active: "not a date" }
                                              ])
            const row = item("slaveRow")
            const labels = []
            const column = row.children[0]
            for (let i = 0; i < column.children.length; ++i)
                if (column.children[i].text !== undefined)
                    labels.push(column.children[i])
            compare(labels.length, 4)
            compare(labels[0].text, "<i>Debian</i>")
            compare(labels[0].textFormat, Text.PlainText)
            compare(labels[3].text, "not a date")
            Journal.clear()
            mouseClick(findChild(row, "unlinkButton"))
            // Nothing is sent before the question is answered; the answer's callback sends it.
            compare(Journal.names("sync"), [])
            const asked = Journal.last("host", "showConfirmationDialogMessage").arguments
            compare(asked[0], "Unlink <i>Debian</i>?")
            compare(asked[2], "Unlink")
            compare(asked[4], true)
            asked[5]()
            compare(Journal.names("sync"), ["deleteSync", "getSync"])
            compare(Journal.last("sync", "deleteSync").arguments[0], "7")
            compare(Journal.last("sync", "getSync").arguments, [true])
            Messenger.sync.syncSlavesReceived([])
            tryCompare(page, "visible", true)
            compare(findChild(page, "slaveRow"), null)
        }
    }
}
