import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test
import "ChatFixture.js" as Fixture

// The hiding-password popup: setting a first password in each form (typed twice), hiding an
// entry behind the set one, changing it only after the current one was typed, Escape and Back,
// wrong entries, and the stored form (never the text) in the settings.
TestHost {
    id: host

    readonly property string own: Messenger.ownPkHash
    property var popup: null

    UserInfo {
        id: user
    }

    TestCase {
        name: "HideEntryPopup"
        when: windowShown

        function open(object) {
            host.popup = host.pushPopup("HideEntryPopup.qml", {
                                            "hiddenObject": object
                                        })
            verify(host.popup)
            tryCompare(host.popup, "opened", true)
            waitForRendering(host)
            return host.popup
        }

        function child(name) {
            return findChild(host.popup, name)
        }

        // The cells and the form selector's thirds come from repeaters.
        function cell(index) {
            return findChild(child("pinRow"), "cell" + index)
        }

        function chooseForm(strength) {
            const area = child("passwordStrengthArea")
            waitForItemPolished(area.children[1])
            mouseClick(area, area.itemWidth * (strength + 0.5), area.height / 2)
        }

        function shown(name) {
            return child(name).visible
        }

        function type(text) {
            for (const key of text)
                keyClick(key)
        }

        function snackbars() {
            return Journal.entries.filter(entry => entry.target === "host" && entry.name === "showSnackbar")
                    .map(entry => entry.arguments[0])
        }

        function init() {
            Rig.reset()
            const set = Fixture.records()
            Fixture.addContactChat(set, 1, "Ann", host.own, 1000)
            compare(Fixture.store(Records, set), "")
            user.pkHash = Fixture.keyHash("Ann")
            tryCompare(user, "valid", true)
        }

        function cleanup() {
            if (host.popup && host.popup.opened)
                host.popup.close()
            host.popup = null
            user.pkHash = ""
        }

        function test_firstPasswordFromTheSettings() {
            open(null)
            compare(child("titleLabel").text, "Contacts and chats hiding passcode")
            verify(shown("passwordStrengthArea"))
            verify(shown("passwordLabel"))
            verify(shown("informationBox"))
            verify(!shown("onlyDigitsLabel"))
            verify(!shown("descriptionLabel"))
            verify(!shown("backButton"))
            compare(host.popup.newPasswordStrength, 0)
            verify(!child("mainButton").enabled)
            type("x")
            verify(child("mainButton").enabled)
            type("yz")
            keyClick(Qt.Key_Return)
            verify(host.popup.pinRepeatMode)
            compare(child("titleLabel").text, "Repeat the password")
            compare(child("mainButton").text, "Turn Hiding Passcode On")
            verify(shown("backButton"))
            verify(!shown("passwordStrengthArea"))
            type("xyq")
            keyClick(Qt.Key_Return)
            verify(host.popup.visible)
            verify(shown("errorLabel"))
            compare(child("errorLabel").text, "Passwords does not match")
            compare(child("passwordInput").text, "")
            verify(host.popup.pinRepeatMode)
            type("xyz")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            verify(AppSettings.hasHidePassword)
            // Only the stored form: the scheme, the count, a 16-byte salt and a 32-byte digest.
            // (A search for the text would fail once in a few thousand runs: three letters
            // turn up in the salt's or the digest's base64.)
            const parts = AppSettings.hidePasswordValue.split("$")
            compare(parts.length, 4)
            compare(parts[0], "pbkdf2-sha256")
            compare([parts[2].length, parts[3].length], [24, 44])
            compare(AppSettings.hidePasswordStrength, 0)
            verify(AppSettings.verifyHidePassword("xyz"))
            compare(snackbars(), [qsTrId("HideChatMessage.PasswordSet")])
            compare(host.popup.newPinValue, "")
        }

        function test_digitForms_data() {
            return [{
                    "tag": "six digits",
                    "strength": 1,
                    "cells": 6,
                    "digits": "314159"
                }, {
                    "tag": "four digits",
                    "strength": 2,
                    "cells": 4,
                    "digits": "2718"
                }]
        }

        function test_digitForms(data) {
            open(null)
            type("abc")
            chooseForm(data.strength)
            // Switching forms discards what was typed; the field keeps the keys.
            compare(child("passwordInput").text, "")
            verify(child("passwordInput").activeFocus)
            verify(shown("pinRow"))
            verify(shown("onlyDigitsLabel"))
            compare(host.popup.cellCount, data.cells)
            verify(cell(data.cells - 1))
            verify(!cell(data.cells))
            type("a" + data.digits.substr(0, data.cells - 1))
            compare(child("passwordInput").text, data.digits.substr(0, data.cells - 1))
            verify(!child("mainButton").enabled)
            keyClick(Qt.Key_Return)
            verify(!host.popup.pinRepeatMode)
            type(data.digits.substr(data.cells - 1) + "9")
            compare(child("passwordInput").text, data.digits)
            verify(child("mainButton").enabled)
            // The keypad's Enter does nothing.
            keyClick(Qt.Key_Enter)
            verify(!host.popup.pinRepeatMode)
            mouseClick(child("mainButton"))
            verify(host.popup.pinRepeatMode)
            type(data.digits)
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            compare(AppSettings.hidePasswordStrength, data.strength)
            verify(AppSettings.verifyHidePassword(data.digits))
        }

        function test_firstPasswordWithAnEntryHidesIt() {
            open(user)
            compare(child("titleLabel").text, "Contacts and chats hiding passcode")
            type("Koala")
            keyClick(Qt.Key_Return)
            type("Koala")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            compare(snackbars(), [qsTrId("HideChatMessage.ChatHidden")])
            tryCompare(user, "hidden", true)
            verify(AppSettings.verifyHidePassword("Koala"))
        }

        function test_hideBehindTheSetPassword() {
            AppSettings.setHidePassword("2718")
            AppSettings.hidePasswordStrength = 2
            open(user)
            compare(child("titleLabel").text, "Enter password for hiding")
            compare(child("descriptionLabel").text, "Enter password using for hiding contacts and chats")
            verify(!shown("passwordStrengthArea"))
            verify(!shown("informationBox"))
            verify(!shown("onlyDigitsLabel"))
            compare(host.popup.cellCount, 4)
            type("2719")
            keyClick(Qt.Key_Return)
            verify(host.popup.visible)
            compare(child("errorLabel").text, "Incorrect PIN")
            compare(child("passwordInput").text, "")
            verify(!user.hidden)
            type("2718")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            compare(snackbars(), [qsTrId("HideChatMessage.ChatHidden")])
            tryCompare(user, "hidden", true)
        }

        function test_changeAsksForTheCurrentPassword() {
            AppSettings.setHidePassword("Quokka")
            const before = AppSettings.hidePasswordValue
            open(null)
            compare(child("titleLabel").text, "Enter password for hiding")
            compare(child("descriptionLabel").text, "Enter the current password to change it")
            verify(!shown("passwordStrengthArea"))
            type("Quokkb")
            keyClick(Qt.Key_Return)
            compare(child("errorLabel").text, "Incorrect PIN")
            verify(!host.popup.currentVerified)
            type("Quokka")
            keyClick(Qt.Key_Return)
            verify(host.popup.currentVerified)
            verify(!shown("errorLabel"))
            compare(child("titleLabel").text, "Contacts and chats hiding passcode")
            verify(shown("passwordStrengthArea"))
            verify(shown("informationBox"))
            chooseForm(1)
            type("123456")
            keyClick(Qt.Key_Return)
            type("123456")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            verify(AppSettings.hidePasswordValue !== before)
            verify(AppSettings.verifyHidePassword("123456"))
            verify(!AppSettings.verifyHidePassword("Quokka"))
            compare(AppSettings.hidePasswordStrength, 1)
            compare(snackbars(), [qsTrId("HideChatMessage.PasswordSet")])
        }

        function test_hiddenEntryWithAPasswordIsAChange() {
            AppSettings.setHidePassword("Quokka")
            user.updateHidden(true)
            tryCompare(user, "hidden", true)
            open(user)
            verify(!host.popup.actionHideChat)
            verify(host.popup.actionChangePassword)
            compare(child("descriptionLabel").text, "Enter the current password to change it")
            type("Quokka")
            keyClick(Qt.Key_Return)
            type("Emu")
            keyClick(Qt.Key_Return)
            type("Emu")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            compare(snackbars(), [qsTrId("HideChatMessage.PasswordSet")])
            verify(AppSettings.verifyHidePassword("Emu"))
        }

        function test_storedFormIsPreselectedWithoutSliding() {
            AppSettings.setHidePassword("271828")
            AppSettings.hidePasswordStrength = 1
            open(null)
            compare(host.popup.newPasswordStrength, 1)
            compare(child("strengthHighlight").x, child("passwordStrengthArea").itemWidth)
        }

        function test_escapeAndBack() {
            open(null)
            type("Ibis")
            keyClick(Qt.Key_Return)
            verify(host.popup.pinRepeatMode)
            type("Ib")
            keyClick(Qt.Key_Escape)
            verify(!host.popup.pinRepeatMode)
            verify(host.popup.visible)
            compare(host.popup.newPinValue, "Ibis")
            keyClick(Qt.Key_Return)
            verify(host.popup.pinRepeatMode)
            mouseClick(child("backButton"))
            verify(!host.popup.pinRepeatMode)
            verify(child("passwordInput").activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(host.popup, "visible", false)
            verify(!AppSettings.hasHidePassword)
            compare(snackbars(), [])
        }

        function test_clickOutsideDoesNotClose() {
            open(null)
            mouseClick(host, 5, 5)
            verify(host.popup.visible)
        }

        function test_showButton() {
            open(null)
            chooseForm(2)
            type("12")
            verify(findChild(cell(0), "dot").visible)
            mouseClick(child("hideButton"))
            verify(host.popup.showPassword)
            verify(!findChild(cell(0), "dot").visible)
            verify(child("passwordInput").activeFocus)
            type("3")
            compare(child("passwordInput").text, "123")
        }

        function test_clearValueIsMigratedByTheHideCase() {
            AppSettings.hidePasswordValue = "Pelican"
            open(user)
            type("Pelicam")
            keyClick(Qt.Key_Return)
            compare(AppSettings.hidePasswordValue, "Pelican")
            type("Pelican")
            keyClick(Qt.Key_Return)
            tryCompare(host.popup, "visible", false)
            tryVerify(() => AppSettings.hidePasswordValue.startsWith("pbkdf2-sha256$"))
            verify(AppSettings.verifyHidePassword("Pelican"))
        }
    }
}
