import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The paperclip's menu: the file entries set what the dialog lists first, where it starts and
// the media flag that travels with the chosen files, a cancelled dialog reports nothing, and the contact picker is made for each use,
// reports the picked contacts after closing and is gone once closed.
TestHost {
    id: host

    width: 900
    height: 700

    ChatAttachmentsMenu {
        id: menu
    }

    SignalSpy {
        id: files

        target: menu
        signalName: "filesSelected"
    }

    SignalSpy {
        id: contacts

        target: menu
        signalName: "contactsSelected"
    }

    TestCase {
        name: "ChatAttachmentsMenu"
        when: windowShown

        function init() {
            files.clear()
            contacts.clear()
        }

        function cleanup() {
            if (menu.fileDialog && menu.fileDialog.visible)
                menu.fileDialog.reject()
        }

        function test_fileEntries_data() {
            return [{
                    "tag": "gallery",
                    "item": 0,
                    "media": true
                }, {
                    "tag": "files",
                    "item": 1,
                    "media": false
                }]
        }

        function test_fileEntries(data) {
            menu.menu.itemAt(data.item).clicked()
            compare(menu.isMedia, data.media)
            // The gallery lists pictures and videos first (any file on request), from the
            // pictures folder; files lists every file from the home folder.
            compare(menu.fileDialog.nameFilters, Format.pickerNameFilters(data.media))
            compare(String(menu.fileDialog.currentFolder), String(Format.pickerFolder(data.media)))
            menu.fileDialog.reject()
            compare(files.count, 0, "a cancelled dialog reports nothing")
            compare(menu.isMedia, data.media)
            menu.acceptFiles(["file:///tmp/a b.txt", "file:///tmp/c.png"])
            compare(files.count, 1)
            compare(Array.from(files.signalArguments[0][0]), ["file:///tmp/a b.txt", "file:///tmp/c.png"])
            compare(files.signalArguments[0][1], data.media)
        }

        function test_contactPicker() {
            menu.menu.itemAt(2).clicked()
            const popup = menu.popupItem
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            const page = findChild(popup, "contactsPage")
            compare(page.mode, ContactsPage.Mode.ModeSendContacts)
            page.contactsSelected(["aGFzaA=="])
            compare(contacts.count, 1)
            compare(contacts.signalArguments[0][0], ["aGFzaA=="])
            tryCompare(menu, "popupItem", null)

            menu.menu.itemAt(2).clicked()
            const second = menu.popupItem
            verify(second !== null && second !== popup)
            tryCompare(second, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "popupItem", null)
            compare(contacts.count, 1)
        }
    }
}
