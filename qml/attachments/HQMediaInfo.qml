import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The card that explains the quality toggle: shown once, after a delay, the first time the
// choice is offered, and while the toggle is hovered; checked highlights the full quality row.
// Hovering the card itself hides it.
MouseArea {
    id: hqMediaInfo

    property bool checked: false
    // The delay of its first showing.
    property int delayMs: 1000
    // Whether the popup offers the choice: the first showing waits for it.
    property bool offered: false

    width: px(344)
    height: hqColumnLayout.height
    hoverEnabled: true
    opacity: 0
    visible: opacity > 0
    onEntered: hqMediaInfo.opacity = 0

    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    Timer {
        objectName: "hqTimer"
        interval: hqMediaInfo.delayMs
        running: hqMediaInfo.offered && Messenger.account.onboardingHQ < 1
        onTriggered: {
            Messenger.account.onboardingHQ = 1
            hqMediaInfo.opacity = 1
        }
    }

    ShadowRectangle {
        y: px(6)
        width: parent.width
        height: parent.height - px(6)
        radius: px(8)
        color: Theme.surfaceLowerColor
        shadowColor: Theme.surfaceDimmer1Color
    }
    Rectangle {
        x: px(20) - width / 2
        y: px(2)
        width: px(20)
        height: px(20)
        radius: px(3)
        rotation: 45
        color: Theme.surfaceLowerColor
    }
    ColumnLayout {
        id: hqColumnLayout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: px(12)
        anchors.rightMargin: px(12)

        RowLayout {
            Layout.topMargin: px(20)
            Layout.fillWidth: true
            spacing: px(8)

            Rectangle {
                Layout.preferredWidth: px(24)
                Layout.preferredHeight: px(24)
                radius: px(12)
                color: Theme.textAccentColor

                ColorizedImage {
                    anchors.centerIn: parent
                    source: Theme.image("Icon/16/fill/Stars")
                    color: Theme.textAlwaysWhiteColor
                }
            }
            Label {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                font: Theme.boldTitle3Font
                color: Theme.textPrimaryColor
                //% "New Vorlane feature"
                text: qsTrId("Onboarding.NewFeature.Title")
            }
        }
        Label {
            Layout.topMargin: px(8)
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font: Theme.regularFootnoteFont
            color: Theme.textPrimaryColor
            //% "You can now choose the quality of photos and videos. Click the HQ quality button to switch modes."
            text: qsTrId("Onboarding.PremiumHQ.Description")
        }
        RowLayout {
            Layout.topMargin: px(16)
            Layout.fillWidth: true
            spacing: px(8)

            ColorizedImage {
                Layout.alignment: Qt.AlignTop
                source: Theme.image("Icon/28/line/HD_off")
                color: hqMediaInfo.checked ? Theme.textPrimaryColor : Theme.textAccentColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: px(1)

                Label {
                    objectName: "defaultQualityTitle"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font: Theme.boldFoornoteFont
                    color: hqMediaInfo.checked ? Theme.textPrimaryColor : Theme.textAccentColor
                    //% "Compressed quality"
                    text: qsTrId("Onboarding.PremiumHQ.DefaultQuality.Title")
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font: Theme.regularFootnoteFont
                    color: Theme.textSecondaryColor
                    //% "Default"
                    text: qsTrId("Onboarding.PremiumHQ.DefaultQuality.Description")
                }
            }
        }
        RowLayout {
            Layout.topMargin: px(16)
            Layout.bottomMargin: px(16)
            Layout.fillWidth: true
            spacing: px(8)

            ColorizedImage {
                Layout.alignment: Qt.AlignTop
                source: Theme.image("Icon/28/line/HD_on")
                color: hqMediaInfo.checked ? Theme.textAccentColor : Theme.textPrimaryColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: px(1)

                Label {
                    objectName: "highQualityTitle"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font: Theme.boldFoornoteFont
                    color: hqMediaInfo.checked ? Theme.textAccentColor : Theme.textPrimaryColor
                    //% "Original quality"
                    text: qsTrId("Onboarding.PremiumHQ.HighQuality.Title")
                }
            }
        }
    }
}
