import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The item of a shared location. No map tiles are drawn: a themed illustration stands for the
// map, with the loading icon until the location file is on disk, then with the pin and the
// point's coordinates. A click on a ready point asks before the point is opened on the web map
// service in the default browser; a click on one that is not ready restarts its transfer.
MessageWithAttachment {
    id: root

    // The web map service (an https address); the map plugin's name and key stay configuration
    // names for a build with map tiles.
    property string mapServiceUrl: "https://maps.google.com"
    readonly property string mapPlugin: "googlemaps"
    // Joined with the language's own comma.
    //% "%1, %2"
    readonly property string coordinatesText: Utils.fill(qsTrId("Format.ListOfTwo"), [
                                                             Utils.formatCoordinate(locationInfo.latitude),
                                                             Utils.formatCoordinate(locationInfo.longitude)])
    readonly property string locationUrl: Utils.locationUrl(root.mapServiceUrl, locationInfo.latitude,
                                                            locationInfo.longitude)

    // The open dialog while it is shown.
    property var openDialog: null

    function showOpenBrowserDialog(): void {
        const dialog = openDialogComponent.createObject(appWindow)
        root.openDialog = dialog
        dialog.closed.connect(() => {
                                  root.openDialog = null
                                  dialog.destroy()
                              })
        dialog.open()
    }

    function __click(): void {
        if (!locationInfo.fileExists) {
            locationInfo.reloadAttachment()
            return
        }
        root.showOpenBrowserDialog()
    }

    function __readPoint(): void {
        if (root.attachmentReady && locationInfo.latitude === 0)
            Messenger.files.getLocationInfo(root.attachmentId)
    }

    attachmentInfo: locationInfo

    onAttachmentReadyChanged: root.__readPoint()
    Component.onCompleted: root.__readPoint()

    LocationAttachmentInfo {
        id: locationInfo

        attachmentId: root.attachmentId
    }

    Item {
        objectName: "locationFrame"
        Layout.preferredWidth: px(324)
        Layout.preferredHeight: px(122)

        Image {
            objectName: "locationIllustration"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: Theme.image(Theme.currentTheme === "dark" ? "Illustration/Location_dark" : "Illustration/Location_light")
        }
        // Over the pin's head, which the 324 x 122 illustration draws 37 from its top, in the
        // middle.
        Rectangle {
            objectName: "locationLoadingDisc"
            anchors.horizontalCenter: parent.horizontalCenter
            y: px(37) - height / 2
            width: px(48)
            height: width
            radius: width
            visible: !root.attachmentReady
            color: Theme.alpha(Theme.surfaceDimmer2Color, 0.8)

            AttachmentLoadingIcon {
                attachmentInfo: locationInfo
                incoming: root.incoming
            }
        }
        // The illustration holds the pin; the point's coordinates go below it.
        Label {
            objectName: "locationCoordinates"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: px(12)
            visible: root.attachmentReady
            leftPadding: px(8)
            rightPadding: px(8)
            topPadding: px(2)
            bottomPadding: px(2)
            font: Theme.boldFoornoteFont
            color: Theme.textAlwaysWhiteColor
            text: root.coordinatesText
            background: Rectangle {
                radius: height / 2
                color: Theme.alpha(Theme.surfaceDimmer2Color, 0.8)
            }
        }
        MouseArea {
            objectName: "locationPressArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.__click()
        }
    }

    Component {
        id: openDialogComponent

        Popup {
            id: dialog

            objectName: "openLocationDialog"

            ColumnLayout {
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: px(16)

                    Label {
                        id: dialogTitle

                        anchors.centerIn: parent
                        font: Theme.boldTitle3Font
                        //% "Open geolocation in browser?"
                        text: qsTrId("OpenLocationDialog.Title")
                    }
                    ToolButton {
                        objectName: "openLocationClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        highlighted: false
                        icon.source: Theme.image("Icon/24/line/Close")
                        onClicked: dialog.close()
                    }
                }
                Item {
                    Layout.preferredHeight: px(16)
                }
                Label {
                    Layout.preferredWidth: dialogTitle.implicitWidth
                    Layout.alignment: Qt.AlignHCenter
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textSecondaryColor
                    font: Theme.regularBodyFont
                    //% "Geolocation will be opened in the default browser"
                    text: qsTrId("OpenLocationDialog.Hint")
                }
                Item {
                    Layout.preferredHeight: px(32)
                }
                RowLayout {
                    spacing: px(12)

                    Button {
                        objectName: "openLocationCancel"
                        Layout.preferredWidth: px(180)
                        Layout.preferredHeight: px(40)
                        //% "Cancel"
                        text: qsTrId("Button.Cancel")
                        onReleased: dialog.close()
                    }
                    Button {
                        objectName: "openLocationOpen"
                        Layout.preferredWidth: px(180)
                        Layout.preferredHeight: px(40)
                        highlighted: true
                        //% "Open"
                        text: qsTrId("ContactHintViewController.open")
                        onReleased: {
                            if (root.locationUrl !== "")
                                Qt.openUrlExternally(root.locationUrl)
                            dialog.close()
                        }
                    }
                }
            }
        }
    }
}
