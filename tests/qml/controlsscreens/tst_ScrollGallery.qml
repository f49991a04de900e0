import QtQuick
import QtQuick.Layouts
import QtTest
import dwel.vorlane
import vorlane.test

// A list with its scroll bar always on and the zoom slider of the avatar editor, in both themes
// and in Arabic: the bar along the trailing edge, the slider filling from the leading edge, the
// stated colours.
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

            ListView {
                id: list

                objectName: "list"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 300
                Layout.preferredHeight: 400
                clip: true
                model: 40
                delegate: Label {
                    required property int index

                    width: ListView.view.width
                    height: 36
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.regularBodyFont
                    text: host.t("Result ", "نتيجة ") + (index + 1)
                }

                ScrollBar.vertical: ScrollBar {
                    id: bar

                    objectName: "bar"
                    policy: ScrollBar.AlwaysOn
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: 300
                spacing: 16

                Label {
                    objectName: "zoom"
                    font: Theme.regularBodyFont
                    text: host.t("Zoom", "التكبير")
                }
                Slider {
                    id: slider

                    objectName: "slider"
                    Layout.preferredWidth: 300
                    from: 1
                    to: 4
                    value: 2
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    GalleryScreenTest {
        name: "ScrollGallery"
        arrange: () => list.positionViewAtIndex(10, ListView.Beginning)

        function test_gallery() {
            const shots = shoot("scroll", (language, theme) => {
                                    const rtl = language === "ar"
                                    return {
                                        "apart": ["list", "zoom", "slider"],
                                        "geometry": {
                                            "list": {
                                                "x": rtl ? 1280 - 40 - 300 : 40,
                                                "width": 300
                                            },
                                            "slider": {
                                                "x": rtl ? 1280 - 380 - 300 : 380,
                                                "width": 300,
                                                "height": 16
                                            }
                                        }
                                    }
                                })
            eachShot(shots, shot => {
                         const rtl = Rig.language === "ar"
                         // The bar along the trailing edge of the list, its handle at 0.75.
                         const place = bar.mapToItem(list, 0, 0)
                         compare(place.x, rtl ? 0 : 300 - bar.width)
                         compare(bar.width, 10)
                         const handle = bar.contentItem
                         probe(shot, handle, 3, handle.height / 2,
                               blend(Theme.textSecondaryColor, 0.75, Theme.surfaceBgColor), 2, true)
                         // The slider a third along: accent fill from the leading edge, the track
                         // after the handle, the handle in the primary text colour.
                         probe(shot, slider.background, 30, 1, Theme.textAccentColor, 0, false)
                         probe(shot, slider.background, 250, 1, Theme.textSecondaryColor, 0, false)
                         probe(shot, slider.handle, 8, 8, Theme.textPrimaryColor, 0, false)
                     })
        }
    }
}
