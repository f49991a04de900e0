import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// An earlier page of the access check, kept unwired: a spinner while the check runs, a cross
// when it failed. A click on the status text switches between the two.
Item {
    id: root

    component ActionLink: Label {
        id: actionLink

        signal linkActivated

        color: Theme.surfaceAccentColor

        Rectangle {
            anchors.top: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: px(1)
            color: Theme.surfaceAccentColor
        }
        MouseArea {
            id: linkArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: linkArea.containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: actionLink.linkActivated()
        }
    }

    state: "AuthentificationInProgress"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: px(32)
            Layout.preferredWidth: px(100)
            Layout.preferredHeight: px(32)
            source: "qrc:/images/logoVorlane.svg"
        }
        Item {
            id: statusSpacer

            objectName: "statusSpacer"
            Layout.fillWidth: true
            Layout.preferredHeight: root.state === "AuthentificationInProgress" ? px(194) : px(149)
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: px(16)

            BusyIndicator {
                id: busyIndicator

                objectName: "busyIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: px(24)
                Layout.preferredHeight: px(24)
            }
            Image {
                id: failedImage

                objectName: "failedImage"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: px(114)
                Layout.preferredHeight: px(114)
                visible: false
                source: "qrc:/images/close.svg"
            }
            Label {
                id: statusLabel

                objectName: "statusLabel"
                Layout.alignment: Qt.AlignHCenter
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                //% "Access check"
                text: qsTrId("AuthProgressPage.AccessCheckLabel")

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.state = root.state === "AuthentificationInProgress"
                               ? "AuthentificationFailed" : "AuthentificationInProgress"
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: px(52)
            spacing: px(4)

            Label {
                font: Theme.regularBodyFont
                color: Theme.textSecondaryColor
                //% "Having problems?"
                text: qsTrId("AuthProgressPage.ProblemsHint")
            }
            ActionLink {
                objectName: "progressFaqLink"
                font: Theme.regularBodyFont
                //% "Open the FAQ here"
                text: qsTrId("AuthProgressPage.FaqLink")
                onLinkActivated: console.debug("open FAQ content")
            }
        }
    }

    states: [
        State {
            name: "AuthentificationInProgress"
        },
        State {
            name: "AuthentificationFailed"

            PropertyChanges {
                target: busyIndicator
                visible: false
            }
            PropertyChanges {
                target: failedImage
                visible: true
            }
            PropertyChanges {
                target: statusLabel
                //% "Error"
                text: qsTrId("AuthProgressPage.AuthFailedLabel")
            }
        }
    ]
}
