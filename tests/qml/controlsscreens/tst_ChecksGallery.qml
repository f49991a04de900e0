import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The check box and the check rows as a dialog and a settings page show them, in both themes and
// in Arabic: nothing cut short, mirrored in Arabic, the stated colours on screen.
TestHost {
    id: host

    property int interval: 5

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

                // As in a dialog, on the dialog's background.
                Rectangle {
                    objectName: "dialog"
                    Layout.preferredWidth: 360
                    Layout.preferredHeight: 120
                    radius: 12
                    color: Theme.surfaceBgAlertsColor

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 16

                        CheckBox {
                            id: unchecked

                            objectName: "unchecked"
                            implicitHeight: 24
                            text: host.t("Also delete for the other participant", "احذف لدى المشارك الآخر أيضًا")
                        }
                        CheckBox {
                            id: checked

                            objectName: "checked"
                            implicitHeight: 24
                            checked: true
                            text: host.t("Delete the chat too", "احذف الدردشة أيضًا")
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 360
                spacing: 0

                Repeater {
                    id: group

                    model: [1, 5, 15]

                    CheckDelegate {
                        required property int modelData
                        required property int index

                        objectName: "row" + index
                        Layout.preferredWidth: 360
                        isFirst: index === 0
                        isLast: index === 2
                        text: host.t(modelData + " minutes", modelData + " دقائق")
                        subtext: index === 2 ? host.t("Locks soonest", "يقفل أسرع") : ""
                        checked: host.interval === modelData
                        onClicked: host.interval = modelData
                    }
                }
                Item {
                    Layout.preferredHeight: 24
                }
                CheckDelegate {
                    objectName: "single"
                    Layout.preferredWidth: 360
                    isFirst: true
                    isLast: true
                    text: host.t("Language of the system", "لغة النظام")
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    GalleryScreenTest {
        name: "ChecksGallery"

        function test_gallery() {
            const row0 = findChild(host, "row0")
            const row1 = findChild(host, "row1")
            const shots = shoot("checks", (language, theme) => {
                                    const rtl = language === "ar"
                                    // 48 px; Arabic's taller fallback font makes the two lines
                                    // need more, which the row takes.
                                    verify(row0.height >= 48, language + ": " + row0.height)
                                    return {
                                        "apart": ["unchecked", "checked", "row0", "row1", "row2", "single"],
                                        "geometry": {
                                            "dialog": {
                                                "x": rtl ? 1280 - 40 - 360 : 40,
                                                "width": 360
                                            },
                                            "row0": {
                                                "x": rtl ? 1280 - 440 - 360 : 440,
                                                "width": 360,
                                                "height": rtl ? row0.height : 48
                                            },
                                            "unchecked": {
                                                "x": rtl ? 1280 - 60 - unchecked.width : 60
                                            }
                                        }
                                    }
                                })
            eachShot(shots, shot => {
                         // The unchecked box: its fill inside the border and the border; the
                         // checked one: the accent.
                         probe(shot, unchecked.indicator, 10, 4, Theme.surfaceBgAlertsColor, 0, false)
                         probe(shot, unchecked.indicator, 10, 0.5, Theme.textSecondaryColor, 0, false)
                         probe(shot, checked.indicator, 3, 3, Theme.surfaceAccentColor, 0, false)
                         // Row surfaces, the separator under a row, and the mark in the accent
                         // colour at the corner of its stroke.
                         probe(shot, row0, 200, 4, Theme.surfaceLower1Color, 0, false)
                         probe(shot, row0, 200, row0.height - 1,
                               blend(Theme.surfaceStrokeColor, 0.4, Theme.surfaceLower1Color), 2, false)
                         probe(shot, row1.indicator, 10, 16.5, Theme.textAccentColor, 40, true)
                         // A rounded outer corner shows the page behind it, a square inner one not.
                         probe(shot, row0, 0.5, 0.5, Theme.surfaceBgColor, 0, false)
                         probe(shot, row1, 0.5, 0.5, Theme.surfaceLower1Color, 0, false)
                     })
        }
    }
}
