import QtQuick
import QtTest
import dwel.vorlane
import vorlane.test

// The password field: digits only, four at most, one dot per digit; the eye switches the echo
// mode and reports it; the error look; focus and Tab order between the field and the eye.
TestHost {
    id: host

    Column {
        x: 20
        y: 20
        width: 320

        PasswordField {
            id: password

            width: 320
        }
        TextField {
            id: after

            width: 320
        }
    }

    SignalSpy {
        id: toggles

        target: password
        signalName: "visibilityToggled"
    }

    TestCase {
        name: "PasswordField"
        when: windowShown

        function init() {
            password.text = ""
            password.state = "ValidPassword"
            if (password.showPassword)
                password.toggleVisibility()
            after.forceActiveFocus()
            toggles.clear()
        }

        function field() {
            return password.textField
        }
        function eye() {
            return findChild(password, "echoModeItem")
        }
        function shownDots() {
            let dots = 0
            for (let i = 0; i < 4; ++i)
                if (findChild(findChild(password, "slot" + i), "dot").visible)
                    ++dots
            return dots
        }
        function shownDigits() {
            let digits = ""
            for (let i = 0; i < 4; ++i) {
                const digit = findChild(findChild(password, "slot" + i), "digit")
                if (digit.visible)
                    digits += digit.text
            }
            return digits
        }
        function type(keys) {
            for (const key of keys)
                keyClick(key)
        }

        function test_typingFillsTheSlots_data() {
            return [{
                    "tag": "nothing",
                    "keys": [],
                    "text": ""
                }, {
                    "tag": "two digits",
                    "keys": ["1", "2"],
                    "text": "12"
                }, {
                    "tag": "Backspace takes the last",
                    "keys": ["1", "2", Qt.Key_Backspace],
                    "text": "1"
                }, {
                    "tag": "a fifth digit is refused",
                    "keys": ["1", "2", "3", "4", "5"],
                    "text": "1234"
                }, {
                    "tag": "letters and signs are refused",
                    "keys": ["1", "a", "-", " ", "2"],
                    "text": "12"
                }]
        }
        function test_typingFillsTheSlots(data) {
            mouseClick(field(), 40, field().height / 2)
            verify(field().activeFocus, "a click on the field gives it the focus")
            type(data.keys)
            compare(password.text, data.text)
            compare(shownDots(), data.text.length)
            compare(shownDigits(), "")
        }

        function test_eyeSwitchesEchoMode() {
            mouseClick(field(), 40, field().height / 2)
            type(["4", "7", "1"])
            compare(field().echoMode, TextInput.NoEcho)
            compare(findChild(password, "eyeIcon").source, Theme.image("Icon/24/line/icon_password_hide"))
            mouseClick(eye())
            compare(field().echoMode, TextInput.Normal)
            verify(password.showPassword)
            compare(toggles.count, 1)
            compare(toggles.signalArguments[0][0], true)
            compare(findChild(password, "eyeIcon").source, Theme.image("Icon/24/line/icon_password_show"))
            // The digits show in their slots instead of the dots, and stay in the field.
            compare(shownDigits(), "471")
            compare(shownDots(), 0)
            verify(field().activeFocus, "a click on the eye leaves the focus in the field")
            mouseClick(eye())
            compare(field().echoMode, TextInput.NoEcho)
            compare(toggles.count, 2)
            compare(toggles.signalArguments[1][0], false)
            compare(password.text, "471")
            compare(shownDots(), 3)
            compare(shownDigits(), "")
        }

        function test_tabOrderFieldEyeNext() {
            field().forceActiveFocus(Qt.TabFocusReason)
            type(["9"])
            keyClick(Qt.Key_Tab)
            verify(eye().activeFocus, "Tab goes from the field to the eye")
            verify(eye().visualFocus)
            keyClick(Qt.Key_Space)
            compare(field().echoMode, TextInput.Normal)
            compare(toggles.count, 1)
            keyClick(Qt.Key_Tab)
            verify(after.activeFocus)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(field().activeFocus)
        }

        function test_errorState() {
            const background = findChild(password, "passwordBackground")
            const errorLabel = findChild(password, "errorLabel")
            const height = password.height
            compare(height, 48)
            compare(background.border.width, 0)
            verify(!errorLabel.visible)
            password.state = "InvalidPassword"
            compare(background.border.width, 1)
            compare(background.border.color, Theme.textErrorColor)
            verify(errorLabel.visible)
            compare(errorLabel.text, "Wrong password")
            compare(errorLabel.color, Theme.textErrorColor)
            tryCompare(password, "height", 48 + 10 + errorLabel.height)
            password.state = "ValidPassword"
            verify(!errorLabel.visible)
            compare(background.border.width, 0)
            tryCompare(password, "height", 48)
        }

        function test_slotsGeometry() {
            const first = findChild(password, "slot0")
            const second = findChild(password, "slot1")
            compare(first.width, 32)
            compare(first.height, 26)
            compare(first.x, 18)
            compare(second.x - first.x, 32 + 16)
            // Bottom aligned with a margin of 10.
            compare(first.y + first.height, 48 - 10)
            const eyeItem = eye()
            compare(eyeItem.x + eyeItem.width, password.width - 12)
        }

        function test_digitsReadLeftToRightInArabicToo() {
            password.LayoutMirroring.enabled = true
            password.LayoutMirroring.childrenInherit = true
            const first = findChild(password, "slot0")
            compare(first.x, 18)
            password.LayoutMirroring.enabled = false
        }
    }
}
