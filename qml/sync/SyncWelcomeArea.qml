import QtQuick
import QtQuick.Layouts
import dwel.vorlane
import "../Utils.js" as Utils

// The welcome steps beside the QR code: open the app on the phone (with the link to install
// it), go to its device linking, scan the code; the version line below.
Item {
    id: leftArea

    // Where the app for the phone is, copied by the first step's link.
    required property string installUrl
    // The widest of the three steps' texts, each on one line.
    readonly property real stepsWidth: Math.max(infoLabelMetrics1.maxWidth, infoFlow2.maxWidth,
                                                infoLabelMetrics3.maxWidth)

    objectName: "leftArea"

    ColumnLayout {
        id: descriptionColumn

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: px(52)
        anchors.rightMargin: px(52)
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: px(28)
        spacing: px(32)

        Label {
            id: descriptionTitle

            objectName: "descriptionTitle"
            Layout.fillWidth: true
            Layout.leftMargin: px(52)
            Layout.bottomMargin: px(8)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font: Theme.boldTitle2Font
            color: Theme.textPrimaryColor
            //% "Welcome to Vorlane"
            text: qsTrId("Sync.WelcomeArea.TitleText")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            SyncStepCircle {
                Layout.alignment: Qt.AlignTop
                text: "1"

                // The line that joins the three step circles, drawn beneath them.
                Rectangle {
                    objectName: "stepsLine"
                    z: -1
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: parent.height / 2
                    width: px(3)
                    height: Math.max(0, descriptionColumn.height - descriptionColumn.spacing
                                     - descriptionTitle.paintedHeight - parent.height)
                    color: Theme.surfaceAccentColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: px(4)

                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    font: Theme.boldTitle3Font
                    //% "Open Vorlane on your phone"
                    text: qsTrId("Sync.WelcomeArea.Step1.MainText")
                }
                SyncLinkLabel {
                    id: infoLabel1

                    //% "If Vorlane is not installed on your phone, %@ to copy and send to your phone the link to download the app"
                    readonly property string infoText: qsTrId("Sync.WelcomeArea.Step1.ExtraText")
                    //% "click here"
                    readonly property string linkText: qsTrId("Sync.WelcomeArea.Step1.LinkText")
                    readonly property string ahref: "<a href=\"" + leftArea.installUrl
                                                    + "\" style=\"text-decoration:none; color:"
                                                    + Theme.textAccentColor.toString() + "\">%1</a>"

                    objectName: "infoLabel1"
                    Layout.fillWidth: true
                    // Rich text reports the height of its unwrapped layout.
                    Layout.preferredHeight: infoLabel1.contentHeight
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    font: Theme.regularBodyFont
                    textFormat: Text.RichText
                    linkColor: Theme.textAccentColor
                    text: Utils.fill(Format.htmlEscaped(infoLabel1.infoText),
                                     [Utils.fill(infoLabel1.ahref,
                                                 [Format.htmlEscaped(infoLabel1.linkText)])])
                    // Its one link is reached by Tab too: Return, Enter or Space copies it.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: infoLabel1.linkText
                    Keys.onReturnPressed: infoLabel1.linkActivated(leftArea.installUrl)
                    Keys.onEnterPressed: infoLabel1.linkActivated(leftArea.installUrl)
                    Keys.onSpacePressed: infoLabel1.linkActivated(leftArea.installUrl)
                    onLinkActivated: link => {
                                         clipboard.text = link
                                         //% "Link copied"
                                         showSnackbar(qsTrId("Snackbar.LinkCopiedMessage"))
                                     }

                    // Round the link alone, a ring for each line it takes.
                    Repeater {
                        model: infoLabel1.activeFocus
                               ? Format.linkRects(infoLabel1.text, infoLabel1.font, infoLabel1.width,
                                                  infoLabel1.effectiveHorizontalAlignment)
                               : []

                        Rectangle {
                            required property rect modelData

                            objectName: "infoLinkFocusRing"
                            // Its border in the spaces around the link.
                            x: modelData.x - px(2)
                            y: modelData.y - px(1)
                            width: modelData.width + px(4)
                            height: modelData.height + px(2)
                            radius: px(4)
                            color: "transparent"
                            border.width: px(2)
                            border.color: Theme.surfaceAccentColor
                        }
                    }
                    FontMetrics {
                        id: infoLabelMetrics1

                        readonly property int maxWidth: Math.trunc(
                                                            infoLabelMetrics1.boundingRect(
                                                                Utils.fill(infoLabel1.infoText,
                                                                           [infoLabel1.linkText])).width)

                        font: infoLabel1.font
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            SyncStepCircle {
                Layout.alignment: Qt.AlignTop
                text: "2"
            }
            Flow {
                id: infoFlow2

                // The whole path on one line, measured once its items have their sizes.
                property int maxWidth: 0

                objectName: "infoFlow2"
                Layout.fillWidth: true
                spacing: px(4)
                Component.onCompleted: {
                    let sum = 0
                    for (let i = 0; i < infoFlow2.children.length; ++i)
                        sum += infoFlow2.children[i].width
                    infoFlow2.maxWidth = Math.trunc(sum + infoFlow2.spacing
                                                    * Math.max(0, infoFlow2.children.length - 1))
                }

                Label {
                    font: Theme.boldTitle3Font
                    //% "Go to"
                    text: qsTrId("Sync.WelcomeArea.Step2.MainText")
                }
                SyncStepChip {
                    id: settingsChip

                    //% "Settings"
                    text: qsTrId("MainTabBarController.tabSettings")
                    iconSource: Theme.image("icon/28/fill/settings")
                    iconColor: Theme.textAccentColor.toString()
                }
                SyncStepArrow {
                    chip: settingsChip
                }
                SyncStepChip {
                    //% "Devices"
                    text: qsTrId("SyncedDevicesContentView.title")
                    iconSource: Theme.image("icon/29/devices")
                }
                SyncStepArrow {
                    chip: settingsChip
                }
                SyncStepChip {
                    //% "Link device"
                    text: qsTrId("SyncedDevicesContentView.actionButton")
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: px(12)

            SyncStepCircle {
                Layout.alignment: Qt.AlignTop
                text: "3"
            }
            Label {
                id: infoLabel3

                Layout.fillWidth: true
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font: Theme.boldTitle3Font
                //% "Point your phone's camera at this screen and scan the QR code"
                text: qsTrId("Sync.WelcomeArea.Step3.MainText")

                FontMetrics {
                    id: infoLabelMetrics3

                    readonly property int maxWidth: Math.trunc(
                                                        infoLabelMetrics3.boundingRect(
                                                            infoLabel3.text).width)

                    font: infoLabel3.font
                }
            }
        }
    }
    Label {
        id: versionLabel

        objectName: "versionLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: px(24)
        font: Theme.regularFootnoteFont
        color: Theme.textSecondaryColor
        //% "Version"
        text: qsTrId("SuppportMenuTableViewController.Version") + " " + Application.version
              + " " + App.buildNumber + " " + isDebug

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onClicked: mouse => {
                           if (mouse.modifiers & Qt.ControlModifier)
                               clipboard.text = Messenger.net.api.uuidV5()
                           else if (mouse.modifiers & Qt.ShiftModifier)
                               clipboard.text = Messenger.selfPkHash(true)
                       }
        }
    }
}
