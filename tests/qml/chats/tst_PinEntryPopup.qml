import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The chat PIN popup: setting (twice, a mismatch starting over), removing, entering before the
// opener goes on (only once the popup has closed), digits only, and the forgot-PIN path, which
// removes the PIN and lets the opener on only after the conversation was cleared.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    property string ann: ""
    property string team: ""
    property var popup: null
    // When the callback ran, whether the popup was still visible then.
    property var calls: []

    function goOn() {
        host.calls = host.calls.concat([host.popup.visible])
    }

    UserInfo {
        id: user
    }
    GroupInfo {
        id: group
    }
    ChatInfo {
        id: favorites
    }

    TestCase {
        name: "PinEntryPopup"
        when: windowShown

        function open(object, callback) {
            host.popup = host.pushPopup("PinEntryPopup.qml", {
                                            "pinObject": object,
                                            "callback": callback
                                        })
            verify(host.popup)
            tryCompare(host.popup, "opened", true)
            waitForRendering(host)
            return host.popup
        }

        function type(digits) {
            for (const digit of digits)
                keyClick(digit)
        }

        // Clicks a child once it is shown and laid out.
        function click(name) {
            const item = findChild(host.popup, name)
            tryVerify(() => item.visible && item.width > 0 && item.height > 0)
            waitForItemPolished(item.parent)
            waitForRendering(host)
            mouseClick(item)
        }

        function text(name) {
            return findChild(host.popup, name).text
        }

        function init() {
            Rig.reset()
            host.calls = []
            const set = Fixture.records()
            host.ann = Fixture.addContactChat(set, 1, "Ann", host.own, 1000)
            host.team = Fixture.addGroupChat(set, 2, "Team", host.own, 1000)
            Fixture.addFavorites(set, 3, host.own)
            compare(Fixture.store(Records, set), "")
            user.pkHash = host.ann
            group.uuid = host.team
            favorites.pkHash = host.own
            tryCompare(user, "valid", true)
            tryCompare(group, "valid", true)
            tryCompare(favorites, "valid", true)
        }

        function cleanup() {
            if (host.popup && host.popup.opened)
                host.popup.close()
            host.popup = null
            user.pkHash = ""
            group.uuid = ""
            favorites.pkHash = ""
        }

        function test_setPin() {
            open(user, undefined)
            compare(text("titleLabel"), "Set PIN for chat")
            compare(text("descriptionLabel"), "PIN to unlock chat")
            verify(!findChild(host.popup, "forgotButton").visible)
            type("0123")
            compare(text("titleLabel"), "Repeat PIN")
            compare(text("descriptionLabel"), "Please repeat PIN")
            compare(findChild(host.popup, "fakeInput").text, "")
            // A different second entry starts over under the error.
            type("0124")
            compare(text("titleLabel"), "Set PIN for chat")
            verify(findChild(host.popup, "errorLabel").visible)
            compare(text("errorLabel"), "PIN codes does not match")
            compare(host.popup.setPinValue, "")
            compare(user.pinPass, "")
            type("0")
            verify(!findChild(host.popup, "errorLabel").visible)
            type("123")
            type("0123")
            tryCompare(host.popup, "visible", false)
            tryVerify(() => user.pinPass !== "")
            verify(user.pinPass.startsWith("pbkdf2-sha256$"))
            compare(host.popup.setPinValue, "")
            verify(user.checkPinPass("0123"))
        }

        function test_onlyDigits() {
            open(user, undefined)
            type("a1b2-3.x")
            compare(findChild(host.popup, "fakeInput").text, "123")
            type("45")
            // The fourth digit completed an entry; the fifth starts the repeat.
            compare(host.popup.setPinValue, "1234")
            compare(findChild(host.popup, "fakeInput").text, "5")
        }

        function test_removePin() {
            user.updatePinPass("2468")
            tryVerify(() => user.pinPass !== "")
            open(user, undefined)
            compare(text("titleLabel"), "Chat protected with PIN")
            compare(text("descriptionLabel"), "Enter PIN to remove protection")
            verify(findChild(host.popup, "forgotButton").visible)
            type("1111")
            verify(findChild(host.popup, "errorLabel").visible)
            compare(text("errorLabel"), "Incorrect PIN")
            compare(findChild(host.popup, "fakeInput").text, "")
            verify(host.popup.visible)
            type("2468")
            tryCompare(host.popup, "visible", false)
            tryCompare(user, "pinPass", "")
        }

        function test_enterRunsTheCallbackAfterClosing_data() {
            return [{
                    "tag": "contact",
                    "object": user
                }, {
                    "tag": "group",
                    "object": group
                }, {
                    "tag": "favourites",
                    "object": favorites
                }]
        }

        function test_enterRunsTheCallbackAfterClosing(data) {
            data.object.updatePinPass("9753")
            tryVerify(() => data.object.pinPass !== "")
            open(data.object, host.goOn)
            compare(text("descriptionLabel"), "Enter PIN to open chat")
            type("9750")
            compare(host.calls, [])
            type("9753")
            tryCompare(host.calls, "length", 1)
            compare(host.calls, [false])
            verify(data.object.pinPass !== "")
        }

        function test_dismissingRunsNothing() {
            user.updatePinPass("9753")
            tryVerify(() => user.pinPass !== "")
            open(user, host.goOn)
            keyClick(Qt.Key_Escape)
            tryCompare(host.popup, "visible", false)
            open(user, host.goOn)
            click("closeButton")
            tryCompare(host.popup, "visible", false)
            open(user, host.goOn)
            click("forgotButton")
            click("cancelDeleteButton")
            tryCompare(host.popup, "visible", false)
            wait(50)
            compare(host.calls, [])
            compare(Journal.count("messages", "clearChat"), 0)
        }

        function test_calllbackWithoutPinIgnoresEntries() {
            open(user, host.goOn)
            compare(text("titleLabel"), "Chat protected with PIN")
            type("1234")
            compare(findChild(host.popup, "fakeInput").text, "1234")
            verify(host.popup.visible)
            verify(findChild(host.popup, "forgotButton").visible)
        }

        // What the delete path clears, by object: key hash and group id.
        function test_forgotPin_data() {
            return [{
                    "tag": "contact",
                    "object": user,
                    "cleared": () => [host.ann, "", false, false]
                }, {
                    "tag": "group",
                    "object": group,
                    "cleared": () => ["", host.team, false, false]
                }, {
                    "tag": "favourites",
                    "object": favorites,
                    "cleared": () => [host.own, "", false, false]
                }]
        }

        function test_forgotPin(data) {
            data.object.updatePinPass("8642")
            tryVerify(() => data.object.pinPass !== "")
            open(data.object, host.goOn)
            click("forgotButton")
            compare(text("titleLabel"), "Delete converstaion?")
            compare(text("descriptionLabel"), "Delete conversation to clear PIN")
            compare(findChild(host.popup, "descriptionLabel").font.pixelSize, Theme.regularBodyFont.pixelSize)
            verify(!findChild(host.popup, "digitBox").visible)
            verify(!findChild(host.popup, "forgotButton").visible)
            click("deleteButton")
            compare(text("titleLabel"), "Are you sure you want to delete conversation?")
            compare(text("descriptionLabel"), "Converstation cannot be restored after removal")
            compare(Journal.count("messages", "clearChat"), 0)
            click("deleteButton")
            compare(Journal.last("messages", "clearChat").arguments, data.cleared())
            tryCompare(host.popup, "visible", false)
            tryCompare(data.object, "pinPass", "")
            tryCompare(host.calls, "length", 1)
            compare(host.calls, [false])
        }

        function test_forgotPinKeepsThePinWhenTheClearFails() {
            user.updatePinPass("8642")
            tryVerify(() => user.pinPass !== "")
            Messenger.messages.clearChatResult = false
            open(user, host.goOn)
            click("forgotButton")
            click("deleteButton")
            click("deleteButton")
            compare(Journal.count("messages", "clearChat"), 1)
            verify(host.popup.visible)
            verify(findChild(host.popup, "errorLabel").visible)
            compare(text("errorLabel"), "The conversation could not be deleted")
            wait(50)
            verify(user.pinPass !== "")
            compare(host.calls, [])
        }

        function test_eyeShowsTheDigits() {
            open(user, undefined)
            type("42")
            const cells = findChild(findChild(host.popup, "cells"), "cell0")
            verify(findChild(cells, "dot").visible)
            click("eyeButton")
            verify(host.popup.showPassword)
            verify(!findChild(cells, "dot").visible)
            compare(findChild(cells, "digit").text, "4")
            // The focus stayed with the digits.
            type("1")
            compare(findChild(host.popup, "fakeInput").text, "421")
        }
    }
}
