import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The switch and a group of switch rows as the settings pages show them, in both themes and in
// Arabic: nothing cut short, the switch at the trailing end (the left in Arabic), the stated
// colours on screen, a disabled row faded.
TestHost {
    id: host

    // The colours the switch states in its own words.
    readonly property color trackOff: "#787880"
    readonly property color knob: "#ffffff"

    // Each knob at the end of its track that its state and the language give.
    function knobsAtRest(): bool {
        return [off, on, first, middle, disabledRow, single].every(control => {
            const track = control.indicator
            const knob = Array.from(track.children).find(child => child.objectName === "knob")
            const end = control.visualPosition > 0.5 ? track.width - knob.width - track.inset : track.inset
            return knob.x === end
        })
    }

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
                id: switches

                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                spacing: 16

                Switch {
                    id: off

                    objectName: "off"
                    text: host.t("Sounds", "الأصوات")
                }
                Switch {
                    id: on

                    objectName: "on"
                    checked: true
                    text: host.t("Vibration", "الاهتزاز")
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 360
                spacing: 0

                SwitchDelegate {
                    id: first

                    objectName: "first"
                    Layout.preferredWidth: 360
                    isFirst: true
                    checked: true
                    text: host.t("Show notifications", "إظهار الإشعارات")
                }
                SwitchDelegate {
                    id: middle

                    objectName: "middle"
                    Layout.preferredWidth: 360
                    text: host.t("Show the sender and the message text", "إظهار المرسل ونص الرسالة")
                }
                SwitchDelegate {
                    id: disabledRow

                    objectName: "disabled"
                    Layout.preferredWidth: 360
                    isLast: true
                    enabled: false
                    checked: true
                    text: host.t("Screen capture protection", "الحماية من تصوير الشاشة")
                }
                Item {
                    Layout.preferredHeight: 24
                }
                SwitchDelegate {
                    id: single

                    objectName: "single"
                    Layout.preferredWidth: 360
                    isFirst: true
                    isLast: true
                    text: host.t("Dark theme", "المظهر الداكن")
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    GalleryScreenTest {
        name: "SwitchesGallery"
        settled: () => host.knobsAtRest()

        function test_gallery() {
            const shots = shoot("switches", (language, theme) => {
                                    const rtl = language === "ar"
                                    return {
                                        "apart": ["off", "on", "first", "middle", "disabled", "single"],
                                        "geometry": {
                                            "first": {
                                                "x": rtl ? 1280 - 40 - switches.width - 40 - 360 : 40 + switches.width + 40,
                                                "width": 360,
                                                "height": 44
                                            },
                                            "off": {
                                                "x": rtl ? 1280 - 40 - off.width : 40
                                            }
                                        }
                                    }
                                })
            eachShot(shots, shot => {
                         const rtl = Rig.language === "ar"
                         // The switch sits at the trailing end of its row.
                         const place = first.indicator.mapToItem(first, 0, 0)
                         compare(place.x, rtl ? 16 : 360 - 16 - 32)
                         // Tracks: off is an opaque "#787880", on is the accent; the knob is
                         // white, at the trailing end when on (the left in Arabic).
                         probe(shot, middle.indicator, 28, 10, host.trackOff, 2, false)
                         probe(shot, first.indicator, 4, 10, Theme.textAccentColor, 0, false)
                         probe(shot, first.indicator, 22, 10, host.knob, 0, false)
                         probe(shot, off.indicator, 28, 10, host.trackOff, 2, false)
                         probe(shot, on.indicator, 22, 10, host.knob, 0, false)
                         // The row surface, and the disabled row at 30 %: its surface and its
                         // accent track over the page.
                         probe(shot, middle, 120, 4, Theme.surfaceLower1Color, 0, false)
                         probe(shot, disabledRow, 120, 4, blend(Theme.surfaceLower1Color, 0.3, Theme.surfaceBgColor), 2, false)
                         probe(shot, disabledRow.indicator, 4, 10,
                               blend(Theme.textAccentColor, 0.3, blend(Theme.surfaceLower1Color, 0.3, Theme.surfaceBgColor)), 3, false)
                     })
        }
    }
}
