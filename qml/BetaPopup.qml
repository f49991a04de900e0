import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The welcome and feedback popup of the page headers' question-mark button: a short greeting
// animation, played again two seconds after each pass while the popup is open (hello on odd
// openings, thanks on even ones: the main window's oddBetaAnimation), a request for feedback
// with a link that opens the support chat, and OK.
Popup {
    id: root

    // The pause between two passes of the animation.
    property int restartInterval: 2000

    component LinkLabel: Label {
        id: linkLabel

        background: Rectangle {
            color: "transparent"
            radius: px(4)
            border.width: linkLabel.activeFocus ? px(2) : 0
            border.color: Theme.textAccentColor
        }

        HoverHandler {
            cursorShape: linkLabel.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    function openSupportChat(): void {
        root.close()
        const group = Messenger.support.supportGroup
        // Until the support group is found there is no chat to open.
        if (group.peerId === "")
            return
        console.debug("openSupportChat", group, group.peerId)
        openChat(group.peerId, PeerData.PeerTypeGroup, true)
    }

    objectName: "betaPopup"
    width: px(544)
    closePolicy: Popup.CloseOnEscape
    focus: true
    onClosed: {
        restartTimer.stop()
        lottie.pause()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            // Taller when the title's script needs it (Arabic).
            Layout.preferredHeight: Math.max(px(22), betaTitle.implicitHeight)

            Label {
                id: betaTitle

                objectName: "betaTitle"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * closeButton.width)
                elide: Text.ElideRight
                font: Theme.boldTitle2Font
                //% "Welcome to Vorlane"
                text: qsTrId("BetaPopup.Title")
            }

            ToolButton {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon.source: Theme.image("Icon/24/line/Close")
                highlighted: false
                onClicked: root.close()
            }
        }

        LottieAnimation {
            id: lottie

            objectName: "lottie"
            Layout.preferredWidth: px(160)
            Layout.preferredHeight: px(160)
            Layout.alignment: Qt.AlignHCenter
            source: oddBetaAnimation ? "qrc:/animations/hello.json" : "qrc:/animations/thanks.json"
            loops: 1
            onFinished: restartTimer.start()

            Timer {
                id: restartTimer

                objectName: "restartTimer"
                interval: root.restartInterval
                repeat: false
                onTriggered: lottie.start()
            }
        }

        LinkLabel {
            id: message

            //% "Your feedback is very important to us as we strive to create the most convenient and high-quality product possible. Our team continues to work on the app to ensure it meets your expectations and needs.\\n \\n If you have any questions about Vorlane app, ideas or suggestions, please share them in the %@. We appreciate your feedback.\\n \\n Best Regards, the Vorlane team."
            property string infoText: qsTrId("BetaPopup.Message")
            //% "support chat"
            property string linkText: qsTrId("BetaPopup.MessageLink")
            // The colour is written into the link: a styled anchor does not take linkColor.
            property string ahref: "<a href=\"vorlane://support\" style=\"text-decoration:none; color:"
                                   + Theme.textAccentColor + "\">%1</a>"

            objectName: "betaMessage"
            Layout.fillWidth: true
            // The link is reached by Tab too.
            activeFocusOnTab: true
            Keys.onReturnPressed: root.openSupportChat()
            Keys.onEnterPressed: root.openSupportChat()
            Keys.onSpacePressed: root.openSupportChat()
            wrapMode: Text.Wrap
            font: Theme.regularBodyFont
            textFormat: Text.RichText
            linkColor: Theme.textAccentColor
            // The stored text marks its line breaks with a backslash and "n" (or "r").
            text: Utils.fill(message.infoText.split("\\n").join("<br>").split("\\r").join("<br>"),
                             [Utils.fill(message.ahref, [message.linkText])])
            onLinkActivated: root.openSupportChat()
        }

        Button {
            objectName: "okButton"
            focus: true
            Layout.fillWidth: true
            Layout.topMargin: px(32)
            highlighted: true
            //% "OK"
            text: qsTrId("button.ok")
            onClicked: root.close()
        }
    }
}
