import QtQuick
import QtQuick.Controls as QQC
import QtTest
import dwel.vorlane
import vorlane.test

// The settings file as a user edited it before the start (the runner writes it): a language the
// interface does not offer checks no language row and shows its text id as the hint, a stored
// false turns its switch off, and an interval of its own checks no interval row; looking writes
// nothing back. This file runs before tst_SettingsFile, which changes the values.
TestHost {
    id: host

    SettingsPage {
        id: settingsPage

        width: 375
        height: 800
        rightPaneStackView: stack
    }
    QQC.StackView {
        id: stack

        x: 375
        width: 700
        height: 760
    }

    TestCase {
        name: "HandEdited"
        when: windowShown

        function init() {
            Messenger.notifications.permissionStatus = NotificationManager.Granted
            stack.clear()
        }

        function open(address: string): var {
            const page = stack.push(Qt.resolvedUrl("qrc:/dwel/vorlane/" + address), {}, QQC.StackView.Immediate)
            verify(page !== null, address)
            return page
        }

        // A language without a translation: the program shows English, and the hint says so.
        function test_languageOfNoRow() {
            compare(AppSettings.language, "de")
            compare(findChild(findChild(settingsPage, "languageEntry"), "hintLabel").text, "English")
            const page = open("settings/LanguagesPage.qml")
            for (const name of ["systemLanguageRow", "russianRow", "englishRow", "arabicRow"])
                verify(!findChild(page, name).checked, name)
            compare(Harness.stored().language, "de")
        }

        function test_storedFalse() {
            const page = open("settings/notifications/NotificationsSettingsPage.qml")
            verify(!findChild(page, "enableSwitch").checked)
            verify(!findChild(page, "showNameSwitch").enabled)
            verify(findChild(page, "showNameSwitch").checked, "an absent key reads its default")
        }

        function test_intervalOfItsOwn() {
            compare(AppSettings.securityAutolock, 3)
            const page = open("settings/security/AutoLockSettingsPage.qml")
            for (const value of [1, 5, 10, -1])
                verify(!findChild(page, "interval" + value).checked, value)
            compare(Harness.stored().security.autolock, 3)
        }
    }
}
