import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// An earlier linking page, kept unwired: the three steps beside a white stand-in for the QR
// code and a countdown that does not run.
Item {
    id: root

    component IconLabel: Rectangle {
        id: iconLabel

        property alias iconSource: icon.source
        property alias iconWidth: icon.width
        property alias iconHeight: icon.height
        property alias labelText: label.text

        width: layout.implicitWidth
        height: layout.implicitHeight
        radius: px(6)
        color: Theme.surfaceLowerColor

        RowLayout {
            id: layout

            spacing: px(4)

            Image {
                id: icon

                Layout.leftMargin: px(4)
                Layout.preferredWidth: icon.width
                Layout.preferredHeight: icon.height
                visible: icon.status === Image.Ready
            }
            Label {
                id: label

                Layout.leftMargin: icon.visible ? 0 : px(4)
                Layout.rightMargin: px(4)
                Layout.topMargin: px(2)
                Layout.bottomMargin: px(2)
                font: Theme.boldBodyFont
                color: Theme.textPrimaryColor
            }
        }
    }

    component StepBadge: Rectangle {
        id: stepBadge

        property string text: ""

        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: px(40)
        Layout.preferredHeight: px(40)
        radius: px(30)
        color: Theme.surfaceAccentColor

        Text {
            anchors.centerIn: parent
            text: stepBadge.text
            font: Theme.boldBodyFont
            color: Theme.textAlwaysWhiteColor
        }
    }

    component StepTitle: Label {
        font: Theme.boldTitle3Font
        color: Theme.textPrimaryColor
    }

    RowLayout {
        anchors.fill: parent

        ColumnLayout {
            Layout.leftMargin: px(52)
            Layout.rightMargin: px(44)
            Layout.topMargin: px(32)
            Layout.bottomMargin: px(52)
            Layout.fillHeight: true
            spacing: px(96)

            Image {
                Layout.preferredWidth: px(112)
                Layout.preferredHeight: px(40)
                source: "qrc:/images/logoVorlane.svg"
            }
            ColumnLayout {
                Layout.fillHeight: true
                spacing: px(28)

                RowLayout {
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    spacing: px(12)

                    StepBadge {
                        text: "1"
                    }
                    ColumnLayout {
                        spacing: px(4)

                        StepTitle {
                            //% "Open Vorlane on your phone"
                            text: qsTrId("LinkPage.FirstStep.Title")
                        }
                        RowLayout {
                            Label {
                                font: Theme.regularBodyFont
                                color: Theme.textSecondaryColor
                                //% "If there is no Vorlane on the phone"
                                text: qsTrId("LinkPage.FirstStep.Hint")
                            }
                            ActionLink {
                                objectName: "downloadLink"
                                //% "download it here"
                                text: qsTrId("LinkPage.FirstStep.Link")
                                onLinkActivated: console.debug("Attempting to download")
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    spacing: px(12)

                    StepBadge {
                        text: "2"
                    }
                    ColumnLayout {
                        spacing: px(4)

                        RowLayout {
                            spacing: px(4)

                            StepTitle {
                                //% "Go to"
                                text: qsTrId("LinkPage.SecondStep.Title")
                            }
                            IconLabel {
                                iconSource: "qrc:/images/gear.svg"
                                iconWidth: px(16)
                                iconHeight: px(16)
                                //% "Settings"
                                labelText: qsTrId("LinkPage.SecondStep.SettingsMenu")
                            }
                            Image {
                                Layout.preferredWidth: px(16)
                                Layout.preferredHeight: px(16)
                                mirror: root.LayoutMirroring.enabled
                                source: "qrc:/images/arrowRight.svg"
                            }
                        }
                        RowLayout {
                            spacing: px(4)

                            IconLabel {
                                iconSource: "qrc:/images/devices.svg"
                                iconWidth: px(16)
                                iconHeight: px(16)
                                //% "Devices"
                                labelText: qsTrId("LinkPage.SecondStep.DevicesMenu")
                            }
                            Image {
                                Layout.preferredWidth: px(16)
                                Layout.preferredHeight: px(16)
                                mirror: root.LayoutMirroring.enabled
                                source: "qrc:/images/arrowRight.svg"
                            }
                            IconLabel {
                                objectName: "linkDeviceChip"
                                //% "Connect the device"
                                labelText: qsTrId("LinkPage.SecondStep.LinkDevice")
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    spacing: px(12)

                    StepBadge {
                        text: "3"
                    }
                    StepTitle {
                        //% "Point your phone camera at this screen and scan the QR code"
                        text: qsTrId("LinkPage.ThirdStep.Title")
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignLeft
                spacing: px(4)

                Label {
                    font: Theme.regularBodyFont
                    color: Theme.textSecondaryColor
                    //% "Having problems?"
                    text: qsTrId("LinkPage.ProblemsHint")
                }
                ActionLink {
                    objectName: "linkFaqLink"
                    font: Theme.regularBodyFont
                    //% "Open the FAQ here"
                    text: qsTrId("LinkPage.FaqLink")
                    onLinkActivated: console.debug("open FAQ content")
                }
            }
        }
        ColumnLayout {
            objectName: "linkRightColumn"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignRight
            Layout.maximumWidth: px(336)

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Theme.surfaceBgColor

                Image {
                    anchors.fill: parent
                    source: Theme.image("Icon/link_background")
                }
                ColumnLayout {
                    anchors.fill: parent

                    Rectangle {
                        objectName: "qrStub"
                        Layout.preferredWidth: px(232)
                        Layout.preferredHeight: px(232)
                        Layout.topMargin: px(162)
                        Layout.rightMargin: px(52)
                        Layout.alignment: Qt.AlignTop | Qt.AlignRight
                        radius: px(15)
                        color: "white"
                    }
                    RowLayout {
                        spacing: px(4)

                        Label {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.alignment: Qt.AlignTop
                            horizontalAlignment: Text.AlignRight
                            font: Theme.regularBodyFont
                            color: Theme.textSecondaryColor
                            //% "Update in"
                            text: qsTrId("LinkPage.QrCodeUpdateIntervalLabel")
                        }
                        Label {
                            objectName: "remainingLabel"
                            Layout.fillHeight: true
                            Layout.alignment: Qt.AlignTop
                            Layout.rightMargin: px(92)
                            horizontalAlignment: Text.AlignRight
                            font: Theme.regularBodyFont
                            color: Theme.textPrimaryColor
                            text: "4:53"
                        }
                    }
                }
            }
        }
    }
}
