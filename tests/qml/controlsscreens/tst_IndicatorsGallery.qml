import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// The busy spinner, the fading dots, the progress bar in its two faces and the progress ring, in
// both themes and in Arabic: the bar fills from the leading edge, the stated colours show.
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
                spacing: 24

                BusyIndicator {
                    objectName: "spinner"
                }
                RowLayout {
                    spacing: 8

                    Label {
                        objectName: "connecting"
                        font: Theme.regularBodyFont
                        color: Theme.textSecondaryColor
                        text: host.t("Connecting", "جارٍ الاتصال")
                    }
                    DotBusyIndicator {
                        id: dots

                        objectName: "dots"
                    }
                }
                // Over an attachment's dark backdrop, as the message items show it.
                Rectangle {
                    objectName: "backdrop"
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    radius: 24
                    color: Theme.surfaceDimmer1Color

                    RoundProgressBar {
                        id: ring

                        objectName: "ring"
                        anchors.centerIn: parent
                        width: 42
                        height: 42
                        progress: 0.25
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 360
                spacing: 16

                Label {
                    objectName: "downloading"
                    font: Theme.regularBodyFont
                    text: host.t("Downloading the update", "جارٍ تنزيل التحديث")
                }
                ProgressBar {
                    id: quarter

                    objectName: "quarter"
                    Layout.preferredWidth: 360
                    Layout.preferredHeight: 8
                    to: 200
                    value: 50
                }
                ProgressBar {
                    id: busy

                    objectName: "busy"
                    Layout.preferredWidth: 360
                    Layout.preferredHeight: 8
                    indeterminate: true
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    GalleryScreenTest {
        name: "IndicatorsGallery"
        // The pictures show the first dot, which fades in and out.
        settled: () => findChild(dots, "dot0").opacity > 0.5

        function test_gallery() {
            const shots = shoot("indicators", (language, theme) => {
                                    const rtl = language === "ar"
                                    return {
                                        "apart": ["connecting", "dots", "backdrop", "downloading", "quarter",
                                                  "busy"],
                                        "geometry": {
                                            "backdrop": {
                                                "x": rtl ? 1280 - 40 - 48 : 40,
                                                "width": 48
                                            },
                                            "quarter": {
                                                "width": 360,
                                                "height": 8
                                            }
                                        }
                                    }
                                })
            eachShot(shots, shot => {
                         // A quarter done: the accent fill over the first quarter from the leading
                         // edge, the track at 0.2 after it.
                         probe(shot, quarter, 45, 4, Theme.textAccentColor, 0, false)
                         probe(shot, quarter, 270, 4, blend(Theme.textSecondaryColor, 0.2, Theme.surfaceBgColor), 2, false)
                         // The ring: white from 12 o'clock to 3 o'clock, nothing on its left half.
                         probe(shot, ring, 34, 8, Theme.textAlwaysWhiteColor, 30, true)
                         probe(shot, ring, 3, 21, Theme.surfaceDimmer1Color, 0, true)
                     })
        }
    }
}
