import QtQuick
import QtQuick.Controls as QQC
import QtTest
import vorlane.test

// LanguageCheck finds the texts a window shows in a script other than its language's: a text,
// a text edit, a field's placeholder and rich text as it reads; the words the language's own
// translations hold, the parts declared as the people's own, hidden texts and password fields
// pass.
TestHost {
    id: host

    Component {
        id: textsComponent

        Item {
            property alias label: label
            property alias edit: edit
            property alias field: field
            anchors.fill: parent

            Text {
                id: label
                objectName: "label"
                y: 0
                width: 300
                height: 20
            }
            TextEdit {
                id: edit
                objectName: "edit"
                y: 30
                width: 300
                height: 20
            }
            QQC.TextField {
                id: field
                objectName: "field"
                y: 60
                width: 300
            }
        }
    }

    TestCase {
        name: "LanguageCheck"
        when: windowShown

        function test_texts_data() {
            return [{
                    "tag": "Arabic in Arabic",
                    "language": "ar",
                    "change": texts => texts.label.text = "المفضلة 12:05",
                    "faults": []
                }, {
                    "tag": "English left in Arabic",
                    "language": "ar",
                    "change": texts => texts.label.text = "المفضلة Today",
                    "faults": ["Item/label: \"المفضلة Today\" is not in ar (\"Today\")"]
                }, {
                    "tag": "a Latin word of the Russian translations",
                    "language": "ru",
                    "change": texts => texts.label.text = "Vorlane: Поддержка",
                    "faults": []
                }, {
                    "tag": "Russian left in English",
                    "language": "en",
                    "change": texts => texts.edit.text = "Today, Сегодня",
                    "faults": ["Item/edit: \"Today, Сегодня\" is not in en (\"Сегодня\")"]
                }, {
                    "tag": "a language's own name in English",
                    "language": "en",
                    "change": texts => texts.label.text = "Русский",
                    "faults": []
                }, {
                    "tag": "a placeholder",
                    "language": "ru",
                    "change": texts => texts.field.placeholderText = "Search",
                    "faults": ["field/PlaceholderText: \"Search\" is not in ru (\"Search\")"]
                }, {
                    "tag": "a password",
                    "language": "ru",
                    "change": texts => {
                        texts.field.echoMode = TextInput.Password
                        texts.field.text = "secret"
                    },
                    "faults": []
                }, {
                    "tag": "markup read as shown",
                    "language": "ru",
                    "change": texts => {
                        texts.label.textFormat = Text.RichText
                        texts.label.text = "<b>Поиск</b> <a href=\"https://example.com\">ссылка</a>"
                    },
                    "faults": []
                }, {
                    "tag": "a hidden text",
                    "language": "ar",
                    "change": texts => {
                        texts.label.text = "Today"
                        texts.label.visible = false
                    },
                    "faults": []
                }, {
                    "tag": "a transparent text",
                    "language": "ar",
                    "change": texts => {
                        texts.label.text = "Today"
                        texts.label.opacity = 0
                    },
                    "faults": []
                }]
        }

        function test_texts(data) {
            const texts = createTemporaryObject(textsComponent, host)
            data.change(texts)
            waitForRendering(texts)
            compare(LanguageCheck.check(texts, data.language), data.faults)
        }

        // The people's names and texts are taken out of a text before its words are read.
        function test_ignoredParts() {
            const texts = createTemporaryObject(textsComponent, host)
            texts.label.text = "أضاف Ann Annabel"
            compare(LanguageCheck.check(texts, "ar", ["Ann", "Annabel"]), [])
            compare(LanguageCheck.check(texts, "ar", ["Ann"]).length, 1)
        }
    }
}
