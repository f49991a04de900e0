import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The search, edit and clearable fields and the password field in their states, in both themes
// and in Arabic: nothing cut short, icons and slots where they belong, the stated colours.
TestHost {
    id: host

    function t(en: string, ar: string): string {
        return Rig.language === "ar" ? ar : en
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceBgColor

        RowLayout {
            anchors.fill: parent
            anchors.margins: 40
            spacing: 40

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 360
                spacing: 16

                SearchField {
                    id: emptySearch

                    objectName: "emptySearch"
                    Layout.preferredWidth: 360
                }
                SearchField {
                    id: search

                    objectName: "search"
                    Layout.preferredWidth: 360
                    text: host.t("Anna", "آنا")
                }
                ClearableTextField {
                    id: clearable

                    objectName: "clearable"
                    Layout.preferredWidth: 360
                    text: "vorlane.example/add/ann"
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 360
                spacing: 16

                EditTextField {
                    id: name

                    objectName: "name"
                    Layout.preferredWidth: 360
                    title: host.t("Name", "الاسم")
                    placeholderText: host.t("Enter a name", "أدخل اسمًا")
                    text: host.t("Anna Lee", "آنا لي")
                    showClearButton: true
                }
                EditTextField {
                    id: required

                    objectName: "required"
                    Layout.preferredWidth: 360
                    title: host.t("Company", "الشركة")
                    placeholderText: host.t("Enter a company", "أدخل اسم الشركة")
                    requiredField: true
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 320
                spacing: 16

                PasswordField {
                    id: emptyPassword

                    objectName: "emptyPassword"
                    Layout.preferredWidth: 320
                }
                PasswordField {
                    id: twoDigits

                    objectName: "twoDigits"
                    Layout.preferredWidth: 320
                    text: "47"
                }
                PasswordField {
                    id: shown

                    objectName: "shown"
                    Layout.preferredWidth: 320
                    text: "4712"
                }
                PasswordField {
                    id: wrong

                    objectName: "wrong"
                    Layout.preferredWidth: 320
                    text: "0000"
                    state: "InvalidPassword"
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    GalleryScreenTest {
        name: "FieldsGallery"

        function initTestCase() {
            required.validate()
            shown.toggleVisibility()
            // The eye that Tab reached shows its ring.
            findChild(shown, "echoModeItem").forceActiveFocus(Qt.TabFocusReason)
        }

        function test_gallery() {
            const shots = shoot("fields", (language, theme) => {
                                    const rtl = language === "ar"
                                    return {
                                        "apart": ["emptySearch", "search", "clearable", "name", "required",
                                                  "emptyPassword", "twoDigits", "shown", "wrong"],
                                        "geometry": {
                                            "emptySearch": {
                                                "x": rtl ? 1280 - 40 - 360 : 40,
                                                "width": 360
                                            },
                                            "name": {
                                                "x": rtl ? 1280 - 440 - 360 : 440,
                                                "width": 360
                                            },
                                            "wrong": {
                                                "x": rtl ? 1280 - 840 - 320 : 840,
                                                "width": 320
                                            }
                                        }
                                    }
                                })
            eachShot(shots, shot => {
                         const rtl = Rig.language === "ar"
                         // The search field: its background, the magnifier at the leading end, the
                         // clear icon at the trailing end, both in the secondary colour.
                         probe(shot, search, 180, 4, Theme.surfaceLowerColor, 0, false)
                         const glyph = findChild(search, "searchGlyph")
                         compare(glyph.mapToItem(search, 0, 0).x, rtl ? 360 - 8 - 24 : 8)
                         probe(shot, glyph, 10, 3, Theme.textSecondaryColor, 40, true)
                         const clear = search.clearButton
                         compare(clear.mapToItem(search, 0, 0).x, rtl ? 10 : 360 - 10 - 16)
                         probe(shot, clear, 8, 2, Theme.textSecondaryColor, 40, true)
                         verify(!emptySearch.clearButton.visible)
                         // The edit fields: their fill, the border at rest and in the error state.
                         const nameField = name.textField
                         probe(shot, nameField, 180, 10, Theme.surfaceUpperColor, 0, false)
                         probe(shot, nameField, 180, 0.5, Theme.surfaceInputStatusFocusColor, 40, false)
                         probe(shot, required.textField, 180, 0.5, Theme.surfaceInputStatusErrorColor, 40, false)
                         // The password fields: their fill, a dot, the error border.
                         probe(shot, twoDigits, 200, 10, Theme.surfaceUpperColor, 0, false)
                         const dot = findChild(findChild(twoDigits, "slot0"), "dot")
                         verify(dot.visible)
                         probe(shot, dot, 3, 3, Theme.textPrimaryColor, 0, true)
                         probe(shot, wrong, 200, 0.5, Theme.textErrorColor, 40, false)
                     })
        }
    }
}
