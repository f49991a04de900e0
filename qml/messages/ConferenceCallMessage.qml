import QtQuick
import QtQuick.Layouts
import dwel.vorlane

// The record of a group call: a centred card "Conference ended" with the start time and the
// duration, in place of the system row's text and time. No action.
SystemMessage {
    id: root

    readonly property alias callInfo: callInfo

    contentText.visible: false
    timeLabel.visible: false

    CallInfo {
        id: callInfo

        callId: root.messageId
    }

    Item {
        objectName: "conferenceHolder"
        Layout.fillWidth: true
        Layout.preferredHeight: card.implicitHeight
        Layout.topMargin: px(8)
        Layout.bottomMargin: px(8)

        Rectangle {
            id: card

            objectName: "conferenceCard"
            anchors.centerIn: parent
            implicitWidth: column.implicitWidth
            implicitHeight: column.implicitHeight
            width: card.implicitWidth
            height: card.implicitHeight
            radius: px(12)
            color: Theme.surfacePillColor

            ColumnLayout {
                id: column

                anchors.fill: parent
                spacing: px(2)

                Label {
                    objectName: "conferenceTitle"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: px(8)
                    Layout.leftMargin: px(16)
                    Layout.rightMargin: px(16)
                    font: Theme.boldFoornoteFont
                    color: Theme.textAlwaysWhiteColor
                    //% "Conference ended"
                    text: qsTrId("ConferenceCallMessage.Title")
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: px(8)
                    Layout.leftMargin: px(16)
                    Layout.rightMargin: px(16)
                    spacing: px(4)

                    ColorizedImage {
                        source: Theme.image("Icon/16/fill/group_call")
                        color: Theme.textAlwaysWhiteColor
                    }
                    Label {
                        objectName: "conferenceDetails"
                        font: Theme.regularFootnoteFont
                        color: Theme.textAlwaysWhiteColor
                        // Without a record no time is formed.
                        text: callInfo.startedAt === "" ? ""
                                                          //% "%1, %2"
                                                        : Utils.fill(qsTrId("Format.ListOfTwo"), [
                                                                         Format.messageClock(new Date(Number(callInfo.startedAt))),
                                                                         Format.translated.displayDuration(Number(callInfo.duration))])
                    }
                }
            }
        }
    }
}
